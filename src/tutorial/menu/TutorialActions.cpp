/*
 * Carries out what the menu's tutorial steps ask for: granting tome keys and tomes, choosing an
 * avatar, pointing at controls, and driving the trophy road and the store. Several actions start a
 * request, tween or scroll that ends later and run a list of listeners from its callback. Such
 * callbacks hold a Ref to their action and check it first, since the action may be gone by then.
 * Some requests are handed to _tutorialSystem, and are dropped when there is none; others run at
 * once through Execute. The pointer guide instead keeps a pending finder and retries it from
 * Update until a target can be shown.
 */
#include "tutorial/menu/TutorialActions.h"

#include "core/util/CommonExtensions.h"
#include "core/util/KLogger.h"
#include "data/localization/Localization.h"
#include "data/meta/ChestServerData.h"
#include "data/meta/MetaRegistryData.h"
#include "data/meta/TutorialStepServerData.h"
#include "data/records/CardServerData.h"
#include "data/registry/RegistryData.h"
#include "engine/core/GameObject.h"
#include "engine/math/Random.h"
#include "engine/tasks/YieldInstruction.h"
#include "engine/ui/Text.h"
#include "profile/operations/SeasonOperations.h"
#include "profile/operations/TutorialOperations.h"
#include "app/CanvasController.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiChild.h"
#include "menu/shell/AnimatedPointer.h"
#include "menu/league/trophyroad/TrophyRoadInterfaces.h"
#include "menu/shell/RegisteringPanelController.h"
#include "menu/shop/daily_offers/DailyOfferController.h"
#include "menu/shop/daily_offers/DailyOfferViews.h"
#include "menu/shop/purchase/BuyWindow.h"
#include "menu/shop/store/StoreWindow.h"
#include "profile/operations/OfferOperations.h"
#include "tutorial/menu/TutorialPresentation.h"

#include <algorithm>

