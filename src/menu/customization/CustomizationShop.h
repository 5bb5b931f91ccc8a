#pragma once

// The customization pieces of the store: its section of three offer slots, each showing its offer's tile (or
// the empty-slot placeholder) with the offer's remaining time, and the content of the customization buy window:
// the item's buy cell with the buy and OK buttons.

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "menu/customization/BuyInfoCell.h"
#include "menu/shop/daily_offers/CustomizationOffers.h"
#include "menu/shop/purchase/BuyWindow.h"
#include "menu/shop/store/StoreWindow.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace Engine {
class CanvasGroup;
class GameObject;
class RectTransform;
class Transform;
class Tweener;
} // namespace Engine

namespace VT::MainMenuClasses::Customization::View {

class CustomizationSectionView : public Engine::MonoBehaviour, public Shop::Customization::ICustomizationSectionView {
public:
    // One parent per slot.
    std::array<Engine::Ref<Engine::RectTransform>, Shop::Customization::SlotCount> _itemsHolder;
    Engine::Ref<Engine::CanvasGroup> _canvasGroup;
    Engine::Ref<Engine::RectTransform> _titleRectTransform;

    // Under the slot's holder, filling it.
    void AddItem(Engine::Transform& tile, int slot) override;
    // The slots are fixed: a tile without a slot has no place.
    void AddItem(Engine::Transform& /*tile*/) override {}
    int GetLineCount() const override { return 1; }
    void SetBlock(bool value) override;
    Engine::RectTransform* GetTitleTransform() const override { return _titleRectTransform.Get(); }
};

class IBuyCustomizationView {
public:
    virtual ~IBuyCustomizationView() = default;
    virtual Engine::Transform* GetCellHolder() = 0;
    virtual void ShowBuyButton() = 0;
    virtual void HideBuyButton() = 0;
    virtual void ShowOkButton() = 0;
    virtual void HideOkButton() = 0;
    virtual void StartBuyButtonAnimation() = 0;
    virtual void StopBuyButtonGlowAnimation() = 0;
};

class BuyCustomizationView : public Engine::MonoBehaviour, public IBuyCustomizationView {
public:
    static constexpr float GlowSeconds = 1.0F;

    Engine::Ref<Engine::Transform> _cellHolder;
    Engine::Ref<Engine::GameObject> _buyButton;
    Engine::Ref<Engine::GameObject> _okButton;
    Engine::Ref<Engine::CanvasGroup> _buyButtonGlow;

    Engine::Transform* GetCellHolder() override { return _cellHolder.Get(); }
    void ShowBuyButton() override { Show(_buyButton, true); }
    void HideBuyButton() override { Show(_buyButton, false); }
    void ShowOkButton() override { Show(_okButton, true); }
    void HideOkButton() override { Show(_okButton, false); }
    // The glow fades out and back endlessly; made once and replayed from full opacity.
    void StartBuyButtonAnimation() override;
    void StopBuyButtonGlowAnimation() override;

protected:
    void OnDestroy() override;

private:
    static void Show(const Engine::Ref<Engine::GameObject>& button, bool shown);

    std::shared_ptr<Engine::Tweener> _buyButtonAnimation;
};

} // namespace VT::MainMenuClasses::Customization::View

namespace VT::MainMenuClasses::Customization::Presenter {

// A fixed row of three slots filled by the store's daily customization offers; a slot without an offer shows
// the placeholder.
class CustomizationSectionPresenter : public Engine::MonoBehaviour,
                                      public Shop::IStoreSectionPresenter,
                                      public Shop::Customization::ICustomizationSectionPresenter {
public:
    // The placeholder's template; a copy fills each slot that has nothing to offer.
    std::string _emptyBundlePresenter;

    CustomizationSectionPresenter();
    void Construct(Shop::Customization::ICustomizationSectionView& storeSectionView,
                   Shop::IBundleFactoryContainer& bundleFactoryContainer);

    // ICustomizationSectionPresenter
    void SetBundleData(const Shop::Customization::BundlePtr& bundle, int slot) override;
    Engine::RectTransform* GetBundleTransform(int slot) override;
    void SetRemainTime(int slot, TimeSpan time) override;

    // IStoreSectionPresenter
    std::shared_ptr<DataContainers::IStoreBundleData> GetItem(const std::string& id) const override;
    const std::shared_ptr<Shop::BundleList>& GetBundleList() const override { return _bundleDataList; }
    // A slot that shows the placeholder has no store tile here.
    const std::vector<Shop::StoreBundlePresenter*>& GetItemPresenters() const override { return _bundlePresenterList; }
    void SetBundleList(std::shared_ptr<Shop::BundleList> bundles) override;
    void SetItemBonuses(const std::optional<Shop::BonusList>& /*bonuses*/) override {}
    Engine::RectTransform* GetTitleTransform() const override;
    void SetBlock(bool block) override;
    int GetLineCount() const;
    Engine::RectTransform* GetPresentersTransforms() const { return nullptr; }

    // The placeholder shown in a slot, or none.
    Shop::Customization::EmptyBundlePresenter* EmptyPresenter(int slot) const;

private:
    void ClearSlot(std::size_t slot);

    std::shared_ptr<Shop::BundleList> _bundleDataList;
    std::vector<Shop::StoreBundlePresenter*> _bundlePresenterList;
    std::array<Engine::Ref<Shop::Customization::EmptyBundlePresenter>, Shop::Customization::SlotCount> _emptyPresenters;
    Shop::Customization::ICustomizationSectionView* _storeSectionView = nullptr;
    Shop::IBundleFactoryContainer* _bundleFactoryContainer = nullptr;
};

// The customization buy window's content: the bundle's buy cell, then the buy button until the purchase
// succeeds and the OK button after it.
class BuyCustomizationPresenter : public Engine::MonoBehaviour, public Shop::IBuyItemPresenter {
public:
    void Construct(View::IBuyCustomizationView& buyCustomizationView, Shop::IBuyWindowPresenter& buyWindowPresenter,
                   Factory::IBuyInfoCellFactoryContainer& buyInfoCellFactoryContainer);

    void CreateItem(Shop::IStoreBundleModel& model) override;
    void Prepare() override {}
    void Success() override;
    // A failed purchase leaves the buy button and the cell as they were.
    void Fail() override {}
    void Dispose() override;

    IBuyInfoCellPresenter* Cell() const { return _buyInfoCellOwner.Get() ? _buyInfoCellPresenter : nullptr; }

private:
    void CellClosed();

    View::IBuyCustomizationView* _buyCustomizationView = nullptr;
    Shop::IBuyWindowPresenter* _buyWindowPresenter = nullptr;
    Factory::IBuyInfoCellFactoryContainer* _buyInfoCellFactoryContainer = nullptr;
    IBuyInfoCellPresenter* _buyInfoCellPresenter = nullptr;
    // The cell's component, so a cell destroyed with the menu reads as none.
    Engine::Ref<Engine::MonoBehaviour> _buyInfoCellOwner;
};

} // namespace VT::MainMenuClasses::Customization::Presenter

namespace VT::MainMenuClasses::Customization {

// Puts the customization section and the buy window's content into the store the menu canvas holds, with
// the buy cells made by the chain the information window holds. Logged and skipped when the store is absent.
void AddCustomizationShop(Engine::GameObject& menuCanvas, Factory::IBuyInfoCellFactoryContainer& buyCells);

} // namespace VT::MainMenuClasses::Customization
