/*
 * Lets the menu tutorial drive the collection, chest and league windows, and holds a tap catcher
 * that counts down before it accepts a tap. The Add functions look up a window under the menu
 * canvas, attach the tutorial component to the window's own object and do the wiring; a window
 * that is not found is skipped. For the collection and the chest, control comes in as action ids
 * run by the presenter, which TutorialActionListener components turn into calls. Progress goes
 * back through the components' listener lists, some of which send triggers. Delayed work runs in
 * coroutines and tweens, whose callbacks hold an Engine::Ref and check it, because the target may
 * be gone by then.
 */
#include "tutorial/menu/WindowTutorials.h"

#include "core/util/KLogger.h"
#include "data/localization/LocalizationCulture.h"
#include "data/records/CardServerData.h"
#include "engine/core/GameObject.h"
#include "engine/tasks/YieldInstruction.h"
#include "engine/time/Time.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiChild.h"
#include "menu/cards/collection/CardGrid.h"
#include "menu/cards/collection/CollectionsWindow.h"
#include "menu/cards/collection/Decks.h"
#include "menu/cards/info/CardInfoWindow.h"
#include "menu/chests/ChestHarvestWindow.h"
#include "menu/chests/RewardItems.h"
#include "menu/league/leagues/LeagueWindow.h"
#include "menu/shell/home/CollectionsAndGuild.h"
#include "menu/shell/widgets/ScrollRectEx.h"
#include "profile/model/Profile.h"
#include "profile/model/ProfileModel.h"
#include "profile/operations/TutorialOperations.h"
#include "tutorial/menu/TutorialSystem.h"
#include "tutorial/menu/TutorialUnit.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <utility>

