#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/net/NetworkClass.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/net/NetworkMessage.h"
#include "engine/net/NetworkReader.h"
#include "engine/net/NetworkTraits.h"
#include "engine/net/NetworkWriter.h"
#include "engine/net/SyncEvent.h"
#include "engine/net/SyncList.h"
#include "engine/net/SyncVar.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

namespace Engine {

class NetworkBehaviour;
class NetworkConnection;
class NetworkIdentity;

// The side guards of the match code: "[Server] function '<signature>' called on client" and
// "[Client] function '<signature>' called on server", logged as warnings.
void LogServerOnly(std::string_view signature);
void LogClientOnly(std::string_view signature);

namespace Detail {
enum class SendVerdict : std::uint8_t { Refused, RunHere, Send };
// The sending side's checks, with their error logs.
SendVerdict CheckCommand(const NetworkBehaviour& behaviour, const NetworkOperation& operation);
// The declared checks of a command run on a host; a refusal is logged.
bool HostCommandPasses(const NetworkBehaviour& behaviour, const NetworkOperation& operation, const void* arguments);
bool CheckRpc(const NetworkBehaviour& behaviour, const NetworkOperation& operation);
bool CheckTargetRpc(const NetworkBehaviour& behaviour, const NetworkOperation& operation,
                    const std::shared_ptr<NetworkConnection>& target);
void SendCommandMessage(NetworkBehaviour& behaviour, const NetworkOperation& operation, const NetworkWriter& message);
void SendRpcMessage(NetworkBehaviour& behaviour, const NetworkOperation& operation, const NetworkWriter& message);
void SendTargetRpcMessage(const std::shared_ptr<NetworkConnection>& target, const NetworkOperation& operation,
                          const NetworkWriter& message);
void RunClientHook(NetworkBehaviour& behaviour, const NetworkSyncVarEntry& entry, const void* value);
} // namespace Detail

// The base of networked components: behaviours on an object with a NetworkIdentity, present on the server
// and on every client. Each networked class declares its synchronised variables and lists, commands, calls
// and networked events once, in a table:
//
//   // DamageAgent.h
//   class DamageAgent : public Engine::NetworkBehaviour {
//       VT_NETWORK_CLASS(DamageAgent);
//   public:
//       Engine::SyncVar<int> RemainHealth;
//       void OnHealthChangedOnClient(int value);
//       void RpcInvokeOnDied(DeathData data);       // the body that runs on the clients
//       void Die(const DeathData& data) { SendRpc(&DamageAgent::RpcInvokeOnDied, data); }
//   };
//
//   // DamageAgent.cpp (in DamageAgent's namespace)
//   VT_NETWORK_DESCRIBE(DamageAgent, Engine::NetworkBehaviour) {
//       t.SyncVar("RemainHealth", &DamageAgent::RemainHealth).Hook(&DamageAgent::OnHealthChangedOnClient);
//       t.ClientRpc("RpcInvokeOnDied", &DamageAgent::RpcInvokeOnDied);
//   }
//
// Dirty bits are numbered per declaring class in declaration order (a class's first variable has mask
// value 1, the next 2, then 4, ...); each class level that declares variables writes its own mask, base
// classes first. The full state holds every value in order; an update holds, per level, the packed mask
// and then the values whose bits are set. Serialisation, dispatch and the side and authority checks all
// follow from the table.
class NetworkBehaviour : public MonoBehaviour {
public:
    static const NetworkClass& StaticNetworkClass();
    virtual const NetworkClass& GetNetworkClass() const { return StaticNetworkClass(); }

    // Inline: asked many times per frame, and almost always answered by the identity already found.
    NetworkIdentity* netIdentity() const {
        NetworkIdentity* identity = _identity.Get();
        return identity ? identity : FindIdentity();
    }
    // 0 until the object is spawned.
    std::uint32_t netId() const {
        NetworkIdentity* identity = netIdentity();
        return identity ? identity->netId() : 0;
    }
    bool isServer() const {
        NetworkIdentity* identity = netIdentity();
        return identity && identity->isServer();
    }
    bool isClient() const {
        NetworkIdentity* identity = netIdentity();
        return identity && identity->isClient();
    }
    bool hasAuthority() const {
        NetworkIdentity* identity = netIdentity();
        return identity && identity->hasAuthority();
    }
    bool isLocalPlayer() const;
    std::int16_t playerControllerId() const;
    // Client side: the connection to the server; null elsewhere.
    std::shared_ptr<NetworkConnection> connectionToServer() const;
    // Server side: the connection whose player this object is; null for other objects.
    std::shared_ptr<NetworkConnection> connectionToClient() const;

