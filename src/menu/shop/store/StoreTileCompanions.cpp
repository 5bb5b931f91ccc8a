/*
 * Dresses a themed tile's buy button, reports a change of the tile's context, forwards highlight
 * calls to the pointer's target and shows the daily-offer tip. Init reads the context once, so a
 * theme set later does not reach the button. The glow runs from Init until the presenter's
 * OnPurchased event or the controller's end. The tip subscribes before it opens the window, so
 * that an opening completed within that call is still heard.
 */
#include "menu/shop/store/StoreTileCompanions.h"

#include "data/profile/StoreBundleData.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "menu/shop/store/StoreWindow.h"

namespace VT::Shop {

void StoreBundleContextModel::Context(IStoreContext* context) {
    if (context != _context) {
        // Setting the context already held raises nothing.
        _onContextChanged.Invoke(_context, context);
    }
    _context = context;
}

// ---- StoreBundleButtonController ----

void StoreBundleButtonController::Init(StoreBundlePresenter& presenter, IStoreBundleModel& model,
                                       IStoreBundleContextModel& context) {
    // A null context fails the cast too: the button then keeps its look and nothing is subscribed.
    const auto* theme = dynamic_cast<const IStoreBundleButtonTheme*>(context.Context());
    if (!theme) {
        return;
    }
    _presenter = presenter;
    presenter.OnPurchased += {this, &StoreBundleButtonController::StopGlow};
    _subscribed = true;
    Engine::Image* button = _buyButtonImage.Get();
    if (model.GetPriceType() == DataContainers::PriceType::FREE) {
        if (!model.IsPurchased()) {
            StartGlow(theme->GlowPeriod());
        }
        if (button) {
            button->setSprite(theme->FreeSprite());
        }
        return;
    }
    if (button) {
        button->setSprite(theme->PriceSprite());
    }
}

void StoreBundleButtonController::StartGlow(float period) {
    Engine::CanvasGroup* glow = _glow.Get();
    if (!glow) {
        return;
    }
    // Two fades must not drive the same alpha.
    if (_glowTween) {
        _glowTween->Kill();
    }
    glow->gameObject().SetActive(true);
    glow->setAlpha(0.0F);
    _glowTween = Engine::Tweens::FadeTo(*glow, 1.0F, period);
    // The alpha rises in one period and falls in the next, so with a period of 1 a full pulse
    // takes 2.
    _glowTween->SetEase(Engine::Ease::Linear).SetLoops(-1, Engine::LoopType::Yoyo);
}

void StoreBundleButtonController::StopGlow() {
    if (auto tween = std::exchange(_glowTween, nullptr)) {
        tween->Kill();
    }
    if (Engine::CanvasGroup* glow = _glow.Get()) {
        glow->gameObject().SetActive(false);
    }
}

void StoreBundleButtonController::OnDestroy() {
    if (auto tween = std::exchange(_glowTween, nullptr)) {
        tween->Kill();
    }
    // The presenter may be gone first, hence the lookup through the reference.
    if (StoreBundlePresenter* presenter = _presenter.Get(); presenter && _subscribed) {
        presenter->OnPurchased -= {this, &StoreBundleButtonController::StopGlow};
    }
    _subscribed = false;
}

// ---- StoreHighlightController ----

void StoreHighlightController::Prepare() {
    if (_pointerTarget) {
        _pointerTarget->Prepare();
    }
}

void StoreHighlightController::Highlight() {
    if (_pointerTarget) {
        _pointerTarget->Activate();
    }
}

// ---- StoreTipPresenter ----

void StoreTipPresenter::ShowDailyOfferTip() {
    // One-shot: the handler takes itself off before it points.
    auto handler = std::make_shared<Engine::Delegate<void()>>();
    // The handler gets the window itself, so it does not need this presenter to live until the
    // opening.
    IStoreWindowPresenter* window = _storeWindow;
    *handler = [window, handler]() mutable {
        auto self = std::move(handler);
        window->OnFullyOpened() -= *self;
        window->PrepareHighlightDailyOffer();
        window->HighlightDailyOffer();
    };
    window->OnFullyOpened() += *handler;
    window->Open();
}

} // namespace VT::Shop
