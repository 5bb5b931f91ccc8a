/*
 * Asks the player to rate the game and grants a currency reward after a visit to the store. Check
 * tests the profile, waits for the welcome screen's check and puts the window in the waiting
 * queue, which shows it with the rate panel. Later and Close save an answer and hide the window;
 * Rate opens the store page and brings up the reward panel once the application has focus again.
 * Taking the reward sends the grant and the answer together, and their completion hides the
 * window. HideWindow reports the rate strings, so each path sets them beforehand.
 */
#include "menu/profile/GameReviewsWindow.h"

#include "app/AnalyticsHub.h"
#include "core/util/KLogger.h"
#include "core/util/TextFormat.h"
#include "data/balance/BalanceRecords.h"
#include "data/balance/BalanceRegistryData.h"
#include "data/meta/CurrencyServerData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tasks/WaitUntil.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiChild.h"
#include "menu/cards/currency/BuyCurrencyAnimation.h"
#include "menu/cards/currency/CurrencyPanels.h"
#include "menu/shell/IWindowAnimator.h"
#include "menu/shell/WindowAnimators.h"
#include "profile/model/Profile.h"
#include "profile/model/ProfileModel.h"
#include "profile/operations/OperationSteps.h"
#include "profile/operations/PlayerSendCombinedRequests.h"
#include "profile/operations/SimpleProfileOperations.h"
#include "profile/operations/StoreOperations.h"

