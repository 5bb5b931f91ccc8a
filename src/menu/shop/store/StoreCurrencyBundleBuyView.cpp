/*
 * Times the gem counter and the flying currency around a purchase. PrepareCurrencyAnimation()
 * stores the flight and makes the counter wait; then either PlaySuccessAnimation() or
 * PlayFailedAnimation() must follow, since those two release the counter.
 */
#include "menu/shop/store/StoreCurrencyBundleBuyView.h"

#include "app/audio/UISound.h"
#include "data/meta/CurrencyServerData.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "menu/cards/currency/CurrencyPanels.h"

namespace VT::Shop {

using MainMenu::BuyCurrencyAnimation;
using MainMenu::FakeCurrencyPanelView;

namespace {

FakeCurrencyPanelView* GemCounter() {
    return FakeCurrencyPanelView::For(DataContainers::PriceType::Gem);
}

} // namespace

// The counter is put on hold even when no flight could be made, so the purchase still has to end
// in one of the two Play methods.
void StoreCurrencyBundleBuyView::PrepareCurrencyAnimation(const DataContainers::CurrencyServerData* currency, int count,
                                                          int initialCount, bool restore) {
    BuyCurrencyAnimation* flight = BuyCurrencyAnimation::Instance();
    if (flight && currency) {
        // Only x and y of the tile's position are passed on; a new purchase starts at (0, 0).
        const Engine::Vector3 start = restore ? transform().position() : Engine::Vector3{};
        _animationParams = flight->CreateAnimation({start.x, start.y}, *currency, initialCount, count);
    }
    if (FakeCurrencyPanelView* gems = GemCounter()) {
        gems->ShowFrom(initialCount);
        gems->ForceWait();
    }
}

void StoreCurrencyBundleBuyView::PlaySuccessAnimation() {
    if (FakeCurrencyPanelView* gems = GemCounter()) {
        gems->ForceWaitOff();
    }
    if (UISound* sounds = UISound::Instance()) {
        sounds->Play(PurchaseCompleteSound);
    }
    BuyCurrencyAnimation* flight = BuyCurrencyAnimation::Instance();
    // The exchange empties the stored flight before it is used, so a second success call plays the
    // sound but flies nothing. With no animation instance the flight is dropped.
    if (auto params = std::exchange(_animationParams, std::nullopt); params && flight) {
        flight->Animate(std::move(*params), false);
    }
}

void StoreCurrencyBundleBuyView::PlayFailedAnimation() {
    if (FakeCurrencyPanelView* gems = GemCounter()) {
        gems->ForceWaitOff();
        gems->Hide(true);
    }
    // Dropping the flight keeps a later success from playing one prepared for this purchase.
    _animationParams.reset();
}

} // namespace VT::Shop
