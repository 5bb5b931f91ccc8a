#pragma once

// The binders of the item view: each draws one aspect of the shown item and redraws when it changes.

#include "data/meta/SkinServerData.h"
#include "data/profile/DailyOfferData.h"
#include "data/records/CardServerData.h"
#include "menu/cards/views/ItemDataView.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Engine {
class GameObject;
class Image;
class Text;
} // namespace Engine

namespace VT::TweenControllerClasses {
class TweenController;
}

namespace VT {
using TweenControllerClasses::TweenController;
namespace DataContainers {
class CardViewResources;
class ChestServerData;
class SkinCardViewResources;
} // namespace DataContainers
} // namespace VT

namespace VT::MainMenuClasses::View::BaseItemClasses {

// The menu's one card presentation asset: its sprites and colours are authored, never written at run time.
std::shared_ptr<const DataContainers::CardViewResources> SharedCardViewResources();

class CardIconView : public ItemBinder {
public:
    Engine::Ref<Engine::Image> _icon;

protected:
    void ItemChanged(ItemDataView* view, Item oldItem, Item newItem) override;
};

// The picture of an item view, drawn by the icon binder of each kind it may show (a card, a chest, a gold or
// gem pack, a skin): only the kind shown draws. A chest's or a pack's backlight goes on the glow behind it.
struct ItemIconParts {
    Engine::Image* Icon = nullptr;
    Engine::Image* Glow = nullptr;
};
ItemIconParts AddItemIconBinders(Engine::GameObject& item);

// Nothing for an empty card.
class CardManaView : public ItemBinder {
public:
    Engine::Ref<Engine::Text> _manaText;

protected:
    void ItemChanged(ItemDataView* view, Item oldItem, Item newItem) override;
};

// The localized name, motto or description; redrawn only when the item changes.
class CardNameView : public ItemBinder {
public:
    Engine::Ref<Engine::Text> _nameText;

protected:
    void ItemChanged(ItemDataView* view, Item oldItem, Item newItem) override;
};

class CardMottoView : public ItemBinder {
public:
    Engine::Ref<Engine::Text> _mottoText;

protected:
    void ItemChanged(ItemDataView* view, Item oldItem, Item newItem) override;
};

class CardDescriptionView : public ItemBinder {
public:
    Engine::Ref<Engine::Text> _descriptionText;

protected:
    void ItemChanged(ItemDataView* view, Item oldItem, Item newItem) override;
};

class CardRarityGemView : public ItemBinder {
public:
    Engine::Ref<Engine::Image> _gem;
    std::shared_ptr<const DataContainers::CardViewResources> _resources;

protected:
    void ItemChanged(ItemDataView* view, Item oldItem, Item newItem) override;
};

// The rarity's name, rewritten in a new language; coloured by rarity when _colorText is on.
class CardRarityTextView : public ItemBinder {
public:
    Engine::Ref<Engine::Text> _rarityText;
    std::shared_ptr<const DataContainers::CardViewResources> _resources;
    bool _colorText = false;

protected:
    void Awake() override;
    void OnDestroy() override;
    void ItemChanged(ItemDataView* view, Item oldItem, Item newItem) override;

private:
    void Redraw();

    bool _hasRarity = false;
    DataContainers::CardRarity _rarity = DataContainers::CardRarity::Common;
};

class CardCategoryIconView : public ItemBinder {
public:
    Engine::Ref<Engine::Image> _categoryImage;
    std::shared_ptr<const DataContainers::CardViewResources> _resources;

protected:
    void ItemChanged(ItemDataView* view, Item oldItem, Item newItem) override;
};

class CardBorderView : public ItemBinder {
public:
    enum class BorderType : std::int32_t { Big = 0, Small = 1, BigWithoutSize = 2 };

    Engine::Ref<Engine::Image> _border;
    std::shared_ptr<const DataContainers::CardViewResources> _resources;
    BorderType _borderType = BorderType::Big;

protected:
    void ItemChanged(ItemDataView* view, Item oldItem, Item newItem) override;
};

// Aiming kind, category and rarity with their texts; nothing for an empty card.
class CardACRView : public ItemBinder {
public:
    Engine::Ref<Engine::Image> _aimingImage;
    Engine::Ref<Engine::Image> _categoryImage;
    Engine::Ref<Engine::Image> _rarityImage;
    Engine::Ref<Engine::Text> _aimingText;
    Engine::Ref<Engine::Text> _categoryText;
    Engine::Ref<Engine::Text> _rarityText;
    std::shared_ptr<const DataContainers::CardViewResources> _resources;

protected:
    void ItemChanged(ItemDataView* view, Item oldItem, Item newItem) override;
};

// _format with {0} the localized name and {1} the count.
class CardTitleAndCountView : public ItemBinder {
public:
    Engine::Ref<Engine::Text> _text;
    std::string _format;
    std::int32_t _itemCount = 0;

    void UpdateCount(std::int32_t count);

protected:
    void Awake() override;
    void OnDestroy() override;
    void ItemChanged(ItemDataView* view, Item oldItem, Item newItem) override;

private:
    void Redraw();

    std::string _key;
};

// The count of a gold or gem item, with the currency's glyph; nothing before the first currency.
class CurrencyItemCountView : public ItemBinder {
public:
    std::string _format;

