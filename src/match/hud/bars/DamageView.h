#pragma once

// The floating numbers of a health bar: damage, heals and status words, shown on a ring of pooled numbers so
// the oldest one is taken over when hits come fast.

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/AnimationCurve.h"
#include "engine/tasks/Task.h"
#include "match/session/MatchEventRecords.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Engine {
class CanvasGroup;
class Material;
class RectTransform;
class Text;
} // namespace Engine

namespace VT::Hud {

// The font material of one kind of number.
struct DamageTypeFontData {
    std::shared_ptr<Engine::Material> FontMaterial;
};

// A code-driven pop of a number: it appears at full opacity and its start scale, rises from the start to the
// final height, follows the scale curve while it holds, then fades out.
class DamagePunchAnimation : public Engine::MonoBehaviour {
public:
    Engine::Ref<Engine::CanvasGroup> _canvasGroup;
    float _startScale = 1.5F;
    float _startPositionY = 0;
    float _finalPositionY = 60;
    float _positionAnimationDuration = 0.6F;
    float _alphaAnimationStartDuration = 0.3F;
    float _alphaAnimationFinishDuration = 0.4F;
    Engine::AnimationCurve _scaleOverTime = Engine::AnimationCurve::EaseInOut(0, 1.5F, 1, 1);
    Engine::Ref<Engine::RectTransform> _rectTransform;

    void PlayAnimation();

private:
    Engine::Task<> Alpha();
    Engine::Task<> Position();
    Engine::Task<> Scale();
};

class DamageInfo : public Engine::MonoBehaviour {
public:
    enum class Type : std::int32_t {
        PlayerDamage = 0,
        PlayerDamageCrit = 1,
        EnemyDamage = 2,
        EnemyDamageCrit = 3,
        EnvironmentDamage = 4,
        Heal = 5,
        HealCrit = 6,
        Status = 7,
    };
    static constexpr float CriticalEffectDelay = 0.05F;
    static constexpr int AnimationPaths = 5;

    Engine::Ref<Engine::Text> text;
    DamageTypeFontData _playerDamage;
    DamageTypeFontData _playerDamageCrit;
    DamageTypeFontData _enemyDamage;
    DamageTypeFontData _enemyDamageCrit;
    DamageTypeFontData _environmentDamage;
    DamageTypeFontData _heal;
    DamageTypeFontData _healCrit;
    float _lettersSpacing = 2;
    float _digitsSpacing = 0;
    // The pop the scene binds to each show.
    Engine::Ref<DamagePunchAnimation> _punchAnimation;

    void Show(std::int32_t amount, Type type, const std::string& reason);
    void Show(const std::string& shown, float lifetime, Type type, const std::string& reason);
    void SetType(Type type);
    void Init(int index) { _animationIndex = index % AnimationPaths; }

    Type CurrentType() const { return _type; }
    std::int32_t Amount() const { return _amount; }
    const std::string& Reason() const { return _reason; }
    int AnimationIndex() const { return _animationIndex; }
    bool IsCriticalDamage() const { return _isCriticalDamage; }
    float CharacterSpacing() const { return _characterSpacing; }
    // Times the pop animation and the critical heal's effect were started.
    int Plays() const { return _plays; }
    int EffectPlays() const { return _effectPlays; }

private:
    void PlayAnimation();
    const DamageTypeFontData& FontOf(Type type) const;
    Engine::Task<> AnimateEffect();

    Type _type = Type::PlayerDamage;
    std::int32_t _amount = 0;
    std::string _reason;
    int _animationIndex = 0;
    bool _isCriticalDamage = false;
    float _characterSpacing = 0;
    int _plays = 0;
    int _effectPlays = 0;
};

class DamageView : public Engine::MonoBehaviour {
public:
    static constexpr const char* RageModifierId = "300028";
    static constexpr const char* RegenerationReason = "Regeneration";

    std::int32_t _poolSize = 5;

    void ShowDamage(const Gameplay::Model::AttackData& data);
    void ShowHeal(std::int32_t amount, bool critical, const std::string& reason);
    void ShowStatuses(std::uint32_t playerNetId, const std::string& text, DamageInfo::Type type);
    void SetVisible(bool value) { _infoIsEnabled = value; }
    DamageInfo& GetDamageInfo();
    const std::vector<Engine::Ref<DamageInfo>>& Pool() const { return _pooledDamageInfos; }

protected:
    void Awake() override;

private:
    std::vector<Engine::Ref<DamageInfo>> _pooledDamageInfos;
    bool _infoIsEnabled = true;
    int _poolCounter = 0;
};

} // namespace VT::Hud
