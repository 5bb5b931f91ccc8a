#pragma once

#include <cstddef>
#include <iterator>
#include <memory>
#include <vector>

namespace Engine {
class GameObject;
}

namespace Engine::Detail {

// The children of an object, or the roots of a scene, in order. Taking one out costs constant time however
// many there are: its slot is emptied (each object remembers its slot), and the list closes up once the
// gaps outnumber the objects or when it is read by position with gaps inside. Gaps at either end (objects
// destroyed first to last or last to first) never need closing up to be read.
class ChildList {
public:
    using Slot = std::unique_ptr<GameObject>;

    // Visits the objects in order, passing over the empty slots.
    template <class S> class Iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = Slot;
        using difference_type = std::ptrdiff_t;
        using pointer = S*;
        using reference = S&;

        Iterator() = default;
        Iterator(S* at, S* end) : _at(at), _end(end) { Skip(); }
        reference operator*() const { return *_at; }
        pointer operator->() const { return _at; }
        Iterator& operator++() {
            ++_at;
            Skip();
            return *this;
        }
        Iterator operator++(int) {
            Iterator before = *this;
            ++*this;
            return before;
        }
        friend bool operator==(const Iterator& a, const Iterator& b) { return a._at == b._at; }

    private:
        void Skip() {
            while (_at != _end && !*_at) {
                ++_at;
            }
        }
        S* _at = nullptr;
        S* _end = nullptr;
    };

    Iterator<Slot> begin() { return {_slots.data(), _slots.data() + _slots.size()}; }
    Iterator<Slot> end() { return {_slots.data() + _slots.size(), _slots.data() + _slots.size()}; }
    Iterator<const Slot> begin() const { return {_slots.data(), _slots.data() + _slots.size()}; }
    Iterator<const Slot> end() const { return {_slots.data() + _slots.size(), _slots.data() + _slots.size()}; }

    std::size_t size() const noexcept { return _slots.size() - _holes; }
    bool empty() const noexcept { return size() == 0; }

    void push_back(Slot object);
    // Takes the object out; null when it is not in the list.
    Slot Remove(const GameObject& object);
    // The object at a position (less than size()).
    GameObject* At(std::size_t index) const;
    // The object's position; -1 when it is not in the list.
    int IndexOf(const GameObject& object) const;
    // Moves the object at `from` to `to`, the others keeping their order.
    void Move(std::size_t from, std::size_t to);

private:
    // The object's slot; npos when it is not in the list.
    std::size_t SlotOf(const GameObject& object) const;
    void Close() const;

    mutable std::vector<Slot> _slots;
    mutable std::size_t _holes = 0;
    // Empty slots at the front (part of _holes).
    mutable std::size_t _leading = 0;
};

} // namespace Engine::Detail