    void SetCount(std::int32_t count);
    void UpdateText(std::int32_t count, DataContainers::PriceType priceType);
    void CountText(Engine::Text* text);
    const std::string& ComposedText() const { return _text; }

protected:
    void ItemChanged(ItemDataView* view, Item oldItem, Item newItem) override;

private:
    Engine::Ref<Engine::Text> _countText;
    std::string _text;
    std::int32_t _count = 0;
    DataContainers::PriceType _priceType = DataContainers::PriceType::FREE;
    bool _hasData = false;
};

class CurrencyItemIconView : public ItemBinder {
public:
    static constexpr const char* RotateGlow = "RotateGlow";

    Engine::Ref<Engine::Image> _icon;
    Engine::Ref<Engine::Image> _shadow;
    Engine::Ref<Engine::Image> _glow;
    Engine::Ref<TweenController> _tweenController;

protected:
    void Awake() override;
    void OnDestroy() override;
    void ItemChanged(ItemDataView* view, Item oldItem, Item newItem) override;
};

class ChestItemIconView : public ItemBinder {
public:
    ChestItemIconView() : ItemBinder(true) {}

    Engine::Ref<Engine::Image> _icon;
    Engine::Ref<Engine::Image> _glow;

protected:
    void ItemChanged(ItemDataView* view, Item oldItem, Item newItem) override;
};

// The approximate contents of a chest at a league stage, drawn by the chest preview presenter.
class IApproximateLootboxRewardsPresenter {
public:
    virtual ~IApproximateLootboxRewardsPresenter() = default;
    virtual void SetData(const std::shared_ptr<DataContainers::ChestServerData>& chest, std::int32_t leagueStage,
                         std::int32_t goldDeviation) = 0;
};

class ChestLeagueItemRewardsView : public ItemBinder {
public:
    ChestLeagueItemRewardsView() : ItemBinder(true) {}

    std::int32_t _leagueId = 0;
    IApproximateLootboxRewardsPresenter* _presenter = nullptr;

    // Used at the next item change.
    void SetData(std::int32_t leagueStage) { _leagueId = leagueStage; }

protected:
    void ItemChanged(ItemDataView* view, Item oldItem, Item newItem) override;
};

// The title key of the first matching kind: currency, chest, card, skin (its meta record), avatar.
class ItemTitleView : public ItemBinder {
public:
    Engine::Ref<Engine::Text> _titleText;

protected:
    void Awake() override;
    void OnDestroy() override;
    void ItemChanged(ItemDataView* view, Item oldItem, Item newItem) override;

private:
    void Redraw();

    std::string _key;
    bool _hasKey = false;
};

// _format with {0} the localized title and {1} the count; avatars are not titled here.
class ItemTitleAndCountView : public ItemBinder {
public:
    Engine::Ref<Engine::Text> _text;
    std::string _format;
    std::int32_t _count = 0;

    void UpdateCount(std::int32_t count);

protected:
    void Awake() override;
    void OnDestroy() override;
    void ItemChanged(ItemDataView* view, Item oldItem, Item newItem) override;

private:
    void Redraw();

    std::string _key;
    bool _hasKey = false;
};

class SkinIconView : public ItemBinder {
public:
    Engine::Ref<Engine::Image> _icon;

protected:
    void ItemChanged(ItemDataView* view, Item oldItem, Item newItem) override;
};

class SkinItemIconView : public ItemBinder {
public:
    SkinItemIconView() : ItemBinder(true) {}

    Engine::Ref<Engine::Image> _icon;

protected:
    void ItemChanged(ItemDataView* view, Item oldItem, Item newItem) override;
};

// Shown only when the skin's rarity has a gem.
class SkinItemGemView : public ItemBinder {
public:
    SkinItemGemView() : ItemBinder(true) {}

    Engine::Ref<Engine::Image> _gem;
    std::shared_ptr<const DataContainers::SkinCardViewResources> _resources;

protected:
    void ItemChanged(ItemDataView* view, Item oldItem, Item newItem) override;
};

// The skin rarity's name, coloured one card rarity lower (Basic as Common; Mythic, beyond the card rarities,
// white).
class SkinItemRarityTextView : public ItemBinder {
public:
    SkinItemRarityTextView() : ItemBinder(true) {}

    Engine::Ref<Engine::Text> _rarityText;
    std::shared_ptr<const DataContainers::CardViewResources> _resources;

protected:
    void Start() override;
    void OnDestroy() override;
    void ItemChanged(ItemDataView* view, Item oldItem, Item newItem) override;

private:
    void Redraw();

    bool _hasRarity = false;
    DataContainers::Customization::SkinRarity _rarity = DataContainers::Customization::SkinRarity::Basic;
};

class AvatarIconView : public ItemBinder {
public:
    AvatarIconView() : ItemBinder(true) {}

    Engine::Ref<Engine::Image> _avatar;

protected:
    void ItemChanged(ItemDataView* view, Item oldItem, Item newItem) override;
};

class AvatarItemIconView : public ItemBinder {
public:
    AvatarItemIconView() : ItemBinder(true) {}

    Engine::Ref<Engine::Image> _icon;

protected:
    void ItemChanged(ItemDataView* view, Item oldItem, Item newItem) override;
};

// The card level of the owned model: max-level text with the gradient at the rarity's maximum, else the
// level counted from 1; level 1 for a card not owned.
class CardLevelView : public Engine::MonoBehaviour {
public:
    Engine::Ref<Engine::Text> _levelText;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void CardChanged(std::shared_ptr<Models::CardModel> oldCard, std::shared_ptr<Models::CardModel> newCard);
    void LevelChanged(std::int32_t oldLevel, std::int32_t newLevel);
    void LanguageChanged();

    Engine::Ref<CardBinder> _binder;
    std::shared_ptr<Models::CardModel> _card;
};

} // namespace VT::MainMenuClasses::View::BaseItemClasses
