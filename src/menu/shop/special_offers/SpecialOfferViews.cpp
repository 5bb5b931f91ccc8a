/*
 * Drives the special offers' visible side: reporting when the store opens, showing and hiding an
 * offer panel, filling its titles and playing a bundle purchase. The show is staged.
 * ReadyShowAnimation collapses the panel and records its resting layout, then PlayShowAnimation
 * opens the height, scales the panel in and slides the title and timer back to the recorded
 * places. Titles keep the key or record they were given, so a language change can rewrite the text
 * without the presenter. A purchase collects its flights between InitView and the success or
 * failure call, which uses them up and releases the currency counters.
 */
#include "menu/shop/special_offers/SpecialOfferViews.h"

#include "app/audio/UISound.h"
#include "core/util/KLogger.h"
#include "core/util/TextFormat.h"
#include "data/adapter/IRegistryDataAdapter.h"
#include "data/localization/Localization.h"
#include "data/meta/ChestServerData.h"
#include "data/meta/CurrencyServerData.h"
#include "data/profile/StoreBundleData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiChild.h"
#include "menu/cards/currency/CurrencyPanels.h"
#include "menu/shell/MenuNotificationSystem.h"
#include "menu/shell/home/MenuUnits.h"
#include "menu/shop/store/StoreWindow.h"

#include <utility>

