#pragma once

// The card panel: the reload count-down, the queue of waits that lets cards drawn together arrive one after
// another, when the panel starts taking touches, and the sound of an interrupted spell.

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/tasks/Task.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace VT {
class Player;
}

namespace Engine {
class CanvasGroup;
class Image;
class Text;
class Tweener;
} // namespace Engine

namespace VT::Gameplay::Abilities {
class AbilityModel;
}

namespace VT::Hud {

class JoystickGroup;

class JoystickGroupView : public Engine::MonoBehaviour {
public:
    // After the match leaves Created: the first wait, then the second before the panel takes touches.
    static constexpr float FirstWait = 3.0F;
    static constexpr float SecondWait = 2.51F;
    // The panel's alpha with the see-through sticks setting on.
    static constexpr float StickAlphaPanel = 0.5F;

    // The balance's reload time per card, taken when the panel starts.
    float CooldownTime = 2;
    // The group on the same object, once the view has woken.
    JoystickGroup* Group() const { return _joystickGroup.Get(); }
    Engine::Ref<Engine::CanvasGroup> _panel;
    std::vector<Engine::Ref<Engine::CanvasGroup>> _rageCanvasGroups;
    Engine::Ref<Engine::Image> _nextImage;
    Engine::Ref<Engine::Text> _cooldownTimeText;

    // The wait of a card entering its slot; each call queues one more reload time.
    float GetWaitTime();
    float CooldownTimer() const { return _cooldownTimer; }
    // The count-down's whole seconds, shown while the timer runs.
    bool CountdownShown() const { return _cooldownTimer > 0; }
    int CountdownSeconds() const;
    bool Touchable() const;

    // The panel stops taking touches at once and fades out over the duration.
    std::shared_ptr<Engine::Tweener> HideAsTween(float duration);
    void SetNextAbilityImage();
    void SetNextAbilityImage(std::uint32_t id);
    void UpdateBattleIcon(std::string iconId);
    void OnAbilitiesChanged(std::vector<std::uint32_t> ids, std::uint32_t next);
    void OnRageActivate();
    void OnRageDeactivate();
    Gameplay::Abilities::AbilityModel* NextAbility() const { return _nextAbility.Get(); }

    // The crystals offered the extra ability for that long: its slot's fill runs down over a fixed 30 s.
    void OnGotExtraAbility(float time);
    static constexpr float ExtraFillPeriod = 30.0F;
    static constexpr float ExtraEndingWarning = 2.0F;

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    Engine::Task<> WaitForPlayer();
    void OnChannelingSpellInterrupted();
    void SetTouchable(bool value);
    Engine::Task<> ExtraCountdown(float time);
    Engine::Task<> ShowNextAfterQueue(std::uint32_t next);
    void SetRage(float alpha);
    void UnsubscribePlayer();

    Engine::Ref<JoystickGroup> _joystickGroup;
    Engine::Ref<VT::Player> _player;
    Engine::Ref<Gameplay::Abilities::AbilityModel> _nextAbility;
    bool _rageSubscribed = false;
    Engine::TaskHandle _extraCountdown;
    float _cooldownTimer = 0;
    bool _touchableWhileAlive = false;
};

} // namespace VT::Hud