namespace VT::MainMenu::Tutorial {

using MainMenuClasses::View::BaseItemClasses::CardsContainer;
using MainMenuClasses::View::BaseItemClasses::CardsListContainer;

void CollectionWindowTutorial::Awake() {
    _collectionWindow = gameObject().GetComponent<CollectionsWindow>();
}

void CollectionWindowTutorial::OnDestroy() {
    KillScroll();
}

// The tween is moved out and the field emptied before Kill, so code reached from inside Kill that
// comes back here finds nothing left to stop.
void CollectionWindowTutorial::KillScroll() {
    if (auto scroll = std::move(_scroll)) {
        _scroll = nullptr;
        scroll->Kill();
    }
}

// Puts the list at its bottom ahead of StartScroll, which begins from the same end. Only the
// position is set, after PrepareDelay; no end event is fired.
void CollectionWindowTutorial::PrepareToScroll() {
    StartCoroutine(PrepareLater());
}

Engine::Task<> CollectionWindowTutorial::PrepareLater() {
    co_await Engine::WaitForSeconds(PrepareDelay);
    CollectionsWindow* window = _collectionWindow.Get();
    if (Engine::ScrollRect* scroll = window ? window->ScrollRect() : nullptr) {
        scroll->setVerticalNormalizedPosition(0.0F);
    }
}

// Shows the whole collection by running the list from its bottom (0) to its top (1). When there is
// no scroll, nothing is fired, so the listeners of the scroll's end hear nothing.
void CollectionWindowTutorial::StartScroll() {
    CollectionsWindow* window = _collectionWindow.Get();
    Engine::ScrollRect* scroll = window ? window->ScrollRect() : nullptr;
    if (!scroll) {
        KLogger::LogError("GAME_LOG: Tutorial: the collection has no scroll to show");
        return;
    }
    // StartScroll and ScrollToCard share the one _scroll field. Dropping the running tween first
    // keeps two of them from moving the same content.
    KillScroll();
    scroll->setVerticalNormalizedPosition(0.0F);
    _scroll = Engine::Tweens::VerticalNormalizedPosTo(*scroll, 1.0F, ScrollDuration);
    const Engine::Ref<CollectionWindowTutorial> self(this);
    const Engine::Ref<Engine::ScrollRect> scrolled(scroll);
    // The end position is written before the listeners are told, so a step that starts on this
    // event finds the list resting exactly at the top.
    _scroll->SetDelay(ScrollDelay).OnComplete([self, scrolled] {
        if (Engine::ScrollRect* live = scrolled.Get()) {
            live->setVerticalNormalizedPosition(1.0F);
        }
        if (CollectionWindowTutorial* tutorial = self.Get()) {
            Fire(tutorial->_onCollectionSrcollEnd);
        }
    });
}

// Scrolls the content to _scrollToCardY, which has to be filled in beforehand; the action's
// listener does so with the free function ScrollToCardY.
void CollectionWindowTutorial::ScrollToCard() {
    Engine::RectTransform* content = _collectionMainTransform.Get();
    if (!content) {
        KLogger::LogError("GAME_LOG: Tutorial: the collection has no content to scroll to the card");
        return;
    }
    KillScroll();
    const Engine::Ref<Engine::RectTransform> rect(content);
    // The target is copied here, so a later write to _scrollToCardY does not bend a scroll already
    // under way.
    const float height = _scrollToCardY;
    // The tween reads and writes through the Ref. If the content is destroyed midway, the getter
    // gives 0 and the setter does nothing.
    _scroll = Engine::Tweens::To([rect] { return rect.Get() ? rect.Get()->anchoredPosition().y : 0.0F; },
                                 [rect](float y) {
                                     if (Engine::RectTransform* live = rect.Get()) {
                                         live->setAnchoredPosition({live->anchoredPosition().x, y});
                                     }
                                 },
                                 height, _scrollToCardDuration);
    const Engine::Ref<CollectionWindowTutorial> self(this);
    _scroll->SetDelay(_scrollToCardDelay).OnComplete([self, rect, height] {
        if (Engine::RectTransform* live = rect.Get()) {
            // While the tween runs the content keeps its own x; the final placement sets x to 0
            // together with the exact target height.
            live->setAnchoredPosition({0.0F, height});
        }
        if (CollectionWindowTutorial* tutorial = self.Get()) {
            Fire(tutorial->_onCollectionSrcollEnd);
        }
    });
}

// Gives the content's y at which the card stands in the middle of the viewport, held within the
// scroll's range. If the card or the viewport is not there, the content's present y comes back, so
// scrolling to the result moves nothing; without content it is 0.
float ScrollToCardY(CollectionsWindow& window, std::string_view cardId) {
    Engine::ScrollRect* scroll = window.ScrollRect();
    Engine::RectTransform* content = scroll ? scroll->content() : nullptr;
    CardCreator* creator = window.Creator();
    const auto pair = creator ? creator->GetCardModelView(cardId) : std::nullopt;
    // The card's place in the grid: its view follows it from a list of its own.
    Engine::RectTransform* card = pair && pair->Model ? Engine::AsRect(&pair->Model->transform()) : nullptr;
    Engine::RectTransform* view = scroll ? scroll->viewport() : nullptr;
    if (!content || !card || !view) {
        return content ? content->anchoredPosition().y : 0.0F;
    }
    const auto corners = card->GetWorldCorners();
    // Corners 0 and 2 are diagonal opposites, so the mean of their y is the card's middle. Both
    // are taken into the viewport's local space to be comparable with its centre.
    const float cardMiddle =
        (view->InverseTransformPoint(corners[0]).y + view->InverseTransformPoint(corners[2]).y) / 2;
    // The content has to move by the distance between the two middles. With the content at y 100,
    // the viewport's centre at -400 and the card's middle at -900, the result is 100 + (-400 +
    // 900) = 600: moving up by 500 brings the card to -400.
    const float wanted = content->anchoredPosition().y + (view->rect().center().y - cardMiddle);
    // The scroll's two ends, read off the content's own placement and put back.
    const Engine::Vector2 placed = content->anchoredPosition();
    // Moving the scroll to each end lets it work out the limits itself. This really moves the
    // content, so the placement saved above must be put back before returning.
    scroll->setVerticalNormalizedPosition(1.0F);
    const float top = content->anchoredPosition().y;
    scroll->setVerticalNormalizedPosition(0.0F);
    const float bottom = content->anchoredPosition().y;
    content->setAnchoredPosition(placed);
    // std::clamp needs its lower bound first, and which end has the smaller y depends on the
    // layout, hence min and max. With ends at 0 and 450, a wanted 600 becomes 450: the card is
    // then shown as near the middle as the list allows.
    return std::clamp(wanted, std::min(top, bottom), std::max(top, bottom));
}

void CollectionWindowTutorial::ScrollToCardImmediately() {
    StartCoroutine(WhenInitialized());
}

// Polls once a frame until the window reports itself initialized, then places the content without
// a tween. _scrollToCardY is read after the wait, so the value it holds at that moment counts. No
// scroll end event is fired on this path.
Engine::Task<> CollectionWindowTutorial::WhenInitialized() {
    while (!_collectionWindow.Get() || !_collectionWindow->Initialized()) {
        co_await Engine::NextFrame();
    }
    if (Engine::RectTransform* content = _collectionMainTransform.Get()) {
        content->setAnchoredPosition({content->anchoredPosition().x, _scrollToCardY});
    }
}

// Starts the wait that ends in the hint to go to battle. The earlier wait is stopped first, so
// repeated calls start the time afresh instead of stacking up several hints.
void CollectionWindowTutorial::GoToBattleWindowDelay() {
    GoToBattleWindowDelayStop();
    if (_isHintShowed) {
        // Given once already: the player has heard the wait, so the hint comes back at once.
        HintShown();
        return;
    }
    _stayedWait = StartCoroutine(StayedWait());
}

void CollectionWindowTutorial::GoToBattleWindowDelayRestart() {
    // Forgetting that the hint was given makes the call below go through the full wait again,
    // where it would otherwise fire the hint at once.
    _isHintShowed = false;
    GoToBattleWindowDelay();
}

// Cancels a pending wait only. _isHintShowed is left alone, so a hint already given still comes
// back at once on the next GoToBattleWindowDelay.
void CollectionWindowTutorial::GoToBattleWindowDelayStop() {
    if (_stayedWait) {
        StopCoroutine(*_stayedWait);
        _stayedWait.reset();
    }
}

Engine::Task<> CollectionWindowTutorial::StayedWait() {
    co_await Engine::WaitForSeconds(StayedDelay);
    // The coroutine is past its wait, so its handle is dropped before anything else runs; a later
    // stop then does not reach for a finished coroutine.
    _stayedWait.reset();
    // Reading a card's information is staying for a reason.
    const CardInfoWindow* info = CardInfoWindow::Instance();
    // Leaving here gives no hint and does not mark it as given. When the information window
    // closes, the handler set up in AddCollectionWindowTutorial starts the wait over while the
    // step is still armed.
    if (info && info->Opened) {
        co_return;
    }
    HintShown();
}

void CollectionWindowTutorial::HintShown() {
    Fire(_onStayedInCollectionWindow);
    // Set after the listeners have run: one that calls GoToBattleWindowDelay during the first hint
    // starts a new wait instead of firing the hint again from within itself.
    _isHintShowed = true;
}

// Covers the cards in the containers gathered by AddCollectionWindowTutorial. The cards listed at
// the moment of the call are changed; one added afterwards keeps whatever state it comes with.
void CollectionWindowTutorial::SetCardsInteractable(bool value) {
    for (const auto& container : _containers) {
        if (CardsContainer* live = container.Get()) {
            for (CardUIModel* card : live->CardList()) {
                card->Interactable(value);
            }
        }
    }
}

void CollectionWindowTutorial::SetSlotsInteractable(bool value) {
    if (CollectionsWindow* window = _collectionWindow.Get()) {
        for (CardSlot* slot : window->SelectedCardSlots()) {
            // A filled slot has two things to switch, the slot and the card in it. An empty slot
            // has only its own flag.
            if (CardUIModel* card = slot->SelectedCard()) {
                card->Interactable(value);
            }
            slot->Interactable = value;
        }
    }
}

// Opens the slot alone and leaves the card in it as it is, unlike SetSlotsInteractable(true).
// After "BlockSlots", "UnblockSlot_0" therefore frees slot 0 while a card lying in it stays
// blocked. A missing slot is passed over.
void CollectionWindowTutorial::UnblockSlot(int slotIndex) {
    CollectionsWindow* window = _collectionWindow.Get();
    if (CardSlot* slot = window && window->Slots() ? window->Slots()->GetSlotByIndex(slotIndex) : nullptr) {
        slot->Interactable = true;
    }
}

void CollectionWindowTutorial::BlockSlot(int slotIndex) {
    CollectionsWindow* window = _collectionWindow.Get();
    if (CardSlot* slot = window && window->Slots() ? window->Slots()->GetSlotByIndex(slotIndex) : nullptr) {
        if (CardUIModel* card = slot->SelectedCard()) {
            card->Interactable(false);
        }
        slot->Interactable = false;
    }
}

void CollectionWindowTutorial::BlockSetDefaultState() {
    if (CollectionsWindow* window = _collectionWindow.Get()) {
        window->IsCanDefaultState = false;
    }
}

// Looks the card up by id through the window's creator. An unknown id, or a pair without a model,
// changes nothing and logs nothing.
void CollectionWindowTutorial::SetCardInteractable(const std::string& cardId, bool value) {
    CollectionsWindow* window = _collectionWindow.Get();
    if (CardCreator* creator = window ? window->Creator() : nullptr) {
        if (auto pair = creator->GetCardModelView(cardId); pair && pair->Model) {
            pair->Model->Interactable(value);
        }
    }
}

void CollectionWindowTutorial::OpenCollectionWindow() {
    if (_collectionsWindowPresenter && !_collectionsWindowPresenter->IsOpen()) {
        _collectionsWindowPresenter->Open();
    }
}

// Builds a request with the ids from StartCards and hands it to the tutorial system; the deck
// itself is not touched here.
void CollectionWindowTutorial::FillStartCardSet() {
    if (!_tutorialSystem) {
        return;
    }
    auto request = std::make_shared<Requests::TutorialAddActiveCardsRequest>();
    request->AddedCardIds.assign(std::begin(StartCards), std::end(StartCards));
    _tutorialSystem->AddRequest(std::move(request));
}

// The chest opening window.

Lootbox::ChestHarvestWindow* ChestHarvestWindowTutorial::Window() {
    if (!_chestHarvestWindow.Get()) {
        _chestHarvestWindow = gameObject().GetComponent<Lootbox::ChestHarvestWindow>();
    }
    return _chestHarvestWindow.Get();
}

void ChestHarvestWindowTutorial::ActivateRewardListener(bool active) {
    if (active) {
        // Fired on every activating call, even when the handler is already attached or no window
        // is found. Only the subscription below is guarded against repeats.
        Fire(_tutorialIsActive);
    }
    Lootbox::ChestHarvestWindow* window = Window();
    // _listening mirrors the subscription. Without this check a second activation would add the
    // handler again, and one epic card would start the guide twice.
    if (!window || active == _listening) {
        return;
    }
    _listening = active;
    if (active) {
        window->OnRewardItemShowed += {this, &ChestHarvestWindowTutorial::RewardShowedHandler};
    } else {
        window->OnRewardItemShowed -= {this, &ChestHarvestWindowTutorial::RewardShowedHandler};
    }
}

void ChestHarvestWindowTutorial::OnDestroy() {
    // Uses the stored reference rather than Window(): if the window was never looked up, nothing
    // was subscribed and there is nothing to undo.
    if (Lootbox::ChestHarvestWindow* window = _chestHarvestWindow.Get(); window && _listening) {
        window->OnRewardItemShowed -= {this, &ChestHarvestWindowTutorial::RewardShowedHandler};
    }
    _listening = false;
}

// Picks out the one moment the guide speaks about: an epic card reward shown from one of the
// TutorialTomes. Other tomes, rewards that are not cards and other rarities pass without effect.
void ChestHarvestWindowTutorial::RewardShowedHandler(const std::string& tomeId,
                                                     Lootbox::BaseRewardItem& baseRewardItem) {
    if (std::ranges::find(TutorialTomes, std::string_view(tomeId)) == std::end(TutorialTomes)) {
        return;
    }
    const auto* card = dynamic_cast<const Lootbox::CardsRewardItem*>(&baseRewardItem);
    if (!card || card->CardRarity() != DataContainers::CardRarity::Epic) {
        return;
    }
    // The hold comes first and the helper follows after HelperDelay. In the other order, a tap
    // during the delay could turn the page before the guide has spoken.
    Fire(_blockEpicCardActions);
    StartCoroutine(ShowHelperLater());
}

Engine::Task<> ChestHarvestWindowTutorial::ShowHelperLater() {
    co_await Engine::WaitForSeconds(HelperDelay);
    ShowHelper();
}

void ChestHarvestWindowTutorial::ShowHelper() {
    if (_tutorialSystem) {
        _tutorialSystem->RunAction(std::string(EpicCardAction));
    }
}

void ChestHarvestWindowTutorial::HideHelper() {
    if (_tutorialSystem) {
        _tutorialSystem->RunAction(std::string(HideHelperAction));
    }
}

// The tap catcher.

void TapCheckerView::Start() {
    // Activate may come before Start, since it is what switches the object on. Start must then
    // leave things alone, or it would disable the graphic and shrink the timer that Activate has
    // just set going.
    if (_activated) {
        return;
    }
    _graphic = gameObject().GetComponent<Engine::Graphic>();
    if (Engine::Graphic* graphic = _graphic.Get()) {
        graphic->setEnabled(false);
    }
    if (Engine::RectTransform* timer = _timerTransform.Get()) {
        timer->setLocalScale(Engine::Vector3::zero);
    }
    if (Engine::Text* text = _timerText.Get()) {
        text->setLineSpacing(DeviceLanguage() == "ru" ? -6.0F : 0.0F);
    }
}

// Switches the catcher on and, for a positive delay, starts the countdown: the timer grows in and
// the ring fills over exactly the delay. The tap is accepted only once CountdownEnded has run.
void TapCheckerView::Activate(float delay) {
    _activated = true;
    gameObject().SetActive(true);
    if (!_graphic.Get()) {
        _graphic = gameObject().GetComponent<Engine::Graphic>();
    }
    if (Engine::Graphic* graphic = _graphic.Get()) {
        graphic->setEnabled(true);
    }
    if (delay <= 0.0F) {
        return;
    }
    if (Engine::RectTransform* timer = _timerTransform.Get()) {
        Engine::Tweens::ScaleTo(*timer, 1.0F, CountdownScaleDuration);
    }
    if (Engine::Image* progress = _progressImage.Get()) {
        progress->setFillAmount(0.0F);
        Engine::Tweens::FillTo(*progress, 1.0F, delay);
    }
    // Holds the whole seconds last seen, so FixedUpdate rewrites the text only when that number
    // changes.
    _time = static_cast<std::int32_t>(delay);
    if (Engine::Text* text = _timerText.Get()) {
        text->setEnabled(true);
    }
    // A positive _delay is what makes FixedUpdate count.
    _delay = delay;
}

void TapCheckerView::FixedUpdate() {
    if (_delay <= 0.0F) {
        return;
    }
    _delay -= Engine::Time::fixedDeltaTime();
    const auto whole = static_cast<std::int32_t>(std::trunc(_delay));
    // The text shows the seconds rounded up. With a delay of 3, _time starts at 3; just below 3
    // the whole part is 2 and the text reads "3", just below 2 it reads "2", just below 1 it reads
    // "1". _time is then 0, which ends the updates. A delay under 1 starts at 0 and writes no
    // number.
    if (whole != _time && _time != 0) {
        _time = whole;
        if (Engine::Text* text = _timerText.Get()) {
            text->setText(std::to_string(whole + 1));
        }
    }
    // Reached once per countdown, because the check at the top turns away later ticks until
    // Activate sets a new delay.
    if (_delay <= 0.0F) {
        CountdownEnded();
    }
}

void TapCheckerView::CountdownEnded() {
    if (Engine::Text* text = _timerText.Get()) {
        text->setEnabled(false);
    }
    if (Engine::RectTransform* timer = _timerTransform.Get()) {
        Engine::Tweens::ScaleTo(*timer, 0.0F, CountdownScaleDuration);
    }
    if (Engine::CanvasGroup* prompt = _tapToContinueGroup.Get()) {
        // The prompt fades up to full, then settles at PromptSettledAlpha; the sequence plays the
        // two fades one after the other.
        auto sequence = Engine::Tweens::NewSequence();
        sequence->Append(Engine::Tweens::FadeTo(*prompt, 1.0F, PromptFadeDuration));
        sequence->Append(Engine::Tweens::FadeTo(*prompt, PromptSettledAlpha, PromptFadeDuration));
    }
    _isWaitingTap = true;
}

void TapCheckerView::OnPointerDown(Engine::PointerEventData&) {
    // During the countdown the enabled graphic already catches the taps, and they are dropped
    // here.
    if (!_isWaitingTap) {
        return;
    }
    if (Engine::CanvasGroup* prompt = _tapToContinueGroup.Get()) {
        // The prompt may still be in its opening fades when the tap comes; they are stopped so
        // that they do not pull against the fade to 0.
        Engine::Tweens::Kill(prompt);
        Engine::Tweens::FadeTo(*prompt, 0.0F, PromptFadeDuration);
    }
    _isWaitingTap = false;
    if (Engine::Graphic* graphic = _graphic.Get()) {
        graphic->setEnabled(false);
    }
    gameObject().SetActive(false);
    // The listeners run last, after the flag, the graphic and the object are all switched off. One
    // that calls Activate again is thus not undone by the lines above.
    Fire(_onPointerDownEvent);
}

// The league window.

void LeagueWindowTutorial::Awake() {
    _leagueWindow = gameObject().GetComponent<LeagueWindow>();
    if (LeagueWindow* window = _leagueWindow.Get()) {
        window->OnFocus += {this, &LeagueWindowTutorial::WindowFocused};
    }
}

void LeagueWindowTutorial::OnDestroy() {
    if (LeagueWindow* window = _leagueWindow.Get()) {
        window->OnFocus -= {this, &LeagueWindowTutorial::WindowFocused};
    }
}

// Holds the league window on the tutorial's league while it opens, and lets go when the scroll
// given below reports its end or the window loses focus, whichever comes first.
void LeagueWindowTutorial::WindowFocused(bool opened) {
    LeagueWindow* window = _leagueWindow.Get();
    const auto profile = VT::Profile::Current();
    if (!window) {
        return;
    }
    if (!opened) {
        // Losing focus before the scroll has ended would otherwise leave the hard opening set, and
        // with it the leagues' scroll blocked.
        if (window->HardOpen) {
            Release();
        }
        return;
    }
    // Without a tutorial league on the road there is nothing to open on.
    if (!profile || !profile->TutorialIsActive() || _tutorialLeagueBalance.GUID.empty()) {
        return;
    }
    // Raised as the opening begins: the opening's own scroll then goes to the tutorial's league.
    const int tutorialLeague = LeagueWindow::GetLeagueIndexById(_tutorialLeagueBalance.GUID);
    window->SetAutoScroll(tutorialLeague, tutorialLeague, window->Duration,
                          [self = Engine::Ref<LeagueWindowTutorial>(this)] {
                              if (LeagueWindowTutorial* live = self.Get()) {
                                  live->Release();
                              }
                          });
    window->SetHardOpening(true);
}

void LeagueWindowTutorial::Release() {
    if (LeagueWindow* window = _leagueWindow.Get()) {
        window->SetHardOpening(false);
    }
}

void AddLeagueWindowTutorial(Engine::GameObject& menuCanvas) {
    auto* window = menuCanvas.GetComponentInChildren<LeagueWindow>(true);
    if (!window) {
        return;
    }
    auto* tutorial = window->gameObject().AddComponent<LeagueWindowTutorial>();
    // If no league matches, the balance stays unfilled, and WindowFocused gives up at its check
    // for an empty GUID without raising a hard opening.
    for (DataContainers::LeagueBalance& league : LeagueWindow::LeagueList()) {
        if (league.GUID == LeagueWindow::TutorialGUID) {
            tutorial->_tutorialLeagueBalance = std::move(league);
            break;
        }
    }
    // A hard opening holds the leagues' scroll; it takes touches again once released.
    const auto scrollTakesTouches = [ref = Engine::Ref<LeagueWindow>(window)](bool on) {
        return [ref, on] {
            LeagueWindow* live = ref.Get();
            if (Engine::CanvasGroup* group = live ? live->_scrollGroup.Get() : nullptr) {
                group->setBlocksRaycasts(on);
            }
        };
    };
    window->OnBlockInput.AddListener(scrollTakesTouches(false));
    window->OnUnblockInput.AddListener(scrollTakesTouches(true));
}

// Returns the attached component, or null without a window. The component hears no rewards until
// ActivateRewardListener(true) is called on it.
ChestHarvestWindowTutorial* AddChestHarvestWindowTutorial(Engine::GameObject& menuCanvas,
                                                          ITutorialSystemPresenter& presenter) {
    auto* window = menuCanvas.GetComponentInChildren<Lootbox::ChestHarvestWindow>(true);
    if (!window) {
        return nullptr;
    }
    auto* tutorial = window->gameObject().AddComponent<ChestHarvestWindowTutorial>();
    tutorial->_tutorialSystem = &presenter;
    // The epic card's page takes no tap until the guide has spoken about it, and the guide speaks until the
    // chest is put away.
    auto spoke = std::make_shared<bool>(false);
    const Engine::Ref<Lootbox::ChestHarvestWindow> held(window);
    const auto hold = [held](bool value) {
        if (Lootbox::ChestHarvestWindow* live = held.Get()) {
            live->TapsHeld = value;
        }
    };
    // The course for one epic card: this listener holds the taps and marks spoke, the
    // EpicCardAction listener below lets the taps go, and the harvest hides the helper and clears
    // spoke. The flag is shared through a pointer because the callbacks outlive this function.
    tutorial->_blockEpicCardActions.emplace_back([spoke, hold] {
        *spoke = true;
        hold(true);
    });
    window->gameObject().AddComponent<TutorialActionListener>()->Construct(
        &presenter, std::string(ChestHarvestWindowTutorial::EpicCardAction), [hold] { hold(false); });
    // A window closing under a held page does not keep the next chest's pages held.
    window->OnWindowClosed += [hold] { hold(false); };
    window->_onHarvested += [tutorial = Engine::Ref<ChestHarvestWindowTutorial>(tutorial), spoke] {
        // Checking spoke keeps chests without an epic tutorial card from running the hide action,
        // which could close a helper that another step is showing.
        if (ChestHarvestWindowTutorial* live = tutorial.Get(); live && *spoke) {
            *spoke = false;
            live->HideHelper();
        }
    };
    return tutorial;
}

void AddCollectionWindowTutorial(Engine::GameObject& menuCanvas, TutorialSystemPresenter& presenter) {
    CollectionsWindow* window = menuCanvas.GetComponentInChildren<CollectionsWindow>(true);
    if (!window) {
        return;
    }
    auto* tutorial = window->gameObject().AddComponent<CollectionWindowTutorial>();
    tutorial->_tutorialSystem = &presenter;
    tutorial->_collectionsWindowPresenter = menuCanvas.GetComponentInChildren<Shell::CollectionsWindowPresenter>(true);
    if (Engine::ScrollRect* scroll = window->ScrollRect()) {
        tutorial->_collectionMainTransform = scroll->content();
    }
    auto* trigger = window->gameObject().AddComponent<TutorialSendTrigger>();
    trigger->_tutorialSystem = &presenter;
    const Engine::Ref<TutorialSendTrigger> sender(trigger);
    // Fired at the end of both StartScroll and ScrollToCard, so the two send the same trigger and
    // a step waiting for it cannot tell them apart.
    tutorial->_onCollectionSrcollEnd.emplace_back([sender] {
        if (TutorialSendTrigger* live = sender.Get()) {
            live->Send("CollectionScrollEnded");
        }
    });
    tutorial->_onStayedInCollectionWindow.emplace_back([sender] {
        if (TutorialSendTrigger* live = sender.Get()) {
            live->Send("StayedInCollectionWindow");
        }
    });
    if (CardsListContainer* grid = window->CardsListTable()) {
        for (CardsContainer* page : {grid->UnlockedCardsPage(), grid->LockedCardsPage(), grid->ComingSoonCardsPage(),
                                     grid->SelectedCardForSwapPage()}) {
            // Pages the grid does not have are left out, so the list holds only containers that
            // existed at set-up.
            if (page) {
                tutorial->_containers.emplace_back(page);
            }
        }
    }
    // Between a step's hint wait and its stop, a card's information closed unused starts the wait again (the
    // hint at once once given), and the hint makes way for the information it asks for.
    auto armed = std::make_shared<bool>(false);
    if (auto* info = menuCanvas.GetComponentInChildren<CardInfoWindow>(true)) {
        // The information window is a separate component with its own lifetime, so its handlers
        // reach the tutorial through a Ref.
        const Engine::Ref<CollectionWindowTutorial> live(tutorial);
        info->OnWindowClosed += [live, armed] {
            if (CollectionWindowTutorial* hint = live.Get(); hint && *armed) {
                hint->GoToBattleWindowDelay();
            }
        };
        info->OnWindowOpened += [live, armed, guide = Engine::Ref<TutorialSystemPresenter>(&presenter)] {
            CollectionWindowTutorial* hint = live.Get();
            TutorialSystemPresenter* system = guide.Get();
            // The hide action goes out only if the hint has been given; before that, a helper on
            // screen would belong to something else.
            if (hint && system && *armed && hint->HintShowed()) {
                system->RunAction(std::string(HideHelperAction));
            }
        };
    }
    // The steps' action ids; a card or slot goes by its id or index after the last '_'.
    const std::pair<const char*, std::function<void()>> actions[] = {
        {"BlockCards", [tutorial] { tutorial->SetCardsInteractable(false); }},
        {"UnblockCards", [tutorial] { tutorial->SetCardsInteractable(true); }},
        {"BlockSlots", [tutorial] { tutorial->SetSlotsInteractable(false); }},
        {"UnblockSlots", [tutorial] { tutorial->SetSlotsInteractable(true); }},
        {"UnblockSlot_0", [tutorial] { tutorial->UnblockSlot(0); }},
        {"UnblockCard_200013", [tutorial] { tutorial->UnblockCard(std::string(TutorialCardId)); }},
        {"BlockSetDefaultState", [tutorial] { tutorial->BlockSetDefaultState(); }},
        {"OpenCollectionWindow", [tutorial] { tutorial->OpenCollectionWindow(); }},
        {"PrepareToScroll", [tutorial] { tutorial->PrepareToScroll(); }},
        {"StartScroll", [tutorial] { tutorial->StartScroll(); }},
        // The tutorial card's place is only known in the built window: it is read as the step runs.
        {"ScrollToCard",
         [tutorial, window] {
             // The height has to be stored before the call, because ScrollToCard takes its target
             // from this field.
             tutorial->_scrollToCardY = ScrollToCardY(*window, TutorialCardId);
             tutorial->ScrollToCard();
         }},
        {"ScrollToCardImmediately",
         [tutorial, window] {
             tutorial->_scrollToCardY = ScrollToCardY(*window, TutorialCardId);
             tutorial->ScrollToCardImmediately();
         }},
        {"GoToBattleWindowDelay",
         [tutorial, armed] {
             *armed = true;
             tutorial->GoToBattleWindowDelay();
         }},
        {"GoToBattleWindowDelayRestart",
         [tutorial, armed] {
             *armed = true;
             tutorial->GoToBattleWindowDelayRestart();
         }},
        {"GoToBattleWindowDelayStop",
         [tutorial, armed] {
             *armed = false;
             // Disarming goes along with the stop: were armed left true, closing a card's
             // information in a later step would start the wait again and bring up a hint that is
             // no longer wanted.
             tutorial->GoToBattleWindowDelayStop();
         }},
        {"FillStartCardSet", [tutorial] { tutorial->FillStartCardSet(); }},
    };
    for (const auto& [id, action] : actions) {
        // Each id gets a listener of its own, so an id without an entry above, such as
        // "UnblockSlot_1", is not answered by this set. The actions hold bare pointers to the
        // tutorial and the window, which rests on the listeners living on that same object; a
        // listener placed elsewhere would need a Ref.
        window->gameObject().AddComponent<TutorialActionListener>()->Construct(&presenter, id, action);
    }
}

} // namespace VT::MainMenu::Tutorial
