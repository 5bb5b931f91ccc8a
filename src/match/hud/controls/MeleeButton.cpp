/*
 * Runs the melee button from touch to swing. BuildMeleeButton assembles the images and wires them
 * in; Start then waits for the local player, and Bind takes its melee model and range circle and
 * builds the reload animation from the parts already wired. A press that passes the checks shows
 * the circle and sets _isPressed; the release consumes that flag, asks the model to attack and
 * replays the animation. Update turns the flags into the staff's colour and the icon's scale each
 * frame.
 */
#include "match/hud/controls/MeleeButton.h"

#include "data/localization/Localization.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/tasks/YieldInstruction.h"
#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "match/arena/Movement.h"
#include "match/combat/hand/MeleeBehaviourModel.h"
#include "match/hud/controls/ArrowControllerBase.h"
#include "match/hud/controls/ControlsNotices.h"
#include "match/hud/controls/JoystickGroup.h"
#include "match/session/GameSession.h"
#include "match/session/Player.h"
#include "match/session/TauntEvents.h"
#include "match/session/damage/DamageAgent.h"

namespace VT::Hud {

namespace {
Engine::Image& Part(const char* name, Engine::Transform& parent, float alpha = 1) {
    auto* image = Engine::CreateUIObject(name, &parent).AddComponent<Engine::Image>();
    // Touches reach the panel beneath.
    image->setRaycastTarget(false);
    Engine::Color color = image->color();
    color.a = alpha;
    image->setColor(color);
    return *image;
}
} // namespace

MeleeButton& BuildMeleeButton(Engine::GameObject& panel, JoystickGroup& group) {
    // IsBlock looks this group up on the panel to switch its touches on and off.
    panel.AddComponent<Engine::CanvasGroup>();
    Engine::Transform& icon = Engine::CreateUIObject("Icon", &panel.transform()).transform();
    auto* button = panel.AddComponent<MeleeButton>();
    button->_joystickGroup = &group;
    button->_comingTransform = &icon;
    button->_staffImage = &Part("Staff", icon);
    button->_staffGlowImage = &Part("StaffGlow", icon, 0);
    button->_staffOutlineImage = &Part("StaffOutline", icon, 0);
    button->_frameOutlineImage = &Part("FrameOutline", panel.transform(), 0);
    Engine::Image& fill = Part("FrameFilling", panel.transform());
    fill.setType(Engine::Image::Type::Filled);
    fill.setFillMethod(Engine::Image::FillMethod::Radial360);
    fill.setFillAmount(0);
    fill.setEnabled(false);
    button->_frameFillingImage = &fill;
    for (auto [name, shadow] :
         {std::pair{"Shadow", &button->_shadow}, std::pair{"ShadowStaff", &button->_ShadowStaff}}) {
        Engine::GameObject& object = Part(name, panel.transform()).gameObject();
        // The shadows show while the button is blocked; IsBlock switches them.
        object.SetActive(false);
        *shadow = &object;
    }
    return *button;
}

void MeleeButton::Start() {
    StartCoroutine(BindPlayer());
}

void MeleeButton::OnDestroy() {
    TauntEvents::OnTauntBegin().Unsubscribe({this, &MeleeButton::OnTauntBegin});
    TauntEvents::OnTauntBeginEnded().Unsubscribe({this, &MeleeButton::OnTauntBeginEnded});
    if (auto* agent = _player ? dynamic_cast<Gameplay::Model::DamageAgent*>(_player->DamageAgent.Get()) : nullptr) {
        agent->OnKnockDown.Unsubscribe({this, &MeleeButton::OnKnockDown});
    }
}

Engine::Task<> MeleeButton::BindPlayer() {
    // The button can exist before the local player does, so this looks again every frame.
    while (!VT::Player::My()) {
        co_await Engine::NextFrame();
    }
    Bind(*VT::Player::My());
    TauntEvents::OnTauntBegin().Subscribe({this, &MeleeButton::OnTauntBegin});
    TauntEvents::OnTauntBeginEnded().Subscribe({this, &MeleeButton::OnTauntBeginEnded});
}

void MeleeButton::OnTauntBegin(VT::Player* player) {
    // The event names whoever taunts; other players' taunts leave this button alone.
    if (player && player == _player.Get()) {
        Unavailable = true;
    }
}

void MeleeButton::OnTauntBeginEnded(VT::Player* player) {
    if (player && player == _player.Get()) {
        Unavailable = false;
    }
}

void MeleeButton::IsBlock(bool value) {
    _isBlock = value;
    if (auto* group = GetComponent<Engine::CanvasGroup>()) {
        // A blocked button stops catching touches, so a new press no longer starts here.
        group->setBlocksRaycasts(!value);
    }
    for (Engine::GameObject* shadow : {_shadow.Get(), _ShadowStaff.Get()}) {
        if (shadow) {
            shadow->SetActive(value);
        }
    }
}

// While set, Update keeps the staff grey; the fill tween's completion clears it.
void MeleeButton::SetFilling(bool filling) {
    _isFilling = filling;
    if (Engine::Image* fill = _frameFillingImage.Get()) {
        fill->setEnabled(filling);
    }
}

// Built once, neither playing nor killed by itself, so that every accepted swing replays it from the start.
void MeleeButton::BuildAttackSequence() {
    // The reload length comes from the model, so without one nothing is built, and a later Bind
    // tries again.
    if (_buttonAnimationSequence || !_meleeBehaviourModel) {
        return;
    }
    // These defaults apply beyond this sequence, so they are saved here and put back at the end; a
    // return in between would leave them changed for tweens built elsewhere.
    const Engine::AutoPlay autoPlay = Engine::Tweens::DefaultAutoPlay();
    const bool autoKill = Engine::Tweens::DefaultAutoKill();
    Engine::Tweens::SetDefaultAutoPlay(Engine::AutoPlay::None);
    Engine::Tweens::SetDefaultAutoKill(false);
    auto sequence = Engine::Tweens::NewSequence();
    const float reload = _meleeBehaviourModel->FullReloadTime();
    Engine::Image* staffOutline = _staffOutlineImage.Get();
    Engine::Image* frameOutline = _frameOutlineImage.Get();
    // Zero-length fades open the sequence so that each replay starts with the outlines hidden.
    if (staffOutline) {
        sequence->Append(Engine::Tweens::FadeTo(*staffOutline, 0, 0));
    }
    if (frameOutline) {
        sequence->Append(Engine::Tweens::FadeTo(*frameOutline, 0, 0));
    }
    // With a reload of 2 s the fill runs from 0 to 2 s, the outlines pop from 2 to 2.5 s, and the
    // glow rises until 2.25 s and is gone by 2.5 s.
    const float pop = reload;
    if (Engine::Image* fill = _frameFillingImage.Get()) {
        auto filling = Engine::Tweens::FillTo(*fill, 1, reload);
        filling->SetEase(Engine::Ease::Linear);
        filling->OnComplete([this] { SetFilling(false); });
        // Joined or appended, the fill starts at time 0, as the fades before it take no time.
        frameOutline ? sequence->Join(filling) : sequence->Append(filling);
    }
    // The frame and the staff outline pop, and the glow pulses, once the reload is over.
    const auto popOf = [&sequence, pop](Engine::Image& image) {
        sequence->Insert(pop, Engine::Tweens::FadeTo(image, 1, 0));
        sequence->Insert(pop, Engine::Tweens::ScaleTo(image.transform(), PopScale, PopDuration));
        sequence->Insert(pop, Engine::Tweens::FadeTo(image, 0, PopDuration));
    };
    if (frameOutline) {
        popOf(*frameOutline);
    }
    if (Engine::Image* glow = _staffGlowImage.Get()) {
        sequence->Insert(pop, Engine::Tweens::FadeTo(*glow, GlowAlpha, PopDuration / 2));
        sequence->Insert(pop + PopDuration / 2, Engine::Tweens::FadeTo(*glow, 0, PopDuration / 2));
    }
    if (staffOutline) {
        popOf(*staffOutline);
    }
    // The fill's callback holds a bare this, so the sequence is tied to the button's object.
    sequence->SetLink(gameObject());
    _buttonAnimationSequence = sequence;
    Engine::Tweens::SetDefaultAutoPlay(autoPlay);
    Engine::Tweens::SetDefaultAutoKill(autoKill);
}

void MeleeButton::Bind(VT::Player& player) {
    // Bind can run again for the same player from ButtonPressed; the check keeps the knock-down
    // handler from being subscribed twice.
    if (_player.Get() != &player) {
        if (auto* agent = dynamic_cast<Gameplay::Model::DamageAgent*>(player.DamageAgent.Get())) {
            agent->OnKnockDown.Subscribe({this, &MeleeButton::OnKnockDown});
        }
    }
    _player = &player;
    _meleeBehaviourModel = player.GetComponent<Gameplay::Model::MeleeBehaviourModel>();
    _playerArrowController = player.GetComponentInChildren<PlayerArrowContoller>(true);
    if (_playerArrowController) {
        _abilityCircle = _playerArrowController->AbilityCircle();
        _playerArrowController->ResetAbilityCircleColor();
    }
    BuildAttackSequence();
}

// A player without a damage agent counts as alive; a missing session or player means no fight.
bool MeleeButton::Fighting() const {
    const GameSession* session = GameSession::Instance();
    const VT::Player* player = VT::Player::My();
    const auto* agent = player ? dynamic_cast<const Gameplay::Model::DamageAgent*>(player->DamageAgent.Get()) : nullptr;
    return session && session->State.Get() == GameSessionState::InProgress && player &&
           (!agent || agent->RemainHealth.Get() > 0);
}

void MeleeButton::Update() {
    if (_meleeBehaviourModel) {
        const bool enabled = !Unavailable && !_meleeBehaviourModel->IsBlocked() && !_isFilling;
        if (enabled != _isStaffEnabled) {
            _isStaffEnabled = enabled;
            if (Engine::Image* staff = _staffImage.Get()) {
                staff->setColor(enabled ? _enabledColor : _disabledColor);
            }
        }
    }
    Engine::Transform* icon = _comingTransform.Get();
    if (_isIconScaled) {
        // Going from 1 to 0.8 at 1.5 a second takes about 0.13 s; on release the scale jumps back
        // in one frame.
        _iconScale =
            Engine::Mathf::MoveTowards(_iconScale, PressedIconScale, IconShrinkSpeed * Engine::Time::deltaTime());
        if (icon) {
            icon->setLocalScale({_iconScale, _iconScale, 1});
        }
    } else if (!Engine::Mathf::Approximately(_iconScale, 1.0F)) {
        _iconScale = 1;
        if (icon) {
            icon->setLocalScale({1, 1, 1});
        }
    }
}

void MeleeButton::ButtonPressed() {
    using Mode = AbilityJoystick::Mode;
    // In a mode other than Both the press is answered with a sound and, where the mode has one, a
    // hint; the icon does not shrink and _isPressed stays as it was.
    if (CurrentMode != Mode::Both) {
        std::string hint;
        if (CurrentMode == Mode::Tap) {
            hint = Localization::GetText("TUTORIAL_NOTIFY_TXT_TAP");
        } else if (CurrentMode == Mode::Drag) {
            hint = Localization::GetText("TUTORIAL_NOTIFY_TXT_DRAG");
        } else if (CurrentMode == Mode::Heal) {
            hint = Localization::GetText("TUTORIAL_NOTIFY_TXT_HEAL");
        }
        if (!hint.empty() && _joystickGroup) {
            _joystickGroup->ShowHint(hint);
        }
        ControlsNotices::PlaySound("tutorial_notification_wrong");
        return;
    }
    if (!Fighting()) {
        _isIconScaled = false;
        return;
    }
    _isIconScaled = true;
    // Covers a press before BindPlayer has bound the player, and a melee model that was missing at
    // the first bind.
    if (!_meleeBehaviourModel && VT::Player::My()) {
        Bind(*VT::Player::My());
    }
    if (!_meleeBehaviourModel) {
        return;
    }
    const auto* movement = _player ? _player->GetComponent<Movement>() : nullptr;
    // A refusal leaves _isPressed false, so the matching release neither hides a circle nor
    // swings.
    if (!_meleeBehaviourModel->CanAttack() || (movement && movement->IsAiming())) {
        ControlsNotices::ShowErrorMessage(Localization::GetText("HUD_NOTIFY_TXT_CANTATTACK"));
        return;
    }
    if (_playerArrowController) {
        _playerArrowController->ResetAbilityCircleColor();
        // The circle is given a diameter: a radius of 3 passes 6.
        _playerArrowController->ShowAbilityCircle(true, 2 * _meleeBehaviourModel->Radius());
    }
    _isPressed = true;
}

// Focus loss, a pause and a knock-down end a held press here too, with the same checks and, if
// they pass, the same swing.
void MeleeButton::ButtonUnPressed() {
    _isIconScaled = false;
    if (!_isPressed) {
        return;
    }
    // Cleared first, so a second release of the same press, such as a finger lifted after focus
    // loss, does nothing more.
    _isPressed = false;
    if (_playerArrowController) {
        _playerArrowController->ShowAbilityCircle(false, 1);
    }
    if (!Fighting()) {
        return;
    }
    // A taunt can begin while the button is held, so availability is tested at the release.
    if (Unavailable) {
        ControlsNotices::ShowErrorMessage(Localization::GetText("HUD_NOTIFY_TXT_CANTATTACK"));
        return;
    }
    // Attack comes before the sequence test so that a button without an animation still swings.
    if (_meleeBehaviourModel && _meleeBehaviourModel->Attack() && _buttonAnimationSequence) {
        // Without a fill image no tween would clear the flag, and the staff would stay grey.
        SetFilling(_frameFillingImage != nullptr);
        _buttonAnimationSequence->Restart(true);
    }
}

void MeleeButton::OnDisable() {
    // Drops the press without a swing; a later release finds nothing to do.
    _isPressed = false;
    _isIconScaled = false;
}

void MeleeButton::OnApplicationFocus(bool hasFocus) {
    if (!hasFocus) {
        ButtonUnPressed();
    }
}

void MeleeButton::OnApplicationPause(bool paused) {
    if (paused) {
        ButtonUnPressed();
    }
}

} // namespace VT::Hud