    // Server side, in a command's body: refuses what the command asked. The line goes through the throttled
    // log of the connection that sent it; with fault, it also counts toward closing that connection (a
    // developer command without the right, an identity sent twice). Without a remote sender (a host's own
    // call) the line is logged as a warning.
    void RefuseCommand(std::string_view why, bool fault = false) const;

    // Of the synchronised state, from the class's table.
    std::uint8_t GetNetworkChannel() const { return GetNetworkClass().Channel(); }
    float GetNetworkSendInterval() const { return GetNetworkClass().SendInterval(); }

    // The state as the table describes it. OnSerialize returns whether an update carried any value.
    bool OnSerialize(NetworkWriter& writer, bool initialState) const;
    // An update that carries every variable (and the lists that changed): the periodic refresh of state on an
    // unreliable channel.
    void WriteRefresh(NetworkWriter& writer) const;
    // Applies a state; hooks run for updates only. A bad state fails the reader part way.
    void OnDeserialize(NetworkReader& reader, bool initialState);
    void OnDeserialize(NetworkReader& reader, SyncApply apply);
    // Reads over a state without applying it (the validation before a state is applied).
    void SkipState(NetworkReader& reader, bool initialState) const;

    std::uint32_t DirtyMask(std::uint8_t level) const;
    // Kept with the masks: every frame asks it of every component of every object with a change.
    bool IsDirty() const { return _dirty; }
    void ClearAllDirtyBits();

    // The side guards of the operations the table declares ServerOnly or ClientOnly: true where the object
    // is on a server (on a client); otherwise the guard warning names the declared signature and the
    // result is false, so the operation returns its default.
    template <class M> bool ServerGuard(M method) const { return Guard(MemberKey::Of(method), true); }
    template <class M> bool ClientGuard(M method) const { return Guard(MemberKey::Of(method), false); }

protected:
    NetworkBehaviour() = default;

    // Network lifecycle, after Awake: OnStartServer when the server spawns the object; PreStartClient and
    // OnStartClient when a client has it (a late joiner's initial objects all exist first); then
    // OnStartAuthority and OnStartLocalPlayer where they apply; OnStopAuthority when authority is
    // withdrawn; OnNetworkDestroy when the object leaves the network on this peer.
    virtual void OnStartServer() {}
    virtual void PreStartClient() {}
    virtual void OnStartClient() {}
    virtual void OnStartLocalPlayer() {}
    virtual void OnStartAuthority() {}
    virtual void OnStopAuthority() {}
    virtual void OnNetworkDestroy() {}

    // A command: on a client with authority over the object (or whose player it is) the frame goes to the
    // server; on a host the body runs at once; where no client has the object it is refused with
    // "Command function <name> called on server.".
    template <class C, class... P>
    void SendCommand(void (C::*method)(P...), std::type_identity_t<std::decay_t<P>>... args) {
        const NetworkOperation* operation = FindDeclared(MemberKey::Of(method), NetworkOperationKind::Command);
        if (!operation) {
            return;
        }
        switch (Detail::CheckCommand(*this, *operation)) {
        case Detail::SendVerdict::Refused:
            return;
        case Detail::SendVerdict::RunHere:
            // A host's own client: the server runs the body at once, after the same checks a remote
            // client's command passes.
            if (C* self = dynamic_cast<C*>(this)) {
                std::tuple<std::decay_t<P>...> values{std::move(args)...};
                if (!Detail::HostCommandPasses(*this, *operation, &values)) {
                    return;
                }
                std::apply([&](auto&... value) { (self->*method)(std::move(value)...); }, values);
            }
            return;
        case Detail::SendVerdict::Send:
            Detail::SendCommandMessage(*this, *operation, Frame<P...>(MessageTypes::Command, *operation, args...));
            return;
        }
    }