namespace VT::Shop::SpecialOffers {

namespace {

// The counters an offer's flights land on.
constexpr DataContainers::PriceType CounterCurrencies[] = {DataContainers::PriceType::Gem,
                                                           DataContainers::PriceType::Gold};

// Puts the number into the localized value text. When the formatting gives no result, the bare
// number is shown instead, so a profit of 300 still reads "300".
std::string ValueText(int profit) {
    return TryFormatValues(Localization::GetText("UI_SHOP_OFFER_TXT_VALUE"), profit).value_or(std::to_string(profit));
}

// References whose object is gone are skipped, so a partly destroyed badge still shows its
// remaining pieces. Nothing here switches the objects off again.
void ActivateAll(const std::vector<Engine::Ref<Engine::GameObject>>& objects) {
    for (const auto& object : objects) {
        if (Engine::GameObject* live = object.Get()) {
            live->SetActive(true);
        }
    }
}

// The tags are rich text sprite markup that precedes the amount on a currency line. A type other
// than gem or gold gets no icon, leaving the count alone to be shown.
std::string CurrencyIcon(DataContainers::PriceType type) {
    switch (type) {
    case DataContainers::PriceType::Gem:
        return "<sprite=0> ";
    case DataContainers::PriceType::Gold:
        return "<sprite=1> ";
    default:
        return {};
    }
}

} // namespace

// ---- SpecialOfferManagerView ----

void SpecialOfferManagerView::Construct(IStoreWindowView& storeWindowView) {
    // Dropping the earlier subscription first keeps a second Construct from leaving this view
    // listening to the old window, or listening twice to the same one, which would raise
    // OnActivated twice per opening.
    Detach();
    _storeWindowView = &storeWindowView;
    _storeWindowView->OnOpened() += {this, &SpecialOfferManagerView::StoreOpened};
}

void SpecialOfferManagerView::OnDestroy() {
    Detach();
}

// Removes the same object and method pair that Construct added. With no window set there is
// nothing to unsubscribe from, so calling it before Construct, or twice in a row, does nothing.
void SpecialOfferManagerView::Detach() {
    if (_storeWindowView) {
        _storeWindowView->OnOpened() -= {this, &SpecialOfferManagerView::StoreOpened};
    }
    _storeWindowView = nullptr;
}

// Reads the window's state at the moment of the call instead of keeping a flag. It is false before
// Construct and after Detach.
bool SpecialOfferManagerView::IsActivated() const {
    return _storeWindowView && _storeWindowView->IsOpened();
}

void SpecialOfferManagerView::ShowNewOfferNotification() {
    if (Shell::IMenuNotificationSystem* badges = Shell::MenuNotificationSystem::Instance()) {
        // Both keys get the same express badge, so the hint appears whichever of the two the menu
        // is showing.
        for (const Shell::MenuNotificationKey key :
             {Shell::MenuNotificationKey::SHOP, Shell::MenuNotificationKey::SHOP_WITH_SPECIAL_BG}) {
            badges->Add(key, Shell::MenuNotificationType::Express, {}, true);
        }
    }
    // Raised even when there is no notification system, so listeners do not depend on the badges
    // having been added.
    _onNotifyForNewOffers.Invoke();
}

// ---- SpecialOfferAnimation ----

void SpecialOfferAnimation::Awake() {
    Parts();
}

// Looks up only what is still unset, so it is cheap to repeat. The play methods call it as well as
// Awake, because they can be reached on a panel that has not woken yet.
void SpecialOfferAnimation::Parts() {
    if (!_viewRectTransform.Get()) {
        _viewRectTransform = &Engine::RectOf(gameObject());
    }
    if (!_layoutElement.Get()) {
        _layoutElement = GetComponent<Engine::LayoutElement>();
    }
}

void SpecialOfferAnimation::OnDestroy() {
    // The running sequence holds tweens on this panel's transform and child parts. Killing it here
    // stops them from outliving the component.
    if (_sequence) {
        _sequence->Kill();
        _sequence.reset();
    }
}

// Puts the panel in its hidden starting state and records where the show must end. It has to run
// before PlayAnimation: without it the target height and both resting positions would still be
// zero.
void SpecialOfferAnimation::Init() {
    Parts();
    if (Engine::LayoutElement* layout = _layoutElement.Get()) {
        // The height is read before it is zeroed on the next line. Swapping the two would record
        // 0, and the show would then open the panel to no height at all.
        _defaultPreferredHeight = layout->preferredHeight();
        layout->setPreferredHeight(0.0F);
    }
    if (Engine::CanvasGroup* timer = _offerTimerCanvasGroup.Get()) {
        timer->setAlpha(0.0F);
    }
    if (Engine::CanvasGroup* title = _offerTitleCanvasGroup.Get()) {
        title->setAlpha(0.0F);
    }
    if (Engine::RectTransform* timer = _offerTimerRectTransform.Get()) {
        // The laid-out position is the end of the slide, not its beginning. PlayScaleTimeline
        // first moves the timer to _offerTimerPositionY and then tweens it back to this value.
        _timerStartPosY = timer->anchoredPosition().y;
    }
    if (Engine::RectTransform* title = _offerTitleRectTransform.Get()) {
        _titleStartPosY = title->anchoredPosition().y;
    }
    // A zero scale hides the whole panel, bundles included, until the scale phase of the show
    // brings it to 1.
    transform().setLocalScale({0.0F, 0.0F, 0.0F});
    if (Engine::RectTransform* shine = _shineRectTransform.Get()) {
        shine->setAnchorMin(_startMinAnchor);
        shine->setAnchorMax(_startMaxAnchor);
    }
}

// Rebuilds the list from the holder's present children on each play, so bundles added or removed
// since the last one are accounted for. A missing holder leaves the list empty, and the panel
// animates without bundles.
void SpecialOfferAnimation::CollectBundles(bool hide) {
    _bundleTransformList.clear();
    Engine::RectTransform* holder = _bundleHolderRectTransform.Get();
    if (!holder) {
        return;
    }
    for (int i = 0; i < holder->childCount(); ++i) {
        // Children that are not rect transforms are left out of the list altogether, so they leave
        // no gap in the stagger, which counts list positions and not child indices.
        auto* child = dynamic_cast<Engine::RectTransform*>(holder->GetChild(i));
        if (!child) {
            continue;
        }
        // For a show the bundles start at zero so that they can pop in. For a hide they keep their
        // current scale, since that is what the shrink starts from.
        if (!hide) {
            child->setLocalScale({0.0F, 0.0F, 0.0F});
        }
        _bundleTransformList.emplace_back(child);
    }
}

// Runs the show in two sequences: the first opens the layout height so that neighbours make room,
// and its closing callback starts the scale timeline. Init must have set the height to zero
// beforehand.
void SpecialOfferAnimation::PlayAnimation() {
    Parts();
    CollectBundles(false);
    Engine::Ref<SpecialOfferAnimation> self(this);
    Engine::LayoutElement* layout = _layoutElement.Get();
    // Without a layout element there is no height to open, so the show goes straight to the
    // scaling phase.
    if (!layout) {
        PlayScaleTimeline();
        return;
    }
    const Engine::Ref<Engine::LayoutElement> element(layout);
    _sequence = Engine::Tweens::NewSequence();
    // The tween drives a size pair with the width held at 0 and the height going to the recorded
    // default. With a default of 300 it runs from (0, 0) to (0, 300). The lambdas hold a reference
    // and test it on each use, since the element may be destroyed during the tween.
    _sequence->Append(Engine::Tweens::To(
        [element] {
            return element.Get() ? Engine::Vector2{0.0F, element->preferredHeight()} : Engine::Vector2{};
        },
        [element](Engine::Vector2 size) {
            if (Engine::LayoutElement* live = element.Get()) {
                live->setPreferredWidth(size.x);
                live->setPreferredHeight(size.y);
            }
        },
        Engine::Vector2{0.0F, _defaultPreferredHeight}, _changePreferredHeightDuration));
    _sequence->AppendCallback([self] {
        if (SpecialOfferAnimation* live = self.Get()) {
            live->PlayScaleTimeline();
        }
    });
}

// Builds the second half of the show: panel scale, then title and timer together, then the shine.
// The start times are read from the sequence's growing duration, so the order in which the parts
// are added matters.
void SpecialOfferAnimation::PlayScaleTimeline() {
    Engine::RectTransform* timer = _offerTimerRectTransform.Get();
    Engine::RectTransform* title = _offerTitleRectTransform.Get();
    // Both elements are moved to their offset position now, while still transparent after Init, so
    // the jump is not seen. With an offset of -40 and a resting y of 10, the timer later slides
    // from -40 up to 10.
    if (timer) {
        timer->setAnchoredPosition({timer->anchoredPosition().x, _offerTimerPositionY});
    }
    if (title) {
        title->setAnchoredPosition({title->anchoredPosition().x, _offerTitlePositionY});
    }
    auto sequence = Engine::Tweens::NewSequence();
    auto grow = Engine::Tweens::ScaleTo(transform(), 1.0F, _viewMoveDuration);
    grow->SetEase(_offerScaleCurve);
    sequence->Append(grow);
    // The bundles pop in one after another, alongside the rest of the timeline.
    Engine::Ref<SpecialOfferAnimation> self(this);
    // The callback sits at the end of the panel's growth, so the bundles do not start popping
    // inside a panel of zero scale. Their tweens run on their own and are not part of this
    // sequence: they do not lengthen it, and OnAnimationComplete does not wait for them.
    sequence->AppendCallback([self] {
        SpecialOfferAnimation* live = self.Get();
        if (!live) {
            return;
        }
        for (std::size_t i = 0; i < live->_bundleTransformList.size(); ++i) {
            if (Engine::RectTransform* bundle = live->_bundleTransformList[i].Get()) {
                // The delay grows with the list position. At the default 0.1 the third bundle,
                // index 2, starts 0.2 seconds after the first.
                Engine::Tweens::ScaleTo(*bundle, 1.0F, live->_cellScaleDirection)
                    ->SetEase(live->_offerScaleCurve)
                    .SetDelay(live->_cellScaleDelay * static_cast<float>(i));
            }
        }
    });
    // Taken once, before the inserts, so that all four tweens begin together. Reading the duration
    // again after each insert would chain them one behind another. With the default durations this
    // is 0.2.
    const float fadeAt = sequence->Duration();
    if (Engine::CanvasGroup* group = _offerTimerCanvasGroup.Get()) {
        sequence->Insert(fadeAt, Engine::Tweens::FadeTo(*group, 1.0F, _offerTimerShowDuration));
    }
    if (timer) {
        sequence->Insert(fadeAt, Engine::Tweens::AnchorPosTo(*timer, {timer->anchoredPosition().x, _timerStartPosY},
                                                             _offerTimerShowDuration));
    }
    if (Engine::CanvasGroup* group = _offerTitleCanvasGroup.Get()) {
        sequence->Insert(fadeAt, Engine::Tweens::FadeTo(*group, 1.0F, _offerTitleShowDuration));
    }
    if (title) {
        sequence->Insert(fadeAt, Engine::Tweens::AnchorPosTo(*title, {title->anchoredPosition().x, _titleStartPosY},
                                                             _offerTitleShowDuration));
    }
    // Read after the inserts, so the shine waits for the longer of the title and timer tweens.
    // With the defaults it starts at 0.2 + 0.2 = 0.4 and ends at 1.4.
    const float shineAt = sequence->Duration();
    if (Engine::RectTransform* shine = _shineRectTransform.Get()) {
        // Moving both anchors over the same span carries the shine from its start rectangle to its
        // end one. Animating only one of them would stretch it.
        sequence->Insert(shineAt, Engine::Tweens::AnchorMinTo(*shine, _endMinAnchor, _shineMoveDuration));
        sequence->Insert(shineAt, Engine::Tweens::AnchorMaxTo(*shine, _endMaxAnchor, _shineMoveDuration));
    }
    // Appended last, so completion is reported after the shine, or straight after the fades when
    // no shine is set.
    sequence->AppendCallback([self] {
        if (SpecialOfferAnimation* live = self.Get()) {
            live->OnAnimationComplete.Invoke();
        }
    });
    // Replaces the height sequence, so a later hide or destroy kills this timeline.
    _sequence = sequence;
}

// Plays the closing in order: title and timer fade, bundles shrink, panel shrinks, layout height
// collapses, callback runs. With the defaults and three bundles the fades end at 0.2, the shrinks
// start at 0.2, 0.3 and 0.4, the panel shrinks from 0.6 to 0.8, and the height is gone at 1.0.
void SpecialOfferAnimation::PlayHideAnimation(std::function<void()> onComplete) {
    Parts();
    CollectBundles(true);
    // A show still under way is stopped first. Otherwise both sequences would drive the same
    // alphas and scales in opposite directions.
    if (_sequence) {
        _sequence->Kill();
    }
    auto sequence = Engine::Tweens::NewSequence();
    if (Engine::CanvasGroup* group = _offerTitleCanvasGroup.Get()) {
        // Joined and not appended, so the title and timer fade side by side and the longer one
        // decides when the bundles start.
        sequence->Join(Engine::Tweens::FadeTo(*group, 0.0F, _offerTitleShowDuration));
    }
    if (Engine::CanvasGroup* group = _offerTimerCanvasGroup.Get()) {
        sequence->Join(Engine::Tweens::FadeTo(*group, 0.0F, _offerTimerShowDuration));
    }
    // The bundles shrink one after another, a delay apart, once the title and countdown have faded.
    const float shrinkAt = sequence->Duration();
    for (std::size_t i = 0; i < _bundleTransformList.size(); ++i) {
        if (Engine::RectTransform* bundle = _bundleTransformList[i].Get()) {
            auto shrink = Engine::Tweens::ScaleTo(*bundle, 0.0F, _cellScaleDirection);
            shrink->SetEase(Engine::Ease::Linear);
            sequence->Insert(shrinkAt + _cellScaleDelay * static_cast<float>(i), shrink);
        }
    }
    auto panel = Engine::Tweens::ScaleTo(transform(), 0.0F, _viewMoveDuration);
    panel->SetEase(_offerScaleCurve);
    // Appending places this after the last bundle's shrink, however many bundles there are.
    sequence->Append(panel);
    if (Engine::LayoutElement* layout = _layoutElement.Get()) {
        const Engine::Ref<Engine::LayoutElement> element(layout);
        // The space is given up only once the panel has shrunk, so neighbours do not slide over a
        // panel that can still be seen. Unlike in the show, the width is read from the element and
        // brought to 0 as well.
        sequence->Append(Engine::Tweens::To(
            [element] {
                return element.Get() ? Engine::Vector2{element->preferredWidth(), element->preferredHeight()}
                                     : Engine::Vector2{};
            },
            [element](Engine::Vector2 size) {
                if (Engine::LayoutElement* live = element.Get()) {
                    live->setPreferredWidth(size.x);
                    live->setPreferredHeight(size.y);
                }
            },
            Engine::Vector2{0.0F, 0.0F}, _changePreferredHeightDuration));
    }
    // The caller's function is the last step, so it can remove or reuse the panel without cutting
    // the animation short. An empty function is accepted.
    sequence->AppendCallback([onComplete = std::move(onComplete)] {
        if (onComplete) {
            onComplete();
        }
    });
    _sequence = sequence;
}

// ---- SpecialOfferView ----

void SpecialOfferView::Awake() {
    Parts();
}

// A panel made under the closed store window wakes only when the window opens: its parts are found on first use.
void SpecialOfferView::Parts() {
    if (!_specialOfferAnimation.Get()) {
        _specialOfferAnimation = GetComponent<SpecialOfferAnimation>();
    }
    if (!_soundPlayer.Get()) {
        _soundPlayer = GetComponent<UISoundPlayer>();
    }
}

void SpecialOfferView::SetHolder(Engine::RectTransform& holder) {
    transform().SetParent(&holder, false);
}

void SpecialOfferView::SetFirstSibling() {
    transform().SetAsFirstSibling();
}

void SpecialOfferView::PlayAppearSound() {
    Parts();
    // Silent when the panel has no sound player or no sound name has been set.
    if (UISoundPlayer* player = _soundPlayer.Get(); player && !_appearSound.empty()) {
        player->Play(_appearSound);
    }
}

void SpecialOfferView::ReadyShowAnimation() {
    Parts();
    if (SpecialOfferAnimation* animation = _specialOfferAnimation.Get()) {
        animation->Init();
    }
}

void SpecialOfferView::PlayShowAnimation() {
    Parts();
    if (SpecialOfferAnimation* animation = _specialOfferAnimation.Get()) {
        animation->PlayAnimation();
    }
}

void SpecialOfferView::PlayHideAnimation(std::function<void()> onComplete) {
    Parts();
    if (SpecialOfferAnimation* animation = _specialOfferAnimation.Get()) {
        animation->PlayHideAnimation(std::move(onComplete));
    } else if (onComplete) {
        onComplete();
    }
}

void SpecialOfferView::SetBlock(bool block) {
    if (Engine::CanvasGroup* group = _canvasGroup.Get()) {
        // The flag is inverted: blocking the panel means making its group not interactable.
        group->setInteractable(!block);
    }
}

// ---- Title views ----

void SpecialOfferTitleView::Awake() {
    // The language event is shared by the whole program, so OnDestroy has to remove this handler,
    // or the event would go on calling a destroyed view.
    Localization::OnLanguageChange() += {this, &SpecialOfferTitleView::UpdateText};
}

void SpecialOfferTitleView::OnDestroy() {
    Localization::OnLanguageChange() -= {this, &SpecialOfferTitleView::UpdateText};
}

void SpecialOfferTitleView::ShowTitle(const std::string& key) {
    // The key is kept, not the translated text, so that UpdateText can look it up again in the new
    // language.
    _titleID = key;
    UpdateText();
}

void SpecialOfferTitleView::UpdateText() {
    // A language change can arrive before ShowTitle. The key is then still unset and the text is
    // left as it is.
    if (Engine::Text* text = _titleText.Get(); text && _titleID) {
        text->setText(Localization::GetText(*_titleID));
    }
}

void TriumphalOfferTitleView::Awake() {
    Localization::OnLanguageChange() += {this, &TriumphalOfferTitleView::UpdateText};
}

void TriumphalOfferTitleView::OnDestroy() {
    Localization::OnLanguageChange() -= {this, &TriumphalOfferTitleView::UpdateText};
}

void TriumphalOfferTitleView::ShowTitle(const std::string& key) {
    _titleID = key;
    UpdateText();
}

// The number is stored so that a language change can format it again. Zero counts as a value and
// is shown, since UpdateText tests whether a profit was set, not its size.
void TriumphalOfferTitleView::ShowProfit(int profit) {
    ActivateAll(_badgeObjects);
    _profit = profit;
    UpdateText();
}

// Title and profit are refreshed independently, so ShowTitle and ShowProfit may come in either
// order and a title without a profit leaves the profit text untouched.
void TriumphalOfferTitleView::UpdateText() {
    if (Engine::Text* text = _titleText.Get(); text && _titleID) {
        text->setText(Localization::GetText(*_titleID));
    }
    if (Engine::Text* text = _profitText.Get(); text && _profit) {
        text->setText(ValueText(*_profit));
    }
}

void SpecialOfferBeginnerBundleTitleView::Awake() {
    Localization::OnLanguageChange() += {this, &SpecialOfferBeginnerBundleTitleView::UpdateText};
}

void SpecialOfferBeginnerBundleTitleView::OnDestroy() {
    Localization::OnLanguageChange() -= {this, &SpecialOfferBeginnerBundleTitleView::UpdateText};
}

void SpecialOfferBeginnerBundleTitleView::SetTitle(DataContainers::IStoreBundleData& bundle) {
    // The tile's model holds the record it shows.
    _data = _storeBundleModel ? _storeBundleModel->GetData() : nullptr;
    // Compares addresses, not ids: the bundle passed in must be the very record that the tile's
    // model holds. The model's shared pointer is what gets kept, because the reference argument
    // carries no ownership.
    if (!_data || _data.get() != &bundle) {
        KLogger::LogErrorFormat("[SpecialOfferBeginnerBundleTitleView] bundle \"{0}\" is not its tile's",
                                bundle.GetId());
        // Clearing the record makes later language changes do nothing, so a rejected bundle does
        // not come back as text.
        _data.reset();
        return;
    }
    UpdateText();
}

void SpecialOfferBeginnerBundleTitleView::UpdateText() {
    if (!_data) {
        return;
    }
    if (Engine::Text* text = _titleText.Get()) {
        text->setText(Localization::GetText(_data->GetName()));
    }
    if (!_itemTitleTextList.empty() && _storeBundleModel) {
        const auto& records = _storeBundleModel->GetItemBalanceList();
        const auto& items = _data->GetItemList();
        // Record i, item i and text line i describe the same entry. The loop stops at the shorter
        // of records and lines, so three records with two lines fill two, and lines beyond the
        // records are not touched.
        for (std::size_t i = 0; i < records.size() && i < _itemTitleTextList.size(); ++i) {
            Engine::Text* line = _itemTitleTextList[i].Get();
            if (!line) {
                continue;
            }
            line->gameObject().SetActive(true);
            // The kind comes from the balance record and the amount from the bundle's item. A
            // missing or null item shows a count of 0 and does not stop the row.
            const int count = i < items.size() && items[i] ? items[i]->GetCount() : 0;
            if (const auto* chest = dynamic_cast<const DataContainers::ChestServerData*>(records[i].get())) {
                // A chest with a count of 2 reads as its localized name followed by "x2". Should
                // formatting fail, the line becomes empty.
                line->setText(TryFormatValues("{0} x{1}", Localization::GetText(chest->FriendlyName), count)
                                  .value_or(std::string()));
            } else if (const auto* currency =
                           dynamic_cast<const DataContainers::CurrencyServerData*>(records[i].get())) {
                line->setText(
                    TryFormatValues("{0} {1}", CurrencyIcon(currency->PriceType), count).value_or(std::string()));
            }
        }
    }
    const auto profit = _registryDataAdapter
                            ? _registryDataAdapter->GetDataById<DataContainers::StoreBundleProfitData>(_data->GetId())
                            : nullptr;
    // A bundle without a profit record simply has no value badge to show: neither the profit text
    // nor the badge objects are touched.
    if (!profit) {
        return;
    }
    if (Engine::Text* text = _profitText.Get()) {
        text->setText(ValueText(profit->GetProfit()));
    }
    ActivateAll(_badgeObjects);
}

// ---- SpecialOfferBeginnerBundleAnimation ----

void SpecialOfferBeginnerBundleAnimation::PlayPurchasedAnimation() {
    if (BundleAnimation* items = _itemsAnimation.Get()) {
        items->PlayPurchasedAnimation();
    }
    if (StoreBundleAnimation* bundle = _bundleAnimation.Get()) {
        bundle->PlayPurchasedAnimation();
    }
}

void SpecialOfferBeginnerBundleAnimation::CompletePurchasedAnimation() {
    if (BundleAnimation* items = _itemsAnimation.Get()) {
        items->CompletePurchasedAnimation();
    }
    if (StoreBundleAnimation* bundle = _bundleAnimation.Get()) {
        bundle->CompletePurchasedAnimation();
    }
}

void SpecialOfferBeginnerBundleAnimation::ResetAnimation() {
    if (BundleAnimation* items = _itemsAnimation.Get()) {
        items->ResetAnimation();
    }
    if (StoreBundleAnimation* bundle = _bundleAnimation.Get()) {
        bundle->ResetAnimation();
    }
}

void SpecialOfferBeginnerBundleAnimation::PlayLockAnimation() {
    if (StoreBundleAnimation* bundle = _bundleAnimation.Get()) {
        bundle->PlayLockAnimation();
    }
}

void SpecialOfferBeginnerBundleAnimation::PlayUnlockAnimation() {
    if (StoreBundleAnimation* bundle = _bundleAnimation.Get()) {
        bundle->PlayUnlockAnimation();
    }
}

// ---- SpecialOfferBundleBuyView ----

void SpecialOfferBundleBuyView::InitView() {
    _animationParams.clear();
    _isHaveChest = false;
}

// Called once per currency of the bundle: queues a flight without starting it, and holds the
// counter at the balance before the purchase so that the gain is not shown early.
void SpecialOfferBundleBuyView::PrepareCurrencyAnimation(const DataContainers::CurrencyServerData* currency, int count,
                                                         int initialCount, bool restore) {
    if (!currency) {
        return;
    }
    if (MainMenu::BuyCurrencyAnimation* flight = MainMenu::BuyCurrencyAnimation::Instance()) {
        const Engine::Vector3 start = restore ? transform().position() : Engine::Vector3{};
        // CreateAnimation takes the initial count before the gained count, the reverse of this
        // method's parameter order. Both are plain integers, so the compiler would not notice a
        // swap.
        _animationParams.push_back(flight->CreateAnimation({start.x, start.y}, *currency, initialCount, count));
    }
    // Gems go to the gem counter and whatever else to the gold one, which are the two counters
    // that the success and failure methods release.
    if (MainMenu::FakeCurrencyPanelView* counter = MainMenu::FakeCurrencyPanelView::For(
            currency->PriceType == DataContainers::PriceType::Gem ? DataContainers::PriceType::Gem
                                                                   : DataContainers::PriceType::Gold)) {
        counter->ShowFrom(initialCount);
        // Every hold placed here relies on ForceWaitOff in PlaySuccessAnimation or
        // PlayFailedAnimation, so one of the two has to follow.
        counter->ForceWait();
    }
}

void SpecialOfferBundleBuyView::PrepareChestAnimation(const DataContainers::ChestServerData* /*chest*/,
                                                      bool /*restore*/) {
    _isHaveChest = true;
}

void SpecialOfferBundleBuyView::PlaySuccessAnimation() {
    // Does nothing when there is no harvest window or it is already open, so an opening in
    // progress is not started over.
    const auto openChest = [] {
        if (Shell::IChestHarvestWindow* harvest = Shell::IChestHarvestWindow::Instance();
            harvest && !harvest->IsOpen()) {
            harvest->HarvestOpening();
        }
    };
    // Taking the list out of the member leaves it empty, so a repeated call does not play the same
    // flights again.
    auto params = std::exchange(_animationParams, {});
    MainMenu::BuyCurrencyAnimation* flight = MainMenu::BuyCurrencyAnimation::Instance();
    // Without the flights nothing would end to open the chest: it opens at once.
    if (!params.empty() && flight) {
        if (_isHaveChest) {
            // Only the last flight carries the chest. With three currencies prepared, the ends of
            // the first two do nothing extra, and the third opens the window. The flight's own end
            // handler is kept and runs first.
            auto& last = params.back();
            last.onEnd = [end = std::move(last.onEnd), openChest] {
                if (end) {
                    end();
                }
                openChest();
            };
        }
        for (auto& animation : params) {
            flight->Animate(std::move(animation), false);
        }
    } else if (_isHaveChest) {
        openChest();
    }
    // Both counters are released, whether or not this purchase used them, and only after the
    // flights have been handed over.
    for (const DataContainers::PriceType currency : CounterCurrencies) {
        if (MainMenu::FakeCurrencyPanelView* counter = MainMenu::FakeCurrencyPanelView::For(currency)) {
            counter->ForceWaitOff();
        }
    }
}

void SpecialOfferBundleBuyView::PlayFailedAnimation() {
    // The purchase gave nothing, so the queued flights are dropped unplayed.
    _animationParams.clear();
    for (const DataContainers::PriceType currency : CounterCurrencies) {
        if (MainMenu::FakeCurrencyPanelView* counter = MainMenu::FakeCurrencyPanelView::For(currency)) {
            // The hold is lifted before the counter is hidden, so that it does not stay in force
            // for the next purchase.
            counter->ForceWaitOff();
            counter->Hide(true);
        }
    }
}

} // namespace VT::Shop::SpecialOffers
