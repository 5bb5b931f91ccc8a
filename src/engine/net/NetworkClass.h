#pragma once

#include "engine/net/NetworkReader.h"
#include "engine/net/NetworkWriter.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class NetworkBehaviour;
class NetworkClass;

enum class NetworkOperationKind : std::uint8_t {
    Command,   // client to server, from the connection with authority over the object
    ClientRpc, // server to every ready client
    TargetRpc, // server to one connection
    SyncEvent, // a networked event: server to every ready client, raised there
};

// The bytes of a member pointer, so that an operation can be found again from the pointer a caller passes.
struct MemberKey {
    std::array<unsigned char, 16> Bytes{};
    std::size_t Size = 0;

    template <class M> static MemberKey Of(M member) {
        static_assert(sizeof(M) <= 16, "member pointers of this size are not supported");
        MemberKey key;
        std::memcpy(key.Bytes.data(), &member, sizeof(M));
        key.Size = sizeof(M);
        return key;
    }
    friend bool operator==(const MemberKey&, const MemberKey&) = default;
};

// A command, call or networked event of a networked class.
struct NetworkOperation {
    NetworkOperationKind Kind = NetworkOperationKind::Command;
    std::string Name;
    // OperationId of "Class:Cmd:Name" (commands), "Class:Rpc:Name" (calls) or "Class:Event:Name" (events).
    std::uint32_t Id = 0;
    std::uint8_t Channel = 0;
    // Calls: what a client's command makes the server relay goes out at most once per send interval of the
    // object, the latest of a burst (see NetworkServer::Relay).
    bool Coalesced = false;
    MemberKey Key;
    const NetworkClass* Class = nullptr;
    // Reads the arguments (which must fill the rest of the message), checks them, and runs the operation
    // (this one) on the behaviour (an instance of Class). Nothing runs when the reader fails, bytes are left
    // over, or a check refuses the arguments (the reader then fails with Refused).
    std::function<void(NetworkBehaviour&, NetworkReader&, const NetworkOperation&)> Invoke;
    // The checks the table declares for the arguments (ranges, validators): each takes the behaviour and
    // the decoded arguments (a tuple of the parameters' decayed types) and says whether the call may run.
    std::vector<std::function<bool(const NetworkBehaviour&, const void* arguments)>> Checks;
    // Events: ties the event member of a behaviour to the operation.
    std::function<void(NetworkBehaviour&, const NetworkOperation&)> Bind;
};

// How a received state is applied.
enum class SyncApply : std::uint8_t {
    Initial, // a spawn's full state: stored, no hooks
    Update,  // an update: each value goes to its hook, or is stored
    // An update on an unreliable channel, whose state is also resent periodically: a value equal to the
    // copy's is skipped, so a resent value runs no hook.
    Refreshable,
};

// A synchronised variable or list of a networked class: its place in the class level's dirty mask and the
// routines that move its value.
struct NetworkSyncVarEntry {
    std::string Name;
    // The declaring class's depth below NetworkBehaviour (0) and the variable's bit in that level's mask.
    std::uint8_t Level = 0;
    std::uint8_t Bit = 0;
    bool IsList = false;
    // Lists: OperationId of "Class:SyncList:Name", carried by the list's change messages.
    std::uint32_t ListId = 0;
    std::function<void(const NetworkBehaviour&, NetworkWriter&)> Write;
    // Reads a value and stores it; for an update with a hook, hands it to the hook instead.
    std::function<void(NetworkBehaviour&, NetworkReader&, SyncApply apply)> Read;
    std::function<void(NetworkReader&)> Skip;
    std::function<void(NetworkBehaviour&, const NetworkSyncVarEntry&)> Bind;
    // The change hook, called with a pointer to the new value; empty without one.
    std::function<void(NetworkBehaviour&, const void*)> Hook;
    // Lists: applies one change message (operation, index, item) from the reader; false when it is invalid.
    std::function<bool(NetworkBehaviour&, NetworkReader&)> ApplyChange;
};

// A server-only or client-only operation of a networked class, with the full signature its side guard names.
struct NetworkGuard {
    MemberKey Key;
    bool ServerOnly = true;
    std::string Signature;
};

// The network table of one class: what the class itself declares, and its parent's table. Made once per
// class by VT_NETWORK_DESCRIBE; NetworkBehaviour's own table is the empty root.
class NetworkClass {
public:
    static constexpr std::size_t MaxSyncVarsPerLevel = 32;
    static constexpr float DefaultSendInterval = 0.1f;

    NetworkClass(std::string name, const NetworkClass* parent, const std::function<void(NetworkClass&)>& describe);
    NetworkClass(const NetworkClass&) = delete;
    NetworkClass& operator=(const NetworkClass&) = delete;

    const std::string& Name() const { return _name; }
    const NetworkClass* Parent() const { return _parent; }
    // 0 for NetworkBehaviour's table.
    std::uint8_t Depth() const { return _depth; }
    const std::vector<NetworkSyncVarEntry>& SyncVars() const { return _syncVars; }
    const std::vector<NetworkOperation>& Operations() const { return _operations; }
    // The classes from the root down to this one.
    const std::vector<const NetworkClass*>& Chain() const { return _chain; }
    bool HasSyncVars() const { return _anySyncVars; }

    // Channel and send interval of the class's synchronised state; inherited unless set.
    std::uint8_t Channel() const;
    float SendInterval() const;

    // In this class or its parents; null when none.
    const NetworkOperation* FindOperation(std::uint32_t id) const;
    const NetworkOperation* FindOperation(const MemberKey& key) const;
    const NetworkSyncVarEntry* FindList(std::uint32_t listId) const;
    const NetworkGuard* FindGuard(const MemberKey& key) const;

    // Used while the table is described (NetworkClassBuilder). The adds return the new entry's index, or -1
    // (logged) when it is refused: a name or id taken, or a level full.
    int AddSyncVar(std::string name, bool isList);
    int AddOperation(NetworkOperationKind kind, std::string name, const MemberKey& key);
    // An id the wire fixes in place of the derived one, for the entry just added. Refused (logged, and the
    // entry left out) when another operation or list already has it; false then.
    bool SetOperationId(int index, std::uint32_t id);
    bool SetListId(int index, std::uint32_t id);
    NetworkSyncVarEntry& SyncVarAt(int index) { return _syncVars[static_cast<std::size_t>(index)]; }
    NetworkOperation& OperationAt(int index) { return _operations[static_cast<std::size_t>(index)]; }
    void SetSettings(std::uint8_t channel, float sendInterval);
    void AddGuard(const MemberKey& key, bool serverOnly, std::string signature);

private:
    std::string _name;
    const NetworkClass* _parent;
    std::uint8_t _depth;
    std::vector<NetworkSyncVarEntry> _syncVars;
    std::vector<NetworkOperation> _operations;
    std::vector<NetworkGuard> _guards;
    std::vector<const NetworkClass*> _chain;
    std::optional<std::uint8_t> _channel;
    std::optional<float> _sendInterval;
    bool _anySyncVars = false;
};

std::string_view ToString(NetworkOperationKind kind);

// Whether the arguments (the tuple the operation's checks take) pass every check the table declares.
bool PassesChecks(const NetworkOperation& operation, const NetworkBehaviour& behaviour, const void* arguments);

} // namespace Engine