    // A call to every ready client (a host's client included); refused on a client with
    // "RPC Function <name> called on client.". The arguments are only written, so they are not copied.
    template <class C, class... P>
    void SendRpc(void (C::*method)(P...), const std::type_identity_t<std::decay_t<P>>&... args) {
        const NetworkOperation* operation = FindDeclared(MemberKey::Of(method), NetworkOperationKind::ClientRpc);
        if (operation && Detail::CheckRpc(*this, *operation)) {
            Detail::SendRpcMessage(*this, *operation, Frame<P...>(MessageTypes::Rpc, *operation, args...));
        }
    }

    // A call to one client connection.
    template <class C, class... P>
    void SendTargetRpc(const std::shared_ptr<NetworkConnection>& target, void (C::*method)(P...),
                       const std::type_identity_t<std::decay_t<P>>&... args) {
        const NetworkOperation* operation = FindDeclared(MemberKey::Of(method), NetworkOperationKind::TargetRpc);
        if (operation && Detail::CheckTargetRpc(*this, *operation, target)) {
            Detail::SendTargetRpcMessage(target, *operation, Frame<P...>(MessageTypes::Rpc, *operation, args...));
        }
    }

private:
    friend class NetworkIdentity;
    friend class NetworkServer;
    friend class NetworkClient;
    friend bool Detail::HostHookDue(const NetworkBehaviour&, const NetworkSyncVarEntry&);
    friend void Detail::RunHostHook(NetworkBehaviour&, const NetworkSyncVarEntry&, const void*);
    friend void Detail::MarkDirty(NetworkBehaviour&, const NetworkSyncVarEntry&);

    // The operation declared for the member in this object's table; null (logged) when none or another kind.
    const NetworkOperation* FindDeclared(const MemberKey& key, NetworkOperationKind kind) const;
    bool Guard(const MemberKey& key, bool serverSide) const;

    template <class... P>
    NetworkWriter Frame(std::uint16_t messageType, const NetworkOperation& operation,
                        const std::decay_t<P>&... args) const {
        NetworkWriter writer;
        writer.StartMessage(messageType);
        writer.WriteOperationId(operation.Id);
        writer.WritePackedUInt32(netId());
        (NetworkTraits<std::decay_t<P>>::Write(writer, args), ...);
        writer.FinishMessage();
        return writer;
    }

    // The identity of the object, kept for the next questions; null without one.
    NetworkIdentity* FindIdentity() const;
    // Ties the table's members to this instance; done once, when the object first goes on the network.
    void Bind(NetworkIdentity& identity);
    bool Serialize(NetworkWriter& writer, bool initialState, bool refresh) const;