namespace VT::MainMenu::Tutorial {

namespace {

bool Holds(const TomeCards& cards, const std::string& id) {
    return std::ranges::any_of(cards, [&id](const auto& entry) { return entry.first == id; });
}

} // namespace

// The upper bound is exclusive, and a _draw function, when set, replaces the engine's random
// source for each pick and roll made through here.
int TutorialAddTomeAction::Draw(int min, int maxExclusive) {
    return _draw ? _draw(min, maxExclusive) : Engine::Random::Range(min, maxExclusive);
}

// Needs a non-empty list: with no ids there is no valid index to draw. AddExtraCard checks its
// pool before calling.
std::string TutorialAddTomeAction::Pick(const std::vector<std::string>& ids) {
    return ids[static_cast<std::size_t>(Draw(0, static_cast<int>(ids.size())))];
}

// Only keys are granted here, and the "tome added" listeners run TomeAddedDelay later, unlike the
// other AddTome steps, which run them at once.
void TutorialAddTomeAction::AddTome_1() {
    auto keys = std::make_shared<Requests::TutorialAddChestKeyRequest>();
    keys->KeyCount = TomeKeys;
    if (_tutorialSystem) {
        _tutorialSystem->AddRequest(std::move(keys));
    }
    StartCoroutine(SendTomeAddedLater());
}

Engine::Task<> TutorialAddTomeAction::SendTomeAddedLater() {
    co_await Engine::WaitForSeconds(TomeAddedDelay);
    SendTomeAddedTrigger();
}

void TutorialAddTomeAction::AddTome_2() {
    AddTomeRequest({{"200005", 1}, {"200013", 1}, {"200003", 1}}, SoftCurrency, true, TutorialTome2);
}

// The empty chest id makes AddTomeRequest fall back to TutorialTome.
void TutorialAddTomeAction::AddTome_3() {
    AddTomeRequest(ThirdTomeCards(), SoftCurrency, false, {});
}

void TutorialAddTomeAction::AddTome_4() {
    AddTomeRequest(FourthTomeCards(), SoftCurrency, false, TutorialTome2);
}

// Sends a chest built from _chestServerData directly instead of queueing a card list. The trigger
// fires right after Execute; the slot reaches the _chestAdded callbacks only when the request
// completes.
void TutorialAddTomeAction::AddTome_5() {
    auto request = std::make_shared<Requests::TutorialAddTomeRequest>();
    request->ChestType = DataContainers::ChestType::Common;
    request->ChestData = _chestServerData;
    const Engine::Ref<TutorialAddTomeAction> self(this);
    request->OnComplete = [self](std::int32_t slot) {
        if (TutorialAddTomeAction* live = self.Get()) {
            live->ChestAdded(slot);
        }
    };
    request->Execute();
    SendTomeAddedTrigger();
}

// Grants the same keys as AddTome_1 but bypasses the tutorial system's queue and fires no trigger.
void TutorialAddTomeAction::StartTestTome_1() {
    auto keys = std::make_shared<Requests::TutorialAddChestKeyRequest>();
    keys->KeyCount = TomeKeys;
    keys->Execute();
}

void TutorialAddTomeAction::SendTomeAddedTrigger() {
    Fire(_onTomeAddedEvent);
}

void TutorialAddTomeAction::ChestAdded(std::int32_t slot) {
    for (const auto& callback : _chestAdded) {
        if (callback) {
            callback(slot);
        }
    }
}

// Two signals come out of this. The trigger at the end says the step has been handed over and does
// not wait for an answer; ChestAdded runs from OnComplete, once the slot is known. A listener that
// needs the slot must therefore use _chestAdded.
void TutorialAddTomeAction::AddTomeRequest(TomeCards cards, std::int32_t softCurrency, bool withClear,
                                           std::string_view chestId) {
    auto request = std::make_shared<Requests::TutorialNewTomeStepRequest>();
    request->SoftCurrencyCount = softCurrency;
    request->ChestId = chestId.empty() ? std::string(TutorialTome) : std::string(chestId);
    request->Cards = std::move(cards);
    request->WithClear = withClear;
    // The request can outlive this component, so the callback holds a Ref and looks it up when the
    // answer comes, rather than capturing this.
    const Engine::Ref<TutorialAddTomeAction> self(this);
    request->OnComplete = [self](std::int32_t slot) {
        if (TutorialAddTomeAction* live = self.Get()) {
            live->ChestAdded(slot);
        }
    };
    if (_tutorialSystem) {
        _tutorialSystem->AddRequest(std::move(request));
    }
    SendTomeAddedTrigger();
}

// Expects cards to hold the main card already, since the warning reads cards.front(). The list
// grows by at most one entry.
void TutorialAddTomeAction::AddExtraCard(TomeCards& cards, const std::vector<std::string>& pool,
                                         std::string_view chest) {
    // An empty pool keeps the main card alone rather than drawing from nothing.
    if (pool.empty()) {
        KLogger::LogWarning("GAME_LOG: Tutorial: no card to add beside " + cards.front().first + " to the " +
                            std::string(chest) + " chest");
        return;
    }
    // A drawn card that is already in the tome is dropped, not added to its count: with {"200003",
    // 2} in the list and "200003" drawn, the tome keeps just that entry.
    if (std::string extra = Pick(pool); !Holds(cards, extra)) {
        cards.emplace_back(std::move(extra), 1);
    }
}

// Draws happen in a fixed order, which a scripted _draw has to follow: the main card, the rarity
// roll, then the extra card. Drawing 1 first gives two copies of "200003"; the last draw is an
// index into the chosen pool and is skipped if that pool is empty.
TomeCards TutorialAddTomeAction::ThirdTomeCards() {
    const std::string main = Pick({"200002", "200003", "200005"});
    TomeCards cards{{main, 2}};
    std::vector<std::string> common;
    std::vector<std::string> rare;
    for (const auto& card : RegistryData::GetDataList<DataContainers::CardServerData>()) {
        if (!card || !card->IsTutorialCard()) {
            continue;
        }
        // The main card is kept out of the common pool, so a common extra always differs from it.
        // The rare pool has no such filter and relies on the check in AddExtraCard.
        if (card->Rarity() == DataContainers::CardRarity::Common && card->Id != FireballTutorial && card->Id != main) {
            common.push_back(card->Id);
        } else if (card->Rarity() == DataContainers::CardRarity::Rare) {
            rare.push_back(card->Id);
        }
    }
    // The roll runs from 0 to 100, and a roll equal to RareChance already goes to the common pool.
    AddExtraCard(cards, Draw(0, 101) < RareChance ? rare : common, "third");
    return cards;
}

// Unlike the third tome there is no rarity roll: the extra comes from the epic cards that need no
// league, are not hidden and are not marked as coming soon. IsTutorialCard plays no part here.
TomeCards TutorialAddTomeAction::FourthTomeCards() {
    const std::string main = Pick({"200002", "200003", "200010"});
    TomeCards cards{{main, 2}};
    std::vector<std::string> epic;
    for (const auto& card : RegistryData::GetDataList<DataContainers::CardServerData>()) {
        if (card && card->UnlockedInLeague() == 0 && card->Rarity() == DataContainers::CardRarity::Epic &&
            !card->IsComingSoon() && !card->Hide()) {
            epic.push_back(card->Id);
        }
    }
    AddExtraCard(cards, epic, "fourth");
    return cards;
}

void TutorialGetRandomAvatarAction::SetRandomAvatar() {
    auto balance = MetaRegistryData::TutorialUIServerData();
    // The checks run left to right, so the list is dereferenced only once it is known to exist,
    // and RandomElement below gets at least one id.
    if (!balance || !balance->AvatarIds || balance->AvatarIds->empty()) {
        KLogger::LogWarning("GAME_LOG: Tutorial: the tutorial balance lists no avatar to start with");
        return;
    }
    auto request = std::make_shared<Requests::PlayerChangeAvatarRequest>();
    request->AvatarId = CommonExtensions::RandomElement(*balance->AvatarIds);
    const Engine::Ref<TutorialGetRandomAvatarAction> self(this);
    // Listeners hear of the new avatar only after the request succeeds, not when it is queued.
    request->OnSuccess = [self](std::int32_t) {
        if (TutorialGetRandomAvatarAction* live = self.Get()) {
            Fire(live->_onAvatarChanged);
        }
    };
    if (_tutorialSystem) {
        _tutorialSystem->AddRequest(std::move(request));
    }
}

void TutorialChangeNicknameAction::UpdateTutorialNickname() {
    if (Engine::Text* label = _nicknameText.Get()) {
        label->setText(Localization::GetText(NicknameKey));
    }
}

void TutorialLeagueViewAction::SetActiveTutorialLeagueObjects(bool value) {
    SwitchObjects(_tutorialLeagueObjects, _leagueViewObjects, value);
}

// Pointer.

// Points on the next frame at the earliest: a step run from a window's closing comes before the menu's current
// window changes, and that change would take the pointer away again.
void TutorialPointerGuide::Point(Finder find) {
    // Must come before the assignment, because Hide also clears _pending and would wipe the new
    // finder. It also takes the pointer off the previous place.
    Hide();
    _pending = std::move(find);
}

void TutorialPointerGuide::Hide() {
    _pending = nullptr;
    // The menu's pointer may point elsewhere by now: only the guide's own place is taken off it.
    auto* pointer = _pointer.Get();
    if (AnimatedPointer::PointerTarget* place = _place.Get(); pointer && place) {
        pointer->StopPointingAt(*place);
    }
    // Forgetting the place makes a second Hide harmless to a pointer that something else has moved
    // since.
    _place = nullptr;
}

// Retries once per update until TryPoint succeeds and clears _pending, so a target that is created
// or activated late is still found.
void TutorialPointerGuide::Update() {
    if (_pending) {
        TryPoint();
    }
}

// Returning false leaves _pending set, which is what makes Update try again. The finder is run
// afresh on each try, so it may return null until its control exists.
bool TutorialPointerGuide::TryPoint() {
    auto* pointer = _pointer.Get();
    Engine::GameObject* target = pointer && _pending ? _pending() : nullptr;
    if (!target || !target->activeInHierarchy()) {
        return false;
    }
    // A home screen control waits for the menu's windows to go: the current window changing as the last one
    // closes would take the pointer away again.
    const ::VT::Shell::RegisteringPanelController* windows = ::VT::Shell::RegisteringPanelController::Instance();
    // A control that sits inside a registering window is exempt from the wait, otherwise the guide
    // could not point into an open window.
    if (windows && windows->IsHaveOpenedWindow() && !target->GetComponentInParent<::VT::Shell::IRegisteringWindow>()) {
        return false;
    }
    _pending = nullptr;
    AnimatedPointer::PointerTarget* place = nullptr;
    // The place is a named child of the target and is reused, so pointing at the same control
    // again does not pile up children.
    if (Engine::Transform* kept = target->transform().Find(PlaceName)) {
        place = kept->gameObject().GetComponent<AnimatedPointer::PointerTarget>();
    }
    if (!place) {
        place = &AnimatedPointer::AddPointerTarget(Engine::CreateUIChild(*target, std::string(PlaceName)));
    }
    // Remembered so that Hide can later withdraw exactly this place from the shared pointer.
    _place = place;
    pointer->Prepare(*place);
    pointer->PointAt(*place);
    return true;
}

// Trophy road.

bool TutorialTrophyRoadAction::MainMenuLoaded() const {
    // A supplied _isMainMenuLoaded decides alone. Otherwise the canvas is asked, and having no
    // canvas yet counts as not loaded, which keeps OpenWhenLoaded waiting.
    if (_isMainMenuLoaded) {
        return _isMainMenuLoaded();
    }
    const CanvasController* canvas = CanvasController::Instance();
    return canvas && canvas->IsMainMenuLoaded();
}

void TutorialTrophyRoadAction::OpenTrophyRoadWindow() {
    StartCoroutine(OpenWhenLoaded());
}

// Checks before the first wait, so with the menu already loaded the window is shown without losing
// a frame.
Engine::Task<> TutorialTrophyRoadAction::OpenWhenLoaded() {
    while (!MainMenuLoaded()) {
        co_await Engine::NextFrame();
    }
    if (_view) {
        _view->ShowWindow();
    }
    Engine::ScrollRect* scroll = _trophyRoadScroll.Get();
    if (!scroll) {
        KLogger::LogError("GAME_LOG: Tutorial: the trophy road has no scroll to show");
        co_return;
    }
    // Stops a scroll left from an earlier opening, or two tweens would write the same position.
    if (_scroll) {
        _scroll->Kill();
    }
    // Jumps to one end of the road first, holds there for ScrollDelay, then travels to 0 over
    // ScrollDuration. The listeners run when the travel ends.
    scroll->setHorizontalNormalizedPosition(1.0F);
    _scroll = Engine::Tweens::HorizontalNormalizedPosTo(*scroll, 0.0F, ScrollDuration);
    const Engine::Ref<TutorialTrophyRoadAction> self(this);
    _scroll->SetDelay(ScrollDelay).OnComplete([self] {
        if (TutorialTrophyRoadAction* live = self.Get()) {
            Fire(live->_onScrollAnimationEnded);
        }
    });
}

// Fills the bar of the tutorial league's item and then that of the bronze league's. The bars are
// looked up among the currently visible items, so both have to be on screen when this is called.
void TutorialTrophyRoadAction::StartProgressBarAnimation() {
    if (!_trophyRoadScrollPresenter) {
        return;
    }
    Engine::Image* tutorialBar = nullptr;
    Engine::Image* bronzeBar = nullptr;
    for (Engine::GameObject* item : _trophyRoadScrollPresenter->GetVisibleItems()) {
        auto* presenter = item ? item->GetComponent<ITrophyRoadItemPresenter>() : nullptr;
        const TrophyItem data = presenter ? presenter->GetData() : nullptr;
        ITrophyRoadItemView* view = presenter ? presenter->View() : nullptr;
        if (!data || !view) {
            continue;
        }
        if (data->GetLeagueGUID() == TutorialLeague) {
            tutorialBar = view->RatingProgressBar();
        } else if (data->GetLeagueGUID() == BronzeLeague) {
            bronzeBar = view->RatingProgressBar();
        }
    }
    // The animation needs both bars; with either one missing nothing is played and
    // _progressAnimationEnded is not fired.
    if (!tutorialBar || !bronzeBar) {
        return;
    }
    if (_progress) {
        _progress->Kill();
    }
    const Engine::Ref<TutorialTrophyRoadAction> self(this);
    // The steps run one after another: sound start, tutorial bar to full, bronze bar to
    // BronzeFill, then the closing callback. The fills together take twice BarDuration.
    auto sequence = Engine::Tweens::NewSequence();
    sequence->AppendCallback([self] {
        if (TutorialTrophyRoadAction* live = self.Get()) {
            live->_progressSoundEvent.Play();
        }
    });
    auto tutorialFill = Engine::Tweens::FillTo(*tutorialBar, 1.0F, BarDuration);
    tutorialFill->SetEase(Engine::Ease::Linear);
    auto bronzeFill = Engine::Tweens::FillTo(*bronzeBar, BronzeFill, BarDuration);
    bronzeFill->SetEase(Engine::Ease::Linear);
    sequence->Append(tutorialFill);
    sequence->Append(bronzeFill);
    sequence->AppendCallback([self] {
        if (TutorialTrophyRoadAction* live = self.Get()) {
            // The sound gets its cue before the listeners run, and the items' data is marked full
            // last, once the bars have visibly filled.
            live->_progressSoundEvent.TriggerCue();
            Fire(live->_progressAnimationEnded);
            live->SetTutorialItemData();
        }
    });
    _progress = sequence;
}

void TutorialTrophyRoadAction::SetTutorialItemData() {
    if (!_trophyRoadHelper) {
        return;
    }
    // Both the tutorial item and the first item are marked. The refresh follows the loop, so one
    // update picks up every changed flag.
    for (const TrophyItem& item : _trophyRoadHelper->Data()) {
        if (item && (item->GetIsTutorialItem() || item->GetIsFirstItem())) {
            item->SetTutorialItemIsFull(true);
        }
    }
    _trophyRoadHelper->UpdateItemsData();
}

// Hides nothing itself: it only runs the listeners of _onHelperTimeEnded.
void TutorialTrophyRoadAction::HideHelper() {
    Fire(_onHelperTimeEnded);
}

void TutorialTrophyRoadAction::TriggerDialogSkip() {
    Fire(_onDialogSkip);
}

void TutorialTrophyRoadAction::TriggerDialogWatch() {
    Fire(_onDialogWatch);
}

void TutorialTrophyRoadAction::OnDestroy() {
    // A killed progress sequence does not reach its closing callback, which is why the sound's cue
    // is given separately below. Tweens that were never started are null and skipped.
    for (const auto& tween : {_scroll, _progress}) {
        if (tween) {
            tween->Kill();
        }
    }
    // A sound cut off with the bars still filling ends as it would at their end.
    if (_progressSoundEvent.Instance().IsValid()) {
        _progressSoundEvent.TriggerCue();
    }
}

// Store.

void TutorialShopAction::ClearOffers() {
    if (!_interfaceView || !_dailyOfferSection) {
        return;
    }
    // Collects the transforms of the existing tiles for the view to hide; the listeners run from
    // the view's callback, not when this method returns.
    Shop::DailyOffers::IDailyOfferInterfaceView::Bundles bundles;
    for (Shop::StoreBundlePresenter* tile : _dailyOfferSection->GetItemPresenters()) {
        if (tile) {
            bundles.push_back(&tile->transform());
        }
    }
    const Engine::Ref<TutorialShopAction> self(this);
    _interfaceView->HideBundles(std::move(bundles), 0, [self] {
        if (TutorialShopAction* live = self.Get()) {
            Fire(live->_onOnOffersClearedEnd);
        }
    });
}

// Scrolls the store with the tutorial's own smoothTime and puts the former value back when the
// section is shown. onShown may be null, as ScrollToTop passes it, when nobody needs to hear of
// the end.
void TutorialShopAction::ShowSection(int section, std::vector<std::function<void()>>* onShown) {
    Shop::StoreWindowView* store = _storeWindowView.Get();
    if (!store) {
        return;
    }
    const float smoothTime = store->smoothTime;
    store->smoothTime = TutorialSmoothTime;
    const Engine::Ref<TutorialShopAction> self(this);
    // smoothTime is captured by value because the local is gone when the callback runs. onShown
    // points at a member of this action, so it may be read only after live has been confirmed.
    store->ShowSection(section, [self, onShown, smoothTime] {
        TutorialShopAction* live = self.Get();
        if (!live) {
            return;
        }
        if (onShown) {
            Fire(*onShown);
        }
        if (Shop::StoreWindowView* view = live->_storeWindowView.Get()) {
            view->smoothTime = smoothTime;
        }
    });
}

void TutorialShopAction::ScrollToDailyOffers() {
    ShowSection(DailyOffersSection, &_onCollectionScrollEnd);
}

void TutorialShopAction::ScrollToTop() {
    ShowSection(TopSection, nullptr);
}

// Runs the request directly, and the answer's content is ignored: its success alone leads to
// OnGiftRefreshed.
void TutorialShopAction::ForceGiftRefresh() {
    auto request = std::make_shared<Requests::TutorialDailyOfferGetRequest>();
    const Engine::Ref<TutorialShopAction> self(this);
    request->OnSuccess = [self](const auto&) {
        if (TutorialShopAction* live = self.Get()) {
            live->OnGiftRefreshed();
        }
    };
    request->Execute();
}

// The presenter is told to show the new offers before the listeners run, so a following step
// starts after that call.
void TutorialShopAction::OnGiftRefreshed() {
    if (_dailyOfferPresenter) {
        _dailyOfferPresenter->ForceShowNewOffers();
    }
    Fire(_onGiftRefreshed);
}

void TutorialShopAction::DisableBuyWindowClose() {
    for (Shop::BuyWindowPresenter* window : Engine::Object::FindObjectsOfType<Shop::BuyWindowPresenter>()) {
        // Only the first window found open is locked; closed ones keep their flag.
        if (window->IsOpened()) {
            window->CanBeClosed = false;
            return;
        }
    }
}

// Starts listening for the press and the purchase of the first daily offer tile, which is taken to
// be the gift. The old purchase subscription is dropped first, so activating twice does not report
// one purchase twice.
void TutorialShopAction::ActivateGiftListeners() {
    DropConfirmListener();
    const auto& tiles = _dailyOfferSection ? _dailyOfferSection->GetItemPresenters()
                                           : std::vector<Shop::StoreBundlePresenter*>{};
    // A missing section is treated like an empty one: both give no gift and end in the logged
    // error.
    Shop::StoreBundlePresenter* gift = tiles.empty() ? nullptr : tiles.front();
    if (!gift) {
        KLogger::LogError("GAME_LOG: Tutorial: the daily offers hold no gift to take");
        return;
    }
    _freeGiftPresenter = gift;
    _pressListening = true;
    _confirmListening = true;
    gift->OnPurchased += {this, &TutorialShopAction::OnFreeGiftBuyConfirmed};
    if (auto* button = gift->gameObject().GetComponentInChildren<Engine::Button>(true)) {
        const Engine::Ref<TutorialShopAction> self(this);
        const Engine::Ref<Shop::StoreBundlePresenter> tile(gift);
        // This listener is not removed again; the conditions make it inert instead. After two
        // activations on one tile the button holds two listeners, but the first to run clears
        // _pressListening and the second then does nothing. The tile comparison silences a
        // listener left on an earlier gift.
        button->onClick().AddListener([self, tile] {
            TutorialShopAction* live = self.Get();
            if (live && live->_pressListening && live->_freeGiftPresenter.Get() == tile.Get()) {
                live->OnFreeGiftBuyPressed();
            }
        });
    }
}

void TutorialShopAction::OnFreeGiftBuyPressed() {
    // Cleared before the listeners run, so one of them may activate listening again without having
    // it undone here.
    _pressListening = false;
    Fire(_onBuyWindowOpened);
}

void TutorialShopAction::OnFreeGiftBuyConfirmed() {
    // Unsubscribes before firing, so each activation reports at most one purchase and a listener
    // can safely subscribe anew.
    DropConfirmListener();
    Fire(_onBuyComplete);
}

// May be called at any time: _confirmListening records whether a subscription exists, and a gift
// that is gone has nothing to unsubscribe from. The press flag is left alone.
void TutorialShopAction::DropConfirmListener() {
    if (_confirmListening) {
        if (Shop::StoreBundlePresenter* gift = _freeGiftPresenter.Get()) {
            gift->OnPurchased -= {this, &TutorialShopAction::OnFreeGiftBuyConfirmed};
        }
    }
    _confirmListening = false;
}

void TutorialShopAction::BlockGemPurchases(bool block) {
    if (!_gemSection) {
        return;
    }
    // Copied to a local so that the tiles' callbacks do not depend on this action. The system it
    // points to has to live as long as the tiles stay blocked.
    ITutorialSystemPresenter* tutorial = _tutorialSystem;
    for (Shop::StoreBundlePresenter* tile : _gemSection->GetItemPresenters()) {
        if (!tile) {
            continue;
        }
        if (block) {
            // A blocked tile answers a purchase attempt through this callback, which shows the
            // tutorial's text if there is a system to show it.
            tile->BlockPurchase([tutorial] {
                if (tutorial) {
                    tutorial->ShowGetTrainedText();
                }
            });
        } else {
            tile->UnblockPurchase();
        }
    }
}

void TutorialShopAction::OnDestroy() {
    // OnPurchased was given a plain pointer to this action, so it must be unsubscribed here. The
    // button's listener needs no such step, as it checks its Ref on each press.
    DropConfirmListener();
}

} // namespace VT::MainMenu::Tutorial
