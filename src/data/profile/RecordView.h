#pragma once

// What the backend records and their read-only views share. A record keeps its data in public members
// named as the backend spells them; its view (the interface named after it with an I in front) reads
// them through Get<Name>() getters, and lists of records through ViewList.

#include <concepts>
#include <cstddef>
#include <iterator>
#include <optional>
#include <type_traits>
#include <vector>

namespace VT::DataContainers {

// A list that can be absent (JSON null), as distinct from empty.
template <class T> using NullableList = std::optional<std::vector<T>>;

// How a view returns a member: numbers, flags and enumerations by value, everything else by reference.
template <class T> using ViewType = std::conditional_t<std::is_scalar_v<T>, T, const T&>;

// A read-only list of record views over a record's list of records (by value, so never a null element).
// It refers to the record's storage: use it while the record lives and its list is not replaced.
template <class I> class ViewList {
public:
    // The absent list.
    ViewList() = default;
    template <class T>
    requires std::derived_from<T, I> ViewList(const std::vector<T>& list)
        : _list(&list), _size([](const void* l) { return static_cast<const std::vector<T>*>(l)->size(); }),
          _at([](const void* l, std::size_t i) -> const I& { return (*static_cast<const std::vector<T>*>(l))[i]; }) {}
    template <class T>
    requires std::derived_from<T, I> ViewList(const std::optional<std::vector<T>>& list) {
        if (list) {
            *this = ViewList(*list);
        }
    }

    bool IsNull() const { return _list == nullptr; }
    std::size_t Count() const { return _list ? _size(_list) : 0; }
    bool Empty() const { return Count() == 0; }
    const I& operator[](std::size_t index) const { return _at(_list, index); }

    class Iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = I;
        using difference_type = std::ptrdiff_t;
        using pointer = const I*;
        using reference = const I&;

        Iterator() = default;
        Iterator(const ViewList* owner, std::size_t index) : _owner(owner), _index(index) {}
        const I& operator*() const { return (*_owner)[_index]; }
        const I* operator->() const { return &(*_owner)[_index]; }
        Iterator& operator++() {
            ++_index;
            return *this;
        }
        Iterator operator++(int) {
            Iterator before = *this;
            ++_index;
            return before;
        }
        friend bool operator==(const Iterator& a, const Iterator& b) { return a._index == b._index; }

    private:
        const ViewList* _owner = nullptr;
        std::size_t _index = 0;
    };

    Iterator begin() const { return Iterator(this, 0); }
    Iterator end() const { return Iterator(this, Count()); }

private:
    const void* _list = nullptr;
    std::size_t (*_size)(const void*) = nullptr;
    const I& (*_at)(const void*, std::size_t) = nullptr;
};

} // namespace VT::DataContainers

// In a view interface: the getter of one value, `Type Get<Name>() const`.
#define VT_VIEW(Type, Name) virtual Type Get##Name() const = 0
// In a record, after the member `Name`: its getter (returning ViewType<decltype(Name)>).
#define VT_VIEW_OF(Name)                                                                                               \
    ::VT::DataContainers::ViewType<decltype(Name)> Get##Name() const override {                                        \
        return Name;                                                                                                   \
    }
// In a record: the getter `Get<ViewName>()` of the member `Name`.
#define VT_VIEW_AS(ViewName, Name)                                                                                     \
    ::VT::DataContainers::ViewType<decltype(Name)> Get##ViewName() const override {                                    \
        return Name;                                                                                                   \
    }
