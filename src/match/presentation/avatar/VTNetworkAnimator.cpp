/*
 * Carries animator parameters and triggers between the server, the owning client and the other
 * clients. A parameter travels as its index in the controller plus its value as text: the owner
 * sends a command, the server writes the text to a synchronised list, and the other clients apply
 * that list to their animator at intervals. Triggers are not kept in the list; they go out as a
 * remote call. All of this rests on BuildTables, which maps names and hashes to indexes and has to
 * succeed before a parameter can be set by name or hash.
 */
#include "match/presentation/avatar/VTNetworkAnimator.h"

#include "core/util/KLogger.h"
#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/time/Time.h"
#include "match/arena/Movement.h"
#include "match/presentation/avatar/AvatarModelTemplates.h"
#include "match/session/Player.h"

#include <charconv>
#include <cmath>
#include <strings.h>

namespace VT {

using ParameterType = Engine::AnimatorControllerParameterType;

// Each command is registered with the Accepts check that fits its arguments. The handlers do not
// test types themselves: CmdSetTrigger passes its name straight on, and the parameter commands
// check only the index range further down. A change to what a command carries needs the same
// change in its check.
VT_NETWORK_DESCRIBE(VTNetworkAnimator, ANetworkAnimator) {
    t.NetworkSettings(2, 0.1F);
    t.SyncList("_parameters", &VTNetworkAnimator::_parameters).Id(0x9530C8BD);
    t.Command("CmdSetTrigger", &VTNetworkAnimator::CmdSetTrigger)
        .Id(0xE2076960)
        .Validate([](const VTNetworkAnimator& self, const std::string& name) { return self.AcceptsTrigger(name); });
    t.Command("CmdSetParameter", &VTNetworkAnimator::CmdSetParameter)
        .Id(0x18FC7D51)
        .Validate([](const VTNetworkAnimator& self, std::int32_t index, const std::string& value) {
            return self.AcceptsValue(index, value);
        });
    t.Command("CmdSetParameters", &VTNetworkAnimator::CmdSetParameters)
        .Id(0x06932D42)
        .Validate([](const VTNetworkAnimator& self, const std::vector<std::int32_t>& indexes,
                     const std::vector<std::string>& values) { return self.AcceptsValues(indexes, values); });
    t.ClientRpc("RpcSetTrigger", &VTNetworkAnimator::RpcSetTrigger).Id(0x62B339B6).Channel(2);
    t.ServerOnly(&VTNetworkAnimator::SetParameterOnServer,
                 "void VT::VTNetworkAnimator::SetParameterOnServer(int,System.String)");
    t.ServerOnly(&VTNetworkAnimator::SetParametersOnServer,
                 "void VT::VTNetworkAnimator::SetParametersOnServer(int[],System.String[])");
}

// The same text form as the single setters use, so the server's comparison sees an equal value as
// unchanged whichever way it came.
std::string BoolParameter::GetValue() const {
    return VTNetworkAnimator::ToText(_value);
}

std::string FloatParameter::GetValue() const {
    return VTNetworkAnimator::ToText(_value);
}

std::string IntParameter::GetValue() const {
    return VTNetworkAnimator::ToText(_value);
}

std::string VTNetworkAnimator::ToText(bool value) {
    return value ? "True" : "False";
}

std::string VTNetworkAnimator::ToText(std::int32_t value) {
    return std::to_string(value);
}

std::string VTNetworkAnimator::ToText(float value) {
    // The shortest text that reads back to the same float, with "." whatever the culture.
    char buffer[32];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof(buffer), value);
    return error == std::errc{} ? std::string(buffer, end) : std::string("0");
}

// Ignores case but needs the whole word: "True" and "TRUE" pass, while "1" and "true " give none.
std::optional<bool> VTNetworkAnimator::ParseBool(std::string_view text) {
    const auto equals = [text](const char* word) {
        return text.size() == std::char_traits<char>::length(word) && strncasecmp(text.data(), word, text.size()) == 0;
    };
    if (equals("true")) {
        return true;
    }
    if (equals("false")) {
        return false;
    }
    return std::nullopt;
}

std::optional<std::int32_t> VTNetworkAnimator::ParseInt(std::string_view text) {
    std::int32_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be used up: "12" gives 12, while "12a", " 12" and "+12" give none. A
    // number beyond 32 bits, such as "2147483648", fails through the error code.
    if (error != std::errc{} || end != text.data() + text.size() || text.empty()) {
        return std::nullopt;
    }
    return value;
}

