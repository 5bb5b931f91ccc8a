/*
 * Runs a networked component from its class table: it writes and reads synchronised state, tracks
 * dirty bits, guards server and client operations, and checks and sends commands, calls and
 * events. Bind has to come first, because it sizes the dirty masks and ties the members to their
 * table entries. On a server, Detail::MarkDirty then sets a variable's bit and queues the
 * identity, and Serialize writes the values whose bits are set. OnDeserialize and SkipState walk
 * the same class chain in the same order, since nothing in the data names a variable, so both
 * peers need matching tables.
 */
#include "engine/net/NetworkBehaviour.h"

#include "engine/log/Log.h"
#include "engine/net/NetworkClient.h"
#include "engine/net/NetworkConnection.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/net/NetworkServer.h"

#include <exception>

namespace Engine {

void LogServerOnly(std::string_view signature) {
    Log::Warning("[Server] function '" + std::string(signature) + "' called on client");
}

void LogClientOnly(std::string_view signature) {
    Log::Warning("[Client] function '" + std::string(signature) + "' called on server");
}

// The root of each class chain: no parent and no members. The local static is built on first use,
// so a derived table can ask for its base's table while it is being built itself.
const NetworkClass& NetworkBehaviour::StaticNetworkClass() {
    static const NetworkClass table("NetworkBehaviour", nullptr, {});
    return table;
}

// Reached from netIdentity() when the kept reference yields nothing. A miss is not remembered, so
// an object without an identity is searched again at each question.
NetworkIdentity* NetworkBehaviour::FindIdentity() const {
    _identity = GetComponent<NetworkIdentity>();
    return _identity.Get();
}

bool NetworkBehaviour::isLocalPlayer() const {
    NetworkIdentity* identity = netIdentity();
    return identity && identity->isLocalPlayer();
}

std::int16_t NetworkBehaviour::playerControllerId() const {
    NetworkIdentity* identity = netIdentity();
    return identity ? identity->playerControllerId() : -1;
}

std::shared_ptr<NetworkConnection> NetworkBehaviour::connectionToServer() const {
    NetworkIdentity* identity = netIdentity();
    return identity ? identity->connectionToServer() : nullptr;
}

std::shared_ptr<NetworkConnection> NetworkBehaviour::connectionToClient() const {
    NetworkIdentity* identity = netIdentity();
    return identity ? identity->connectionToClient() : nullptr;
}

void NetworkBehaviour::RefuseCommand(std::string_view why, bool fault) const {
    NetworkIdentity* identity = netIdentity();
    const std::shared_ptr<NetworkConnection> sender = identity ? identity->clientAuthorityOwner() : nullptr;
    // The sender is the identity's authority owner. Without one, or when it is disconnected or is
    // itself a connection to the server, only a warning is logged and fault has no effect.
    if (sender && sender->IsConnected() && !sender->IsConnectionToServer()) {
        sender->Refuse(why, fault);
    } else {
        Log::Warning(why);
    }
}

void NetworkBehaviour::Bind(NetworkIdentity& identity) {
    // Set before the early return, so a later call still updates the identity while the masks and
    // member bindings stay as they are.
    _identity = &identity;
    if (_bound) {
        return;
    }
    _bound = true;
    const NetworkClass& table = GetNetworkClass();
    // One mask per class of the chain, even for a class without variables, so that a level's
    // Depth() can serve as the index.
    _dirtyMasks.assign(table.Chain().size(), 0);
    for (const NetworkClass* level : table.Chain()) {
        for (const NetworkSyncVarEntry& entry : level->SyncVars()) {
            // The member keeps pointers to this behaviour and to the table entry, so both must
            // stay in place while the member is in use.
            entry.Bind(*this, entry);
        }
        for (const NetworkOperation& operation : level->Operations()) {
            if (operation.Bind) {
                operation.Bind(*this, operation);
            }
        }
    }
}

namespace {

// The bits of a level's variables, its lists left out.
std::uint32_t VariableBits(const NetworkClass& level) {
    std::uint32_t bits = 0;
    for (const NetworkSyncVarEntry& entry : level.SyncVars()) {
        if (!entry.IsList) {
            // A list still takes up a bit: for a variable, a list and a variable in that order,
            // the result is 1 | 4 = 5.
            bits |= 1u << entry.Bit;
        }
    }
    return bits;
}

} // namespace

bool NetworkBehaviour::OnSerialize(NetworkWriter& writer, bool initialState) const {
    return Serialize(writer, initialState, false);
}

void NetworkBehaviour::WriteRefresh(NetworkWriter& writer) const {
    Serialize(writer, false, true);
}

bool NetworkBehaviour::Serialize(NetworkWriter& writer, bool initialState, bool refresh) const {
    bool wrote = false;
    for (const NetworkClass* level : GetNetworkClass().Chain()) {
        if (!level->HasSyncVars()) {
            continue;
        }
        if (initialState) {
            for (const NetworkSyncVarEntry& entry : level->SyncVars()) {
                // A full state has no mask, because every value is present; the readers assume all
                // bits set instead.
                entry.Write(*this, writer);
            }
            wrote = true;
            continue;
        }
        // A list travels whole in an update; its changes already went reliably, so a refresh leaves out
        // the lists that did not change.
        std::uint32_t mask = DirtyMask(level->Depth()) | (refresh ? VariableBits(*level) : 0u);
        // Written even when it is 0, because the reader expects one mask from each level that has
        // variables. With variable bits 5 and only a list at bit 1 changed, an update writes mask
        // 2 and a refresh writes 7.
        writer.WritePackedUInt32(mask);
        for (const NetworkSyncVarEntry& entry : level->SyncVars()) {
            if (mask & (1u << entry.Bit)) {
                entry.Write(*this, writer);
                wrote = true;
            }
        }
    }
    return wrote;
}

namespace {

// The mask of an update level; bits beyond the level's variables are malformed.
std::uint32_t ReadMask(NetworkReader& reader, const NetworkClass& level) {
    std::uint32_t mask = reader.ReadPackedUInt32();
    std::size_t count = level.SyncVars().size();
    // Shifting a 32-bit value by 32 is undefined, hence the separate case for a full level. Three
    // entries give (1 << 3) - 1 = 7, so a received mask of 8 fails the reader.
    std::uint32_t valid = count >= 32 ? 0xFFFFFFFFu : (1u << count) - 1u;
    if (reader.Ok() && (mask & ~valid) != 0) {
        reader.Fail(ReadError::Malformed);
        return 0;
    }
    return reader.Ok() ? mask : 0;
}

} // namespace

void NetworkBehaviour::OnDeserialize(NetworkReader& reader, bool initialState) {
    // A plain update applies every value it carries; only SyncApply::Refreshable makes a variable
    // ignore a value equal to its own.
    OnDeserialize(reader, initialState ? SyncApply::Initial : SyncApply::Update);
}

// Values applied before a failure stay applied. A caller that needs all or nothing runs SkipState
// over the same data first.
void NetworkBehaviour::OnDeserialize(NetworkReader& reader, SyncApply apply) {
    for (const NetworkClass* level : GetNetworkClass().Chain()) {
        if (!level->HasSyncVars()) {
            continue;
        }
        std::uint32_t mask = apply == SyncApply::Initial ? 0xFFFFFFFFu : ReadMask(reader, *level);
        for (const NetworkSyncVarEntry& entry : level->SyncVars()) {
            // Tested before each entry, so neither a bad mask nor a failed value lets a later
            // entry read from a broken position.
            if (!reader.Ok()) {
                return;
            }
            if (mask & (1u << entry.Bit)) {
                entry.Read(*this, reader, apply);
            }
        }
    }
}

// Has to consume exactly what OnDeserialize would, so the two loops must change together. The
// result is in the reader: Ok() tells whether the state was well formed.
void NetworkBehaviour::SkipState(NetworkReader& reader, bool initialState) const {
    for (const NetworkClass* level : GetNetworkClass().Chain()) {
        if (!level->HasSyncVars()) {
            continue;
        }
        std::uint32_t mask = initialState ? 0xFFFFFFFFu : ReadMask(reader, *level);
        for (const NetworkSyncVarEntry& entry : level->SyncVars()) {
            if (!reader.Ok()) {
                return;
            }
            if (mask & (1u << entry.Bit)) {
                entry.Skip(reader);
            }
        }
    }
}

// Before Bind there are no masks, so each level reports 0.
std::uint32_t NetworkBehaviour::DirtyMask(std::uint8_t level) const {
    return level < _dirtyMasks.size() ? _dirtyMasks[level] : 0;
}

void NetworkBehaviour::ClearAllDirtyBits() {
    // Masks and flag are reset together, because IsDirty() answers from the flag alone.
    std::fill(_dirtyMasks.begin(), _dirtyMasks.end(), 0u);
    _dirty = false;
}

bool NetworkBehaviour::Guard(const MemberKey& key, bool serverSide) const {
    // The table is searched only once the side test has failed, so a permitted call costs no
    // lookup. An object without an identity fails for both sides.
    if (serverSide ? isServer() : isClient()) {
        return true;
    }
    const NetworkGuard* guard = GetNetworkClass().FindGuard(key);
    std::string signature =
        guard ? guard->Signature : GetNetworkClass().Name() + "::<an operation its table does not declare>";
    if (guard && guard->ServerOnly != serverSide) {
        Log::Error("NetworkBehaviour " + GetNetworkClass().Name() + ": '" + signature +
                   "' is declared for the other side");
    }
    if (serverSide) {
        LogServerOnly(signature);
    } else {
        LogClientOnly(signature);
    }
    return false;
}

const NetworkOperation* NetworkBehaviour::FindDeclared(const MemberKey& key, NetworkOperationKind kind) const {
    const NetworkClass& table = GetNetworkClass();
    const NetworkOperation* operation = table.FindOperation(key);
    // The kind must match as well: a method declared as a command cannot be sent through SendRpc.
    if (!operation || operation->Kind != kind) {
        Log::Error("NetworkBehaviour " + table.Name() + ": the method is not declared as a " +
                   std::string(ToString(kind)) + " in its network table");
        return nullptr;
    }
    return operation;
}

namespace Detail {

namespace {

void LogHookFailure(const NetworkSyncVarEntry& entry, const char* what) {
    Log::Write(LogLevel::Exception, "The change hook of " + entry.Name + " threw: " + what);
}

// Stops whatever the hook throws. Otherwise an exception would cut off the reading of the
// remaining state, or leave _hookGuard set in RunHostHook.
void CallHook(NetworkBehaviour& behaviour, const NetworkSyncVarEntry& entry, const void* value) {
    try {
        entry.Hook(behaviour, value);
    } catch (const std::exception& e) {
        LogHookFailure(entry, e.what());
    } catch (...) {
        LogHookFailure(entry, "unknown exception");
    }
}

// The server of this object has its own client in the process (a host).
bool OnHost(const NetworkBehaviour& behaviour) {
    NetworkIdentity* identity = behaviour.netIdentity();
    return identity && identity->server() && identity->server()->HasLocalClient();
}

} // namespace

bool HostHookDue(const NetworkBehaviour& owner, const NetworkSyncVarEntry& entry) {
    // The guard belongs to the behaviour, not to one variable: while a hook runs, no other
    // variable of the same behaviour has a hook due, which keeps hooks that set variables from
    // recursing.
    return entry.Hook && !owner._hookGuard && OnHost(owner);
}

void RunHostHook(NetworkBehaviour& owner, const NetworkSyncVarEntry& entry, const void* value) {
    owner._hookGuard = true;
    CallHook(owner, entry, value);
    owner._hookGuard = false;
}

void MarkDirty(NetworkBehaviour& owner, const NetworkSyncVarEntry& entry) {
    // Does nothing on a client, or before Bind has sized the masks. The identity below is not
    // null, since isServer() is true only when there is one.
    if (owner.isServer() && entry.Level < owner._dirtyMasks.size()) {
        owner._dirtyMasks[entry.Level] |= 1u << entry.Bit;
        owner._dirty = true;
        NetworkIdentity* identity = owner.netIdentity();
        identity->server()->QueueDirty(*identity);
    }
}

// A variable's Read calls this in place of storing the value, so on a client the hook itself must
// store the new value if the variable is to hold it. Unlike RunHostHook, it leaves _hookGuard
// alone.
void RunClientHook(NetworkBehaviour& behaviour, const NetworkSyncVarEntry& entry, const void* value) {
    CallHook(behaviour, entry, value);
}

// A free function, because NetworkBehaviour.h includes SyncList.h before it defines the class, so
// the list templates cannot rely on its members there.
bool SyncListIsServer(const NetworkBehaviour& owner) {
    return owner.isServer();
}

std::uint32_t SyncListNetId(const NetworkBehaviour& owner) {
    return owner.netId();
}

void SendSyncListChange(NetworkBehaviour& owner, const NetworkSyncVarEntry& entry, const NetworkWriter& message) {
    // The change takes two routes: the dirty bit puts the whole list into the next update, and the
    // message below carries just this change.
    MarkDirty(owner, entry);
    NetworkIdentity* identity = owner.netIdentity();
    if (!identity || !identity->server()) {
        return;
    }
    // List changes must arrive complete and in order: an unreliable channel would lose or drop them.
    std::uint8_t channel = owner.GetNetworkChannel();
    if (channel == Channels::DefaultUnreliable) {
        channel = Channels::DefaultReliable;
    }
    identity->server()->SendWriterToReady(message, channel);
}

bool SyncEventCanSend(const NetworkBehaviour& owner, const NetworkOperation& operation) {
    // Also false for an object without an identity, which is then reported with the same message.
    if (owner.isServer()) {
        return true;
    }
    Log::Error("SyncEvent Function " + operation.Name + " called on client.");
    return false;
}

std::uint32_t SyncEventNetId(const NetworkBehaviour& owner) {
    return owner.netId();
}

void SendSyncEvent(NetworkBehaviour& owner, const NetworkOperation& operation, const NetworkWriter& message) {
    if (NetworkIdentity* identity = owner.netIdentity(); identity && identity->server()) {
        identity->server()->SendWriterToReady(message, operation.Channel);
    }
}

void LogSyncEventUnbound() {
    Log::Error("SyncEvent raised on an object that has never been on the network");
}

void LogHandlerException(const NetworkOperation& operation, std::exception_ptr error) {
    try {
        // Rethrowing is how the type and text of a stored exception are reached. The pointer must
        // not be null, which std::rethrow_exception does not allow.
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        Log::Write(LogLevel::Exception, "A handler of the event " + operation.Name + " threw: " + e.what());
    } catch (...) {
        Log::Write(LogLevel::Exception, "A handler of the event " + operation.Name + " threw");
    }
}

// Sorts a call into three cases: a host runs the body here, a client with authority sends it, and
// anything else is refused with a log line.
SendVerdict CheckCommand(const NetworkBehaviour& behaviour, const NetworkOperation& operation) {
    NetworkIdentity* identity = behaviour.netIdentity();
    bool host = OnHost(behaviour);
    // The host test stands beside isClient(), so an object on a host passes even while its
    // identity does not count as a client's.
    if (!identity || (!identity->isClient() && !host)) {
        Log::Error("Command function " + operation.Name + " called on server.");
        return SendVerdict::Refused;
    }
    // Comes before the authority test, so a host's call runs here whatever hasAuthority() says.
    if (identity->isServer()) {
        return SendVerdict::RunHere;
    }
    if (!identity->hasAuthority()) {
        Log::Warning("Command " + operation.Name + " not sent: this client has no authority over '" + identity->name() +
                     "' (net id " + std::to_string(identity->netId()) + ")");
        return SendVerdict::Refused;
    }
    return SendVerdict::Send;
}

// The arguments must point to the tuple of decayed parameter types that SendCommand builds; the
// checks cast the pointer back without testing its type. A refusal here is only logged, whereas
// one from the network fails the reader.
bool HostCommandPasses(const NetworkBehaviour& behaviour, const NetworkOperation& operation, const void* arguments) {
    if (PassesChecks(operation, behaviour, arguments)) {
        return true;
    }
    Log::Warning("Command " + operation.Name +
                 " refused on the host: its arguments fail the checks its table declares");
    return false;
}

bool CheckRpc(const NetworkBehaviour& behaviour, const NetworkOperation& operation) {
    if (behaviour.isServer()) {
        return true;
    }
    Log::Error("RPC Function " + operation.Name + " called on client.");
    return false;
}

bool CheckTargetRpc(const NetworkBehaviour& behaviour, const NetworkOperation& operation,
                    const std::shared_ptr<NetworkConnection>& target) {
    if (!behaviour.isServer()) {
        Log::Error("TargetRPC Function " + operation.Name + " called on client.");
        return false;
    }
    // Has to precede the next test, which dereferences the target.
    if (!target) {
        Log::Error("TargetRPC Function " + operation.Name + " called without a connection");
        return false;
    }
    if (target->IsConnectionToServer()) {
        Log::Error("TargetRPC Function " + operation.Name + " called on connection to server");
        return false;
    }
    return true;
}

void SendCommandMessage(NetworkBehaviour& behaviour, const NetworkOperation& operation, const NetworkWriter& message) {
    // Without a connection the message is dropped with no log line.
    if (std::shared_ptr<NetworkConnection> connection = behaviour.connectionToServer()) {
        connection->SendWriter(message, operation.Channel);
    }
}

void SendRpcMessage(NetworkBehaviour& behaviour, const NetworkOperation& operation, const NetworkWriter& message) {
    if (NetworkIdentity* identity = behaviour.netIdentity(); identity && identity->server()) {
        // A coalesced call goes through Relay, which also receives the identity and the behaviour;
        // other calls go straight to the ready clients on the operation's channel.
        if (operation.Coalesced) {
            identity->server()->Relay(*identity, behaviour, operation, message);
        } else {
            identity->server()->SendWriterToReady(message, operation.Channel);
        }
    }
}

void SendTargetRpcMessage(const std::shared_ptr<NetworkConnection>& target, const NetworkOperation& operation,
                          const NetworkWriter& message) {
    // Relies on CheckTargetRpc having refused a null target beforehand.
    target->SendWriter(message, operation.Channel);
}

} // namespace Detail

} // namespace Engine
