#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

namespace Engine {

namespace Detail {

// The values of one world's PerWorld statics, made on first use and destroyed (in the reverse order of
// their making) when the world clears it. A world runs on one thread at a time, so a storage is never used
// by two threads at once; only key allocation is shared.
//
// The values live in blocks the storage holds from its making (room for what a match's world uses), so a
// static first reached in the middle of a match costs no heap allocation of its own.
class WorldStorage {
public:
    // The room made with the storage, and the least a further block holds.
    static constexpr std::size_t BlockBytes = 32 * 1024;
    // Keys the storage has room for from its making.
    static constexpr std::size_t InitialKeys = 1024;

    WorldStorage();
    ~WorldStorage();
    WorldStorage(const WorldStorage&) = delete;
    WorldStorage& operator=(const WorldStorage&) = delete;

    // The storage of the thread's current world; the process's own (for code outside every world, such as
    // start-up and static initialisation) when no world is current.
    static WorldStorage& Current();
    // The thread's current storage (null: none) becomes `storage`; gives the previous one. Worlds call it
    // when they are entered and left.
    static WorldStorage* Exchange(WorldStorage* storage);
    static WorldStorage& Process();

    template <class T, class Make> T& Get(std::uint32_t key, Make&& make) {
        if (key < _values.size() && _values[key].Value) {
            return *static_cast<T*>(_values[key].Value);
        }
        T* made = make(Room(sizeof(T), alignof(T)));
        Add(key, made, [](void* value) { static_cast<T*>(value)->~T(); });
        return *made;
    }

    // Destroys every value, the last made first. A destructor that reaches a value again makes it anew,
    // and that one goes too. The blocks stay, for the values made afresh.
    void Clear();

    static std::uint32_t NewKey();

private:
    struct Entry {
        void* Value = nullptr;
        void (*Destroy)(void*) = nullptr;
    };
    struct Block {
        std::unique_ptr<std::byte[]> Bytes;
        std::size_t Size = 0;
        std::size_t Used = 0;
    };
    void Add(std::uint32_t key, void* value, void (*destroy)(void*));
    // Room for a value: in the current block, else in the next one (made when there is none).
    void* Room(std::size_t size, std::size_t alignment);

    std::vector<Entry> _values; // by key
    std::vector<std::uint32_t> _order;
    std::vector<Block> _blocks;
    std::size_t _block = 0; // the one being filled
};

} // namespace Detail

// A static of which every world has its own copy: the mutable state of game and engine code that belongs to
// one match or one client (a singleton's instance, a registry of live objects, a flag). The copy of the
// current world (the one whose frame runs, or the one entered with World::Scope) is the one read and
// written; each world's copy starts as the initial value (or T's default) on first use and ends with the
// world. Outside every world the process's own copy serves. Declare it where the plain static was:
//
//   static inline Engine::PerWorld<int> _count;        // a fresh 0 in every world
//   Engine::PerWorld<std::string> Endpoint{"https://..."};
//
// The type registry describes a PerWorld static as a static of T (VT_FIELD), so the soft-reset registry
// sets the current world's copy.
template <class T> class PerWorld {
public:
    using PerWorldValue = T;

    PerWorld() = default;
    // Every world's copy starts as a copy of initial.
    PerWorld(T initial) requires std::is_copy_constructible_v<T>
        : _initial(std::make_unique<const T>(std::move(initial))),
          _copy([](const T& value, void* room) { return new (room) T(value); }) {}
    PerWorld(const PerWorld&) = delete;
    PerWorld& operator=(const PerWorld&) = delete;

    // The current world's copy.
    T& Get() const { return In(Detail::WorldStorage::Current()); }
    // The copy of the world that owns the storage.
    T& In(Detail::WorldStorage& storage) const {
        return storage.template Get<T>(Key(),
                                       [this](void* room) { return _initial ? _copy(*_initial, room) : new (room) T(); });
    }

    T& operator*() const { return Get(); }
    T* operator->() const { return &Get(); }
    operator T&() const { return Get(); }
    template <class U>
    requires std::is_assignable_v<T&, U&&> PerWorld& operator=(U&& value) {
        Get() = std::forward<U>(value);
        return *this;
    }

private:
    std::uint32_t Key() const {
        std::uint32_t key = _key.load(std::memory_order_acquire);
        if (key == 0) {
            std::uint32_t made = Detail::WorldStorage::NewKey();
            key = _key.compare_exchange_strong(key, made, std::memory_order_acq_rel) ? made : key;
        }
        return key;
    }

    std::unique_ptr<const T> _initial;
    T* (*_copy)(const T&, void*) = nullptr;
    mutable std::atomic<std::uint32_t> _key{0};
};

} // namespace Engine
