/*
 * Draws what a store tile shows: price, title, item names, counts and bonuses, and the layout of
 * the sections that hold the tiles. StoreBundleView is the centre: item views are registered with
 * it by id, and later counts, bonuses and animation calls are routed to them through that table.
 * Price and title keep their source values, so a language change can redraw them. Labels and other
 * parts are optional references, tested before use, so a tile without one skips that step.
 */
#include "menu/shop/store/StoreItemViews.h"

#include "core/util/KLogger.h"
#include "core/util/TextFormat.h"
#include "data/localization/Localization.h"
#include "data/meta/ChestServerData.h"
#include "data/meta/CurrencyServerData.h"
#include "data/profile/StoreBundleData.h"
#include "data/records/CardServerData.h"
#include "data/registry/Identified.h"
#include "data/registry/RegistryData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "menu/cards/views/ItemDataView.h"
#include "menu/shell/widgets/AlignedGridLayoutGroup.h"
#include "menu/shop/store/StoreBundleAnimations.h"

#include <algorithm>
#include <cstdlib>

namespace VT::Shop {

// Groups by threes from the right: 1234567 becomes 1234,567 and then 1,234,567, while 999 stays as
// it is. The value is widened before its sign is removed because the lowest int has no positive
// int counterpart.
std::string GroupedThousands(int value) {
    std::string digits = std::to_string(std::llabs(static_cast<long long>(value)));
    // The index is signed on purpose: for short numbers it starts at zero or below and the loop
    // does not run. Going right to left keeps the positions still to come valid after an insert.
    for (auto at = static_cast<std::ptrdiff_t>(digits.size()) - 3; at > 0; at -= 3) {
        digits.insert(static_cast<std::size_t>(at), ",");
    }
    return value < 0 ? "-" + digits : digits;
}

// The currency code is used for USD prices only, and FREE ignores the amount. Gem and gold amounts
// follow a sprite tag that selects the icon by index.
std::optional<std::string> StorePriceText(DataContainers::PriceType type, float price, const std::string& isoCode) {
    switch (type) {
    case DataContainers::PriceType::Gem:
        return "<sprite=0> " + ToDisplayText(price);
    case DataContainers::PriceType::Gold:
        return "<sprite=1> " + ToDisplayText(price);
    case DataContainers::PriceType::USD:
        return ToDisplayText(price) + " " + isoCode;
    case DataContainers::PriceType::FREE:
        return Localization::GetText("UI_SHOP_OFFER_TXT_FREE");
    case DataContainers::PriceType::QuestPoint:
        break;
    }
    // No text is different from empty text: the caller leaves its label alone on nullopt.
    return std::nullopt;
}

// The values are stored before drawing, because DrawPrice() also runs without arguments when the
// language changes.
void StoreBundleView::SetPrice(DataContainers::PriceType type, float price, const std::string& isoCurrency) {
    _priceType = type;
    _price = price;
    _isoCurrency = isoCurrency;
    DrawPrice();
}

void StoreBundleView::DrawPrice() {
    // A language change can arrive before the first price; there is nothing to draw then.
    if (!_priceType) {
        return;
    }
    const auto text = StorePriceText(*_priceType, _price, _isoCurrency);
    if (!text) {
        KLogger::LogWarning("StoreBundleView: a quest point price has no text; the label is kept");
        return;
    }
    if (Engine::Text* label = _priceText.Get()) {
        label->setText(*text);
    }
    // The price actions run on each redraw, a language change included, so handlers have to bear
    // repeated calls.
    if (*_priceType == DataContainers::PriceType::Gem && _gemPriceActions) {
        _gemPriceActions();
    } else if (*_priceType == DataContainers::PriceType::Gold && _goldPriceActions) {
        _goldPriceActions();
    }
}

void StoreBundleView::Start() {
    Localization::OnLanguageChange() += {this, &StoreBundleView::OnLocaleUpdate};
    _listening = true;
}

// The flag ties removal to a subscription that took place: a tile destroyed before its Start() has
// none to remove.
void StoreBundleView::OnDestroy() {
    if (_listening) {
        Localization::OnLanguageChange() -= {this, &StoreBundleView::OnLocaleUpdate};
        _listening = false;
    }
}

void StoreBundleView::OnLocaleUpdate() {
    DrawPrice();
}

// Subscribed from Awake() on, so the event may come before SetTitle(); UpdateText() allows for a
// missing name.
void StoreBundleTitleView::Awake() {
    Localization::OnLanguageChange() += {this, &StoreBundleTitleView::UpdateText};
}

void StoreBundleTitleView::OnDestroy() {
    Localization::OnLanguageChange() -= {this, &StoreBundleTitleView::UpdateText};
}

// Keeps the name's key rather than its translation, so UpdateText() can look it up again in the
// new language.
void StoreBundleTitleView::SetTitle(DataContainers::IStoreBundleData& bundle) {
    _nameID = bundle.GetName();
    UpdateText();
}

void StoreBundleTitleView::UpdateText() {
    if (Engine::Text* label = _titleText.Get(); label && _nameID) {
        label->setText(Localization::GetText(*_nameID));
    }
}

// Only the first item decides the style: if it is a chest marked as a paid tome, the label takes
// that chest's font material. Other chests leave the material as it is, and a bundle that does not
// start with a chest is logged but still gets its title.
void StoreTomeBundleTitleView::SetTitle(DataContainers::IStoreBundleData& bundle) {
    const auto& items = bundle.GetItemList();
    const auto chest = !items.empty() && items[0]
                           ? RegistryData::GetDataById<DataContainers::ChestServerData>(items[0]->GetItemId())
                           : nullptr;
    if (!chest) {
        KLogger::LogWarning("StoreTomeBundleTitleView: the first item of " + bundle.GetId() + " is no chest");
    } else if (Engine::Text* label = _titleText.Get(); label && chest->IsPaidTome) {
        label->setFontSharedMaterial(chest->TitleStyle);
    }
    StoreBundleTitleView::SetTitle(bundle);
}

void ItemNameAndCountView::Start() {
    _view = GetComponent<MainMenuClasses::View::BaseItemClasses::ItemDataView>();
    if (auto* view = _view.Get()) {
        const MainMenuClasses::View::BaseItemClasses::ItemDataView::ItemHandler handler{
            this, &ItemNameAndCountView::ItemChanged};
        // The same handler is subscribed and then flushed, and OnDestroy() builds an equal one to
        // unsubscribe, so the target and method must match in both places.
        view->ItemDataObservation().Subscribe(handler).Flush(handler);
    }
}

void ItemNameAndCountView::OnDestroy() {
    if (auto* view = _view.Get()) {
        view->ItemDataObservation().Unsubscribe({this, &ItemNameAndCountView::ItemChanged});
    }
}

// Tries the record classes in turn, as each keeps its name key in a different member. A null
// record or one of another class leaves the last name in place; the text is redrawn either way.
void ItemNameAndCountView::ItemChanged(MainMenuClasses::View::BaseItemClasses::ItemDataView* /*sender*/,
                                       std::shared_ptr<Identified> /*oldItem*/, std::shared_ptr<Identified> newItem) {
    if (const auto* card = dynamic_cast<const DataContainers::CardServerData*>(newItem.get())) {
        _itemName = Localization::GetText(card->NameId());
    } else if (const auto* chest = dynamic_cast<const DataContainers::ChestServerData*>(newItem.get())) {
        _itemName = Localization::GetText(chest->FriendlyName);
    } else if (const auto* currency = dynamic_cast<const DataContainers::CurrencyServerData*>(newItem.get())) {
        _itemName = Localization::GetText(currency->NameId);
    }
    Draw();
}

// Name and count arrive separately and in either order; each redraws with the latest value of the
// other.
void ItemNameAndCountView::SetCountView(int count) {
    _itemCount = count;
    Draw();
}

void ItemNameAndCountView::Draw() {
    Engine::Text* text = _itemNameAndCountText.Get();
    if (!text) {
        return;
    }
    // The format is a setting and may not fit a name and a count. The label then keeps its text
    // and the mismatch is logged.
    if (auto shown = TryFormatValues(_format, _itemName, _itemCount)) {
        text->setText(std::move(*shown));
    } else {
        KLogger::LogError("ItemNameAndCountView: the format '" + _format + "' does not take a name and a count");
    }
}

void StoreSectionView::AddItem(Engine::Transform& tile) {
    if (Engine::RectTransform* holder = _itemsHolder.Get()) {
        tile.SetParent(holder, false);
    }
}

// Rounds up so that a partly filled last line counts: 7 tiles in 3 columns give (7 + 2) / 3 = 3
// lines, 6 tiles give 8 / 3 = 2. An empty section, or one without a holder, counts as one line.
int StoreSectionView::GetLineCount() const {
    const Engine::RectTransform* holder = _itemsHolder.Get();
    const int tiles = holder ? holder->childCount() : 0;
    if (tiles == 0) {
        return 1;
    }
    const AlignedGridLayoutGroup* grid = _grid.Get();
    // Without a grid each tile has its own line. A constraint below one is raised to one, which
    // also keeps the division below from dividing by zero.
    const int columns = grid ? std::max(grid->constraintCount(), 1) : 1;
    return (tiles + columns - 1) / columns;
}

// The flag is the reverse of the group's: true blocks input, so interactable becomes false.
void StoreSectionView::SetBlock(bool value) {
    if (Engine::CanvasGroup* group = _inputGroup.Get()) {
        group->setInteractable(!value);
    }
}

void ItemPresenter::SetParent(Engine::Transform& parent) {
    transform().SetParent(&parent, false);
}

void ItemPresenter::Start() {
    // Only the record held on the first frame is shown; a later SetData is kept, not drawn.
    if (auto* view = GetComponent<IItemView>()) {
        view->SetData(_data);
    }
}

// Passes the record to the ItemDataView on the same object, whose observers, such as
// ItemNameAndCountView, take it from there.
void ItemView::SetData(const std::shared_ptr<Identified>& record) {
    if (auto* data = GetComponent<MainMenuClasses::View::BaseItemClasses::ItemDataView>()) {
        data->SetData(record);
    }
}

void ItemBonusView::SetData(int bonus) {
    if (Engine::Text* text = _bonusText.Get()) {
        text->setText(GroupedThousands(bonus));
    }
    // The badge is switched on here and this method never hides it, whatever the bonus, zero
    // included.
    if (Engine::GameObject* content = _bonusContent.Get()) {
        content->SetActive(true);
    }
}

void StoreItemCountView::SetCountView(int count) {
    Engine::Text* text = _countText.Get();
    if (!text) {
        return;
    }
    // A format that does not take exactly this one value leaves the old text and logs an error.
    if (auto shown = TryFormatValues(_format, count)) {
        text->setText(std::move(*shown));
    } else {
        KLogger::LogError("StoreItemCountView: the count format '" + _format + "' does not take one count");
    }
}

// The id must be the record's own, since SetCountFor() and SetBonusFor() search with the ids of
// the item data and the bonus.
void StoreBundleView::AddItemView(const std::string& id, Engine::GameObject& item) {
    // A bundle lists each item once; a second object under an id is refused and the first kept.
    if (!_itemDictionary.emplace(id, Engine::Ref<Engine::GameObject>(item)).second) {
        KLogger::LogError("StoreBundleView: an item view under the id " + id + " is there already");
    }
}

// Null covers both an unknown id and a registered item whose reference no longer yields an object,
// so callers need one test.
Engine::GameObject* StoreBundleView::ItemObject(const std::string& id) const {
    const auto found = _itemDictionary.find(id);
    return found == _itemDictionary.end() ? nullptr : found->second.Get();
}

IStoreBundleAnimation* StoreBundleView::Animation() {
    // The tile's parts are put together after the view is added.
    return GetComponent<IStoreBundleAnimation>();
}

// Runs the given call on the tile's own animation first and then on those of its items. Items go
// in the table's order, not the order they were added to the tile, so nothing should depend on
// their sequence.
template <class F> void StoreBundleView::EachAnimation(F play) {
    if (IStoreBundleAnimation* own = Animation()) {
        play(*own);
    }
    for (const auto& [id, item] : _itemDictionary) {
        // Items may be gone or carry no animation; both are skipped without ending the round.
        if (Engine::GameObject* live = item.Get()) {
            if (auto* animation = live->GetComponent<IStoreBundleAnimation>()) {
                play(*animation);
            }
        }
    }
}

void StoreBundleView::PlayPurchaseAnimation() {
    EachAnimation([](IStoreBundleAnimation& animation) { animation.PlayPurchasedAnimation(); });
}

void StoreBundleView::CompletePurchaseAnimation() {
    EachAnimation([](IStoreBundleAnimation& animation) { animation.CompletePurchasedAnimation(); });
}

void StoreBundleView::PlayBouncingAnimation() {
    EachAnimation([](IStoreBundleAnimation& animation) { animation.PlayBouncingAnimation(); });
}

void StoreBundleView::CompleteBouncingAnimation() {
    EachAnimation([](IStoreBundleAnimation& animation) { animation.CompleteBouncingAnimation(); });
}

// Locking concerns the tile as a whole, so this bypasses EachAnimation() and leaves the items
// alone.
void StoreBundleView::PlayLockAnimation() {
    if (IStoreBundleAnimation* own = Animation()) {
        own->PlayLockAnimation();
    }
}

void StoreBundleView::PlayUnlockAnimation() {
    if (IStoreBundleAnimation* own = Animation()) {
        own->PlayUnlockAnimation();
    }
}

// Both settings change together: a tile that cannot be clicked neither reacts nor catches the
// pointer.
void StoreBundleView::SetCanClick(bool canClick) {
    if (Engine::CanvasGroup* group = _inputGroup.Get()) {
        group->setInteractable(canClick);
        group->setBlocksRaycasts(canClick);
    }
}

// An unknown item or one without a bonus badge is passed over silently, so the item views have to
// be registered before bonuses are set.
void StoreBundleView::SetBonusFor(const DataContainers::IBonusData& bonus) {
    if (Engine::GameObject* item = ItemObject(bonus.GetId())) {
        if (auto* badge = item->GetComponent<IItemBonusView>()) {
            badge->SetData(bonus.GetCount());
        }
    }
}

// The amount is passed in apart from the item, which serves only to find the view by its id. As
// with bonuses, the call has no effect if the item is not registered yet.
void StoreBundleView::SetCountFor(const DataContainers::IItemData& item, int amount) {
    if (Engine::GameObject* object = ItemObject(item.GetItemId())) {
        if (auto* count = object->GetComponent<IStoreItemCountView>()) {
            count->SetCountView(amount);
        }
    }
}

} // namespace VT::Shop
