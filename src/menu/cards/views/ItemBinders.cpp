/*
 * Fills a menu item's pictures and labels from whatever data object the item view currently shows.
 * Each binder's ItemChanged tests the new item for the kind it can draw, or looks up a record by
 * its id, and otherwise returns without touching its target. That is why binders for different
 * kinds can sit on one object and share one image. Binders that must follow a language switch keep
 * the key or value they last drew and subscribe a Redraw to the localization event until they are
 * destroyed. CardLevelView stands apart: it watches the card model of a CardBinder, and through it
 * the model's level.
 */
#include "menu/cards/views/ItemBinders.h"

#include "app/TweenController.h"
#include "core/util/StringExtensions.h"
#include "core/util/TextFormat.h"
#include "data/localization/Localization.h"
#include "data/meta/ChestServerData.h"
#include "data/meta/CurrencyServerData.h"
#include "data/meta/LocalizationEnumTexts.h"
#include "data/meta/MetaRegistryData.h"
#include "data/meta/SkinServerData.h"
#include "data/profile/AvatarServerData.h"
#include "data/records/CardServerData.h"
#include "data/records/CardUpgradeServerData.h"
#include "data/records/RecordsRegistryData.h"
#include "data/registry/RegistryData.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiChild.h"
#include "menu/cards/views/CardViewResources.h"
#include "profile/model/CardModels.h"

#include <algorithm>

