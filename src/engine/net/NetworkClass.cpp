/*
 * Builds and searches the network table of one class: its operations, synchronised variables and
 * side guards. The constructor links a table to its parent and then runs the describe callback,
 * which fills it through the Add and Set methods. Lookups start at the class itself and climb the
 * parent links, so the nearest declaration wins. The Add methods use the same lookups to refuse
 * clashes, which means a parent has to be fully described before its children are built. Entries
 * live in vectors, so a pointer or reference to one lasts only until that vector next grows or
 * shrinks.
 */
#include "engine/net/NetworkClass.h"

#include "engine/log/Log.h"
#include "engine/net/OperationId.h"

#include <algorithm>

namespace Engine {

namespace {

// The text becomes part of the hashed operation id, so changing it changes the ids. ClientRpc and
// TargetRpc share "Rpc": one class cannot declare both kinds under the same name, as the second
// would get the first's id and be refused.
std::string_view KindText(NetworkOperationKind kind) {
    switch (kind) {
    case NetworkOperationKind::Command:
        return "Cmd";
    case NetworkOperationKind::ClientRpc:
    case NetworkOperationKind::TargetRpc:
        return "Rpc";
    case NetworkOperationKind::SyncEvent:
        return "Event";
    }
    return "?";
}

} // namespace

std::string_view ToString(NetworkOperationKind kind) {
    switch (kind) {
    case NetworkOperationKind::Command:
        return "Command";
    case NetworkOperationKind::ClientRpc:
        return "ClientRpc";
    case NetworkOperationKind::TargetRpc:
        return "TargetRpc";
    case NetworkOperationKind::SyncEvent:
        return "SyncEvent";
    }
    return "Unknown";
}

// Stops at the first check that refuses; an operation without checks passes. The pointer is
// untyped, so it must point to the very tuple type the checks were made for.
bool PassesChecks(const NetworkOperation& operation, const NetworkBehaviour& behaviour, const void* arguments) {
    return std::all_of(operation.Checks.begin(), operation.Checks.end(),
                       [&](const auto& check) { return check(behaviour, arguments); });
}

NetworkClass::NetworkClass(std::string name, const NetworkClass* parent,
                           const std::function<void(NetworkClass&)>& describe)
    : _name(std::move(name)), _parent(parent), _depth(parent ? static_cast<std::uint8_t>(parent->_depth + 1) : 0) {
    // Copying the parent's chain and appending this class keeps root-first order, with each class
    // at the index equal to its depth: a grandchild of the root has depth 2 and a chain of three.
    if (parent) {
        _chain = parent->_chain;
    }
    _chain.push_back(this);
    // Runs last because the Add methods need the name, depth and parent already in place.
    if (describe) {
        describe(*this);
    }
}

std::uint8_t NetworkClass::Channel() const {
    for (const NetworkClass* c = this; c; c = c->_parent) {
        // Tests whether a channel was set, not its value, so an explicit 0 still overrides a
        // parent's channel.
        if (c->_channel) {
            return *c->_channel;
        }
    }
    return 0;
}

float NetworkClass::SendInterval() const {
    for (const NetworkClass* c = this; c; c = c->_parent) {
        if (c->_sendInterval) {
            return *c->_sendInterval;
        }
    }
    return DefaultSendInterval;
}

const NetworkOperation* NetworkClass::FindOperation(std::uint32_t id) const {
    for (const NetworkClass* c = this; c; c = c->_parent) {
        for (const NetworkOperation& op : c->_operations) {
            if (op.Id == id) {
                return &op;
            }
        }
    }
    return nullptr;
}

// A class may declare a key its parent also has; the search then returns the class's own
// operation.
const NetworkOperation* NetworkClass::FindOperation(const MemberKey& key) const {
    for (const NetworkClass* c = this; c; c = c->_parent) {
        for (const NetworkOperation& op : c->_operations) {
            if (op.Key == key) {
                return &op;
            }
        }
    }
    return nullptr;
}

const NetworkSyncVarEntry* NetworkClass::FindList(std::uint32_t listId) const {
    for (const NetworkClass* c = this; c; c = c->_parent) {
        for (const NetworkSyncVarEntry& entry : c->_syncVars) {
            // Plain variables keep list id 0, so without the IsList test a search for 0 could
            // return one of them.
            if (entry.IsList && entry.ListId == listId) {
                return &entry;
            }
        }
    }
    return nullptr;
}

const NetworkGuard* NetworkClass::FindGuard(const MemberKey& key) const {
    for (const NetworkClass* c = this; c; c = c->_parent) {
        for (const NetworkGuard& guard : c->_guards) {
            if (guard.Key == key) {
                return &guard;
            }
        }
    }
    return nullptr;
}

void NetworkClass::AddGuard(const MemberKey& key, bool serverOnly, std::string signature) {
    // The search covers the parents too, so a class cannot redeclare an inherited guard; the first
    // one stays.
    if (FindGuard(key)) {
        Log::Error("Network class " + _name + ": the side of '" + signature + "' is declared twice");
        return;
    }
    _guards.push_back(NetworkGuard{key, serverOnly, std::move(signature)});
}

int NetworkClass::AddSyncVar(std::string name, bool isList) {
    if (_syncVars.size() >= MaxSyncVarsPerLevel) {
        Log::Error("Network class " + _name + ": more than " + std::to_string(MaxSyncVarsPerLevel) +
                   " synchronised variables; '" + name + "' is left out");
        return -1;
    }
    // Names are compared within this level only, whereas a list's id is checked against the
    // parents' lists as well.
    bool taken = std::any_of(_syncVars.begin(), _syncVars.end(), [&](const auto& e) { return e.Name == name; });
    std::uint32_t listId =
        isList ? OperationIds::Continue(OperationIds::Continue(OperationId(_name), ":SyncList:"), name) : 0;
    if (taken || (isList && FindList(listId) != nullptr)) {
        Log::Error("Network class " + _name + ": the synchronised variable '" + name +
                   "' is declared twice (or its list id is taken); the second is left out");
        return -1;
    }
    NetworkSyncVarEntry& entry = _syncVars.emplace_back();
    entry.Name = std::move(name);
    entry.Level = _depth;
    // The bit equals the entry's index in its level: the third variable gets bit 2, and the limit
    // of 32 keeps bits within 0 to 31.
    entry.Bit = static_cast<std::uint8_t>(_syncVars.size() - 1);
    entry.IsList = isList;
    entry.ListId = listId;
    _anySyncVars = true;
    return static_cast<int>(_syncVars.size() - 1);
}

int NetworkClass::AddOperation(NetworkOperationKind kind, std::string name, const MemberKey& key) {
    // For a class "Player", the command "Fire" gets the id of "Player:Cmd:Fire".
    std::uint32_t id = OperationIds::Continue(
        OperationIds::Continue(OperationIds::Continue(OperationId(_name), ":"), KindText(kind)), ":" + name);
    if (const NetworkOperation* other = FindOperation(id)) {
        Log::Error("Network class " + _name + ": the " + std::string(ToString(kind)) + " '" + name +
                   "' has the id of " + other->Class->Name() + "." + other->Name + "; it is left out");
        return -1;
    }
    for (const NetworkOperation& op : _operations) {
        if (op.Key == key) {
            Log::Error("Network class " + _name + ": the method of '" + name + "' is already declared as '" + op.Name +
                       "'; it is left out");
            return -1;
        }
    }
    NetworkOperation& op = _operations.emplace_back();
    op.Kind = kind;
    op.Name = std::move(name);
    op.Id = id;
    op.Key = key;
    op.Class = this;
    return static_cast<int>(_operations.size() - 1);
}

// The index must come from a successful add; it is not checked, so a -1 must never be passed on.
bool NetworkClass::SetOperationId(int index, std::uint32_t id) {
    NetworkOperation& op = OperationAt(index);
    const NetworkOperation* other = FindOperation(id);
    // Finding the entry itself is no clash: it may be given the id it already has.
    if (other && other != &op) {
        Log::Error("Network class " + _name + ": the " + std::string(ToString(op.Kind)) + " '" + op.Name +
                   "' has the id of " + other->Class->Name() + "." + other->Name + "; it is left out");
        _operations.erase(_operations.begin() + index);
        return false;
    }
    op.Id = id;
    return true;
}

bool NetworkClass::SetListId(int index, std::uint32_t id) {
    NetworkSyncVarEntry& entry = SyncVarAt(index);
    const NetworkSyncVarEntry* other = FindList(id);
    if (other && other != &entry) {
        Log::Error("Network class " + _name + ": the list '" + entry.Name + "' has the id of the list '" + other->Name +
                   "'; it is left out");
        // Meant for the entry just added. Removing an earlier one would shift those after it, and
        // their bits would no longer match their indexes.
        _syncVars.erase(_syncVars.begin() + index);
        _anySyncVars = !_syncVars.empty();
        return false;
    }
    entry.ListId = id;
    return true;
}

void NetworkClass::SetSettings(std::uint8_t channel, float sendInterval) {
    _channel = channel;
    // A negative interval is stored as 0. Both settings are stored together, so one call ends
    // inheritance for the channel and the interval alike.
    _sendInterval = sendInterval < 0 ? 0 : sendInterval;
}

} // namespace Engine
