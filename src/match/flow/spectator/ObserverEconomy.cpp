/*
 * Shows an observed player's mana and deck by following the events of that player's behaviours.
 * The three views share one cycle: ActivateNewPlayer lets go of the former player, looks up the
 * new one, subscribes and draws the present state at once, while DeactivatePlayer unsubscribes and
 * forgets the behaviour. In the large bar SetValue only sets a target, and Update moves the fill
 * towards it frame by frame. The deck view reads the ability list afresh whenever it draws. The
 * build functions at the end create the scene objects and wire them to the views' fields.
 */
#include "match/flow/spectator/ObserverEconomy.h"

#include "core/lifetime/SyncListExtensions.h"
#include "data/records/CardServerData.h"
#include "data/records/RecordsRegistryData.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/Transform.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "match/arena/ManaBehaviour.h"
#include "match/combat/hand/AbilitiesBehaviour.h"
#include "match/hud/bars/CompactManaBar.h"
#include "match/session/Player.h"
#include "match/spells/AbilityModel.h"

#include <algorithm>
#include <cmath>

namespace VT {

namespace {

// Gives null both for a missing player and for a behaviour of another type, so callers need a
// single test.
ManaBehaviour* ManaOf(Player* player) {
    return player ? dynamic_cast<ManaBehaviour*>(player->ManaBehaviour.Get()) : nullptr;
}

// The cast is unchecked: it holds only for objects whose transform is a RectTransform, as with the
// UI objects created below.
Engine::RectTransform& RectOfView(Engine::GameObject& object) {
    return static_cast<Engine::RectTransform&>(object.transform());
}

// Used for the root's width, the end of the fill and the end of the handle's path, so the three
// stay equal.
constexpr float ObserverManaWidth = 480.0F;
// Scales both the table of fill positions and the small slider. The dividers use the player's own
// MaxMana instead.
constexpr int ObserverManaMax = 12;

} // namespace

void SpectatorCardView::Init(const std::string& abilityID, std::shared_ptr<Engine::Sprite> spellSprite,
                             const std::string& spellName, std::int32_t manaCost) {
    AbilityID = abilityID;
    if (_icon) {
        _icon->setSprite(std::move(spellSprite));
        _icon->setColor(Engine::Color::white);
    }
    if (_spellText) {
        if (spellName.empty()) {
            _spellText->setEnabled(false);
        }
        _spellText->setText(spellName);
    }
    // The text set further down is then "-1", but it goes to a label that has been switched off.
    if (manaCost == -1) {
        if (_manaText) {
            _manaText->setEnabled(false);
        }
        if (_manaIcon) {
            _manaIcon->SetActive(false);
        }
    }
    if (_manaText) {
        _manaText->setText(std::to_string(manaCost));
    }
}

// The former player is released before _player and _manaBehaviour are overwritten, because
// DeactivatePlayer finds the behaviour to unsubscribe from through _manaBehaviour. Without a mana
// behaviour nothing is subscribed and the reference stays null.
void SpectatorCompactManaBar::ActivateNewPlayer(int playerIndex) {
    if (_player) {
        DeactivatePlayer();
    }
    _player = ObservedPlayerAt(playerIndex);
    ManaBehaviour* mana = ManaOf(_player.Get());
    _manaBehaviour = mana;
    if (!mana) {
        return;
    }
    mana->SetManaBarValue.Subscribe({this, &SpectatorCompactManaBar::SetValue});
    mana->OnManaChange.Subscribe({this, &SpectatorCompactManaBar::AnimateManaTextIncreasing});
    // The event reports later changes only, so the present amount is drawn by hand. An
    // availability of 0 puts the target exactly on the whole value's position.
    SetValue(mana->CurrentMana(), 0);
    if (_costShower) {
        _costShower->Disable();
    }
    // Made once, for the first player's maximum, and kept for the others.
    if (!_dividersInitialized && _frame && DividerTemplate && mana->MaxMana > 0) {
        // Set only once the frame, the template and a positive maximum are all there; until then
        // the marks are left for a later player.
        _dividersInitialized = true;
        // With a bar 480 wide and a maximum of 12 the step is 40. Marks 1 to 11 then run from -200
        // to 200 around the frame's middle, and the two ends get none.
        const float step = _sliderEndPosition / static_cast<float>(mana->MaxMana);
        for (std::int32_t i = 1; i < mana->MaxMana; ++i) {
            Engine::GameObject& divider = DividerTemplate(*_frame);
            Engine::Vector3 at = divider.transform().localPosition();
            at.x = step * static_cast<float>(i) - 0.5F * _sliderEndPosition;
            divider.transform().setLocalPosition(at);
        }
    }
}

void SpectatorCompactManaBar::DeactivatePlayer() {
    if (ManaBehaviour* mana = _manaBehaviour.Get()) {
        mana->SetManaBarValue.Unsubscribe({this, &SpectatorCompactManaBar::SetValue});
        mana->OnManaChange.Unsubscribe({this, &SpectatorCompactManaBar::AnimateManaTextIncreasing});
    }
    _manaBehaviour = nullptr;
    // With -1 remembered, the next SetValue writes the text even if the new player has the same
    // amount. _currentMana is not reset, so the fill carries on from where the former player left
    // it.
    _oldManaValue = -1;
    _timer = 0;
}

void SpectatorCompactManaBar::OnDestroy() {
    DeactivatePlayer();
}

float SpectatorCompactManaBar::Frontier(std::int32_t mana) const {
    // A value past the table reads its last entry.
    if (_manaBarFrontiers.empty()) {
        return 0;
    }
    // Kept signed so that a negative mana clamps to entry 0 instead of turning into a huge index.
    const auto last = static_cast<std::int32_t>(_manaBarFrontiers.size()) - 1;
    return _manaBarFrontiers[static_cast<std::size_t>(std::clamp(mana, 0, last))];
}

// The text changes only with the whole number, while the target is worked out on every call. The
// comparison must come before _oldManaValue is updated.
void SpectatorCompactManaBar::SetValue(std::int32_t mana, float cellAvailability) {
    if (mana != _oldManaValue && _manaText) {
        _manaText->setText(std::to_string(mana));
    }
    // The availability is the part of the next cell already gained. With the table built below,
    // mana 5 and 0.5 lie halfway between 5/12 and 6/12, a target of about 0.458.
    const float a = std::clamp(cellAvailability, 0.0F, 1.0F);
    const float from = Frontier(mana);
    _targetMana = from + a * (Frontier(mana + 1) - from);
    _oldManaValue = mana;
}

void SpectatorCompactManaBar::AnimateManaTextIncreasing(std::int32_t oldMana, std::int32_t newMana,
                                                        bool /*fromSphere*/) {
    // Only a gain pulses the number; spending mana changes it without the animation.
    if (newMana > oldMana) {
        AnimateMana();
    }
}

void SpectatorCompactManaBar::AnimateMana() {
    if (_manaTextAnimator) {
        _manaTextAnimator->SetTrigger(AnimateTrigger);
    }
}

// The frame object is put together anew each time and keeps nothing itself. What lasts between
// frames is _currentMana and _timer, handed to Step together with the target last set by SetValue.
void SpectatorCompactManaBar::Update() {
    Hud::CompactManaBarFrame{
        _manaBehaviour.Get(), _sliderTransform.Get(), _manaSliderHandler.Get(), _fullManaShower.Get(), _barSpeed,
        _handlePosition,      _sliderEndPosition}
        .Step(_targetMana, Engine::Time::deltaTime(), _currentMana, _timer);
}

// Only the alpha changes here and in DeactivateMysteria; the groups' objects are not switched on
// or off.
void SpectatorCompactManaBar::ActivateMysteria() {
    for (const auto& group : _mysteriaCanvasGroup) {
        if (group) {
            group->setAlpha(1);
        }
    }
}

void SpectatorCompactManaBar::DeactivateMysteria() {
    for (const auto& group : _mysteriaCanvasGroup) {
        if (group) {
            group->setAlpha(0);
        }
    }
}

// Follows the same order as the large bar, but needs the value event only, since this view has no
// pulse and no dividers.
void SpectatorMiniManaBar::ActivateNewPlayer(int playerIndex) {
    if (_player) {
        DeactivatePlayer();
    }
    _player = ObservedPlayerAt(playerIndex);
    ManaBehaviour* mana = ManaOf(_player.Get());
    _manaBehaviour = mana;
    if (!mana) {
        return;
    }
    mana->SetManaBarValue.Subscribe({this, &SpectatorMiniManaBar::SetValue});
    SetValue(mana->CurrentMana(), 0);
}

void SpectatorMiniManaBar::DeactivatePlayer() {
    if (ManaBehaviour* mana = _manaBehaviour.Get()) {
        mana->SetManaBarValue.Unsubscribe({this, &SpectatorMiniManaBar::SetValue});
    }
    _manaBehaviour = nullptr;
    _oldManaValue = -1;
}

void SpectatorMiniManaBar::OnDestroy() {
    DeactivatePlayer();
}

// Ignores the partial cell, so number and slider move in whole steps and repeated events for the
// same mana cost nothing. The -1 left by DeactivatePlayer gets the first call for a new player
// past this test.
void SpectatorMiniManaBar::SetValue(std::int32_t mana, float /*cellAvailability*/) {
    if (mana == _oldManaValue) {
        return;
    }
    if (_manaText) {
        _manaText->setText(std::to_string(mana));
    }
    if (_manaSlider) {
        _manaSlider->setValue(static_cast<float>(mana));
    }
    _oldManaValue = mana;
}

// The full deck and its average are drawn once here; the event subscribed to afterwards refreshes
// only the hand.
void SpectatorDeckController::ActivateNewPlayer(int playerIndex) {
    if (_player) {
        DeactivatePlayer();
    }
    _player = ObservedPlayerAt(playerIndex);
    auto* abilities =
        _player ? dynamic_cast<Gameplay::Model::AbilitiesBehaviour*>(_player->AbilitiesBehaviour.Get()) : nullptr;
    _abilitiesBehaviour = abilities;
    if (!abilities) {
        return;
    }
    abilities->EventOnNextAbilityChanged.Subscribe({this, &SpectatorDeckController::ChangeHandCard});
    SetBattleDeck();
}

void SpectatorDeckController::DeactivatePlayer() {
    if (Gameplay::Model::AbilitiesBehaviour* abilities = _abilitiesBehaviour.Get()) {
        abilities->EventOnNextAbilityChanged.Unsubscribe({this, &SpectatorDeckController::ChangeHandCard});
    }
    _abilitiesBehaviour = nullptr;
}

void SpectatorDeckController::OnDestroy() {
    DeactivatePlayer();
}

// Fills one cell and, when cost is given, adds the card's cost to it. Either pointer may be null.
// A net id that finds no model leaves the cell and the sum as they were.
void SpectatorDeckController::ShowCard(SpectatorCardView* view, std::uint32_t netId, std::int32_t* cost) const {
    const auto* model = SyncListExtensions::FromNetId<Gameplay::Abilities::AbilityModel>(netId);
    if (!model) {
        return;
    }
    const std::string& id = model->DataId.Get();
    const auto meta = RecordsRegistryData::GetCardMetaDataById(id);
    // A model without card data counts as cost 0, not as the -1 that would hide the cost.
    const std::int32_t manaCost = model->Data() ? model->Data()->ManaCost() : 0;
    if (view) {
        view->Init(id, meta ? meta->Sprite : nullptr, "", manaCost);
    }
    // The hand passes null here, because its cards are already in the deck's sum.
    if (cost) {
        *cost += manaCost;
    }
}

void SpectatorDeckController::SetBattleDeck() {
    const Gameplay::Model::AbilitiesBehaviour* abilities = _abilitiesBehaviour.Get();
    if (!abilities) {
        return;
    }
    std::int32_t sum = 0;
    const std::size_t count = abilities->Abilities.Count();
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t netId = abilities->Abilities[i];
        // A card beyond the last cell gets a null view: it is not drawn but still counts towards
        // the average.
        ShowCard(i < _fullDeck.size() ? _fullDeck[i].Get() : nullptr, netId, &sum);
        // The first three entries of the ability list are the hand, so they appear in both places.
        if (i < 3 && i < _handCards.size()) {
            ShowCard(_handCards[i].Get(), netId, nullptr);
        }
    }
    if (deckAvgText) {
        // An empty list must not reach the division. For 8 cards with a sum of 29 the average is
        // 3.625, shown as 3.6.
        deckAvgText->setText(count == 0 ? "" : FormatAverage(static_cast<float>(sum) / static_cast<float>(count)));
    }
}