namespace VT::MainMenuClasses::View::BaseItemClasses {
namespace {

using DataContainers::CardServerData;
using DataContainers::WeaponCardServerData;

// Gives null both for an empty item and for an item of another kind, so one test in the caller
// covers the two cases. The pointer is borrowed: it is valid only while the shared item is held.
template <class T> const T* As(const ItemDataView::Item& item) {
    return dynamic_cast<const T*>(item.get());
}

// A label that was not assigned is skipped, so binders can be used with only some of their targets
// set.
void SetText(const Engine::Ref<Engine::Text>& text, std::string value) {
    if (Engine::Text* live = text.Get()) {
        live->setText(std::move(value));
    }
}

void SetSprite(const Engine::Ref<Engine::Image>& image, std::shared_ptr<Engine::Sprite> sprite) {
    if (Engine::Image* live = image.Get()) {
        live->setSprite(std::move(sprite));
    }
}

// When the values cannot be put into the pattern, the pattern itself is shown, placeholders
// included, instead of a blank label.
std::string Format(const std::string& format, const std::string& first, const std::string& second) {
    return TryFormatValues(format, first, second).value_or(format);
}

} // namespace

// Built on the first call and then shared by every caller; the static keeps one reference until
// the program ends.
std::shared_ptr<const DataContainers::CardViewResources> SharedCardViewResources() {
    static const auto resources = std::make_shared<const DataContainers::CardViewResources>();
    return resources;
}

// An item that is not a card must leave the image alone, because another binder may have drawn its
// own picture on the same one.
void CardIconView::ItemChanged(ItemDataView*, Item, Item newItem) {
    const auto* card = As<CardServerData>(newItem);
    if (!card) {
        return;
    }
    if (auto meta = RecordsRegistryData::GetCardMetaDataById(card->Id)) {
        SetSprite(_icon, meta->Sprite);
    }
}

// All four binders are added whatever the item is, and all write to the same Icon, so none of them
// may clear it for a kind it does not draw. The returned pointers do not own the images.
ItemIconParts AddItemIconBinders(Engine::GameObject& item) {
    ItemIconParts parts;
    // The glow first, so the picture draws over it; neither takes the item's taps.
    parts.Glow = Engine::CreateUIChild(item, "Backlight").AddComponent<Engine::Image>();
    parts.Icon = Engine::CreateUIChild(item, "Icon").AddComponent<Engine::Image>();
    for (Engine::Image* image : {parts.Glow, parts.Icon}) {
        image->setRaycastTarget(false);
    }
    // The targets are assigned after AddComponent returns, so an item change raised inside that
    // call would still find them unset.
    item.AddComponent<CardIconView>()->_icon = parts.Icon;
    auto* chest = item.AddComponent<ChestItemIconView>();
    chest->_icon = parts.Icon;
    chest->_glow = parts.Glow;
    // _shadow and _tweenController stay unset here; the binder skips the steps that need them, so
    // the glow does not turn unless a controller is assigned.
    auto* currency = item.AddComponent<CurrencyItemIconView>();
    currency->_icon = parts.Icon;
    currency->_glow = parts.Glow;
    item.AddComponent<SkinItemIconView>()->_icon = parts.Icon;
    return parts;
}

// An empty card is still a weapon card by type, so it needs its own test before the cost is read.
void CardManaView::ItemChanged(ItemDataView*, Item, Item newItem) {
    const auto* card = As<WeaponCardServerData>(newItem);
    if (card && !card->IsEmptyCard()) {
        SetText(_manaText, std::to_string(card->ManaCost()));
    }
}

void CardNameView::ItemChanged(ItemDataView*, Item, Item newItem) {
    if (const auto* card = As<WeaponCardServerData>(newItem)) {
        SetText(_nameText, Localization::GetText(card->NameId()));
    }
}

void CardMottoView::ItemChanged(ItemDataView*, Item, Item newItem) {
    if (const auto* card = As<WeaponCardServerData>(newItem)) {
        SetText(_mottoText, Localization::GetText(card->MottoId()));
    }
}

// Description() is handed to the localization lookup, so it yields a text key and not finished
// text.
void CardDescriptionView::ItemChanged(ItemDataView*, Item, Item newItem) {
    if (const auto* card = As<WeaponCardServerData>(newItem)) {
        SetText(_descriptionText, Localization::GetText(card->Description()));
    }
}

void CardRarityGemView::ItemChanged(ItemDataView*, Item, Item newItem) {
    const auto* card = As<CardServerData>(newItem);
    if (card && _resources) {
        SetSprite(_gem, _resources->GetGemForRarity(card->Rarity()));
    }
}

// The localization event is not owned by this view, so the subscription has to be undone in
// OnDestroy with the same object and method; otherwise the event would call a destroyed view.
void CardRarityTextView::Awake() {
    ItemBinder::Awake();
    Localization::OnLanguageChange() += {this, &CardRarityTextView::Redraw};
}

void CardRarityTextView::OnDestroy() {
    Localization::OnLanguageChange() -= {this, &CardRarityTextView::Redraw};
    ItemBinder::OnDestroy();
}

void CardRarityTextView::ItemChanged(ItemDataView*, Item, Item newItem) {
    if (const auto* card = As<CardServerData>(newItem)) {
        _hasRarity = true;
        // The rarity is copied so that a language change can redraw without the item at hand.
        _rarity = card->Rarity();
        Redraw();
    }
}

// Reached from item changes and from language changes. The flag covers a language change that
// comes before the first card, when _rarity holds only its default.
void CardRarityTextView::Redraw() {
    Engine::Text* text = _rarityText.Get();
    if (!_hasRarity || !text) {
        return;
    }
    text->setText(LocalizationEnumTexts::GetCardRarityStringValue(_rarity));
    // With _colorText off the colour is not written, so the label keeps the one it was given
    // elsewhere.
    if (_colorText && _resources) {
        text->setColor(_resources->GetColorForRarity(_rarity));
    }
}

void CardCategoryIconView::ItemChanged(ItemDataView*, Item, Item newItem) {
    const auto* card = As<CardServerData>(newItem);
    if (card && _resources) {
        SetSprite(_categoryImage, _resources->GetCategorySprite(card->Category()));
    }
}

void CardBorderView::ItemChanged(ItemDataView*, Item, Item newItem) {
    const auto* card = As<CardServerData>(newItem);
    Engine::Image* border = _border.Get();
    if (!card || !_resources || !border) {
        return;
    }
    switch (_borderType) {
    case BorderType::Big:
        border->setSprite(_resources->GetBorderForRarity(card->Rarity()));
        // The native size comes from the current sprite, so this has to follow setSprite. The
        // other two border types keep the size set by the layout.
        border->SetNativeSize();
        break;
    case BorderType::Small:
        border->setSprite(_resources->GetSmallBorderForRarity(card->Rarity()));
        break;
    case BorderType::BigWithoutSize:
        border->setSprite(_resources->GetBorderForRarity(card->Rarity()));
        break;
    }
}

void CardACRView::ItemChanged(ItemDataView*, Item, Item newItem) {
    const auto* card = As<WeaponCardServerData>(newItem);
    if (!card || card->IsEmptyCard() || !_resources) {
        return;
    }
    SetSprite(_aimingImage, _resources->GetAimingSprite(card->AimingType()));
    SetSprite(_categoryImage, _resources->GetCategorySprite(card->Category()));
    SetSprite(_rarityImage, _resources->GetGemForRarity(card->Rarity()));
    // The key is built from the upper-cased display text: a display text of "Common" would give
    // UI_CARDS_INFO_TXT_COMMON. Changing a display text therefore changes which entry is looked
    // up. Aiming and rarity share this prefix, while category has its own.
    SetText(_aimingText,
            Localization::GetText("UI_CARDS_INFO_TXT_" + StringExtensions::ToUpper(ToDisplayText(card->AimingType()))));
    SetText(_categoryText,
            Localization::GetText("UI_CARDS_TYPE_INFO_" + StringExtensions::ToUpper(ToDisplayText(card->Category()))));
    SetText(_rarityText,
            Localization::GetText("UI_CARDS_INFO_TXT_" + StringExtensions::ToUpper(ToDisplayText(card->Rarity()))));
    if (Engine::Text* rarity = _rarityText.Get()) {
        rarity->setColor(_resources->GetColorForRarity(card->Rarity()));
    }
}

void CardTitleAndCountView::Awake() {
    ItemBinder::Awake();
    Localization::OnLanguageChange() += {this, &CardTitleAndCountView::Redraw};
}

void CardTitleAndCountView::OnDestroy() {
    Localization::OnLanguageChange() -= {this, &CardTitleAndCountView::Redraw};
    ItemBinder::OnDestroy();
}

void CardTitleAndCountView::ItemChanged(ItemDataView*, Item, Item newItem) {
    if (const auto* card = As<CardServerData>(newItem)) {
        _key = card->NameId();
        Redraw();
    }
}

void CardTitleAndCountView::UpdateCount(std::int32_t count) {
    _itemCount = count;
    Redraw();
}

// With the format "{0} x{1}", a title of "Bow" and a count of 3, the label reads "Bow x3".
void CardTitleAndCountView::Redraw() {
    SetText(_text, Format(_format, Localization::GetText(_key), std::to_string(_itemCount)));
}

// The count may arrive before the item. SetCount(50) on a fresh view stores 50 and draws nothing;
// the first currency item then sets _hasData and draws that 50.
void CurrencyItemCountView::ItemChanged(ItemDataView*, Item, Item newItem) {
    if (const auto* currency = As<DataContainers::CurrencyServerData>(newItem)) {
        _hasData = true;
        UpdateText(_count, currency->PriceType);
    }
}

void CurrencyItemCountView::SetCount(std::int32_t count) {
    _count = count;
    UpdateText(_count, _priceType);
}

// Before the first currency item the call returns without storing its arguments, which is why
// SetCount stores the count itself first.
void CurrencyItemCountView::UpdateText(std::int32_t count, DataContainers::PriceType priceType) {
    if (!_hasData) {
        return;
    }
    _count = count;
    _priceType = priceType;
    // {0} picks the currency's glyph of the text's sprite set: gems 0, gold 1.
    if (priceType == DataContainers::PriceType::Gold) {
        // With the format "{0} {1}" and 250 gold the composed text is "1 250".
        _text = Format(_format, "1", std::to_string(count));
    } else if (priceType == DataContainers::PriceType::Gem) {
        _text = Format(_format, "0", std::to_string(count));
    }
    // For a price type other than gold or gem, _text is still the last composed one and is written
    // again.
    SetText(_countText, _text);
}

// Points the view at another label and writes the text composed so far at once, without waiting
// for the next count or item.
void CurrencyItemCountView::CountText(Engine::Text* text) {
    _countText = text;
    SetText(_countText, _text);
}

// The tween is set up before the base Awake, so it is ready if that call leads to an item change,
// which may play it.
void CurrencyItemIconView::Awake() {
    if (TweenController* controller = _tweenController.Get()) {
        controller->Init(RotateGlow);
    }
    ItemBinder::Awake();
}

// The order is the reverse of Awake: the base is torn down first, so that no item change can start
// the tween again after it is killed.
void CurrencyItemIconView::OnDestroy() {
    ItemBinder::OnDestroy();
    if (TweenController* controller = _tweenController.Get()) {
        controller->Kill(RotateGlow);
    }
}

void CurrencyItemIconView::ItemChanged(ItemDataView*, Item, Item newItem) {
    const auto* currency = As<DataContainers::CurrencyServerData>(newItem);
    if (!currency) {
        return;
    }
    SetSprite(_icon, currency->Sprite);
    if (Engine::Image* shadow = _shadow.Get()) {
        // A currency without a shadow only disables the image; the old sprite stays on it, unseen,
        // until a currency with a shadow replaces it.
        shadow->setEnabled(currency->ShadowSprite != nullptr);
        if (currency->ShadowSprite) {
            shadow->setSprite(currency->ShadowSprite);
        }
    }
    Engine::Image* glow = _glow.Get();
    if (!glow) {
        return;
    }
    if (!currency->BacklightSprite) {
        glow->setEnabled(false);
        return;
    }
    // Needed because an earlier currency without a backlight may have switched the image off.
    glow->setEnabled(true);
    glow->setSprite(currency->BacklightSprite);
    if (TweenController* controller = _tweenController.Get()) {
        // The running tween is stopped first, so successive currency items restart the turn
        // instead of stacking several on one glow.
        controller->Kill(RotateGlow);
        if (auto tween = controller->Play(RotateGlow)) {
            tween->SetLoops(-1);
        }
    }
}

void ChestItemIconView::ItemChanged(ItemDataView*, Item, Item newItem) {
    const auto* chest = As<DataContainers::ChestServerData>(newItem);
    if (!chest) {
        return;
    }
    if (Engine::Image* icon = _icon.Get()) {
        icon->setSprite(chest->Sprite);
        // Keeps the sprite's proportions, so art of another shape than the image's rectangle is
        // not stretched.
        icon->setPreserveAspect(true);
    }
    if (Engine::Image* glow = _glow.Get()) {
        glow->setSprite(chest->BacklightSprite);
        glow->setPreserveAspect(true);
    }
}

void ChestLeagueItemRewardsView::ItemChanged(ItemDataView*, Item, Item newItem) {
    // Casts to a shared pointer where the other binders use As, because the presenter's SetData
    // takes one. _presenter itself is a plain pointer, so its owner must keep it alive while this
    // view can receive items.
    auto chest = std::dynamic_pointer_cast<DataContainers::ChestServerData>(newItem);
    if (chest && _presenter) {
        _presenter->SetData(chest, _leagueId, 0);
    }
}

namespace {

// The title key of an item; empty when the kind has none or its key is missing.
std::optional<std::string> TitleKey(const ItemDataView::Item& item, bool withAvatar) {
    if (const auto* currency = As<DataContainers::CurrencyServerData>(item)) {
        return currency->NameId;
    }
    if (const auto* chest = As<DataContainers::ChestServerData>(item)) {
        return chest->FriendlyName;
    }
    if (const auto* card = As<CardServerData>(item)) {
        return card->NameId();
    }
    // The title of a skin comes from the meta record with the same id; without that record the
    // skin has no key.
    if (const auto* skin = As<DataContainers::Customization::SkinServerData>(item)) {
        auto meta = MetaRegistryData::GetSkinCardMetaById(skin->Id);
        return meta ? std::optional<std::string>(meta->NameId) : std::nullopt;
    }
    // Avatars are titled only on request: ItemTitleView asks for them, ItemTitleAndCountView does
    // not.
    if (const auto* avatar = As<DataContainers::AvatarServerData>(item); avatar && withAvatar) {
        return avatar->Meta.NameId;
    }
    return std::nullopt;
}

} // namespace

void ItemTitleView::Awake() {
    ItemBinder::Awake();
    Localization::OnLanguageChange() += {this, &ItemTitleView::Redraw};
}

void ItemTitleView::OnDestroy() {
    Localization::OnLanguageChange() -= {this, &ItemTitleView::Redraw};
    ItemBinder::OnDestroy();
}

// An item without a usable key leaves both the stored key and the label as they were.
void ItemTitleView::ItemChanged(ItemDataView*, Item, Item newItem) {
    if (auto key = TitleKey(newItem, true); key && !key->empty()) {
        _key = std::move(*key);
        _hasKey = true;
        Redraw();
    }
}

// A language change can come before the first title, when there is no key to look up.
void ItemTitleView::Redraw() {
    if (_hasKey) {
        SetText(_titleText, Localization::GetText(_key));
    }
}

void ItemTitleAndCountView::Awake() {
    ItemBinder::Awake();
    Localization::OnLanguageChange() += {this, &ItemTitleAndCountView::Redraw};
}

void ItemTitleAndCountView::OnDestroy() {
    Localization::OnLanguageChange() -= {this, &ItemTitleAndCountView::Redraw};
    ItemBinder::OnDestroy();
}

void ItemTitleAndCountView::ItemChanged(ItemDataView*, Item, Item newItem) {
    if (auto key = TitleKey(newItem, false); key && !key->empty()) {
        _key = std::move(*key);
        _hasKey = true;
        Redraw();
    }
}

// The count is kept even when no title is known yet. UpdateCount(5) on a fresh view draws nothing,
// and the next titled item appears with 5.
void ItemTitleAndCountView::UpdateCount(std::int32_t count) {
    _count = count;
    Redraw();
}

void ItemTitleAndCountView::Redraw() {
    if (_hasKey) {
        SetText(_text, Format(_format, Localization::GetText(_key), std::to_string(_count)));
    }
}

// The item's type is not checked here: whatever has skin metadata under its id is drawn. The id is
// read directly, so the null test must come first.
void SkinIconView::ItemChanged(ItemDataView*, Item, Item newItem) {
    if (!newItem) {
        return;
    }
    if (auto meta = MetaRegistryData::GetSkinCardMetaById(newItem->Id)) {
        SetSprite(_icon, meta->Icon);
    }
}

void SkinItemIconView::ItemChanged(ItemDataView*, Item, Item newItem) {
    if (!newItem) {
        return;
    }
    auto meta = MetaRegistryData::GetSkinCardMetaById(newItem->Id);
    // Both the image and the metadata are required. An item whose id has no skin metadata leaves
    // the shared icon to the binder that drew it.
    if (Engine::Image* icon = _icon.Get(); icon && meta) {
        icon->setSprite(meta->Icon);
        icon->setPreserveAspect(true);
    }
}

void SkinItemGemView::ItemChanged(ItemDataView*, Item, Item newItem) {
    const auto* skin = As<DataContainers::Customization::SkinServerData>(newItem);
    Engine::Image* gem = _gem.Get();
    if (!skin || !gem || !_resources) {
        return;
    }
    auto sprite = _resources->GetGemSpriteForRarity(skin->GetRarity());
    // The whole object is switched, so anything placed under the gem hides with it. The test must
    // stay ahead of the move on the next line, which leaves the local pointer null.
    gem->gameObject().SetActive(sprite != nullptr);
    gem->setSprite(std::move(sprite));
}

void SkinItemRarityTextView::Start() {
    ItemBinder::Start();
    Localization::OnLanguageChange() += {this, &SkinItemRarityTextView::Redraw};
}

void SkinItemRarityTextView::OnDestroy() {
    Localization::OnLanguageChange() -= {this, &SkinItemRarityTextView::Redraw};
    ItemBinder::OnDestroy();
}

void SkinItemRarityTextView::ItemChanged(ItemDataView*, Item, Item newItem) {
    if (const auto* skin = As<DataContainers::Customization::SkinServerData>(newItem)) {
        _hasRarity = true;
        _rarity = skin->GetRarity();
        Redraw();
    }
}

void SkinItemRarityTextView::Redraw() {
    Engine::Text* text = _rarityText.Get();
    if (!_hasRarity || !text) {
        return;
    }
    text->setText(LocalizationEnumTexts::GetSkinCardRarityStringValue(_rarity));
    if (_resources) {
        // Shifts the skin rarity down by one and stops at 0: values 0 and 1 both give 0, and 3
        // gives 2. There is no upper limit, so the colour lookup must cope with a value beyond the
        // named card rarities.
        const int cardRarity = std::max(static_cast<int>(_rarity) - 1, 0);
        text->setColor(_resources->GetColorForRarity(static_cast<DataContainers::CardRarity>(cardRarity)));
    }
}

// Draws only when the item itself is avatar data; AvatarItemIconView goes by id instead.
void AvatarIconView::ItemChanged(ItemDataView*, Item, Item newItem) {
    if (const auto* avatar = As<DataContainers::AvatarServerData>(newItem)) {
        SetSprite(_avatar, avatar->Meta.Icon);
    }
}

void AvatarItemIconView::ItemChanged(ItemDataView*, Item, Item newItem) {
    if (!newItem) {
        return;
    }
    // The avatar is fetched from the registry by id, so the item may be of another type as long as
    // it carries an avatar's id.
    auto avatar = RegistryData::GetDataById<DataContainers::AvatarServerData>(newItem->Id);
    if (Engine::Image* icon = _icon.Get(); icon && avatar) {
        icon->setSprite(avatar->Meta.Icon);
        icon->setPreserveAspect(true);
    }
}

// Requires a CardBinder on the same object to show a level; without one only the language
// subscription is made and the label is left alone.
void CardLevelView::Awake() {
    _binder = GetComponent<CardBinder>();
    if (CardBinder* binder = _binder.Get()) {
        const Engine::Delegate<void(std::shared_ptr<Models::CardModel>, std::shared_ptr<Models::CardModel>)> handler{
            this, &CardLevelView::CardChanged};
        binder->CardObservation().OnChanged() += handler;
        // Subscribing reports later changes only, so Flush passes the current card through the
        // same handler to draw the first state.
        binder->CardObservation().Flush(handler);
    }
    Localization::OnLanguageChange() += {this, &CardLevelView::LanguageChanged};
}

// The binder may already be gone, hence the test. The card model is shared and can outlive this
// view, so its level event must let go of the view before the reference is dropped.
void CardLevelView::OnDestroy() {
    Localization::OnLanguageChange() -= {this, &CardLevelView::LanguageChanged};
    if (CardBinder* binder = _binder.Get()) {
        binder->CardObservation().OnChanged() -= {this, &CardLevelView::CardChanged};
    }
    if (_card) {
        _card->Level().OnChanged() -= {this, &CardLevelView::LevelChanged};
        _card = nullptr;
    }
}

// Moves the level subscription from the old model to the new one. The old one is released before
// _card is overwritten; otherwise a card no longer shown would go on writing its level here.
void CardLevelView::CardChanged(std::shared_ptr<Models::CardModel>, std::shared_ptr<Models::CardModel> newCard) {
    if (_card) {
        _card->Level().OnChanged() -= {this, &CardLevelView::LevelChanged};
    }
    _card = std::move(newCard);
    if (_card) {
        const Engine::Delegate<void(std::int32_t, std::int32_t)> level{this, &CardLevelView::LevelChanged};
        _card->Level().OnChanged() += level;
        // Must come after _card is set, because LevelChanged returns early without a card and
        // reads the rarity through the card's id.
        _card->Level().Flush(level);
        return;
    }
    // A null card means there is no model to read a level from, so the label is written here with
    // a fixed 1.
    SetText(_levelText, Format(Localization::GetText("UI_CARDS_COLLECTION_TXT_CARDVIEW_LEVEL"), "1", ""));
}

void CardLevelView::LevelChanged(std::int32_t, std::int32_t newLevel) {
    Engine::Text* text = _levelText.Get();
    if (!text || !_card) {
        return;
    }
    auto record = RegistryData::GetDataById<CardServerData>(_card->Id);
    auto balance = RecordsRegistryData::CardUpgradeBalance();
    // The highest level depends on the card's rarity, which is read from its registry record. If
    // the record or the balance is missing, max is 0 and levels from 0 up take the max-level
    // branch.
    const std::int32_t max = record && balance ? balance->GetMaxLevel(record->Rarity()) : 0;
    if (newLevel >= max) {
        text->setEnableVertexGradient(true);
        text->setText(Localization::GetText("UI_CARDS_COLLECTION_TXT_MAXLEVEL"));
    } else {
        // The label is reused from card to card, so each branch sets the gradient explicitly;
        // otherwise a card below the maximum could inherit it.
        text->setEnableVertexGradient(false);
        // Levels are stored from 0 and shown from 1. With a maximum of 9, a stored 4 is shown as 5
        // and a stored 8 as 9, while a stored 9 shows the max-level text.
        text->setText(
            Format(Localization::GetText("UI_CARDS_COLLECTION_TXT_CARDVIEW_LEVEL"), std::to_string(newLevel + 1), ""));
    }
}

// Runs LevelChanged again with the model's current level, so the text is looked up in the new
// language without keeping a copy of the level here.
void CardLevelView::LanguageChanged() {
    if (_card) {
        _card->Level().Flush({this, &CardLevelView::LevelChanged});
    }
}

} // namespace VT::MainMenuClasses::View::BaseItemClasses