std::optional<float> VTNetworkAnimator::ParseFloat(std::string_view text) {
    float value = 0.0F;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars also reads "inf" and "nan"; the finite test keeps them away from the animator.
    if (error != std::errc{} || end != text.data() + text.size() || text.empty() || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

// Remembers the player once found but asks the renderer for its animator on every call, so callers
// must not assume the same animator, or one at all, from one call to the next.
Engine::Animator* VTNetworkAnimator::Controller() const {
    Player* player = _player.Get();
    if (!player) {
        player = GetComponent<Player>();
        _player = player;
    }
    ARendererManager* renderer = player ? player->RendererManager.Get() : nullptr;
    return renderer ? renderer->Animator() : nullptr;
}

bool VTNetworkAnimator::Owns() const {
    return OwnsObject(*this);
}

// Returns true once the tables exist and false while they cannot be built yet; Update calls it
// every frame, so a false only means another try. The position in the controller's parameter list
// becomes the index sent over the network, so both ends need the same parameters in the same
// order.
bool VTNetworkAnimator::BuildTables(bool beforeSpawn) {
    if (_tablesBuilt) {
        return true;
    }
    Engine::Animator* animator = Controller();
    // An animator that is not initialised is treated as absent.
    if (animator && !animator->isInitialized()) {
        animator = nullptr;
    }
    // A dedicated server shows no model, yet it keeps the list and checks its owner's commands: its table
    // comes from the controller the avatar's model plays.
    std::shared_ptr<const Engine::AnimatorController> data;
    if (!animator) {
        // A client, and a host too, waits for its own animator; only a server that is no client
        // goes on to the template's controller.
        if (!isServer() || isClient()) {
            return false;
        }
        data = Customization::AvatarModelTemplates::InGameController();
    }
    _tablesBuilt = true;
    const std::vector<Engine::AnimatorControllerParameter>& parameters =
        animator ? animator->parameters() : data->parameters();
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        const auto& parameter = parameters[i];
        const int index = static_cast<int>(i);
        _parametersNameMapping[parameter.name] = index;
        _parametersHashMapping[parameter.nameHash()] = index;
        _parametersInfo.push_back({parameter.type, parameter.nameHash()});
        // Grows in step with _parametersInfo, so an index valid for one is valid for the other.
        _lastParameters.emplace_back();
    }
    // Every entry starts unwritten: only what the server or the owner sets later is applied on the other
    // clients, whose own animator logic keeps every other parameter (a default from here would undo it).
    if (isServer() && _parameters.Empty()) {
        std::vector<std::string> initial(parameters.size());
        // Before the spawn the items are set as the list's starting content; later they have to be
        // added as ordinary changes.
        if (beforeSpawn) {
            _parameters.SetInitialItems(std::move(initial));
        } else {
            for (std::string& item : initial) {
                _parameters.Add(std::move(item));
            }
        }
    }
    return true;
}

// Before the spawn goes out: a dedicated server's list then rides in every client's initial state, rather
// than in list changes that may reach a client ahead of the spawn they belong to.
void VTNetworkAnimator::OnStartServer() {
    BuildTables(true);
}

void VTNetworkAnimator::Start() {
    BuildTables();
}

void VTNetworkAnimator::Update() {
    BuildTables();
    // Counted down ahead of the ownership test: the owner returns just below, and it is the
    // owner's commands that this timer spaces out.
    if (_commandSendTimer > 0.0F) {
        _commandSendTimer -= Engine::Time::deltaTime();
    }
    // The owner sets its animator directly in SetParameter, and the list would only bring back its
    // older values.
    if (Owns()) {
        return;
    }
    if (_applyTimer > 0.0F) {
        _applyTimer -= Engine::Time::deltaTime();
        if (_applyTimer > 0.0F) {
            return;
        }
    }
    // A peer that is no client applies nothing, so it need not find the animator.
    if (!isClient()) {
        return;
    }
    Engine::Animator* animator = Controller();
    // The counts differ while the list has not arrived or when the animator plays another
    // controller; an index could then name the wrong parameter, so nothing is applied.
    if (!animator || !_tablesBuilt || static_cast<std::size_t>(animator->parameterCount()) != _parameters.Count()) {
        return;
    }
    for (std::size_t i = 0; i < _parameters.Count(); ++i) {
        // Empty text marks an entry nobody has written. The written ones are applied again on each
        // round, changed or not, so an animator that has replaced the earlier one receives them
        // too.
        if (!_parameters[i].empty()) {
            Apply(static_cast<int>(i), _parameters[i]);
        }
    }
    _applyTimer = _applyInterval;
}

std::optional<int> VTNetworkAnimator::IndexOf(std::string_view name) const {
    auto found = _parametersNameMapping.find(name);
    return found == _parametersNameMapping.end() ? std::nullopt : std::optional<int>(found->second);
}

std::optional<int> VTNetworkAnimator::IndexOfHash(int hash) const {
    auto found = _parametersHashMapping.find(hash);
    return found == _parametersHashMapping.end() ? std::nullopt : std::optional<int>(found->second);
}

void VTNetworkAnimator::Apply(int index, const std::string& text) {
    Engine::Animator* animator = Controller();
    // Covers a missing animator, tables not yet built and an index out of range; in these cases
    // the text is not recorded either.
    if (!animator || index < 0 || static_cast<std::size_t>(index) >= _parametersInfo.size()) {
        return;
    }
    const ParameterInfo& info = _parametersInfo[static_cast<std::size_t>(index)];
    switch (info.Type) {
    case ParameterType::Float:
        if (std::optional<float> value = ParseFloat(text)) {
            animator->SetFloat(info.Hash, *value);
        } else {
            KLogger::LogError("[VTNetworkAnimator] The float \"" + text + "\" of parameter " + std::to_string(index) +
                              " does not parse");
        }
        break;
    case ParameterType::Int:
        if (std::optional<std::int32_t> value = ParseInt(text)) {
            animator->SetInteger(info.Hash, *value);
        }
        break;
    case ParameterType::Bool:
        if (std::optional<bool> value = ParseBool(text)) {
            animator->SetBool(info.Hash, *value);
        }
        break;
    // A trigger is a moment rather than a lasting value, so it has its own path through
    // SetTrigger.
    case ParameterType::Trigger:
        break;
    }
    _lastParameters[static_cast<std::size_t>(index)] = text;
}

// The server plays the trigger itself only if no client owns the object, then tells the clients.
// An owning client plays it at once without waiting for the server and sends a command for the
// others. A peer that is neither does nothing.
void VTNetworkAnimator::SetTrigger(const std::string& name) {
    if (isServer()) {
        const Engine::NetworkIdentity* identity = netIdentity();
        const bool serverOwns = !identity || identity->clientAuthorityOwner() == nullptr;
        if (serverOwns) {
            if (Engine::Animator* animator = Controller()) {
                animator->SetTrigger(name);
            }
        }
        // With a client owner the flag is false, so the owner plays a trigger the server started;
        // without one it is true, and a peer that owns the object skips it, having played it
        // above.
        SendRpc(&VTNetworkAnimator::RpcSetTrigger, name, serverOwns);
    } else if (Owns()) {
        SendCommand(&VTNetworkAnimator::CmdSetTrigger, name);
        if (Engine::Animator* animator = Controller()) {
            animator->SetTrigger(name);
        }
    }
}

void VTNetworkAnimator::SetTriggerOnClient(const std::string& name) {
    if (!isClient()) {
        return;
    }
    if (Engine::Animator* animator = Controller()) {
        animator->SetTrigger(name);
    }
}

void VTNetworkAnimator::SetParameter(std::string_view name, bool value) {
    // A name the tables do not hold, which is any name before they are built, is dropped without a
    // message.
    if (std::optional<int> index = IndexOf(name)) {
        SetParameter(*index, ToText(value));
    }
}

void VTNetworkAnimator::SetParameter(std::string_view name, float value) {
    if (std::optional<int> index = IndexOf(name)) {
        SetParameter(*index, ToText(value));
    }
}

void VTNetworkAnimator::SetParameter(std::string_view name, std::int32_t value) {
    if (std::optional<int> index = IndexOf(name)) {
        SetParameter(*index, ToText(value));
    }
}

// The server writes the list, while an owning client sends a command if the text is new and the
// send interval has passed. Any client, a host included, then applies the value locally without
// waiting for the network.
void VTNetworkAnimator::SetParameter(int index, const std::string& text) {
    if (isServer()) {
        SetParameterOnServer(index, text);
    } else if (Owns() && index >= 0 && static_cast<std::size_t>(index) < _lastParameters.size() &&
               text != _lastParameters[static_cast<std::size_t>(index)] && _commandSendTimer <= 0.0F) {
        SendCommand(&VTNetworkAnimator::CmdSetParameter, static_cast<std::int32_t>(index), text);
        _commandSendTimer = _commandSendInterval;
    }
    // Has to follow the send: Apply records the text in _lastParameters, and the comparison above
    // would then find no difference.
    if (isClient()) {
        Apply(index, text);
    }
}

void VTNetworkAnimator::SetParameters(const std::vector<const IAnimationParameter*>& parameters) {
    // These members are reused between calls and resized only when the number of parameters
    // changes, so they may hold leftovers from an earlier call.
    if (indexes.size() != parameters.size()) {
        indexes.resize(parameters.size());
        values.resize(parameters.size());
    }
    std::size_t count = 0;
    for (const IAnimationParameter* parameter : parameters) {
        std::optional<int> index = parameter ? IndexOfHash(parameter->Hash()) : std::nullopt;
        if (!index) {
            continue;
        }
        indexes[count] = *index;
        values[count] = parameter->GetValue();
        ++count;
    }
    // Copies only the filled front part. With three parameters of which the second has an unknown
    // hash, count ends at 2 and the third parameter sits at position 1; the leftover at position 2
    // is not sent.
    const std::vector<std::int32_t> batchIndexes(indexes.begin(), indexes.begin() + static_cast<std::ptrdiff_t>(count));
    const std::vector<std::string> batchValues(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(count));
    bool sent = false;
    if (isServer()) {
        SetParametersOnServer(batchIndexes, batchValues);
    } else if (Owns() && _commandSendTimer <= 0.0F) {
        SendCommand(&VTNetworkAnimator::CmdSetParameters, batchIndexes, batchValues);
        sent = true;
    }
    if (isClient()) {
        for (std::size_t i = 0; i < count; ++i) {
            Apply(batchIndexes[i], batchValues[i]);
        }
    }
    if (sent) {
        _commandSendTimer = _commandSendInterval;
    }
}

void VTNetworkAnimator::SetParameterOnServer(int index, const std::string& text) {
    if (!ServerGuard(&VTNetworkAnimator::SetParameterOnServer)) {
        return;
    }
    // An equal text is not written, which spares the clients a list change. While the list is
    // still empty, every index is out of range and the value is dropped.
    if (index >= 0 && static_cast<std::size_t>(index) < _parameters.Count() &&
        _parameters[static_cast<std::size_t>(index)] != text) {
        _parameters.Set(index, text);
    }
}

void VTNetworkAnimator::SetParametersOnServer(const std::vector<std::int32_t>& batchIndexes,
                                              const std::vector<std::string>& batchValues) {
    if (!ServerGuard(&VTNetworkAnimator::SetParametersOnServer)) {
        return;
    }
    // Stops at the shorter of the two lists, so an index without a value is ignored.
    for (std::size_t i = 0; i < batchIndexes.size() && i < batchValues.size(); ++i) {
        const std::int32_t index = batchIndexes[i];
        if (index >= 0 && static_cast<std::size_t>(index) < _parameters.Count() &&
            _parameters[static_cast<std::size_t>(index)] != batchValues[i]) {
            _parameters.Set(index, batchValues[i]);
        }
    }
}

bool VTNetworkAnimator::AcceptsValue(std::int32_t index, const std::string& value) const {
    // Both sizes are tested because the list and the type table are separate containers, and the
    // switch below reads the type table.
    if (index < 0 || static_cast<std::size_t>(index) >= _parameters.Count() ||
        static_cast<std::size_t>(index) >= _parametersInfo.size()) {
        return false;
    }
    switch (_parametersInfo[static_cast<std::size_t>(index)].Type) {
    case ParameterType::Float:
        return ParseFloat(value).has_value();
    case ParameterType::Int:
        return ParseInt(value).has_value();
    case ParameterType::Bool:
        return ParseBool(value).has_value();
    // A trigger is refused as a value: it may only come through CmdSetTrigger.
    case ParameterType::Trigger:
        break;
    }
    return false;
}

// All or nothing: one bad entry, or lists of unequal length, refuses the whole batch, while an
// empty batch passes.
bool VTNetworkAnimator::AcceptsValues(const std::vector<std::int32_t>& batchIndexes,
                                      const std::vector<std::string>& batchValues) const {
    if (batchIndexes.size() != batchValues.size()) {
        return false;
    }
    for (std::size_t i = 0; i < batchIndexes.size(); ++i) {
        if (!AcceptsValue(batchIndexes[i], batchValues[i])) {
            return false;
        }
    }
    return true;
}

bool VTNetworkAnimator::AcceptsTrigger(const std::string& name) const {
    if (std::optional<int> index = IndexOf(name)) {
        // The name must exist and be a trigger; the name of a bool or float parameter is refused.
        return _parametersInfo[static_cast<std::size_t>(*index)].Type == ParameterType::Trigger;
    }
    return false;
}

void VTNetworkAnimator::CmdSetTrigger(std::string name) {
    // True, because the owner already played the trigger when it sent the command and would
    // otherwise play it twice.
    SendRpc(&VTNetworkAnimator::RpcSetTrigger, name, true);
}

void VTNetworkAnimator::CmdSetParameter(std::int32_t index, std::string value) {
    SetParameterOnServer(index, value);
}

void VTNetworkAnimator::CmdSetParameters(std::vector<std::int32_t> batchIndexes, std::vector<std::string> batchValues) {
    SetParametersOnServer(batchIndexes, batchValues);
}

// Read the flag by its effect: true makes the owner skip the trigger, false lets every client that
// receives the call play it.
void VTNetworkAnimator::RpcSetTrigger(std::string name, bool setInAuthority) {
    if (setInAuthority && Owns()) {
        return;
    }
    SetTriggerOnClient(name);
}

} // namespace VT
