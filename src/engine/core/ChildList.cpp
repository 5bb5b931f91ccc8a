#include "engine/core/detail/ChildList.h"

#include "engine/core/GameObject.h"

#include <algorithm>
#include <utility>

namespace Engine::Detail {

namespace {
constexpr std::size_t npos = static_cast<std::size_t>(-1);
// Closing up a few gaps is not worth a pass over the list.
constexpr std::size_t MinimumGaps = 16;
} // namespace

void ChildList::push_back(Slot object) {
    // Out of room with gaps inside: closing them up costs no more than the copy that growing would, and
    // children that come and go then keep to the storage they had.
    if (_slots.size() == _slots.capacity() && _holes > 0) {
        Close();
    }
    object->_siblingSlot = _slots.size();
    _slots.push_back(std::move(object));
}

std::size_t ChildList::SlotOf(const GameObject& object) const {
    const std::size_t hint = object._siblingSlot;
    if (hint < _slots.size() && _slots[hint].get() == &object) {
        return hint;
    }
    return npos;
}

ChildList::Slot ChildList::Remove(const GameObject& object) {
    const std::size_t slot = SlotOf(object);
    if (slot == npos) {
        return nullptr;
    }
    Slot owned = std::move(_slots[slot]);
    ++_holes;
    if (slot == _slots.size() - 1) {
        while (!_slots.empty() && !_slots.back()) {
            _slots.pop_back();
            --_holes;
        }
        _leading = std::min(_leading, _slots.size());
    }
    while (_leading < _slots.size() && !_slots[_leading]) {
        ++_leading;
    }
    if (_holes > MinimumGaps && _holes > size()) {
        Close();
    }
    return owned;
}

void ChildList::Close() const {
    if (_holes == 0) {
        return;
    }
    std::erase_if(_slots, [](const Slot& slot) { return !slot; });
    for (std::size_t i = 0; i < _slots.size(); ++i) {
        _slots[i]->_siblingSlot = i;
    }
    _holes = 0;
    _leading = 0;
}

GameObject* ChildList::At(std::size_t index) const {
    if (_holes != _leading) {
        Close();
    }
    return _slots[_leading + index].get();
}

int ChildList::IndexOf(const GameObject& object) const {
    if (SlotOf(object) == npos) {
        return -1;
    }
    if (_holes != _leading) {
        Close();
    }
    return static_cast<int>(object._siblingSlot - _leading);
}

void ChildList::Move(std::size_t from, std::size_t to) {
    Close();
    auto first = _slots.begin();
    if (from < to) {
        std::rotate(first + from, first + from + 1, first + to + 1);
    } else if (to < from) {
        std::rotate(first + to, first + from, first + from + 1);
    }
    for (std::size_t i = std::min(from, to); i <= std::max(from, to); ++i) {
        _slots[i]->_siblingSlot = i;
    }
}

} // namespace Engine::Detail
