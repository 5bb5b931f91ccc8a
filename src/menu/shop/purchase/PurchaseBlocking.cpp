/*
 * Keeps the player from starting purchases at the wrong time, in two independent ways. While a
 * platform-store purchase is active, UIBlockerPresenter has its view cover the menu with a
 * tap-catching overlay and a spinner, and takes it away only once the connection is up and any
 * hold after a cancel has ended. BlockPurchase follows the matchmaking state and blocks or
 * unblocks the store and the special offers. AddPurchaseBlocking builds the objects and must run
 * before ConstructPurchaseBlocking, which looks them up and connects them.
 */
#include "menu/shop/purchase/PurchaseBlocking.h"

#include "app/Telemetry.h"
#include "core/util/KLogger.h"
#include "data/localization/Localization.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/render/Sprite.h"
#include "engine/tasks/WaitUntil.h"
#include "engine/tasks/YieldInstruction.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiChild.h"
#include "engine/ui/UiLayout.h"
#include "menu/league/play/PlayInterfaces.h"
#include "menu/shell/WarningWindow.h"
#include "menu/shop/purchase/BuySystem.h"
#include "menu/shop/store/StoreWindow.h"
#include "profile/model/Profile.h"

#include <utility>

namespace VT::Shop {

// ---- UIBlockerView ----

void UIBlockerView::Show() {
    if (Engine::GameObject* blocker = _blocker.Get()) {
        blocker->SetActive(true);
    }
}

void UIBlockerView::Hide() {
    if (Engine::GameObject* blocker = _blocker.Get()) {
        blocker->SetActive(false);
    }
}

void UIBlockerView::PlayLoadingAnimation() {
    Engine::Transform* image = _loadingImage.Get();
    if (!image) {
        return;
    }
    // The tween is built on first use and kept, so later calls just restart it.
    if (!_rotateTween) {
        // A full turn ends at the angle it began with, so the rotation mode has to count the whole
        // 360 degrees. Endless restarts with linear easing then join without a visible jump or
        // change of speed.
        _rotateTween = Engine::Tweens::LocalRotateTo(*image, {0.0F, 0.0F, -360.0F}, _rotateSpeed,
                                                     Engine::RotateMode::FastBeyond360);
        // Without this the tween could be discarded on ending, while _rotateTween is still needed
        // for the next Restart or Rewind.
        _rotateTween->SetAutoKill(false);
        _rotateTween->Pause();
        _rotateTween->SetLoops(-1, Engine::LoopType::Restart);
        _rotateTween->SetEase(Engine::Ease::Linear);
    }
    _rotateTween->Restart(true);
}

// Rewinding puts the image back to its starting angle; before the first PlayLoadingAnimation there
// is no tween and nothing happens.
void UIBlockerView::StopLoadingAnimation() {
    if (_rotateTween) {
        _rotateTween->Rewind(true);
    }
}

// The tween acts on the loading image's transform, so it is ended with the view, without jumping
// to its final value.
void UIBlockerView::OnDestroy() {
    if (_rotateTween) {
        _rotateTween->Kill(false);
        _rotateTween.reset();
    }
}

// ---- UIBlockerPresenter ----

void UIBlockerPresenter::Construct(IIAPSystem& iapSystem, IUIBlockerView& uiBlockerView) {
    // Leaves the earlier system first, so a repeated Construct does not end up with handlers on
    // two systems.
    Unsubscribe();
    _iapSystem = &iapSystem;
    _uiBlockerView = &uiBlockerView;
    _iapSystem->OnActive().Subscribe({this, &UIBlockerPresenter::ActiveHandler});
    _iapSystem->OnFailed().Subscribe({this, &UIBlockerPresenter::FailedHandler});
}

void UIBlockerPresenter::OnDestroy() {
    Unsubscribe();
}

void UIBlockerPresenter::Unsubscribe() {
    // A platform-store side that went with its scene holds no handlers of ours any more.
    if (IIAPSystem* iap = _iapSystem.Get()) {
        iap->OnActive().Unsubscribe({this, &UIBlockerPresenter::ActiveHandler});
        iap->OnFailed().Unsubscribe({this, &UIBlockerPresenter::FailedHandler});
    }
    // Clearing the reference makes a second call do nothing.
    _iapSystem = nullptr;
}

// The blocker appears at once, but going inactive only starts a wait. _isActive is stored first
// because that wait reads it at its end.
void UIBlockerPresenter::ActiveHandler(bool isActive) {
    _isActive = isActive;
    if (isActive) {
        _uiBlockerView->Show();
        _uiBlockerView->PlayLoadingAnimation();
        return;
    }
    StartCoroutine(HideWhenConnected());
}

// Only a cancel by the user adds a hold; for other failures the blocker's removal depends on the
// connection and on _isActive alone.
void UIBlockerPresenter::FailedHandler(Sdk::PurchaseFailureReason reason) {
    if (reason != Sdk::PurchaseFailureReason::UserCancelled) {
        return;
    }
    // Set before the coroutine starts, so a HideWhenConnected already waiting sees the hold.
    _hasCancelled = true;
    StartCoroutine(HoldAfterCancel());
}

// A set _internetStatus function takes the place of telemetry. Without it, a missing environment
// or telemetry counts as offline, so the coroutines here keep waiting.
bool UIBlockerPresenter::InternetIsUp() const {
    if (_internetStatus) {
        return _internetStatus() == ConnectionStatus::Yes;
    }
    EnvironmentSingleton* environment = EnvironmentSingleton::Instance();
    Telemetry* telemetry = environment ? environment->Telemetry() : nullptr;
    return telemetry && telemetry->InternetConnectionStatus().Value() == ConnectionStatus::Yes;
}

Engine::Task<> UIBlockerPresenter::HideWhenConnected() {
    Engine::WaitUntil connected([this] { return InternetIsUp(); });
    co_await connected;
    Engine::WaitUntil released([this] { return !_hasCancelled; });
    co_await released;
    // A purchase begun while this waited keeps the blocker.
    if (!_isActive) {
        _uiBlockerView->Hide();
        _uiBlockerView->StopLoadingAnimation();
    }
}

// The hold ends when the delay has passed and the connection is up. With a delay of 2 seconds and
// a connection that returns 5 seconds after the cancel, it ends after about 5.
Engine::Task<> UIBlockerPresenter::HoldAfterCancel() {
    co_await Engine::WaitForSeconds(_cancelWaitDuration);
    Engine::WaitUntil connected([this] { return InternetIsUp(); });
    co_await connected;
    _hasCancelled = false;
}

// ---- BlockPurchase ----

void BlockPurchase::Construct(IStoreWindowPresenter& storeWindowPresenter,
                              ISpecialOfferPurchaseBlock* specialOfferManagerPresenter,
                              MainMenu::IMatchmakingSystem& matchmakingSystem) {
    // The special-offer side may be null, so each use of it is checked.
    _storeWindowPresenter = &storeWindowPresenter;
    _specialOfferManagerPresenter = specialOfferManagerPresenter;
    _matchmakingSystem = &matchmakingSystem;
}

void BlockPurchase::Start() {
    StartCoroutine(SubscribeOnceProfileLoaded());
}

// Matchmaking is looked at once, after the profile has loaded, so Construct must have run by then;
// otherwise the coroutine ends without a subscription.
Engine::Task<> BlockPurchase::SubscribeOnceProfileLoaded() {
    Engine::WaitUntil loaded([] { return Profile::Instance() && Profile::Instance()->CurrentProfile(); });
    co_await loaded;
    if (!_matchmakingSystem) {
        co_return;
    }
    _matchmakingSystem->OnStateChanged().Subscribe({this, &BlockPurchase::StateChangedHandler});
    _subscribed = true;
}

void BlockPurchase::OnDestroy() {
    // The component can be destroyed while still waiting for the profile, in which case there is
    // no handler to take off.
    if (_subscribed && _matchmakingSystem) {
        _matchmakingSystem->OnStateChanged().Unsubscribe({this, &BlockPurchase::StateChangedHandler});
    }
    _subscribed = false;
}

// Preparing sets the block and None or Complete may lift it. Other states change nothing, so a
// block set at the start lasts through the search.
void BlockPurchase::StateChangedHandler(MatchmakingState /*oldState*/, MatchmakingState newState) {
    switch (newState) {
    case MatchmakingState::Preparing:
        if (_storeWindowPresenter) {
            // The warning is passed as a plain function without an instance, so showing it does
            // not depend on this component still existing.
            _storeWindowPresenter->BlockAllPurchases(&BlockPurchase::ShowBlockWarning);
        }
        if (_specialOfferManagerPresenter) {
            _specialOfferManagerPresenter->BlockPurchase(&BlockPurchase::ShowBlockWarning);
        }
        break;
    case MatchmakingState::None:
    case MatchmakingState::Complete:
        // A found match keeps the block: the player is on the way into it.
        if (_matchmakingSystem->GetCurrentResult() == MatchmakingResult::Succeed) {
            break;
        }
        if (_storeWindowPresenter) {
            _storeWindowPresenter->UnblockAllPurchases();
        }
        if (_specialOfferManagerPresenter) {
            _specialOfferManagerPresenter->UnblockPurchase();
        }
        break;
    default:
        break;
    }
}

void BlockPurchase::ShowBlockWarning() {
    // The window is looked up at each warning, not stored, so one created later is still found.
    Shell::WarningWindow* warnings = Shell::WarningWindow::Instance();
    if (!warnings) {
        KLogger::LogWarning("BlockPurchase: there is no warning window");
        return;
    }
    warnings->ShowWarning(Engine::Vector3{0.0F, 0.0F, 0.0F}, Localization::GetText(WarningKey),
                          Shell::WarningWindow::WarningType::MESSAGE, WarningSource, nullptr, nullptr,
                          Shell::WarningWindow::WarningIcon::NONE, Shell::WarningWindow::WatningFont::Novarese);
}

// ---- assembly ----

namespace {
// Above the menu's windows and pop-ups, under the black overlay of the loading screens.
constexpr int BlockerSortingOrder = 900;
constexpr const char* LoadingSprite = "loading_spinner";
constexpr Engine::Vector2 LoadingImageSize{96.0F, 96.0F};
} // namespace

// Builds UIBlocker, then Blocker and Loading beneath it, and adds BlockPurchase to the unit
// itself. The components stay without their dependencies until ConstructPurchaseBlocking.
void AddPurchaseBlocking(Engine::GameObject& unit) {
    Engine::GameObject& object = Engine::StretchOverParent(Engine::CreateUIChild(unit, "UIBlocker"));
    // View and presenter sit on the outer object, which stays active; only the Blocker child is
    // switched, so hiding it does not disable the components that run the waits.
    auto* view = object.AddComponent<UIBlockerView>();
    object.AddComponent<UIBlockerPresenter>();
    // Over the whole menu and its windows, catching every tap while shown.
    Engine::GameObject& blocker = Engine::StretchOverParent(Engine::CreateUIChild(object, "Blocker"));
    auto* canvas = blocker.AddComponent<Engine::Canvas>();
    // Without the override the nested canvas would sort with its parent and the order below would
    // have no effect.
    canvas->setOverrideSorting(true);
    canvas->setSortingOrder(BlockerSortingOrder);
    // A canvas of its own needs its own raycaster, or the cover would not catch taps.
    blocker.AddComponent<Engine::GraphicRaycaster>();
    auto* cover = blocker.AddComponent<Engine::Image>();
    cover->setColor({0.0F, 0.0F, 0.0F, 0.5F});
    // The spinning image in the middle of the cover.
    Engine::GameObject& loading = Engine::CreateUIChild(blocker, "Loading");
    Engine::RectOf(loading).setSizeDelta(LoadingImageSize);
    auto* spinner = loading.AddComponent<Engine::Image>();
    spinner->setSprite(Engine::Sprite::Create(LoadingSprite, LoadingImageSize));
    // The spinner is decoration; taps on it fall to the cover behind.
    spinner->setRaycastTarget(false);
    view->_blocker = &blocker;
    view->_loadingImage = &loading.transform();
    blocker.SetActive(false);
    unit.AddComponent<BlockPurchase>();
}

void ConstructPurchaseBlocking(Engine::GameObject& unit, IIAPSystem& iapSystem,
                               IStoreWindowPresenter& storeWindowPresenter,
                               ISpecialOfferPurchaseBlock* specialOfferManagerPresenter) {
    // The name must match the one given in AddPurchaseBlocking, or the blocker is reported as
    // missing.
    Engine::Transform* node = unit.transform().Find("UIBlocker");
    Engine::GameObject* object = node ? &node->gameObject() : nullptr;
    auto* view = object ? object->GetComponent<UIBlockerView>() : nullptr;
    auto* presenter = object ? object->GetComponent<UIBlockerPresenter>() : nullptr;
    if (view && presenter) {
        presenter->Construct(iapSystem, *view);
    } else {
        KLogger::LogError("ConstructPurchaseBlocking: the unit lacks its purchase blocker");
    }
    // The two halves are connected separately: without matchmaking the overlay still works, while
    // BlockPurchase stays unconstructed and never subscribes.
    auto* block = unit.GetComponent<BlockPurchase>();
    Engine::Transform* canvas = unit.transform().parent();
    // The search starts at the unit's parent, as matchmaking lies outside the unit, and includes
    // inactive objects.
    auto* matchmaking =
        canvas ? canvas->gameObject().GetComponentInChildren<MainMenu::IMatchmakingSystem>(true) : nullptr;
    if (!block || !matchmaking) {
        KLogger::LogWarning("ConstructPurchaseBlocking: no matchmaking system; purchases stay open during searches");
        return;
    }
    block->Construct(storeWindowPresenter, specialOfferManagerPresenter, *matchmaking);
}

} // namespace VT::Shop