// The event's id is not used: the first three entries are read again, whichever of them changed.
// The bounds also cover a short list or fewer hand cells.
void SpectatorDeckController::ChangeHandCard(std::uint32_t /*abilityNetId*/) {
    const Gameplay::Model::AbilitiesBehaviour* abilities = _abilitiesBehaviour.Get();
    if (!abilities) {
        return;
    }
    for (std::size_t i = 0; i < 3 && i < abilities->Abilities.Count() && i < _handCards.size(); ++i) {
        ShowCard(_handCards[i].Get(), abilities->Abilities[i], nullptr);
    }
}

std::string SpectatorDeckController::FormatAverage(float value) {
    // Tenths, halves rounded away from zero.
    const auto tenths = static_cast<long long>(std::llround(static_cast<double>(value) * 10.0));
    // Sign and digits are handled apart, so the remainder cannot come out negative: -0.5 gives -5
    // tenths and reads "-.5".
    const long long whole = std::llabs(tenths) / 10;
    const long long tenth = std::llabs(tenths) % 10;
    std::string text = tenths < 0 ? "-" : "";
    // A whole part of 0 is dropped only when a tenth follows. So 0.46 becomes 5 tenths and reads
    // ".5", while 0 still reads "0" and not an empty text.
    if (whole != 0 || tenth == 0) {
        text += std::to_string(whole);
    }
    if (tenth != 0) {
        text += "." + std::to_string(tenth);
    }
    return text;
}

