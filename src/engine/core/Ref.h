#pragma once

#include <atomic>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace Engine {

// Only what a handle holds is needed here: a handle is made from and read as a complete T, which brings
// the complete Object with it.
class Object;

namespace Detail {
// A chunk of the process's slot table (SlotTable): per slot, the object in it (null once given back) and its
// generation, which each release bumps. Chunks are never moved or freed, so that testing a handle is a few loads
// without a call or a lock; the generation alone tells whether the handle's object is still there, as a slot is
// only ever given back by bumping it. The generations lie apart from the objects, packed: a frame tests
// handles to objects all over the table, and sixteen generations share a cache line.
inline constexpr std::uint32_t SlotChunkBits = 12;
inline constexpr std::uint32_t SlotChunkSize = 1U << SlotChunkBits;
inline constexpr std::uint32_t MaxSlotChunks = 1U << 16;
struct SlotChunk {
    std::atomic<std::uint32_t> Generations[SlotChunkSize] = {};
    std::atomic<Object*> Targets[SlotChunkSize] = {};
};
extern std::atomic<SlotChunk*> g_slotChunks[MaxSlotChunks]; // null until taken
// Forced inline: handles are tested all over every frame, and a call costs about as much as the test.
[[gnu::always_inline]] inline bool IsLive(std::uint32_t slot, std::uint32_t generation) {
    const std::uint32_t chunk = slot >> SlotChunkBits;
    if (chunk >= MaxSlotChunks) {
        return false;
    }
    const SlotChunk* slots = g_slotChunks[chunk].load(std::memory_order_acquire);
    if (!slots) {
        return false;
    }
    return slots->Generations[slot & (SlotChunkSize - 1)].load(std::memory_order_acquire) == generation;
}
[[noreturn]] void DereferencedDeadObject();
} // namespace Detail

// A handle to an engine object that tests null once the object is destroyed. It remembers the object's
// slot and generation in the engine's slot table, so it never dangles: a destroyed object's slot gets a
// new generation and every old handle to it reads null.
template <class T> class Ref {
public:
    Ref() noexcept = default;
    Ref(std::nullptr_t) noexcept {}
    Ref(T* object) noexcept : _object(object) {
        if (object) {
            const Base& base = *object;
            _slot = base._slot;
            _generation = base._generation;
        }
    }
    Ref(T& object) noexcept : Ref(&object) {}
    template <class U>
    requires(std::convertible_to<U*, T*> && !std::same_as<U, T>) Ref(const Ref<U>& other)
    noexcept : _object(other._object), _slot(other._slot), _generation(other._generation) {}

    // Null when the object was destroyed (or the handle is empty).
    T* Get() const noexcept { return _object && Detail::IsLive(_slot, _generation) ? _object : nullptr; }
    // Dereferencing a dead handle is a programming error: it throws std::logic_error (which the engine
    // logs at the callback or task boundary, like the common engine's missing-reference error) instead of
    // touching released memory.
    T* operator->() const {
        T* object = Get();
        if (!object) {
            Detail::DereferencedDeadObject();
        }
        return object;
    }
    T& operator*() const { return *operator->(); }
    explicit operator bool() const noexcept { return Get() != nullptr; }

    // Handles compare by the live object: two handles of destroyed objects are equal (both null).
    friend bool operator==(const Ref& a, const Ref& b) noexcept { return a.Get() == b.Get(); }
    friend bool operator==(const Ref& a, std::nullptr_t) noexcept { return a.Get() == nullptr; }
    friend bool operator==(const Ref& a, const T* b) noexcept { return a.Get() == b; }

private:
    template <class> friend class Ref;
    // Object, named through T so that it need be complete only where a handle is made.
    using Base = std::conditional_t<std::is_void_v<T>, T, Object>;

    T* _object = nullptr;
    std::uint32_t _slot = 0;
    std::uint32_t _generation = 0;
};

} // namespace Engine
