#pragma once

#include "engine/net/NetworkClass.h"
#include "engine/net/NetworkTraits.h"

#include <utility>

namespace Engine {

namespace Detail {

// Where a synchronised member sits once its object is on the network; empty before.
struct SyncMemberBinding {
    NetworkBehaviour* Owner = nullptr;
    const NetworkSyncVarEntry* Entry = nullptr;
};

// The server of a host (a server with its own client in the process) runs a variable's hook on its own
// writes, guarded against the re-entry of the hook's own store.
bool HostHookDue(const NetworkBehaviour& owner, const NetworkSyncVarEntry& entry);
void RunHostHook(NetworkBehaviour& owner, const NetworkSyncVarEntry& entry, const void* value);
// Marks the variable for the next update; ignored where the object is not on a server.
void MarkDirty(NetworkBehaviour& owner, const NetworkSyncVarEntry& entry);

} // namespace Detail

// A synchronised variable: a member of a networked class, declared in its table (VT_NETWORK_DESCRIBE). The
// server writes it; a changed value marks its dirty bit and reaches every ready client with the object's
// next update. A client's own writes change only its copy until the server writes again.
//
// With a change hook, a client hands each updated value (not the initial state) to the hook instead of
// storing it: the hook stores it, normally by assigning the variable. On a host the server's own writes
// run the hook first, guarded so that the hook's assignment does not run it again.
template <class T> class SyncVar {
public:
    using ValueType = T;

    SyncVar() = default;
    SyncVar(T value) : _value(std::move(value)) {}
    SyncVar(const SyncVar&) = delete;
    SyncVar& operator=(const SyncVar&) = delete;

    const T& Get() const { return _value; }
    operator const T&() const { return _value; }
    const T* operator->() const { return &_value; }

    SyncVar& operator=(T value) {
        Set(std::move(value));
        return *this;
    }

    void Set(T value) {
        NetworkBehaviour* owner = _binding.Owner;
        if (owner && Detail::HostHookDue(*owner, *_binding.Entry)) {
            Detail::RunHostHook(*owner, *_binding.Entry, &value);
        }
        bool changed = SyncValueChanged(_value, value);
        _value = std::move(value);
        if (owner && changed) {
            Detail::MarkDirty(*owner, *_binding.Entry);
        }
    }

private:
    template <class> friend class NetworkClassBuilder;

    T _value{};
    Detail::SyncMemberBinding _binding;
};

} // namespace Engine
