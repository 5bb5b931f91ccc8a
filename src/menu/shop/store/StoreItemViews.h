#pragma once

// The item views inside a store tile and the tile's dictionary of them: each item is made from its template
// rooted in an ItemPresenter; the tile view finds an item's count label and bonus badge by the item's id.

#include "data/profile/DailyOfferData.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace Engine {
class CanvasGroup;
class GameObject;
class RectTransform;
class Text;
class Transform;
} // namespace Engine

namespace VT {
class AlignedGridLayoutGroup;
class Identified;
} // namespace VT

namespace VT::MainMenuClasses::View::BaseItemClasses {
class ItemDataView;
}

namespace VT::DataContainers {
class IItemData;
class IBonusData;
class IStoreBundleData;
} // namespace VT::DataContainers

namespace VT::Shop {

class IStoreBundleAnimation;

class IItemView {
public:
    virtual ~IItemView() = default;
    virtual void SetData(const std::shared_ptr<Identified>& record) = 0;
};

class IItemPresenter {
public:
    virtual ~IItemPresenter() = default;
    virtual void SetData(std::shared_ptr<Identified> record) = 0;
    virtual void SetParent(Engine::Transform& parent) = 0;
    virtual Engine::GameObject& GetSceneObject() = 0;
};

// The root of an item template: hands its record to the item view on its first frame.
class ItemPresenter : public Engine::MonoBehaviour, public IItemPresenter {
public:
    void Construct(std::shared_ptr<Identified> record) { _data = std::move(record); }
    void SetData(std::shared_ptr<Identified> record) override { _data = std::move(record); }
    void SetParent(Engine::Transform& parent) override;
    Engine::GameObject& GetSceneObject() override { return gameObject(); }
    const std::shared_ptr<Identified>& Data() const { return _data; }

protected:
    void Start() override;

private:
    std::shared_ptr<Identified> _data;
};

// Shows the record through the item data view beside it, whose binders draw the card, chest, currency or skin.
class ItemView : public Engine::MonoBehaviour, public IItemView {
public:
    void SetData(const std::shared_ptr<Identified>& record) override;
};

class IItemBonusView {
public:
    virtual ~IItemBonusView() = default;
    virtual void SetData(int bonus) = 0;
};

class ItemBonusView : public Engine::MonoBehaviour, public IItemBonusView {
public:
    Engine::Ref<Engine::Text> _bonusText;
    Engine::Ref<Engine::GameObject> _bonusContent;

    void SetData(int bonus) override;
};

class IStoreItemCountView {
public:
    virtual ~IStoreItemCountView() = default;
    virtual void SetCountView(int count) = 0;
};

class StoreItemCountView : public Engine::MonoBehaviour, public IStoreItemCountView {
public:
    Engine::Ref<Engine::Text> _countText;
    std::string _format;

    void SetCountView(int count) override;
};

// The name and count label of an item: the name follows the item shown beside it, the count the tile.
class ItemNameAndCountView : public Engine::MonoBehaviour, public IStoreItemCountView {
public:
    Engine::Ref<Engine::Text> _itemNameAndCountText;
    // Composite format of the name and the count.
    std::string _format;

    void SetCountView(int count) override;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void ItemChanged(MainMenuClasses::View::BaseItemClasses::ItemDataView* sender, std::shared_ptr<Identified> oldItem,
                     std::shared_ptr<Identified> newItem);
    void Draw();