    mutable Ref<NetworkIdentity> _identity;
    std::vector<std::uint32_t> _dirtyMasks;
    bool _dirty = false; // a bit of _dirtyMasks is set
    double _lastSendTime = -1.0e300;
    double _lastRefreshTime = -1.0e300;
    // An update of it went on a channel that may lose since its spawn carried its full state: from then on its
    // periodic full state is due.
    bool _updatedUnreliably = false;
    // Full states sent since its last update on such a channel: the longer it rests, the fewer it sends.
    std::uint8_t _restingRefreshes = 0;
    bool _hookGuard = false;
    bool _bound = false;
};

// Fills a class's table; used through VT_NETWORK_DESCRIBE.
template <class C> class NetworkClassBuilder {
public:
    explicit NetworkClassBuilder(NetworkClass& table) : _table(table) {}

    template <class T> class SyncVarOptions {
    public:
        SyncVarOptions(NetworkClass& table, int index) : _table(table), _index(index) {}
        // The change hook: a member function taking the new value (by value or const reference).
        template <class M, class A> SyncVarOptions& Hook(void (M::*hook)(A)) {
            static_assert(std::is_base_of_v<M, C>, "the hook belongs to the class or a base");
            static_assert(std::is_same_v<std::decay_t<A>, T>, "the hook takes the variable's type");
            if (_index >= 0) {
                _table.SyncVarAt(_index).Hook = [hook](NetworkBehaviour& b, const void* value) {
                    (static_cast<C&>(b).*hook)(*static_cast<const T*>(value));
                };
            }
            return *this;
        }

    private:
        NetworkClass& _table;
        int _index;
    };

    class OperationOptions {
    public:
        OperationOptions(NetworkClass& table, int index) : _table(table), _index(index) {}
        OperationOptions& Channel(std::uint8_t channel) {
            if (_index >= 0) {
                _table.OperationAt(_index).Channel = channel;
            }
            return *this;
        }

    protected:
        NetworkClass& _table;
        int _index;
    };

    // The options of a command or call: its channel, and the checks its arguments must pass where it runs
    // (a command on the server, whether it came from a client or from a host's own client; a call on the
    // clients). Arguments that fail are refused: from a client, that is a fault of its connection.
    template <class... P> class MethodOptions : public OperationOptions {
    public:
        using Arguments = std::tuple<std::decay_t<P>...>;
        using OperationOptions::OperationOptions;

        MethodOptions& Channel(std::uint8_t channel) {
            OperationOptions::Channel(channel);
            return *this;
        }

        // The id the wire fixes for the operation, in place of the derived one (checked for clashes alike).
        MethodOptions& Id(std::uint32_t id) {
            if (this->_index >= 0 && !this->_table.SetOperationId(this->_index, id)) {
                this->_index = -1;
            }
            return *this;
        }

        // A call that relays a client's state to the others (an aim, a steering report, a trigger): sent
        // while a command runs, it reaches them at most once per send interval, as the latest value.
        MethodOptions& Coalesced() {
            if (this->_index >= 0) {
                this->_table.OperationAt(this->_index).Coalesced = true;
            }
            return *this;
        }

        // The argument at Index, a number, lies within [min, max] (a NaN never does).
        template <std::size_t Index, class T> MethodOptions& Range(T min, T max) {
            static_assert(Index < sizeof...(P), "the method has no argument at that index");
            using A = std::tuple_element_t<Index, Arguments>;
            static_assert(std::is_arithmetic_v<A> && !std::is_same_v<A, bool>, "a range is for a numeric argument");
            return AddCheck([low = static_cast<A>(min), high = static_cast<A>(max)](const C&, const Arguments& args) {
                const A& value = std::get<Index>(args);
                return value >= low && value <= high;
            });
        }

        // A check that needs the object's state (mana, cool-downs, distances): the validator takes the
        // object and the arguments, and returns whether the call may run.
        template <class V> MethodOptions& Validate(V validator) {
            static_assert(std::is_invocable_r_v<bool, const V&, const C&, const std::decay_t<P>&...>,
                          "a validator takes (const Class&, the arguments...) and returns bool");
            return AddCheck([validator = std::move(validator)](const C& self, const Arguments& args) {
                return std::apply([&](const auto&... value) { return validator(self, value...); }, args);
            });
        }

    private:
        template <class F> MethodOptions& AddCheck(F check) {
            if (this->_index >= 0) {
                this->_table.OperationAt(this->_index)
                    .Checks.push_back([check = std::move(check)](const NetworkBehaviour& b, const void* args) {
                        return check(static_cast<const C&>(b), *static_cast<const Arguments*>(args));
                    });
            }
            return *this;
        }
    };

    template <class M, class T> SyncVarOptions<T> SyncVar(std::string name, Engine::SyncVar<T> M::*member) {
        static_assert(std::is_base_of_v<M, C>, "the variable belongs to the class");
        static_assert(NetworkValue<T>, "the variable's type has no NetworkTraits");
        Engine::SyncVar<T> C::*field = member;
        int index = _table.AddSyncVar(std::move(name), false);
        if (index >= 0) {
            NetworkSyncVarEntry& entry = _table.SyncVarAt(index);
            entry.Write = [field](const NetworkBehaviour& b, NetworkWriter& writer) {
                NetworkTraits<T>::Write(writer, (static_cast<const C&>(b).*field)._value);
            };
            entry.Read = [field](NetworkBehaviour& b, NetworkReader& reader, SyncApply apply) {
                T value = NetworkTraits<T>::Read(reader);
                if (!reader.Ok()) {
                    return;
                }
                Engine::SyncVar<T>& variable = static_cast<C&>(b).*field;
                if (apply == SyncApply::Refreshable && !SyncValueChanged(variable._value, value)) {
                    return;
                }
                const NetworkSyncVarEntry* bound = variable._binding.Entry;
                if (apply != SyncApply::Initial && bound && bound->Hook) {
                    Detail::RunClientHook(b, *bound, &value);
                } else {
                    variable._value = std::move(value);
                }
            };
            entry.Skip = [](NetworkReader& reader) { (void)NetworkTraits<T>::Read(reader); };
            entry.Bind = [field](NetworkBehaviour& b, const NetworkSyncVarEntry& e) {
                (static_cast<C&>(b).*field)._binding = Detail::SyncMemberBinding{&b, &e};
            };
        }
        return SyncVarOptions<T>(_table, index);
    }

    class ListOptions {
    public:
        ListOptions(NetworkClass& table, int index) : _table(table), _index(index) {}
        // The id the wire fixes for the list's change messages, in place of the derived one.
        ListOptions& Id(std::uint32_t id) {
            if (_index >= 0 && !_table.SetListId(_index, id)) {
                _index = -1;
            }
            return *this;
        }

    private:
        NetworkClass& _table;
        int _index;
    };

    template <class M, class T> ListOptions SyncList(std::string name, Engine::SyncList<T> M::*member) {
        static_assert(std::is_base_of_v<M, C>, "the list belongs to the class");
        Engine::SyncList<T> C::*field = member;
        int index = _table.AddSyncVar(std::move(name), true);
        if (index < 0) {
            return ListOptions(_table, index);
        }
        NetworkSyncVarEntry& entry = _table.SyncVarAt(index);
        entry.Write = [field](const NetworkBehaviour& b, NetworkWriter& writer) {
            (static_cast<const C&>(b).*field).WriteState(writer);
        };
        entry.Read = [field](NetworkBehaviour& b, NetworkReader& reader, SyncApply) {
            std::vector<T> items = Engine::SyncList<T>::ReadState(reader);
            if (reader.Ok()) {
                (static_cast<C&>(b).*field).ReplaceItems(std::move(items));
            }
        };
        entry.Skip = [](NetworkReader& reader) { (void)Engine::SyncList<T>::ReadState(reader); };
        entry.Bind = [field](NetworkBehaviour& b, const NetworkSyncVarEntry& e) {
            (static_cast<C&>(b).*field)._binding = Detail::SyncMemberBinding{&b, &e};
        };
        entry.ApplyChange = [field](NetworkBehaviour& b, NetworkReader& reader) {
            return (static_cast<C&>(b).*field).ApplyChange(reader);
        };
        return ListOptions(_table, index);
    }

    template <class M, class... P> MethodOptions<P...> Command(std::string name, void (M::*method)(P...)) {
        return AddMethod(NetworkOperationKind::Command, std::move(name), method);
    }
    template <class M, class... P> MethodOptions<P...> ClientRpc(std::string name, void (M::*method)(P...)) {
        return AddMethod(NetworkOperationKind::ClientRpc, std::move(name), method);
    }
    template <class M, class... P> MethodOptions<P...> TargetRpc(std::string name, void (M::*method)(P...)) {
        return AddMethod(NetworkOperationKind::TargetRpc, std::move(name), method);
    }

    template <class M, class... A> OperationOptions Event(std::string name, Engine::SyncEvent<A...> M::*member) {
        static_assert(std::is_base_of_v<M, C>, "the event belongs to the class");
        static_assert((NetworkValue<A> && ...), "every argument type needs NetworkTraits");
        Engine::SyncEvent<A...> C::*field = member;
        int index = _table.AddOperation(NetworkOperationKind::SyncEvent, std::move(name), MemberKey::Of(field));
        if (index >= 0) {
            NetworkOperation& operation = _table.OperationAt(index);
            operation.Invoke = [field](NetworkBehaviour& b, NetworkReader& reader, const NetworkOperation&) {
                std::tuple<A...> values{NetworkTraits<A>::Read(reader)...};
                if (!CompleteArguments(reader)) {
                    return;
                }
                Engine::SyncEvent<A...>& event = static_cast<C&>(b).*field;
                std::apply([&](auto&... value) { event.RaiseHere(std::move(value)...); }, values);
            };
            operation.Bind = [field](NetworkBehaviour& b, const NetworkOperation& op) {
                (static_cast<C&>(b).*field)._binding = Detail::SyncEventBinding{&b, &op};
            };
        }
        return OperationOptions(_table, index);
    }

    // Operations that run only on the server (only on a client), with the full signature their guard
    // warning names. See NetworkBehaviour::ServerGuard.
    template <class M> void ServerOnly(M method, std::string signature) {
        static_assert(std::is_member_function_pointer_v<M>, "a member function");
        _table.AddGuard(MemberKey::Of(method), true, std::move(signature));
    }
    template <class M> void ClientOnly(M method, std::string signature) {
        static_assert(std::is_member_function_pointer_v<M>, "a member function");
        _table.AddGuard(MemberKey::Of(method), false, std::move(signature));
    }

    // Channel and send interval (seconds) of the class's synchronised state, for it and its subclasses.
    void NetworkSettings(std::uint8_t channel, float sendInterval) { _table.SetSettings(channel, sendInterval); }

private:
    static bool CompleteArguments(NetworkReader& reader) {
        if (!reader.Ok()) {
            return false;
        }
        if (!reader.AtEnd()) {
            reader.Fail(ReadError::Oversized);
            return false;
        }
        return true;
    }

    template <class M, class... P>
    MethodOptions<P...> AddMethod(NetworkOperationKind kind, std::string name, void (M::*method)(P...)) {
        static_assert(std::is_base_of_v<M, C>, "the method belongs to the class or a base");
        static_assert(((std::is_same_v<P, std::decay_t<P>> || std::is_same_v<P, const std::decay_t<P>&>)&&...),
                      "parameters are taken by value or by const reference");
        static_assert((NetworkValue<std::decay_t<P>> && ...), "every parameter type needs NetworkTraits");
        int index = _table.AddOperation(kind, std::move(name), MemberKey::Of(method));
        if (index >= 0) {
            _table.OperationAt(index).Invoke = [method](NetworkBehaviour& b, NetworkReader& reader,
                                                        const NetworkOperation& operation) {
                std::tuple<std::decay_t<P>...> values{NetworkTraits<std::decay_t<P>>::Read(reader)...};
                if (!CompleteArguments(reader)) {
                    return;
                }
                if (!PassesChecks(operation, b, &values)) {
                    reader.Fail(ReadError::Refused);
                    return;
                }
                C& self = static_cast<C&>(b);
                std::apply([&](auto&... value) { (self.*method)(std::move(value)...); }, values);
            };
        }
        return MethodOptions<P...>(_table, index);
    }

    NetworkClass& _table;
};

} // namespace Engine

