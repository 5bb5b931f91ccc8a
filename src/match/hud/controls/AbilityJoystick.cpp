/*
 * Turns touch events from one joystick surface into aiming and cast requests for one slot, and
 * keeps that slot's card, block, channel and mana state current. A press runs OnPointerDown and
 * StartAim, a drag runs Aim and OnDrag, and the release runs StopAim, which asks the group to
 * cast. The group's active joystick is shared between slots: StartAim refuses a press while it is
 * held, claims it, and the release or a cancel gives it back. Init binds the group and a player's
 * hand, while WaitForPlayer separately binds the local avatar. The flags _pressed, _used and
 * _isAbilityAimed carry a press through to the cast.
 */
#include "match/hud/controls/AbilityJoystick.h"

#include "core/lifetime/ResetUtility.h"
#include "core/lifetime/SyncListExtensions.h"
#include "data/localization/Localization.h"
#include "data/records/CardServerData.h"
#include "data/records/RecordsRegistryData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/tasks/YieldInstruction.h"
#include "match/arena/ManaBehaviour.h"
#include "match/combat/hand/AbilitiesBehaviour.h"
#include "match/combat/hand/MeleeBehaviourModel.h"
#include "match/hud/controls/AbilityButton.h"
#include "match/hud/controls/CastCancelButton.h"
#include "match/hud/controls/ControlsNotices.h"
#include "match/hud/controls/JoystickGroup.h"
#include "match/hud/controls/JoystickGroupView.h"
#include "match/hud/controls/JoystickModel.h"
#include "match/session/AttackStateModel.h"
#include "match/session/Player.h"
#include "match/session/damage/DamageAgent.h"
#include "match/spells/ACameraOperator.h"
#include "match/spells/AbilityModel.h"