namespace VT::MainMenuClasses::View::GameReviewsWindowClasses {

// ---- panels ----

namespace {

// Touches are let in only when the fade has ended, so a half-visible panel takes no press. The
// tween's callback holds a Ref, as the panel can go before the fade is over.
void FadeIn(const Engine::Ref<Engine::CanvasGroup>& panel) {
    if (Engine::CanvasGroup* group = panel.Get()) {
        Engine::Tweens::FadeTo(*group, 1.0F, PANEL_FADE_DURATION)->OnComplete([panel] {
            if (Engine::CanvasGroup* live = panel.Get()) {
                live->setInteractable(true);
                live->setBlocksRaycasts(true);
            }
        });
    }
}

void StopTouches(const Engine::Ref<Engine::CanvasGroup>& panel) {
    if (Engine::CanvasGroup* group = panel.Get()) {
        group->setInteractable(false);
        group->setBlocksRaycasts(false);
    }
}

// Touches stop before the fade starts, so a panel on its way out cannot be pressed a second time.
void FadeOut(const Engine::Ref<Engine::CanvasGroup>& panel) {
    StopTouches(panel);
    if (Engine::CanvasGroup* group = panel.Get()) {
        Engine::Tweens::FadeTo(*group, 0.0F, PANEL_FADE_DURATION);
    }
}

} // namespace

void RatePanel::ShowAnimation() {
    FadeIn(_panelCanvasGroup);
}

void RatePanel::HideAnimation() {
    FadeOut(_panelCanvasGroup);
}

void RewardPanel::ShowAnimation() {
    FadeIn(_panelCanvasGroup);
}

void RewardPanel::HideAnimation() {
    FadeOut(_panelCanvasGroup);
}

// The event goes out before the fade: the window's handler saves the answer and hides the window
// first, and the panel's fade follows. The other two buttons keep the same order.
void RatePanel::ClosePressed() {
    OnClosePressed.Invoke();
    HideAnimation();
}

void RatePanel::LaterPressed() {
    OnLaterPressed.Invoke();
    HideAnimation();
}

void RatePanel::RateUsPressed() {
    OnRateUsPressed.Invoke();
    HideAnimation();
}

void RewardPanel::RewardCount(std::int32_t count) {
    if (Engine::Text* text = _rewardCountText.Get()) {
        // A format that cannot be filled falls back to the bare number, so a count of 50 still
        // shows as "50".
        text->setText(TryFormatValues(_rewardCountTextFormat, count).value_or(std::to_string(count)));
    }
}

Engine::Vector2 RewardPanel::CurrencySpawnPosition() const {
    const Engine::Transform* spawn = _currencySpawnTransform.Get();
    // Without a spawn point the currency starts from the panel's own position. The depth is
    // dropped, since the flight takes a 2D point.
    const Engine::Vector3 position = spawn ? spawn->position() : transform().position();
    return {position.x, position.y};
}

// Touches stop before the event, so a second tap while the request is under way does not ask for
// the reward again. The panel itself stays visible until the request completes.
void RewardPanel::TakePressed() {
    StopTouches(_panelCanvasGroup);
    OnTakeRewardPressed.Invoke();
}

// ---- window ----

void GameReviewsWindow::Awake() {
    if (_instance->Get()) {
        KLogger::LogError("Duplicate instance of GameReviewsWindow singleton!");
    } else {
        *_instance = this;
    }
    Shell::MenuServiceInstances::GameReviewsWindow.Set(this);
    _animator = gameObject().GetComponent<Shell::IWindowAnimator>();
    // The interface pointer cannot tell whether its object still lives. The same object is
    // therefore also kept as a component reference, which is checked before each call to the
    // animator.
    _animatorComponent = dynamic_cast<Engine::Component*>(_animator);
    _windowData = BalanceRegistryData::GameReviewsWindowData();
    if (RatePanel* rate = _ratePanel.Get()) {
        rate->OnClosePressed.Subscribe({this, &GameReviewsWindow::CloseHandler});
        rate->OnLaterPressed.Subscribe({this, &GameReviewsWindow::LaterHandler});
        rate->OnRateUsPressed.Subscribe({this, &GameReviewsWindow::RateHandler});
    }
    if (RewardPanel* reward = _rewardPanel.Get()) {
        reward->OnTakeRewardPressed.Subscribe({this, &GameReviewsWindow::TakeRewardHandler});
        // The count is written once, here, so the panel's text must already be assigned when the
        // window wakes. Without balance data it shows 0.
        reward->RewardCount(_windowData ? _windowData->RewardCount : 0);
    }
}

void GameReviewsWindow::OnDestroy() {
    if (RatePanel* rate = _ratePanel.Get()) {
        rate->OnClosePressed.Unsubscribe({this, &GameReviewsWindow::CloseHandler});
        rate->OnLaterPressed.Unsubscribe({this, &GameReviewsWindow::LaterHandler});
        rate->OnRateUsPressed.Unsubscribe({this, &GameReviewsWindow::RateHandler});
    }
    if (RewardPanel* reward = _rewardPanel.Get()) {
        reward->OnTakeRewardPressed.Unsubscribe({this, &GameReviewsWindow::TakeRewardHandler});
    }
    // Only the instance that holds the slot empties it, so a duplicate that goes away leaves the
    // first one registered.
    if (_instance->Get() == this) {
        *_instance = nullptr;
    }
    Shell::MenuServiceInstances::GameReviewsWindow.Clear(this);
}

void GameReviewsWindow::Check() {
    Profile* profile = Profile::Instance();
    _profile = profile ? profile->CurrentProfile() : nullptr;
    if (!_profile) {
        return;
    }
    if (!_windowData) {
        KLogger::LogError("[GameReviewsWindow] There is no game reviews window data: no prompt");
        return;
    }
    // All three conditions must hold: not rated yet, the hard tutorial not active, and enough
    // wins. With a MatchesCount of 5, a profile with 4 wins gets no prompt and one with 5 does.
    if (!_profile->GameRated && !_profile->HardTutorialIsActive() && _profile->WinCount >= _windowData->MatchesCount) {
        StartCoroutine(QueueAfterWelcomeScreen());
    }
}

// Queues the window without the profile and balance conditions of Check.
void GameReviewsWindow::TryShow() {
    StartCoroutine(QueueAfterWelcomeScreen());
}

Engine::Task<> GameReviewsWindow::QueueAfterWelcomeScreen() {
    // The presenter is looked up anew on each test, so none is held across frames. A missing
    // presenter counts as checked; otherwise the prompt would wait for good in a menu without a
    // welcome screen.
    Engine::WaitUntil welcomeChecked([] {
        const Shell::IWelcomeScreenPresenter* welcome = Shell::MenuServiceInstances::WelcomeScreenPresenter.Get();
        return !welcome || welcome->State() != Shell::WelcomeScreenState::Checking;
    });
    co_await welcomeChecked;
    if (Shell::IWaitingWindowsManager* queue = Shell::WaitingWindowsManager::Instance()) {
        queue->AddWindow(*this);
    } else {
        KLogger::LogError("[GameReviewsWindow] There is no waiting windows queue: no prompt");
    }
}

// The window object is switched on before the animator starts, so that the animation plays on
// something visible.
void GameReviewsWindow::ShowWindow() {
    _opened = true;
    if (Engine::GameObject* window = _window.Get()) {
        window->SetActive(true);
    }
    if (_animator && _animatorComponent.Get()) {
        _animator->ShowWindow();
    }
    // The animators report no end of the show: the rate panel's own fade follows at once.
    OnShowed();
}

void GameReviewsWindow::OnShowed() {
    if (RatePanel* rate = _ratePanel.Get()) {
        rate->ShowAnimation();
    }
}

void GameReviewsWindow::HideWindow() {
    _opened = false;
    if (_animator && _animatorComponent.Get()) {
        _animator->HideWindow();
    }
    if (Engine::GameObject* window = _window.Get()) {
        window->SetActive(false);
    }
    // The report carries the strings as they stand at this moment; a handler that set them after
    // hiding would send the previous answer.
    if (IAnalyticsHub* hub = AnalyticsHub::Instance()) {
        hub->LogEvent(IAnalyticsHub::KSTATS, "rate_game",
                      {{"rate_type", _rateType}, {"rate_value", _rateValue}, {"rate_text", _rateText}});
    }
}

// The answer decides about later prompts: Check passes over a profile whose GameRated is set, so
// true ends the asking and false leaves it open.
void GameReviewsWindow::SaveAnswer(bool gameRated) {
    auto answer = std::make_shared<Requests::PlayerRateGameRequest>();
    answer->GameRated = gameRated;
    answer->WinCount = 0;
    answer->Execute();
}

void GameReviewsWindow::LaterHandler() {
    SaveAnswer(false);
    _rateType = KEY_LATER;
    _rateValue = KEY_LATER;
    _rateText = KEY_FALSE;
    HideWindow();
}

// Closing counts as a final answer and saves true, unlike Later, although the player has not been
// to the store.
void GameReviewsWindow::CloseHandler() {
    SaveAnswer(true);
    _rateType = KEY_CANCEL;
    _rateValue = KEY_CANCEL;
    _rateText = KEY_FALSE;
    HideWindow();
}

// The window stays open here, unlike after the other two answers, because the reward panel appears
// in it later. No answer is saved yet either; that goes out with the reward.
void GameReviewsWindow::RateHandler() {
    const std::string url = _windowData ? _windowData->Android_StoreURL : std::string();
    if (OpenUrl) {
        OpenUrl(url);
    } else {
        KLogger::LogWarning("[GameReviewsWindow] There is no URL opener: the store page " + url + " stays closed");
    }
    _startRate = true;
    StartCoroutine(WaitForReturnFromStore());
}

// Clears the flag that WaitForReturnFromStore polls. Focus gained without a preceding press of
// Rate changes nothing.
void GameReviewsWindow::OnApplicationFocus(bool hasFocus) {
    if (hasFocus && _startRate) {
        _startRate = false;
    }
}

Engine::Task<> GameReviewsWindow::WaitForReturnFromStore() {
    // The condition also ends when the window is gone, so the wait never depends on a destroyed
    // object.
    Engine::WaitUntil back([self = Engine::Ref<GameReviewsWindow>(this)] {
        const GameReviewsWindow* window = self.Get();
        return !window || !window->_startRate;
    });
    co_await back;
    if (RewardPanel* reward = _rewardPanel.Get()) {
        reward->ShowAnimation();
    }
    // Set now for the report that HideWindow sends once the reward has been taken.
    _rateType = KEY_RATE;
    _rateText = KEY_FALSE;
}

void GameReviewsWindow::TakeRewardHandler() {
    // Without balance data or a reward currency, no request is sent, neither the grant nor the
    // answer.
    if (!_windowData || !_windowData->RewardData) {
        KLogger::LogError("[GameReviewsWindow] There is no reward currency: nothing granted");
        return;
    }
    const DataContainers::CurrencyServerData& currency = *_windowData->RewardData;
    const std::int32_t count = _windowData->RewardCount;
    // The flight is prepared now, from the spawn point of the visible panel, but starts only after
    // the request completes. Without an animation instance it stays empty and the grant goes ahead
    // without it.
    std::optional<MainMenu::BuyCurrencyAnimation::CurrencyAnimationParams> flight;
    if (MainMenu::BuyCurrencyAnimation* animation = MainMenu::BuyCurrencyAnimation::Instance()) {
        const RewardPanel* reward = _rewardPanel.Get();
        flight = animation->CreateAnimation(reward ? reward->CurrencySpawnPosition() : Engine::Vector2{}, currency,
                                            count);
    }
    if (currency.PriceType == DataContainers::PriceType::Gold || currency.PriceType == DataContainers::PriceType::Gem) {
        if (MainMenu::FakeCurrencyPanelView* counter = MainMenu::FakeCurrencyPanelView::For(currency.PriceType)) {
            counter->Show();
        }
    }
    auto buy = std::make_shared<Requests::PlayerBuyCurrencyRequest>();
    buy->CurrencyId = currency.Id;
    buy->Count = count;
    buy->PriceType = currency.PriceType;
    buy->PriceTypeLocal = Requests::Steps::PriceTypeName(currency.PriceType);
    // The reward uses the ordinary currency purchase at a price of 0.
    buy->Price = 0;
    buy->ByOffer = false;
    auto rated = std::make_shared<Requests::PlayerRateGameRequest>();
    rated->GameRated = true;
    rated->WinCount = 0;
    auto combined = std::make_shared<Requests::PlayerSendCombinedRequests>();
    // The grant and the rated answer travel in one combined request, with the grant listed first.
    combined->Requests = {{.QueuedRequest = buy}, {.QueuedRequest = rated}};
    // The completion can come after the window is gone, hence the Ref; nothing is hidden or
    // animated then. The lambda is mutable because Animate takes the prepared flight by move.
    combined->OnComplete = [self = Engine::Ref<GameReviewsWindow>(this), flight = std::move(flight)]() mutable {
        GameReviewsWindow* window = self.Get();
        if (!window) {
            return;
        }
        if (RewardPanel* reward = window->_rewardPanel.Get()) {
            reward->HideAnimation();
        }
        window->HideWindow();
        // The animation instance is asked for again, as the one that prepared the flight may have
        // gone in the meantime.
        if (MainMenu::BuyCurrencyAnimation* animation = MainMenu::BuyCurrencyAnimation::Instance(); animation && flight) {
            animation->Animate(std::move(*flight), false);
        }
    };
    combined->Execute();
}

// ---- assembly ----

namespace {

// Builds a panel in the state from which FadeIn starts. Both panels share one window, so the
// invisible one must not catch touches meant for the other.
Engine::CanvasGroup& AddHiddenPanel(Engine::GameObject& window, std::string_view name) {
    Engine::GameObject& panel = Engine::CreateUIChild(window, std::string(name));
    auto* group = panel.AddComponent<Engine::CanvasGroup>();
    group->setAlpha(0.0F);
    group->setInteractable(false);
    group->setBlocksRaycasts(false);
    return *group;
}

// The listener keeps a Ref to the panel and the method to call, so a click after the panel's
// destruction does nothing.
template <class Panel> void AddButton(Engine::GameObject& panel, std::string_view name, Panel* target,
                                      void (Panel::*press)()) {
    Engine::GameObject& button = Engine::CreateUIChild(panel, std::string(name));
    button.AddComponent<Engine::Image>();
    button.AddComponent<Engine::Button>()->onClick().AddListener([live = Engine::Ref<Panel>(target), press] {
        if (Panel* panelView = live.Get()) {
            (panelView->*press)();
        }
    });
}

} // namespace

// Builds two levels: the holder carries the animator and the window's logic, and its child
// "Window" carries what is seen. Only the child is switched on and off, so the logic can start its
// waits while nothing is shown.
Engine::GameObject& AddGameReviewsWindow(Engine::GameObject& menuCanvas,
                                         std::function<void(const std::string&)> openUrl) {
    Engine::GameObject& holder = Engine::CreateUIChild(menuCanvas, "GameReviewsWindow");
    Engine::GameObject& window = Engine::CreateUIChild(holder, "Window");
    window.SetActive(false);
    auto* group = window.AddComponent<Engine::CanvasGroup>();
    // Added before GameReviewsWindow, whose Awake looks for the animator on this same object.
    auto* animator = holder.AddComponent<Shell::PopupWindowAnimator>();
    animator->_window = &window.transform();
    animator->_canvasGroup = group;

    Engine::CanvasGroup& rateGroup = AddHiddenPanel(window, "RatePanel");
    auto* rate = rateGroup.gameObject().AddComponent<RatePanel>();
    rate->_panelCanvasGroup = &rateGroup;
    AddButton(rateGroup.gameObject(), "Close", rate, &RatePanel::ClosePressed);
    AddButton(rateGroup.gameObject(), "Later", rate, &RatePanel::LaterPressed);
    AddButton(rateGroup.gameObject(), "RateUs", rate, &RatePanel::RateUsPressed);

    Engine::CanvasGroup& rewardGroup = AddHiddenPanel(window, "RewardPanel");
    Engine::GameObject& rewardObject = rewardGroup.gameObject();
    auto* reward = rewardObject.AddComponent<RewardPanel>();
    reward->_panelCanvasGroup = &rewardGroup;
    reward->_rewardCountText = Engine::CreateUIChild(rewardObject, "RewardCount").AddComponent<Engine::Text>();
    reward->_currencySpawnTransform = &Engine::CreateUIChild(rewardObject, "CurrencySpawn").transform();
    AddButton(rewardObject, "Take", reward, &RewardPanel::TakePressed);

    // The window's references are set before it wakes, as a scene would hold them.
    const bool active = holder.activeSelf();
    holder.SetActive(false);
    auto* reviews = holder.AddComponent<GameReviewsWindow>();
    reviews->_ratePanel = rate;
    reviews->_rewardPanel = reward;
    reviews->OpenUrl = std::move(openUrl);
    reviews->_window = &window;
    // Restores the holder's earlier state. If it was active, the window wakes here and finds both
    // panels to subscribe to.
    holder.SetActive(active);

    // The registration sits on the object that is shown and hidden, and names the holder with the
    // logic as its parent.
    auto* registration = window.AddComponent<Shell::RegisteringWindow>();
    registration->_parent = &holder;
    registration->_isPopupWindow = true;
    return holder;
}

} // namespace VT::MainMenuClasses::View::GameReviewsWindowClasses