SpectatorCompactManaBar& BuildSpectatorCompactManaBar(Engine::Transform& parent) {
    Engine::GameObject& root = Engine::CreateUIObject("CompactManaBar", &parent);
    RectOfView(root).setSizeDelta({ObserverManaWidth, 24});
    Engine::GameObject& frame = Engine::CreateUIObject("Frame", &root.transform());
    Engine::GameObject& fill = Engine::CreateUIObject("Fill", &frame.transform());
    fill.AddComponent<Engine::Image>();
    Engine::GameObject& handle = Engine::CreateUIObject("Handle", &frame.transform());
    handle.AddComponent<Engine::Image>();
    Engine::GameObject& fullPulse = Engine::CreateUIObject("FullManaPulse", &root.transform());
    fullPulse.AddComponent<Engine::Image>();
    auto* pulseGroup = fullPulse.AddComponent<Engine::CanvasGroup>();
    // The pulse, the cost display and the overlay all start transparent.
    pulseGroup->setAlpha(0);
    Engine::GameObject& text = Engine::CreateUIObject("ManaText", &root.transform());
    Engine::GameObject& cost = Engine::CreateUIObject("CostShower", &root.transform());
    cost.AddComponent<Engine::CanvasGroup>()->setAlpha(0);
    Engine::GameObject& overlay = Engine::CreateUIObject("Mysteria", &root.transform());
    auto* overlayGroup = overlay.AddComponent<Engine::CanvasGroup>();
    overlayGroup->setAlpha(0);

    auto* shower = root.AddComponent<Hud::FullManaShower>();
    // The shower fades the pulse group made above, and starts disabled.
    shower->_groups = {Engine::Ref<Engine::CanvasGroup>(pulseGroup)};
    shower->AlphaCurve = Engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
    shower->setEnabled(false);

    auto* bar = root.AddComponent<SpectatorCompactManaBar>();
    bar->_costShower = cost.AddComponent<Hud::CostShower>();
    bar->_mysteriaCanvasGroup = {Engine::Ref<Engine::CanvasGroup>(overlayGroup)};
    bar->_sliderTransform = &RectOfView(fill);
    bar->_manaSliderHandler = &RectOfView(handle);
    bar->_fullManaShower = shower;
    bar->_frame = &RectOfView(frame);
    // Called by ActivateNewPlayer once for each inner mark, with the frame as parent; the caller
    // then sets the x position.
    bar->DividerTemplate = [](Engine::Transform& where) -> Engine::GameObject& {
        Engine::GameObject& divider = Engine::CreateUIObject("Divider", &where);
        divider.AddComponent<Engine::Image>();
        return divider;
    };
    bar->_sliderEndPosition = ObserverManaWidth;
    bar->_manaText = text.AddComponent<Engine::Text>();
    auto pulse = std::make_shared<Engine::AnimatorController>("ObserverManaTextPulse");
    // Declared under the same constant that AnimateMana triggers, so the two names cannot drift
    // apart.
    pulse->AddParameter(SpectatorCompactManaBar::AnimateTrigger, Engine::AnimatorControllerParameterType::Trigger);
    bar->_manaTextAnimator = text.AddComponent<Engine::Animator>();
    bar->_manaTextAnimator->setRuntimeAnimatorController(pulse);
    // Up to four bar lengths a second; the handle runs along the bar once a second while it is full.
    bar->_barSpeed = Engine::AnimationCurve::Linear(-1, 4, 1, 4);
    bar->_handlePosition = Engine::AnimationCurve::Linear(0, 0, 1, ObserverManaWidth);
    // Thirteen entries, from 0 for no mana through 0.5 for 6 up to 1 for 12.
    for (int mana = 0; mana <= ObserverManaMax; ++mana) {
        bar->_manaBarFrontiers.push_back(static_cast<float>(mana) / ObserverManaMax);
    }
    // Frontier(13) equals Frontier(12) through this entry, so a partial cell at full mana cannot
    // move the target past 1.
    bar->_manaBarFrontiers.push_back(1);
    return *bar;
}

