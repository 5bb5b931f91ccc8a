/*
 * Opens the hero choice once the first start's load into the local battle is done, moves it
 * between the overview and one focused hero, and applies the confirmed skin. The selector's Index
 * is the shared state: a focus event goes out before Index changes, then the figures, arrows,
 * camera and description panel are set from the new value. A confirmation writes the skin and
 * closes the screen after a delay. Each figure runs its own idle loop, which the selector mutes
 * through IsVisible. The mediator only listens to the selector's events and turns them into
 * reports.
 */
#include "tutorial/battle/HeroChoice.h"

#include "app/ApplicationStageController.h"
#include "data/meta/SkinServerData.h"
#include "data/meta/TutorialStepServerData.h"
#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/tasks/YieldInstruction.h"
#include "engine/ui/Canvas.h"
#include "match/session/Player.h"
#include "profile/operations/CustomizationOperations.h"
#include "tutorial/battle/GameplayTutorialAnalytics.h"
#include "tutorial/battle/HeroChoiceDescription.h"
#include "tutorial/battle/HeroChoiceEffects.h"
#include "tutorial/battle/HeroChoiceStage.h"
#include "tutorial/battle/Step.h"

#include <array>
#include <cmath>
#include <memory>
#include <utility>

namespace VT::Tutorial {

VT_DESCRIBE(TutorialManneken) {}
VT_DESCRIBE(TutorialUICharacterSelector) {}
VT_DESCRIBE(TutorialCharacterSelectionAnalyticsMediator) {}

namespace {

// The heroes by their index on the stage: the skin a confirmation gives and the name in the reports.
constexpr std::array<std::pair<const char*, const char*>, 6> Heroes{{{"skin_03_01_01", "skin_03"},
                                                                     {"skin_06_01_01", "skin_06"},
                                                                     {"skin_02_01_01", "skin_02"},
                                                                     {"skin_05_01_01", "skin_05"},
                                                                     {"skin_01_01_01", "skin_01"},
                                                                     {"skin_04_01_01", "skin_04"}}};

// Overview is -1, so negatives are turned away before the cast to an unsigned index.
bool InTable(std::int32_t index) {
    return index >= 0 && static_cast<std::size_t>(index) < Heroes.size();
}

} // namespace

// The bounds passed are 5 and 30 for the first wait, 10 and 30 for each later one.
int TutorialManneken::IdleDelay(bool first) {
    return Engine::Random::Range(first ? FirstIdleFrom : IdleFrom, IdleTo + 1);
}

void TutorialManneken::Start() {
    StartCoroutine(IdleActions());
}

// The loop keeps its rhythm while the figure is muted: TriggerAction then does nothing, and the
// next try comes a full new delay later.
Engine::Task<> TutorialManneken::IdleActions() {
    co_await Engine::WaitForSeconds(static_cast<float>(IdleDelay(true)));
    while (true) {
        TriggerAction();
        co_await Engine::WaitForSeconds(static_cast<float>(IdleDelay(false)));
    }
}

// The events fire on each call, even when the state stays the same. SetCharacter calls this on the
// whole row, so a step between heroes raises OnDeselect on each figure that is not chosen.
void TutorialManneken::Select(bool select) {
    _selected = select;
    if (_animator) {
        _animator->SetBool(SelectedBool, select);
    }
    (select ? OnSelect : OnDeselect).Invoke();
}

void TutorialManneken::Confirm() {
    OnConfirm.Invoke();
    if (_animator) {
        _animator->SetTrigger(ConfirmTrigger);
    }
}

void TutorialManneken::PlayClip(std::string name) {
    if (_animator) {
        _animator->Play(name);
    }
}

// A muted figure skips the event as well as the animation, so whatever listens to OnIdleAction
// stays in step with what is seen.
void TutorialManneken::TriggerAction() {
    if (!IsVisible) {
        return;
    }
    if (_animator) {
        _animator->SetTrigger(ActionTrigger);
    }
    OnIdleAction.Invoke();
}

std::string TutorialUICharacterSelector::GetSelectedCharacter(std::int32_t index) {
    return InTable(index) ? Heroes[static_cast<std::size_t>(index)].first : "skin_01_01_01";
}

std::string TutorialUICharacterSelector::AnalyticsName(std::int32_t index) {
    return InTable(index) ? Heroes[static_cast<std::size_t>(index)].second : "";
}

// With _active set the choice opens here and the stage machine is not followed. Otherwise opening
// is left to OnTransitionState.
void TutorialUICharacterSelector::Start() {
    if (_active) {
        Initialize();
        return;
    }
    // The choice is the first start's: a later stage keeps it off but still follows the stage machine.
    if (Runner::BigState().value_or(0) >= 1) {
        gameObject().SetActive(false);
    }
    _transitionFollower.Start();
}

void TutorialUICharacterSelector::OnDestroy() {
    _transitionFollower.Stop();
}

void TutorialUICharacterSelector::OnTransitionState(
    const std::shared_ptr<const ApplicationStageTransitionState>& state) {
    // A missing big state counts as 0, that is, as a first start.
    const bool firstStart = Runner::BigState().value_or(0) == 0;
    // A null state ends the following. On a first start it opens the choice at once, without the
    // OpenDelay wait.
    if (!state) {
        _stopFollowing = true;
        if (firstStart) {
            Initialize();
        }
        return;
    }
    // The check on Total also keeps the division below from dividing by zero.
    if (!firstStart || state->To != ApplicationStage::LocalBattle || state->Total <= 0 || _isComplete) {
        return;
    }
    // Progress is compared as a fraction with a small tolerance: 3 of 4 gives 0.75 and keeps
    // waiting, 4 of 4 gives 1 and opens.
    const float done = state->Progress / static_cast<float>(state->Total);
    if (std::abs(done - 1.0F) > 0.001F) {
        return;
    }
    _isComplete = true;
    // The follower's callback drops states once this is set. Otherwise a null state arriving
    // during the OpenDelay wait would run Initialize, and OpenLater would then run it a second
    // time.
    _stopFollowing = true;
    StartCoroutine(OpenLater());
}

Engine::Task<> TutorialUICharacterSelector::OpenLater() {
    co_await Engine::WaitForSeconds(OpenDelay);
    Initialize();
}

// An avatar that already has a skin needs no choice, so only OnClose fires and OnInitialize does
// not. A missing player or an empty skin goes on to open the screen, as does _active.
void TutorialUICharacterSelector::Initialize() {
    const Player* my = Player::My();
    if (my && !my->SkinId.Get().empty() && !_active) {
        OnClose.Invoke();
        return;
    }
    if (auto* quality = GetComponent<TutorialQualitySetter>()) {
        quality->SetQuality();
    }
    if (CharactersMenu) {
        // Off and on again, so the menu goes through a fresh activation even if it was already on.
        CharactersMenu->SetActive(false);
        CharactersMenu->SetActive(true);
    }
    SetActiveMenu(true);
    if (_description) {
        // Builds the panel's sequences. Until this has run, the panel's Restart methods do
        // nothing.
        _description->Initialize();
    }
    OnInitialize.Invoke();
}

// Works on the title group alone: shown in the overview, hidden while a hero is focused. Raycasts
// go off together with the alpha, so the invisible title does not catch taps meant for the stage.
void TutorialUICharacterSelector::SetActiveMenu(bool value) {
    if (Title) {
        Title->setAlpha(value ? 1.0F : 0.0F);
        Title->setBlocksRaycasts(value);
        Title->setInteractable(value);
    }
}

// Without a camera nothing counts as locked. While it is locked, SetCharacter, SetDefault and
// ConfirmCharacter return before changing anything.
bool TutorialUICharacterSelector::CameraLocked() const {
    return SelectorCamera && SelectorCamera->Locked();
}

void TutorialUICharacterSelector::SetCharacterFocus(std::int32_t index) {
    // Must come before SetCharacter, which overwrites the old Index reported here.
    OnCharacterFocused.Invoke(Index, index, false);
    SetCharacter(index);
}

// With six figures and Index 5, an offset of 1 gives 6: a bounded selector ignores the step, an
// unbounded one goes on to hero 0.
void TutorialUICharacterSelector::SetCharacterFocusOffset(std::int32_t offset) {
    const std::int32_t next = Index + offset;
    if (BoundIndex && (next < 0 || static_cast<std::size_t>(next) >= CharacterMannekens.size())) {
        return;
    }
    // The report names the hero the step lands on: past an end that is the other end, never the overview.
    const std::int32_t target = Wrapped(next);
    OnCharacterFocused.Invoke(Index, target, true);
    SetCharacter(target);
}

// Adds or subtracts the count once only, so the index may be at most one row outside. With six
// figures 6 becomes 0 and -1 becomes 5.
std::int32_t TutorialUICharacterSelector::Wrapped(std::int32_t index) const {
    const auto count = static_cast<std::int32_t>(CharacterMannekens.size());
    if (index >= count) {
        return index - count;
    }
    return index < 0 ? index + count : index;
}

// Passing Overview here does not lead to the overview, since -1 wraps to the last figure;
// SetDefault is the way back.
void TutorialUICharacterSelector::SetCharacter(std::int32_t index) {
    if (CameraLocked()) {
        return;
    }
    // Kept because the choice between opening the panel and only switching its content depends on
    // where the step came from.
    const std::int32_t old = Index;
    const auto count = static_cast<std::int32_t>(CharacterMannekens.size());
    Index = Wrapped(index);
    std::int32_t position = 0;
    for (const auto& figure : CharacterMannekens) {
        if (figure) {
            figure->Select(position == Index);
            // Mutes the chosen figure too: idle actions belong to the overview, and SetDefault
            // turns them back on.
            figure->IsVisible = false;
        }
        ++position;
    }
    // The arrows disappear at the ends whatever BoundIndex says. With six figures the left one is
    // off at 0 and the right one at 5.
    if (_leftArrowButton) {
        _leftArrowButton->SetActive(Index != 0);
    }
    if (_rightArrowButton) {
        _rightArrowButton->SetActive(Index != count - 1);
    }
    // The index must fit both the hero table and the pivots set in the scene, and a pivot's
    // reference may still be empty.
    if (SelectorCamera && InTable(Index) && static_cast<std::size_t>(Index) < SelectorCamera->Pivots.size()) {
        if (Engine::Transform* pivot = SelectorCamera->Pivots[static_cast<std::size_t>(Index)].Get()) {
            SelectorCamera->SetCameraTransform(*pivot, static_cast<float>(Index));
        }
    }
    SetActiveMenu(false);
    if (_description) {
        // Must be set before either restart below, because the panel reads _index when its
        // sequence reaches FillContent.
        _description->_index = Index;
    }
    // From hero to hero, such as 2 to 3, only the content is replaced. Coming from the overview,
    // the panel is blanked and opened, and OnFocus fires.
    if (old != Overview) {
        if (_description) {
            _description->RestartContent();
        }
        return;
    }
    if (_description) {
        _description->Clear();
        _description->RestartOpening();
    }
    OnFocus.Invoke();
}

void TutorialUICharacterSelector::SetDefault() {
    if (CameraLocked()) {
        return;
    }
    // When already in the overview no focus report goes out and the figures are left alone, but
    // the camera, title, panel and OnDefault below still run.
    if (Index != Overview) {
        for (const auto& figure : CharacterMannekens) {
            if (figure) {
                figure->Select(false);
                figure->IsVisible = true;
            }
        }
        // Sent while Index still names the hero being left, which the report needs.
        OnCharacterFocused.Invoke(Index, Overview, false);
        Index = Overview;
    }
    if (SelectorCamera) {
        SelectorCamera->SetDefault();
    }
    SetActiveMenu(true);
    if (_description) {
        _description->RestartClosing();
    }
    OnDefault.Invoke();
}

void TutorialUICharacterSelector::Confirm() {
    OnCharacterConfirmed.Invoke(Index, false);
    ConfirmCharacter();
}

void TutorialUICharacterSelector::ConfirmDefault() {
    // Set first, because ConfirmCharacter works from Index. With the default of 2 the skin is
    // "skin_02_01_01" and the report's branch "skin_02_auto".
    Index = _defaultIndex;
    OnCharacterConfirmed.Invoke(_defaultIndex, true);
    ConfirmCharacter();
}

void TutorialUICharacterSelector::ConfirmCharacter() {
    if (CameraLocked()) {
        return;
    }
    if (CharactersMenu) {
        CharactersMenu->SetActive(false);
    }
    if (CharacterFocusMenu) {
        CharacterFocusMenu->SetActive(false);
    }
    // Only the confirmed figure stays on the stage for the closing shot.
    for (std::size_t i = 0; i < CharacterMannekens.size(); ++i) {
        if (TutorialManneken* figure = CharacterMannekens[i].Get()) {
            figure->gameObject().SetActive(static_cast<std::int32_t>(i) == Index);
        }
    }
    OnConfirm.Invoke();
    if (SelectorCamera && InTable(Index) && static_cast<std::size_t>(Index) < SelectorCamera->FocusPivots.size()) {
        if (Engine::Transform* pivot = SelectorCamera->FocusPivots[static_cast<std::size_t>(Index)].Get()) {
            // The move is given 2 seconds, which fits inside the CloseDelay of 4 before the screen
            // goes away.
            SelectorCamera->SetCameraConfirmTransform(*pivot, ConfirmMoveTime);
        }
    }
    const std::string skin = GetSelectedCharacter(Index);
    // The local avatar changes at once, without waiting for the outcome of the request below. The
    // stored skin also makes a later Initialize close straight away unless _active is set.
    if (Player* my = Player::My()) {
        my->SkinId = skin;
    }
    std::make_shared<Requests::PlayerSetCustomizationRequest>(skin, DataContainers::Customization::SlotType::Body)
        ->Execute();
    if (InTable(Index) && static_cast<std::size_t>(Index) < CharacterMannekens.size()) {
        if (TutorialManneken* figure = CharacterMannekens[static_cast<std::size_t>(Index)].Get()) {
            figure->Confirm();
        }
    }
    // True from here on, while the screen itself stays up until CloseLater ends.
    _confirmed = true;
    StartCoroutine(CloseLater());
}

Engine::Task<> TutorialUICharacterSelector::CloseLater() {
    co_await Engine::WaitForSeconds(CloseDelay);
    Close();
}

void TutorialUICharacterSelector::Close() {
    // Fires while the object is still active; the deactivation comes last.
    OnClose.Invoke();
    gameObject().SetActive(false);
}

void TutorialCharacterSelectionAnalyticsMediator::Start() {
    TutorialUICharacterSelector* selector = _tutorialUICharacterSelector.Get();
    // The flag keeps a second start from doubling the reports, and tells OnDestroy whether there
    // is anything to remove.
    if (!selector || _subscribed) {
        return;
    }
    selector->OnInitialize.AddListener({this, &TutorialCharacterSelectionAnalyticsMediator::OnInitialized});
    selector->OnCharacterFocused.Subscribe({this, &TutorialCharacterSelectionAnalyticsMediator::OnFocused});
    selector->OnCharacterConfirmed.Subscribe({this, &TutorialCharacterSelectionAnalyticsMediator::OnConfirmed});
    _subscribed = true;
}

void TutorialCharacterSelectionAnalyticsMediator::OnDestroy() {
    if (TutorialUICharacterSelector* selector = _tutorialUICharacterSelector.Get(); selector && _subscribed) {
        // The screen may outlive its reporter: none of its events may reach it after this.
        selector->OnInitialize.RemoveListener({this, &TutorialCharacterSelectionAnalyticsMediator::OnInitialized});
        selector->OnCharacterFocused.Unsubscribe({this, &TutorialCharacterSelectionAnalyticsMediator::OnFocused});
        selector->OnCharacterConfirmed.Unsubscribe({this, &TutorialCharacterSelectionAnalyticsMediator::OnConfirmed});
    }
}

void TutorialCharacterSelectionAnalyticsMediator::Report(const std::string& key, const std::string& branch,
                                                         std::int32_t tries, bool given) {
    GameplayTutorialAnalytics* analytics = _gameplayTutorialAnalytics.Get();
    if (!analytics) {
        return;
    }
    // The data object belongs to the analytics component and is reused, so each field used here is
    // written every time; one left out would carry over its value from the report before.
    DataContainers::TutorialStepAnalyticsData& data = analytics->AnalyticsData;
    data.TutorialType = "character_selection";
    data.StepKey = key;
    data.Branch = branch;
    data.CustomNumTry = given;
    data.NumTry = tries;
    analytics->Send();
}

void TutorialCharacterSelectionAnalyticsMediator::OnInitialized() {
    Report("0", "", 0, false);
}

// The number sent tells how the focus moved: 0 for a hero picked directly, 1 for a step by offset,
// 2 for a return to the overview, where the branch names the hero that was left.
void TutorialCharacterSelectionAnalyticsMediator::OnFocused(std::int32_t oldIndex, std::int32_t newIndex,
                                                            bool fromOffset) {
    if (newIndex == TutorialUICharacterSelector::Overview) {
        Report("1", TutorialUICharacterSelector::AnalyticsName(oldIndex), 2, true);
        return;
    }
    // A set, so a hero looked at twice counts once: focusing 0, 1 and 0 again leaves two entries.
    _reviewedCharacters.insert(newIndex);
    Report("1", TutorialUICharacterSelector::AnalyticsName(newIndex), fromOffset ? 1 : 0, true);
}

// Sends how many different heroes were focused before the decision. A countdown that ends with
// none looked at sends 0.
void TutorialCharacterSelectionAnalyticsMediator::OnConfirmed(std::int32_t index, bool automatic) {
    Report("2", TutorialUICharacterSelector::AnalyticsName(index) + (automatic ? "_auto" : ""),
           static_cast<std::int32_t>(_reviewedCharacters.size()), true);
}

} // namespace VT::Tutorial