namespace VT::Hud {

// Carries the mana cost alone, with no slot index, so a listener hears the press of whichever
// joystick raised it.
Engine::PerWorld<Engine::Event<void(int)>> AbilityJoystick::_showCostSpell =
    ResetUtility::Register<AbilityJoystick, Engine::Event<void(int)>>("ShowCostSpell");
Engine::PerWorld<Engine::Event<void()>> AbilityJoystick::_hideCostSpell =
    ResetUtility::Register<AbilityJoystick, Engine::Event<void()>>("HideCostSpell");

VT_DESCRIBE(AbilityJoystick) {
    t.Field<&AbilityJoystick::_showCostSpell>("ShowCostSpell").Private();
    t.Field<&AbilityJoystick::_hideCostSpell>("HideCostSpell").Private();
}

using Hand = Gameplay::Model::AbilitiesBehaviour;
using Gameplay::Model::AbilitiesOf;

namespace {
constexpr const char* WrongSound = "tutorial_notification_wrong";
constexpr const char* HealCard = "200017";

// Gives null both for a null player and for an agent of another type, so callers need a single
// check.
Gameplay::Model::DamageAgent* AgentOf(const VT::Player* player) {
    return player ? dynamic_cast<Gameplay::Model::DamageAgent*>(player->DamageAgent.Get()) : nullptr;
}
} // namespace

// References set beforehand are kept; only empty ones are looked up on this object. Each surface
// subscription made here has its counterpart in OnDestroy, so the two lists must change together.
void AbilityJoystick::Awake() {
    if (!_joystick) {
        _joystick = GetComponent<JoystickModel>();
    }
    if (!_abilityButton) {
        _abilityButton = GetComponent<AbilityButton>();
    }
    if (JoystickModel* surface = _joystick.Get()) {
        surface->OnPointerDownEvent.Subscribe({this, &AbilityJoystick::OnPointerDown});
        surface->BeforeBeginDragEvent.Subscribe({this, &AbilityJoystick::BeforeBeginDrag});
        surface->OnBeginDragEvent.Subscribe({this, &AbilityJoystick::Aim});
        surface->OnDragEvent.Subscribe({this, &AbilityJoystick::OnDrag});
        surface->OnPointerUpEvent.Subscribe({this, &AbilityJoystick::StopAim});
        surface->OnButtonDisabled.Subscribe({this, &AbilityJoystick::OnButtonDisabled});
    }
    // The local player may not exist yet, so its subscriptions are left to a coroutine that looks
    // again each frame.
    StartCoroutine(WaitForPlayer());
}

// The local avatar's win, end of cast and (re)spawn reach the joystick whether or not the group bound it yet.
Engine::Task<> AbilityJoystick::WaitForPlayer() {
    while (!VT::Player::My()) {
        co_await Engine::NextFrame();
    }
    VT::Player* player = VT::Player::My();
    // Stored before the second wait, so UnsubscribeAvatar can undo the win and spawn subscriptions
    // even if the hand never appears.
    _avatar = player;
    player->OnPlayerWin.Subscribe({this, &AbilityJoystick::DisableButtons});
    if (Gameplay::Model::DamageAgent* agent = AgentOf(player)) {
        agent->OnInitialized.Subscribe({this, &AbilityJoystick::OnAvatarInitialized});
    }
    // The reference is tested on each pass: an avatar that goes away meanwhile ends the loop
    // instead of leaving it polling for good.
    while (_avatar && !AbilitiesOf(_avatar.Get())) {
        co_await Engine::NextFrame();
    }
    Hand* hand = AbilitiesOf(_avatar.Get());
    if (!hand) {
        co_return;
    }
    hand->OnEndCast.Subscribe({this, &AbilityJoystick::OnEndCast});
    // Records that the wait was completed. If the joystick is destroyed earlier, UnsubscribeAvatar
    // knows that no end-of-cast handler was added.
    _endCastSubscribed = true;
    if (JoystickGroup* group = _joystickGroup.Get(); group && group->CastCancelButton) {
        // The area is remembered, so the handler is later removed from the same object even if the
        // group's reference has changed.
        _cancelArea = group->CastCancelButton.Get();
        _cancelArea->OnPointerOverCancelArea.Subscribe({this, &AbilityJoystick::FingerOnCancel});
    }
}

void AbilityJoystick::UnsubscribeAvatar() {
    // Done before the avatar check, whose early return would otherwise leave the cancel area
    // subscribed.
    if (CastCancelButton* area = _cancelArea.Get()) {
        area->OnPointerOverCancelArea.Unsubscribe({this, &AbilityJoystick::FingerOnCancel});
    }
    _cancelArea = nullptr;
    VT::Player* player = _avatar.Get();
    if (!player) {
        return;
    }
    player->OnPlayerWin.Unsubscribe({this, &AbilityJoystick::DisableButtons});
    if (Gameplay::Model::DamageAgent* agent = AgentOf(player)) {
        agent->OnInitialized.Unsubscribe({this, &AbilityJoystick::OnAvatarInitialized});
    }
    if (Hand* hand = AbilitiesOf(player); hand && _endCastSubscribed) {
        hand->OnEndCast.Unsubscribe({this, &AbilityJoystick::OnEndCast});
    }
    _endCastSubscribed = false;
    _avatar = nullptr;
}

void AbilityJoystick::OnDestroy() {
    if (JoystickModel* surface = _joystick.Get()) {
        surface->OnPointerDownEvent.Unsubscribe({this, &AbilityJoystick::OnPointerDown});
        surface->BeforeBeginDragEvent.Unsubscribe({this, &AbilityJoystick::BeforeBeginDrag});
        surface->OnBeginDragEvent.Unsubscribe({this, &AbilityJoystick::Aim});
        surface->OnDragEvent.Unsubscribe({this, &AbilityJoystick::OnDrag});
        surface->OnPointerUpEvent.Unsubscribe({this, &AbilityJoystick::StopAim});
        surface->OnButtonDisabled.Unsubscribe({this, &AbilityJoystick::OnButtonDisabled});
    }
    // This handler hangs on the card rather than on the group, the hand or the avatar, so neither
    // call below would remove it.
    if (Ability) {
        Ability->OnBattleIconIdChanged.Unsubscribe({this, &AbilityJoystick::SetAbilityIcon});
    }
    Unsubscribe();
    UnsubscribeAvatar();
}

void AbilityJoystick::Unsubscribe() {
    // Makes the call do nothing before the first Init and when it is repeated, as in Init followed
    // by OnDestroy.
    if (!_subscribed) {
        return;
    }
    _subscribed = false;
    if (JoystickGroup* group = _joystickGroup.Get()) {
        group->OnStartChanneling.Unsubscribe({this, &AbilityJoystick::OnStartChanneling});
        group->OnCastAbility.Unsubscribe({this, &AbilityJoystick::OnCastAbilityEvent});
        group->OnAttack.Unsubscribe({this, &AbilityJoystick::OnAttack});
    }
    if (Hand* hand = AbilitiesOf(_player.Get())) {
        hand->EventOnAbilitiesChanged.Unsubscribe({this, &AbilityJoystick::OnAbilityChange});
        hand->OnCastRefused.Unsubscribe({this, &AbilityJoystick::OnCastRefused});
    }
}

void AbilityJoystick::Init(VT::Player& player, int abilityIndex) {
    // Must come before _player is overwritten, because Unsubscribe finds the old hand through it.
    Unsubscribe();
    _player = &player;
    JoystickIndex = abilityIndex;
    if (JoystickGroup* group = _joystickGroup.Get()) {
        group->OnStartChanneling.Subscribe({this, &AbilityJoystick::OnStartChanneling});
        group->OnCastAbility.Subscribe({this, &AbilityJoystick::OnCastAbilityEvent});
        group->OnAttack.Subscribe({this, &AbilityJoystick::OnAttack});
    }
    if (Hand* hand = AbilitiesOf(&player)) {
        hand->OnCastRefused.Subscribe({this, &AbilityJoystick::OnCastRefused});
    }
    _subscribed = true;
    // Runs after JoystickIndex is set, since the base version shows the card at that index
    // straight away. The extra slot overrides this step to take its cards from another source.
    OnInit(player, abilityIndex);
    setEnabled(true);
    IsCancel(!_isReady);
}

void AbilityJoystick::OnInit(VT::Player& player, int) {
    Hand* hand = AbilitiesOf(&player);
    if (!hand) {
        return;
    }
    // The event reports changes, so the present hand is shown by the call that follows instead of
    // waiting for the next one.
    hand->EventOnAbilitiesChanged.Subscribe({this, &AbilityJoystick::OnAbilityChange});
    ShowHandCard(*hand);
}

// Replays the current hand as if it had just changed, so showing a card follows one path with the
// same range and visibility checks.
void AbilityJoystick::ShowHandCard(Hand& hand) {
    std::vector<std::uint32_t> ids;
    for (std::size_t i = 0; i < hand.Abilities.Count(); ++i) {
        ids.push_back(hand.Abilities[i]);
    }
    OnAbilityChange(ids, hand.NextAbilityId());
}

// Before Init, _subscribed is false and the slot is left as it is.
void AbilityJoystick::OnEnable() {
    // A hand that changed while the joystick was hidden shows on its return.
    if (Hand* hand = _subscribed ? AbilitiesOf(_avatar.Get()) : nullptr) {
        ShowHandCard(*hand);
    }
}

void AbilityJoystick::OnAbilityChange(std::vector<std::uint32_t> ids, std::uint32_t) {
    const int index = GetIndex();
    // A slot beyond the end of the list keeps its old card: index 3 with three ids returns here.
    if (ids.empty() || index < 0 || static_cast<std::size_t>(index) >= ids.size()) {
        return;
    }
    // A hidden joystick runs no task: it takes the card when it shows again.
    if (!gameObject().activeInHierarchy()) {
        return;
    }
    const std::uint32_t id = ids[static_cast<std::size_t>(index)];
    // The slot is reset when its card was spent, when a block broke its channel, or when the id
    // differs. An unchanged id with neither flag set is passed over, so a change in another slot
    // does not disturb a press on this one.
    if (_used || _breaked || id != _abilityId) {
        _used = false;
        _pressed = false;
        _abilityId = id;
        StartCoroutine(SetAbilityButton(id));
    }
}

// An id can arrive before the object it names, so the lookup is repeated each frame until both the
// card and its data are there. The button is touched only after that.
Engine::Task<> AbilityJoystick::SetAbilityButton(std::uint32_t netId) {
    // The card already held has its icon handler, and going on would subscribe it a second time.
    if (Ability && Ability->netId() == netId) {
        co_return;
    }
    if (Ability) {
        // Has to precede the new assignment, or icon changes of the old card would still reach
        // this button.
        Ability->OnBattleIconIdChanged.Unsubscribe({this, &AbilityJoystick::SetAbilityIcon});
    }
    Ability = SyncListExtensions::FromNetId<AbilityModel>(netId);
    while (!Ability || !Ability->Data()) {
        co_await Engine::NextFrame();
        Ability = SyncListExtensions::FromNetId<AbilityModel>(netId);
    }
    SetAbilityIcon(Ability->BattleIconId());
    Ability->OnBattleIconIdChanged.Subscribe({this, &AbilityJoystick::SetAbilityIcon});
}

void AbilityJoystick::SetAbilityIcon(std::string battleIconId) {
    AbilityButton* button = _abilityButton.Get();
    if (!button || !Ability) {
        return;
    }
    // An icon without a record gives a null sprite, but the button still receives the ability.
    const auto record = RecordsRegistryData::GetCardBattleMetaDataById(battleIconId);
    button->SetAbility(*Ability, record ? record->ButtonSprite : nullptr, true);
}

// Looks the card up once instead of waiting as SetAbilityButton does. If the object is not there
// yet, the button keeps what it shows.
void AbilityJoystick::ForceAbilityChange() {
    const Hand* hand = AbilitiesOf(VT::Player::My());
    if (!VT::Player::IsPlayerMyOk() || !hand || JoystickIndex < 0 ||
        static_cast<std::size_t>(JoystickIndex) >= hand->Abilities.Count()) {
        return;
    }
    _used = false;
    _pressed = false;
    _abilityId = hand->Abilities[static_cast<std::size_t>(JoystickIndex)];
    if (Ability) {
        Ability->OnBattleIconIdChanged.Unsubscribe({this, &AbilityJoystick::SetAbilityIcon});
    }
    Ability = SyncListExtensions::FromNetId<AbilityModel>(_abilityId);
    AbilityButton* button = _abilityButton.Get();
    if (Ability && button) {
        button->ForceSetButton(*Ability);
        Ability->OnBattleIconIdChanged.Subscribe({this, &AbilityJoystick::SetAbilityIcon});
    }
    // Reached even when the card was not found, so the cooldown is cleared whenever the button has
    // a group view.
    if (JoystickGroupView* view = button ? button->_groupView.Get() : nullptr) {
        view->CooldownTime = 0;
    }
}

bool AbilityJoystick::RisesCamera() const {
    return Ability && Ability->Data() && Ability->Data()->RiseCameraOnCast();
}

void AbilityJoystick::OnAvatarInitialized(std::uint32_t) {
    UnblockJoystick();
}

bool AbilityJoystick::IsActive() const {
    const JoystickGroup* group = _joystickGroup.Get();
    return group && group->ActiveJoystick() == this;
}

// A moving button counts as blocked too. The setter changes only the surface's part, so
// Block(false) can still leave this answer true until the button rests.
bool AbilityJoystick::Block() const {
    const AbilityButton* button = _abilityButton.Get();
    return (_joystick && _joystick->Unavailable()) || (button && button->IsMoving);
}

// The surface is changed before the event, so a listener that asks for the state reads the new
// one. The event goes out even when the value is the same as before.
void AbilityJoystick::Block(bool value) {
    if (_joystick) {
        _joystick->Unavailable(value);
    }
    OnBlockChanged.Invoke(value);
}

void AbilityJoystick::Channeling(bool value) {
    _channeling = value;
    OnChannelingChanged.Invoke(value);
}

// Raised on each call, not just on a change, because the cancel state travels with it: a drag over
// the cancel area reports aimed and fingerOnCancel both true.
void AbilityJoystick::IsAbilityAimed(bool value) {
    _isAbilityAimed = value;
    OnAbilityAimingSet.Invoke(JoystickIndex, value, _fingerOnCancel);
}

// Tap counts 1 and drag counts 2, so tap off with drag on gives 0 + 2 = Drag, and both on give 3 =
// Both. Both off gives 0, which no Mode names; StartAim takes it in its default branch. Calling
// this setter or DragEnabled also ends Heal mode.
void AbilityJoystick::TapEnabled(bool value) {
    _tapEnabled = value;
    CurrentMode = static_cast<Mode>(static_cast<int>(_tapEnabled) + 2 * static_cast<int>(_dragEnabled));
}

void AbilityJoystick::DragEnabled(bool value) {
    _dragEnabled = value;
    CurrentMode = static_cast<Mode>(static_cast<int>(_tapEnabled) + 2 * static_cast<int>(_dragEnabled));
}

// Heal lies outside the tap and drag sum, so the mode is set directly. With both flags on, a later
// TapEnabled(false) yields 0 + 2 = Drag.
void AbilityJoystick::SetHealMode(bool heal) {
    _tapEnabled = true;
    _dragEnabled = true;
    CurrentMode = heal ? Mode::Heal : Mode::Both;
}

// The flag is stored first: on leaving the area it must already be false, or the guard in IsCancel
// would drop the call.
void AbilityJoystick::FingerOnCancel(bool value) {
    _fingerOnCancel = value;
    IsCancel(value);
}

// While the finger rests on the cancel area, a false is dropped, so a drag step cannot clear the
// cancel. Missing mana counts as well: IsCancel(false) with _isReady false still sends true.
void AbilityJoystick::IsCancel(bool value) {
    if (!IsActive() || (_fingerOnCancel && !value)) {
        return;
    }
    OnCancel.Invoke(value || !_isReady);
}

void AbilityJoystick::Hint(const std::string& text) {
    if (JoystickGroup* group = _joystickGroup.Get()) {
        group->ShowHint(text);
    }
}

// Ends a press without a cast. Clearing _used keeps the card playable, and releasing the group's
// active joystick lets the next press begin.
void AbilityJoystick::CancelPress() {
    _pressed = false;
    if (_abilityButton) {
        _abilityButton->IsIconScale = false;
    }
    _used = false;
    if (JoystickGroup* group = _joystickGroup.Get()) {
        group->ActiveJoystick(nullptr);
    }
}

void AbilityJoystick::OnPointerDown() {
    // The restricted modes give their own hints and sounds later in the press, so the error
    // display is used in Both mode only.
    if (CurrentMode == Mode::Both && _joystickErrors) {
        _joystickErrors->ShowErrorsIfExists(*this, Ability.Get());
    }
    StartAim();
}

void AbilityJoystick::BeforeBeginDrag() {
    if (CurrentMode == Mode::Both && _joystickErrors) {
        _joystickErrors->ShowErrorsIfExists(*this, Ability.Get());
    }
}

void AbilityJoystick::StartAim() {
    JoystickGroup* group = _joystickGroup.Get();
    // One press at a time: while any slot holds the group, a finger on another card is ignored.
    if (!group || group->ActiveJoystick()) {
        return;
    }
    // Raised once per press: a second press before the release must not lift the camera further.
    if (RisesCamera() && !_raisedCamera) {
        if (ACameraOperator* camera = ACameraOperator::Instance()) {
            camera->RiseCamera();
            // Set only if a camera was there to raise, so StopAim lowers just what this press
            // lifted.
            _raisedCamera = true;
        }
    }
    // A press on a channelling card goes straight to the group, with no aiming and no claim made
    // here.
    if (Channeling()) {
        group->TryCast(JoystickIndex);
        return;
    }
    // Block() is also true for a moving button. Leaving here keeps a card still on its way from
    // causing the hints and sounds below.
    if (_abilityButton && _abilityButton->IsMoving) {
        return;
    }
    transform().SetAsLastSibling();
    if (Block()) {
        switch (CurrentMode) {
        case Mode::Both:
            break;
        case Mode::Heal:
            // The hint is withheld when the slot already holds HealCard, though the sound plays in
            // either case.
            if (!Ability || !Ability->Data() || Ability->Data()->Id != HealCard) {
                Hint(Localization::GetText("TUTORIAL_NOTIFY_TXT_HEAL"));
            }
            ControlsNotices::PlaySound(WrongSound);
            break;
        case Mode::Tap:
            Hint(Localization::GetText("TUTORIAL_NOTIFY_TXT_TAP"));
            ControlsNotices::PlaySound(WrongSound);
            break;
        case Mode::Drag:
            Hint(Localization::GetText("TUTORIAL_NOTIFY_TXT_DRAG"));
            ControlsNotices::PlaySound(WrongSound);
            break;
        default:
            ControlsNotices::PlaySound(WrongSound);
            break;
        }
        _used = false;
        _pressed = false;
        group->ActiveJoystick(nullptr);
        return;
    }
    const Hand* hand = AbilitiesOf(VT::Player::My());
    const auto* melee =
        VT::Player::My() ? VT::Player::My()->GetComponent<Gameplay::Model::MeleeBehaviourModel>() : nullptr;
    // Refuses a press while this slot waits on an earlier one, or while the hand is casting or the
    // avatar is in a melee attack. A missing hand or melee component does not count as busy.
    if (_used || _pressed || (hand && hand->IsCasting.Get()) || (melee && melee->Attacking())) {
        return;
    }
    if (_abilityButton) {
        _abilityButton->IsIconScale = true;
    }
    // Shows the cost and opens an aim on the hand. The aim is closed later, by AimAbility with
    // false after an accepted cast or by AimCancel in SkipCast.
    if (Ability) {
        ShowCostSpell().Invoke(Ability->ManaCost());
        if (Hand* own = AbilitiesOf(VT::Player::My())) {
            own->AimAbility(Ability->DataId.Get(), true);
        }
    }
    // The claim comes last, so each refusal above leaves the group free for another slot.
    _pressed = true;
    group->ActiveJoystick(this);
}

void AbilityJoystick::Aim() {
    if (Block()) {
        return;
    }
    const JoystickGroup* group = _joystickGroup.Get();
    // With no press, no drag and no active joystick there is nothing to aim, and the call is
    // dropped. Tap mode passes on purpose, so that the player gets the hint below.
    if (!_pressed && !(_joystick && _joystick->IsDragging()) && !(group && group->ActiveJoystick()) &&
        CurrentMode != Mode::Tap) {
        return;
    }
    if (CurrentMode == Mode::Tap) {
        // Cancelling at the start of the drag gives up the active claim, so the later release
        // stops at the activity check and casts nothing.
        CancelPress();
        Hint(Localization::GetText("TUTORIAL_NOTIFY_TXT_TAP"));
        ControlsNotices::PlaySound("ui_get_notification");
        return;
    }
    OnAim.Invoke();
}

void AbilityJoystick::OnDrag() {
    const Gameplay::Model::DamageAgent* agent = AgentOf(VT::Player::My());
    // Remaining health below 1 stops the drag, while a missing agent does not.
    if (!IsActive() || (agent && agent->RemainHealth.Get() < 1)) {
        return;
    }
    // A block that arrives in mid-drag ends the press here, without waiting for the release.
    if (Block()) {
        CancelPress();
        return;
    }
    // The aim is marked before OnDragEvent, so its listeners already see an aimed ability. The
    // closing IsCancel repeats the mana state on each drag step.
    IsAbilityAimed(true);
    OnDragEvent.Invoke();
    IsCancel(!_isReady);
}

// Runs on the finger's release and also at the end of a cast, through OnEndCast. A slot that is
// not active gets no further than the camera and its button's Skip flag.
void AbilityJoystick::StopAim() {
    JoystickGroup* group = _joystickGroup.Get();
    // Before the activity check: a press that raised the camera on a card still arriving never became active,
    // and its release must still bring the camera down.
    if (_raisedCamera) {
        _raisedCamera = false;
        if (ACameraOperator* camera = ACameraOperator::Instance()) {
            camera->SetNormalCameraHeight();
        }
    }
    if (!IsActive()) {
        if (_abilityButton) {
            _abilityButton->Skip = true;
        }
        return;
    }
    // Sent before the remaining checks, so the cost shown at the press goes away whatever the
    // release leads to.
    HideCostSpell().Invoke();
    if (!_pressed) {
        return;
    }
    if (Block()) {
        SkipCast(true);
        return;
    }
    if ((_abilityButton && _abilityButton->IsMoving) || _used) {
        return;
    }
    // Tap mode rejects a release after aiming, and the next check rejects one without aiming in
    // Drag mode. Both and Heal accept either.
    if (CurrentMode == Mode::Tap && _isAbilityAimed) {
        SkipCast(true);
        Hint(Localization::GetText("TUTORIAL_NOTIFY_TXT_TAP"));
        ControlsNotices::PlaySound(WrongSound);
        return;
    }
    if (CurrentMode == Mode::Drag && !_isAbilityAimed) {
        SkipCast(true);
        Hint(Localization::GetText("TUTORIAL_NOTIFY_TXT_DRAG"));
        ControlsNotices::PlaySound(WrongSound);
        return;
    }
    group->ActiveJoystick(nullptr);
    if (!Block()) {
        // Set before TryCast, so that a refusal arriving during the call would already match this
        // card in OnCastRefused.
        _used = true;
        _castAbilityId = Ability ? Ability->netId() : 0U;
        // On success only the aim is closed here, and _used stays true to hold off further
        // presses. On failure SkipCast clears _used through CancelPress, and the card can be tried
        // again.
        if (group->TryCast(JoystickIndex)) {
            if (Hand* hand = AbilitiesOf(VT::Player::My()); hand && Ability) {
                hand->AimAbility(Ability->DataId.Get(), false);
            }
        } else {
            SkipCast(true);
        }
    }
    // Cleared only after TryCast, because CastAbility reads the flag to tell a dragged cast from a
    // tap.
    IsAbilityAimed(false);
}

// With skipAim true the hand is also told to cancel the aim, and the aimed flag is cleared. With
// false only the local press and drag are reset.
void AbilityJoystick::SkipCast(bool skipAim) {
    CancelPress();
    if (skipAim && Ability) {
        if (Hand* hand = AbilitiesOf(VT::Player::My())) {
            hand->AimCancel(Ability->DataId.Get());
            IsAbilityAimed(false);
        }
    }
    if (_joystick) {
        _joystick->IsDragging(false);
    }
}

void AbilityJoystick::BlockJoystick() {
    // Taken before the channel is cleared below, so the next hand change resets the slot even if
    // its id is the same.
    _breaked = _channeling;
    IsAbilityAimed(false);
    if (_joystick) {
        _joystick->IsDragging(false);
    }
    // Must precede Channeling(false): the view plays its interruption sound only if the slot still
    // channels when the block event arrives.
    Block(true);
    if (_channeling) {
        Channeling(false);
    }
    SkipCast(false);
}

void AbilityJoystick::UnblockJoystick() {
    const VT::Player* player = VT::Player::My();
    const auto* attackState = player ? player->GetComponent<Gameplay::Model::AttackStateModel>() : nullptr;
    // The slot stays blocked while the local player is not OK or a taunt holds it. A missing
    // attack state does not hold it.
    if (!VT::Player::IsPlayerMyOk() || (attackState && attackState->IsBlockedByTaunt())) {
        return;
    }
    Block(false);
    // Ends a leftover channel and frees the group, since StartAim would refuse presses while a
    // claim remained.
    if (_channeling) {
        Channeling(false);
        if (JoystickGroup* group = _joystickGroup.Get()) {
            group->ActiveJoystick(nullptr);
        }
    }
}

void AbilityJoystick::DisableButtons() {
    IsAbilityAimed(false);
    // Cleared before Block(true), the reverse of BlockJoystick, so the view hears a block without
    // a channel and stays silent.
    Channeling(false);
    if (_joystick) {
        _joystick->IsDragging(false);
    }
    if (_abilityButton) {
        _abilityButton->IsIconScale = false;
    }
    Block(true);
    SkipCast(true);
    _pressed = false;
    const Hand* hand = AbilitiesOf(VT::Player::My());
    const AbilityModel* spell = hand ? hand->AbilityAt(JoystickIndex) : nullptr;
    if (!spell || !spell->Interrupted.Get()) {
        _used = false;
    }
}

// A channel in one slot blocks the rest: index 1 leaves slot 1 unblocked and channelling, while
// slots 0 and 2 become blocked.
void AbilityJoystick::OnStartChanneling(int index) {
    Block(index != JoystickIndex);
    Channeling(index == JoystickIndex);
}

void AbilityJoystick::OnCastAbilityEvent(int index) {
    // StopAim leaves _pressed set after an accepted cast, and StartAim refuses presses while it is
    // set, so the cast event clears it.
    if (index == JoystickIndex) {
        _pressed = false;
    }
}

void AbilityJoystick::OnAttack(int index) {
    if (index != JoystickIndex) {
        return;
    }
    if (const Hand* hand = AbilitiesOf(_player.Get());
        hand && index >= 0 && static_cast<std::size_t>(index) < hand->Abilities.Count()) {
        // Keeps the id that sits in the slot at the moment of the attack. The range check covers a
        // hand shorter than the slot's index.
        PreviousAbility = hand->Abilities[static_cast<std::size_t>(index)];
    }
}

// A cast of this slot that was refused leaves its card usable: no new card comes to rebind it.
void AbilityJoystick::OnCastRefused() {
    // The event names no slot, so the card last asked for is compared. A slot that already holds a
    // new card has another netId and is left alone.
    if (_used && Ability && _castAbilityId == Ability->netId()) {
        _used = false;
    }
}

void AbilityJoystick::OnEndCast(bool) {
    StopAim();
}

bool AbilityJoystick::CastAbility(Engine::Vector3 target) {
    Hand* hand = AbilitiesOf(VT::Player::My());
    // The last argument is true for a tap and false after a drag. Without a hand the cast reports
    // failure.
    return hand && hand->Attack(target, JoystickIndex, !_isAbilityAimed);
}

void AbilityJoystick::OnDisable() {
    // Whatever the server believes of this card's aim is dropped with the joystick.
    SkipCast(true);
}

void AbilityJoystick::Update() {
    const VT::Player* player = VT::Player::My();
    const AbilityButton* button = _abilityButton.Get();
    const Hand* hand = AbilitiesOf(player);
    if (!player || !_joystick || !button || !hand) {
        return;
    }
    // At rest DragDisable follows IsCasting, and outside a cast it follows IsMoving, so either one
    // alone disables dragging. While both are true neither line runs, and the earlier value stays.
    if (!button->IsMoving) {
        _joystick->DragDisable = hand->IsCasting.Get();
    }
    if (!hand->IsCasting.Get()) {
        _joystick->DragDisable = button->IsMoving;
    }
    const auto* mana = dynamic_cast<const ManaBehaviour*>(player->ManaBehaviour.Get());
    if (Ability && Ability->Data() && mana) {
        const int cost = Ability->ManaCost();
        // A card of no cost is always affordable.
        const float ratio = cost > 0 ? mana->CurrentManaFloat() / static_cast<float>(cost) : 1.0F;
        // Acts only when the active slot crosses the threshold: 3 mana for a cost of 4 gives 0.75,
        // not ready, and 4 mana gives 1.0, ready.
        if (IsActive() && (ratio >= 1) != _isReady) {
            // Updated before IsCancel, which reads it: a stale false would turn the message that
            // mana is back into another cancel.
            _isReady = ratio >= 1;
            IsCancel(ratio < 1);
        }
        // Sent on each update that gets this far, and not capped: 10 mana for a cost of 4 reports
        // 2.5.
        OnManaStatusUpdate.Invoke(ratio);
    }
}

} // namespace VT::Hud