SpectatorMiniManaBar& BuildSpectatorMiniManaBar(Engine::Transform& parent) {
    Engine::GameObject& root = Engine::CreateUIObject("MiniManaBar", &parent);
    auto* bar = root.AddComponent<SpectatorMiniManaBar>();
    bar->_manaText = Engine::CreateUIObject("ManaText", &root.transform()).AddComponent<Engine::Text>();
    auto* slider = Engine::CreateUIObject("ManaSlider", &root.transform()).AddComponent<Engine::Slider>();
    slider->setMinValue(0);
    // The range is fixed when the slider is built and does not follow the player's MaxMana.
    slider->setMaxValue(ObserverManaMax);
    slider->setWholeNumbers(true);
    bar->_manaSlider = slider;
    return *bar;
}

SpectatorDeckController& BuildSpectatorDeck(Engine::Transform& parent, int deckCards) {
    Engine::GameObject& root = Engine::CreateUIObject("Deck", &parent);
    auto* deck = root.AddComponent<SpectatorDeckController>();
    // Makes one cell with all its parts wired. The cells hold no card until SetBattleDeck or
    // ChangeHandCard fills them.
    const auto card = [](Engine::Transform& where, const std::string& name) {
        Engine::GameObject& object = Engine::CreateUIObject(name, &where);
        auto* view = object.AddComponent<SpectatorCardView>();
        view->_icon = Engine::CreateUIObject("Icon", &object.transform()).AddComponent<Engine::Image>();
        view->_spellText = Engine::CreateUIObject("Name", &object.transform()).AddComponent<Engine::Text>();
        view->_manaIcon = &Engine::CreateUIObject("ManaIcon", &object.transform());
        view->_manaText = Engine::CreateUIObject("ManaCost", &object.transform()).AddComponent<Engine::Text>();
        return Engine::Ref<SpectatorCardView>(view);
    };
    Engine::Transform& full = Engine::CreateUIObject("FullDeck", &root.transform()).transform();
    for (int i = 0; i < deckCards; ++i) {
        deck->_fullDeck.push_back(card(full, "Card" + std::to_string(i)));
    }
    Engine::Transform& hand = Engine::CreateUIObject("Hand", &root.transform()).transform();
    // Matches the three entries that SetBattleDeck and ChangeHandCard treat as the hand.
    for (int i = 0; i < 3; ++i) {
        deck->_handCards.push_back(card(hand, "Card" + std::to_string(i)));
    }
    deck->deckAvgText = Engine::CreateUIObject("Average", &root.transform()).AddComponent<Engine::Text>();
    return *deck;
}

} // namespace VT
