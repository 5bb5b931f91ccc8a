#pragma once

// The status strip of an observer's health row: one icon per shown modifier with the picture of the card that
// causes it, a draining ring coloured for friend or foe and a stack count for the team runes, and the icon of
// the extra spell a player got from the objective crystals.

#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/tasks/Task.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Engine {
class CanvasGroup;
class Image;
class Sprite;
class Text;
class Transform;
} // namespace Engine

namespace VT {

class ObjectiveCrystals;
class SpectatorPlayerStatus;
namespace Gameplay::Model {
class ModifiersBehaviour;
namespace Modifiers::Experimental {
struct ModifierActivateArgs;
}
} // namespace Gameplay::Model

class SpectatorEffect : public Engine::MonoBehaviour {
public:
    std::string EffectID;
    Engine::Ref<Engine::Image> _effectImage;
    Engine::Ref<Engine::Image> _durationImage;
    Engine::Ref<Engine::Text> _runeCountText;
    bool _isExtraAbility = false;
    Engine::Color _allyColor{0, 0, 1, 1};
    Engine::Color _enemyColor{1, 0, 0, 1};

    void ActivateEffect(std::shared_ptr<Engine::Sprite> picture, float duration, bool isFriendly,
                        const std::string& id);
    void CalculateRuneCount();
    int RuneCount() const { return _runeCount; }

private:
    Engine::Task<> StartDurationTimer();

    Engine::TaskHandle _durationTask;
    float _fullDuration = 0;
    int _runeCount = 0;
};

class SpectatorEffectController : public Engine::MonoBehaviour {
public:
    // Icons made so far, in creation order; they are pooled, never destroyed.
    std::vector<Engine::Ref<SpectatorEffect>> _effectList;
    std::shared_ptr<Engine::Sprite> _rage;
    std::shared_ptr<Engine::Sprite> _vitality;
    std::shared_ptr<Engine::Sprite> _mistery;
    // Makes one icon under the strip.
    std::function<SpectatorEffect&(Engine::Transform& parent)> EffectTemplate;

    void Init(Gameplay::Model::ModifiersBehaviour* behaviour);
    void UnSubscribe();
    void HideCanvas();
    void ShowCanvas();
    void OnModifierActivate(Gameplay::Model::Modifiers::Experimental::ModifierActivateArgs args);
    void OnModifierDeactivate(std::uint32_t sender, std::uint32_t reciever, std::string id, std::string sourceId,
                              bool isInterrupted, const std::map<std::string, float>& statistics);
    static bool IsTeamRune(const std::string& id);
    const std::vector<std::string>& ActiveModifiers() const { return _activeModifiers; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void SetModifireSpells();
    bool TryCalculateRuneCount(const std::string& id);
    bool TryActivateEffect(const std::string& id, bool friendly, float duration);
    void Show(SpectatorEffect& icon, const std::string& id, bool friendly, float duration);

    std::vector<std::string> _activeModifiers;
    std::map<std::string, std::shared_ptr<Engine::Sprite>> _getModifierSprite;
    Engine::Ref<Gameplay::Model::ModifiersBehaviour> _modBeh;
    Engine::Ref<Engine::CanvasGroup> _canvas;
};

class SpectatorExtraAbilityController : public Engine::MonoBehaviour {
public:
    static constexpr float ExtraAbilitySeconds = 30.0F;

    Engine::Ref<SpectatorEffect> _extraAbility;

    void Init(ObjectiveCrystals* crystals);
    void UnSubscribe();
    void ShowExtraAbility(std::uint32_t playerId, std::string spellId);
    void HideExtraAbility();

protected:
    void OnDestroy() override;

private:
    Engine::Ref<ObjectiveCrystals> _objectiveCrystals;
};

// The status strip and the extra-spell icon of an observer's health row.
void BuildSpectatorEffectIcons(SpectatorPlayerStatus& status);

} // namespace VT