// Inside a networked class's body (best first): the class's table. Leaves the access private.
#define VT_NETWORK_CLASS(Class)                                                                                        \
public:                                                                                                                \
    static const ::Engine::NetworkClass& StaticNetworkClass();                                                         \
    const ::Engine::NetworkClass& GetNetworkClass() const override {                                                   \
        return StaticNetworkClass();                                                                                   \
    }                                                                                                                  \
                                                                                                                       \
private:                                                                                                               \
    template <class> friend class ::Engine::NetworkClassBuilder;                                                       \
    friend void VtNetworkDescribe(::Engine::NetworkClassBuilder<Class>& t)

// In the class's .cpp file, in the class's namespace, followed by the body that fills the table `t`. The
// class name (unqualified) is the one the operation ids hash.
#define VT_NETWORK_DESCRIBE(Class, Base)                                                                               \
    const ::Engine::NetworkClass& Class::StaticNetworkClass() {                                                        \
        static_assert(std::is_base_of_v<Base, Class> && std::is_base_of_v<::Engine::NetworkBehaviour, Base>,           \
                      "a networked class derives from its Base, a NetworkBehaviour");                                  \
        static const ::Engine::NetworkClass table(#Class, &Base::StaticNetworkClass(), [](::Engine::NetworkClass& c) { \
            ::Engine::NetworkClassBuilder<Class> builder(c);                                                           \
            VtNetworkDescribe(builder);                                                                                \
        });                                                                                                            \
        return table;                                                                                                  \
    }                                                                                                                  \
    void VtNetworkDescribe([[maybe_unused]] ::Engine::NetworkClassBuilder<Class>& t)
