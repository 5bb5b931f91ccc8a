/*
 * Runs the scale animations of the daily row as coroutines, raises the shop badge and the expiry
 * dialog, and loops the glow. HideBundles and ShowBundles only start the coroutines. Each
 * coroutine builds a separate tween sequence for every bundle it animates, staggered by slot, then
 * waits for a computed time and calls onComplete. That time is worked out from the duration
 * fields, not taken from the tweens, so a change to a sequence's steps has to be matched in the
 * wait. The glow's sequence has no end of its own and is held from Start to OnDestroy.
 */
#include "menu/shop/daily_offers/DailyOfferViews.h"

#include "app/DialogWindowSystem.h"
#include "app/audio/UISound.h"
#include "data/localization/Localization.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Color.h"
#include "engine/math/Mathf.h"
#include "engine/tasks/YieldInstruction.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "menu/shell/MenuNotificationSystem.h"

#include <utility>

namespace VT::Shop::DailyOffers {

namespace {

void SetAlpha(Engine::Image& image, float alpha) {
    Engine::Color color = image.color();
    color.a = alpha;
    image.setColor(color);
}

} // namespace

// ---- DailyOfferInterfaceView ----

void DailyOfferInterfaceView::HideBundles(Bundles bundlesTransform, int startSlot, std::function<void()> onComplete) {
    // The list and the callback move into by-value coroutine parameters, because the caller's
    // arguments may be gone once the coroutine suspends. The coroutine owns the list, not the
    // bundles it points to.
    StartCoroutine(Hide(std::move(bundlesTransform), startSlot, std::move(onComplete)));
}

void DailyOfferInterfaceView::ShowBundles(Bundles bundlesTransform, int startSlot, std::function<void()> onComplete) {
    StartCoroutine(Show(std::move(bundlesTransform), startSlot, std::move(onComplete)));
}

Engine::Task<> DailyOfferInterfaceView::Hide(Bundles bundles, int startSlot, std::function<void()> onComplete) {
    int animated = 0;
    // A negative start slot counts as 0; cast to the unsigned index, -1 would become a huge number
    // and skip every bundle. A slot past the end animates nothing, yet onComplete still follows.
    for (std::size_t i = startSlot < 0 ? 0 : static_cast<std::size_t>(startSlot); i < bundles.size(); ++i) {
        Engine::Transform* bundle = bundles[i];
        // A view already shrunk away is neither animated nor waited for.
        if (!bundle || Engine::Mathf::Approximately(bundle->localScale().sqrMagnitude(), 0.0F)) {
            continue;
        }
        auto sequence = Engine::Tweens::NewSequence();
        // The delay follows the slot in the row: with the default 0.05 s, slot 3 begins after 0.15
        // s even when earlier slots were skipped.
        sequence->AppendInterval(_itemsHideInterval * static_cast<float>(i));
        sequence->Append(Engine::Tweens::ScaleTo(*bundle, _itemsUpScalingValue, _itemsUpScalingDuration));
        sequence->Append(Engine::Tweens::ScaleTo(*bundle, 0.0F, _itemHideDuration));
        ++animated;
    }
    // The count of the views animated, not the highest position among them.
    co_await Engine::WaitForSeconds(_itemsHideInterval * static_cast<float>(animated) + _itemsUpScalingDuration +
                                    _itemHideDuration);
    if (onComplete) {
        onComplete();
    }
}

void DailyOfferInterfaceView::FreezeGridHeight() {
    Engine::LayoutElement* element = _gridLayoutElement.Get();
    if (!element) {
        return;
    }
    // Without a grid the preferred height stays as it was, but the element is still disabled.
    if (Engine::RectTransform* grid = _itemGridRectTransform.Get()) {
        element->setPreferredHeight(grid->rect().height);
    }
    element->setEnabled(false);
}

Engine::Task<> DailyOfferInterfaceView::Show(Bundles bundles, int startSlot, std::function<void()> onComplete) {
    auto freeze = Engine::Tweens::NewSequence();
    freeze->AppendInterval(_preferredSizeChangingDuration);
    // The callback runs after a delay and the sequence is not tied to this view, so it holds a Ref
    // and checks it instead of capturing a bare this.
    freeze->AppendCallback([self = Engine::Ref<DailyOfferInterfaceView>(this)] {
        if (DailyOfferInterfaceView* live = self.Get()) {
            live->FreezeGridHeight();
        }
    });
    for (std::size_t i = startSlot < 0 ? 0 : static_cast<std::size_t>(startSlot); i < bundles.size(); ++i) {
        Engine::Transform* bundle = bundles[i];
        if (!bundle) {
            continue;
        }
        // Set at once, before the staggered delay, so a bundle does not stand at full size while
        // it waits for its turn.
        bundle->setLocalScale({0.0F, 0.0F, 0.0F});
        // The reverse of the hide: the pop takes the hide's duration, the settle the pop's.
        auto sequence = Engine::Tweens::NewSequence();
        sequence->AppendInterval(_itemsHideInterval * static_cast<float>(i));
        sequence->Append(Engine::Tweens::ScaleTo(*bundle, _itemsUpScalingValue, _itemHideDuration));
        sequence->Append(Engine::Tweens::ScaleTo(*bundle, 1.0F, _itemsUpScalingDuration));
    }
    // Counts the whole row, including empty entries and slots before startSlot. With five bundles
    // and the defaults the wait is 0.25 + 0.1 + 0.15 = 0.5 s, while the last one starts at 0.2 s
    // and settles at 0.45 s.
    co_await Engine::WaitForSeconds(_itemsHideInterval * static_cast<float>(bundles.size()) + _itemsUpScalingDuration +
                                    _itemHideDuration);
    if (onComplete) {
        onComplete();
    }
}

void DailyOfferInterfaceView::PlayAppearSound() {
    if (UISoundPlayer* player = _soundPlayer.Get()) {
        player->Play(AppearSound);
    }
}

void DailyOfferInterfaceView::ShowNotification() {
    if (Shell::IMenuNotificationSystem* badges = Shell::MenuNotificationSystem::Instance()) {
        badges->Add(Shell::MenuNotificationKey::SHOP, Shell::MenuNotificationType::Regular, {}, true);
    }
}

// ---- BuyWindowControlView ----

void BuyWindowControlView::ShowInfoDialog() {
    DialogWindowSystem* dialogs = DialogWindowSystem::Instance();
    if (!dialogs) {
        return;
    }
    dialogs->Builder()
        .SetType(DialogType)
        .SetCaption(Localization::GetText("UI_BATTLE_WINDOW_HEADER_NOTIFY"))
        .SetContent(Localization::GetText("UI_POPUP_DAILYOFFER_EXPIRED"))
        .SetButton("Ok", DialogWindowButtonType::Blue, nullptr, true)
        .Show();
}

// ---- StoreDailyOfferAnimatorController ----

void StoreDailyOfferAnimatorController::Start() {
    Engine::Image* first = _glowImage.Get();
    Engine::Image* second = _glowImage2.Get();
    // Both glows are needed; with either missing no sequence is made and Sequence() stays null.
    if (!first || !second) {
        return;
    }
    SetAlpha(*first, 0.0F);
    SetAlpha(*second, 0.0F);
    first->transform().setLocalScale({1.0F, 1.0F, 1.0F});
    _sequence = Engine::Tweens::NewSequence();
    // Two flashes without decay end on the start value, so each loop starts dark and small again.
    auto flash = [this](Engine::Image& image) {
        auto tween = Engine::Tweens::FadeTo(image, 1.0F, _period);
        tween->SetEase(Engine::Ease::Flash, 2.0F, 0.0F);
        return tween;
    };
    // The joined tweens start together with the first flash, so one loop lasts _period plus the
    // rest: 6 s with the default. The growth ends at scale 2 and jumps back on restart, which goes
    // unseen because both images are dark by then.
    _sequence->Append(flash(*first));
    _sequence->Join(flash(*second));
    auto grow = Engine::Tweens::ScaleTo(first->transform(), 2.0F, _period);
    _sequence->Join(grow);
    _sequence->AppendInterval(3.0F);
    _sequence->SetLoops(-1, Engine::LoopType::Restart);
    _sequence->Play();
}

void StoreDailyOfferAnimatorController::OnDestroy() {
    // An endless sequence has to be killed here, or it would go on driving images that are gone.
    // It is null when Start found a glow missing.
    if (_sequence) {
        _sequence->Kill();
        _sequence.reset();
    }
}

} // namespace VT::Shop::DailyOffers
