#pragma once

#include "engine/net/NetworkClass.h"
#include "engine/net/NetworkMessage.h"
#include "engine/net/NetworkTraits.h"
#include "engine/net/NetworkWriter.h"
#include "engine/reflect/HandlerList.h"

#include <cstdint>
#include <exception>
#include <type_traits>
#include <utility>

namespace Engine {

namespace Detail {

struct SyncEventBinding {
    NetworkBehaviour* Owner = nullptr;
    const NetworkOperation* Operation = nullptr;
};

// False (with the error log of a networked event raised on the wrong side) unless the object is on a server.
bool SyncEventCanSend(const NetworkBehaviour& owner, const NetworkOperation& operation);
std::uint32_t SyncEventNetId(const NetworkBehaviour& owner);
void SendSyncEvent(NetworkBehaviour& owner, const NetworkOperation& operation, const NetworkWriter& message);
void LogSyncEventUnbound();
void LogHandlerException(const NetworkOperation& operation, std::exception_ptr error);

} // namespace Detail

// A networked event: a member of a networked class, declared in its table. Raising it on the server sends
// it to every ready client, where its handlers run with the arguments (on a host's client too); the
// server's own handlers do not run. Handlers follow Engine::Event: subscription order, duplicates allowed,
// an exception is logged and the next handler still runs.
template <class... Args> class SyncEvent {
    static_assert((std::is_same_v<Args, std::decay_t<Args>> && ...), "event arguments are plain value types");

public:
    using Handler = Delegate<void(Args...)>;

    SyncEvent() = default;
    SyncEvent(const SyncEvent&) = delete;
    SyncEvent& operator=(const SyncEvent&) = delete;

    void Subscribe(Handler handler) { _handlers.Subscribe(std::move(handler)); }
    bool Unsubscribe(const Handler& handler) { return _handlers.Unsubscribe(handler); }
    SyncEvent& operator+=(Handler handler) {
        Subscribe(std::move(handler));
        return *this;
    }
    SyncEvent& operator-=(const Handler& handler) {
        Unsubscribe(handler);
        return *this;
    }
    void Clear() { _handlers.Clear(); }
    std::size_t Count() const { return _handlers.Count(); }

    void Raise(const Args&... args) {
        NetworkBehaviour* owner = _binding.Owner;
        if (!owner) {
            Detail::LogSyncEventUnbound();
            return;
        }
        if (!Detail::SyncEventCanSend(*owner, *_binding.Operation)) {
            return;
        }
        NetworkWriter message;
        message.StartMessage(MessageTypes::SyncEvent);
        message.WriteOperationId(_binding.Operation->Id);
        message.WritePackedUInt32(Detail::SyncEventNetId(*owner));
        (NetworkTraits<Args>::Write(message, args), ...);
        message.FinishMessage();
        Detail::SendSyncEvent(*owner, *_binding.Operation, message);
    }

private:
    template <class> friend class NetworkClassBuilder;

    void RaiseHere(Args... args) {
        const NetworkOperation* operation = _binding.Operation;
        _handlers.InvokeGuarded(
            [operation](std::exception_ptr error) {
                if (operation) {
                    Detail::LogHandlerException(*operation, error);
                }
            },
            std::move(args)...);
    }

    Event<void(Args...)> _handlers;
    Detail::SyncEventBinding _binding;
};

} // namespace Engine
