#pragma once

// Keeps the avatar controller's parameters in step between the match server and the clients (one text
// entry per controller parameter, by controller index) and relays animation triggers from the peer that
// fires them to every other peer. An entry that neither the server nor the owner has written stays empty and
// is not applied, so the other clients' own animator logic keeps those parameters.

#include "engine/animation/AnimatorController.h"
#include "engine/core/Ref.h"
#include "engine/net/SyncList.h"
#include "match/spells/PresentationStandIns.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {
class Animator;
}

namespace VT {

class Player;

enum class AnimationParameterType : std::int32_t { Bool = 0, Float = 1, Int = 2 };

// One parameter value of a batch, by the controller's hash of its name.
class IAnimationParameter {
public:
    virtual ~IAnimationParameter() = default;
    virtual AnimationParameterType Type() const = 0;
    virtual int Hash() const = 0;
    virtual std::string GetValue() const = 0;
    // Only the setter of the parameter's own kind changes it.
    virtual void SetBool(bool) {}
    virtual void SetFloat(float) {}
    virtual void SetInt(std::int32_t) {}
};

class BoolParameter final : public IAnimationParameter {
public:
    BoolParameter(int hash, bool value) : _hash(hash), _value(value) {}
    AnimationParameterType Type() const override { return AnimationParameterType::Bool; }
    int Hash() const override { return _hash; }
    std::string GetValue() const override;
    void SetBool(bool value) override { _value = value; }

private:
    int _hash;
    bool _value;
};

class FloatParameter final : public IAnimationParameter {
public:
    FloatParameter(int hash, float value) : _hash(hash), _value(value) {}
    AnimationParameterType Type() const override { return AnimationParameterType::Float; }
    int Hash() const override { return _hash; }
    std::string GetValue() const override;
    void SetFloat(float value) override { _value = value; }

private:
    int _hash;
    float _value;
};

class IntParameter final : public IAnimationParameter {
public:
    IntParameter(int hash, std::int32_t value) : _hash(hash), _value(value) {}
    AnimationParameterType Type() const override { return AnimationParameterType::Int; }
    int Hash() const override { return _hash; }
    std::string GetValue() const override;
    void SetInt(std::int32_t value) override { _value = value; }

private:
    int _hash;
    std::int32_t _value;
};

class VTNetworkAnimator : public ANetworkAnimator {
    VT_NETWORK_CLASS(VTNetworkAnimator);

public:
    struct ParameterInfo {
        Engine::AnimatorControllerParameterType Type = Engine::AnimatorControllerParameterType::Float;
        int Hash = 0;
    };

    // The text forms of values: "True"/"False", decimal integers, and floats in one culture-free form that
    // reads back to the same value on every peer.
    static std::string ToText(bool value);
    static std::string ToText(std::int32_t value);
    static std::string ToText(float value);
    static std::optional<bool> ParseBool(std::string_view text);
    static std::optional<std::int32_t> ParseInt(std::string_view text);
    static std::optional<float> ParseFloat(std::string_view text);

    float _commandSendInterval = 0.1F;
    float _applyInterval = 0.1F;
    Engine::SyncList<std::string> _parameters;

    void SetTrigger(const std::string& name) override;
    void SetTriggerOnClient(const std::string& name);
    void SetParameter(std::string_view name, bool value);
    void SetParameter(std::string_view name, float value);
    void SetParameter(std::string_view name, std::int32_t value);
    void SetParameter(int index, bool value) { SetParameter(index, ToText(value)); }
    void SetParameter(int index, float value) { SetParameter(index, ToText(value)); }
    void SetParameter(int index, std::int32_t value) { SetParameter(index, ToText(value)); }
    void SetParameter(int index, const char* text) { SetParameter(index, std::string(text)); }
    void SetParameter(int index, const std::string& text);
    void SetParameters(const std::vector<const IAnimationParameter*>& parameters);

    void SetParameterOnServer(int index, const std::string& text);
    void SetParametersOnServer(const std::vector<std::int32_t>& batchIndexes,
                               const std::vector<std::string>& batchValues);

    void CmdSetTrigger(std::string name);
    void CmdSetParameter(std::int32_t index, std::string value);
    void CmdSetParameters(std::vector<std::int32_t> batchIndexes, std::vector<std::string> batchValues);
    void RpcSetTrigger(std::string name, bool setInAuthority);

    // The controller index of the name or hash; none when the controller has no such parameter.
    std::optional<int> IndexOf(std::string_view name) const;
    std::optional<int> IndexOfHash(int hash) const;
    const std::vector<ParameterInfo>& ParametersInfo() const { return _parametersInfo; }
    const std::vector<std::string>& LastParameters() const { return _lastParameters; }

    // What the server accepts of a client (a refused command is a fault of its connection).
    bool AcceptsValue(std::int32_t index, const std::string& value) const;
    bool AcceptsValues(const std::vector<std::int32_t>& batchIndexes,
                       const std::vector<std::string>& batchValues) const;
    bool AcceptsTrigger(const std::string& name) const;

protected:
    void OnStartServer() override;
    void Start() override;
    void Update() override;

private:
    Engine::Animator* Controller() const;
    bool Owns() const;
    // Builds the tables from the model's controller once one exists (on a dedicated server, from the avatar's
    // animator data at once); true when they are built.
    // beforeSpawn: the list is filled as the state the spawn carries, with no change messages.
    bool BuildTables(bool beforeSpawn = false);
    void Apply(int index, const std::string& text);

    std::vector<std::string> _lastParameters;
    std::vector<ParameterInfo> _parametersInfo;
    std::map<std::string, int, std::less<>> _parametersNameMapping;
    std::map<int, int> _parametersHashMapping;
    float _commandSendTimer = 0.0F;
    float _applyTimer = 0.0F;
    bool _tablesBuilt = false;
    std::vector<std::int32_t> indexes;
    std::vector<std::string> values;
    // The avatar on this object, found on first need and again once it is gone.
    mutable Engine::Ref<Player> _player;
};

} // namespace VT