    Engine::Ref<MainMenuClasses::View::BaseItemClasses::ItemDataView> _view;
    std::string _itemName;
    int _itemCount = 0;
};

// The tile's side of its items: which item object stands for which item id.
class IStoreBundleView {
public:
    virtual ~IStoreBundleView() = default;
    virtual void SetPrice(DataContainers::PriceType type, float price, const std::string& isoCurrency) = 0;
    virtual void AddItemView(const std::string& id, Engine::GameObject& item) = 0;
    virtual void SetBonusFor(const DataContainers::IBonusData& bonus) = 0;
    virtual void SetCountFor(const DataContainers::IItemData& item, int amount) = 0;
    virtual void PlayPurchaseAnimation() = 0;
    virtual void CompletePurchaseAnimation() = 0;
    virtual void PlayBouncingAnimation() = 0;
    virtual void CompleteBouncingAnimation() = 0;
    virtual void SetCanClick(bool canClick) = 0;
    virtual void PlayLockAnimation() = 0;
    virtual void PlayUnlockAnimation() = 0;
};

// A price as a tile draws it; none for a quest-point price, which a tile cannot show.
std::optional<std::string> StorePriceText(DataContainers::PriceType type, float price, const std::string& isoCode);

class StoreBundleView : public Engine::MonoBehaviour, public IStoreBundleView {
public:
    Engine::Ref<Engine::Text> _priceText;
    // Takes the tile's touches.
    Engine::Ref<Engine::CanvasGroup> _inputGroup;
    std::function<void()> _gemPriceActions;
    std::function<void()> _goldPriceActions;

    // Kept to draw again in another language; a price the tile cannot show leaves the label as it was.
    void SetPrice(DataContainers::PriceType type, float price, const std::string& isoCurrency) override;
    void AddItemView(const std::string& id, Engine::GameObject& item) override;
    void SetBonusFor(const DataContainers::IBonusData& bonus) override;
    void SetCountFor(const DataContainers::IItemData& item, int amount) override;
    // The tile's own animation, then each item's that has one.
    void PlayPurchaseAnimation() override;
    void CompletePurchaseAnimation() override;
    void PlayBouncingAnimation() override;
    void CompleteBouncingAnimation() override;
    void SetCanClick(bool canClick) override;
    // The tile's own animation only.
    void PlayLockAnimation() override;
    void PlayUnlockAnimation() override;
    const std::map<std::string, Engine::Ref<Engine::GameObject>>& ItemDictionary() const { return _itemDictionary; }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    Engine::GameObject* ItemObject(const std::string& id) const;
    void OnLocaleUpdate();
    void DrawPrice();
    IStoreBundleAnimation* Animation();
    template <class F> void EachAnimation(F play);

    std::map<std::string, Engine::Ref<Engine::GameObject>> _itemDictionary;
    std::optional<DataContainers::PriceType> _priceType;
    float _price = 0.0F;
    std::string _isoCurrency;
    bool _listening = false;
};

// The tile's title: the localized bundle name, again on every language change.
class IStoreBundleTitleView {
public:
    virtual ~IStoreBundleTitleView() = default;
    virtual void SetTitle(DataContainers::IStoreBundleData& bundle) = 0;
};

class StoreBundleTitleView : public Engine::MonoBehaviour, public IStoreBundleTitleView {
public:
    Engine::Ref<Engine::Text> _titleText;

    void SetTitle(DataContainers::IStoreBundleData& bundle) override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void UpdateText();

    std::optional<std::string> _nameID;
};

// A tome tile's title: a paid tome's title takes the chest's title style.
class StoreTomeBundleTitleView : public StoreBundleTitleView {
public:
    void SetTitle(DataContainers::IStoreBundleData& bundle) override;
};

// A section of the store: its grid of tiles and the input group that holds them while purchases run.
class IStoreSectionView {
public:
    virtual ~IStoreSectionView() = default;
    virtual void AddItem(Engine::Transform& tile) = 0;
    virtual int GetLineCount() const = 0;
    virtual void SetBlock(bool value) = 0;
    virtual Engine::RectTransform* GetTitleTransform() const = 0;
};

class StoreSectionView : public Engine::MonoBehaviour, public IStoreSectionView {
public:
    Engine::Ref<Engine::RectTransform> _itemsHolder;
    // The holder's grid, with a fixed column count.
    Engine::Ref<AlignedGridLayoutGroup> _grid;
    Engine::Ref<Engine::CanvasGroup> _inputGroup;
    Engine::Ref<Engine::RectTransform> _title;

    // Into the grid after the tiles already there, keeping its local placement.
    void AddItem(Engine::Transform& tile) override;
    int GetLineCount() const override;
    void SetBlock(bool value) override;
    Engine::RectTransform* GetTitleTransform() const override { return _title.Get(); }
};

// "{0:N0}": thousands grouped with commas, no decimals (the en-US form).
std::string GroupedThousands(int value);

} // namespace VT::Shop
