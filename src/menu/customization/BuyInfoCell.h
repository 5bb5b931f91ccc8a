#pragma once

// The content a customization offer's buy window shows for a single-item bundle: the item's texts, features
// and model, a purchased effect once bought, and a use button that wears the new item (or opens the emote
// panel) and closes the buy window. A chain of factories, one per slot type, makes the cell of a bundle.

#include "data/profile/StoreBundleData.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/di/Inject.h"
#include "engine/reflect/HandlerList.h"
#include "menu/customization/CustomizationWindow.h"
#include "menu/customization/InfoCell.h"
#include "menu/customization/ItemPresentationViews.h"
#include "menu/customization/SkinCardViews.h"

#include <memory>
#include <string>

namespace Engine {
class DiContainer;
class ParticleSystem;
class RectTransform;
class Sequence;
class Transform;
} // namespace Engine

namespace VT {
class IRegistryDataAdapter;
}

namespace VT::MainMenuClasses::Customization::Model {

class IBuyInfoCellModel {
public:
    virtual ~IBuyInfoCellModel() = default;
    virtual void SetData(const std::shared_ptr<DataContainers::IStoreBundleData>& bundle) = 0;
    // The first of the bundle's items that has a skin record; none without one.
    virtual SkinItem GetSkin() = 0;
    virtual float GetPrice() = 0;
};

class BuyInfoCellModel : public Engine::MonoBehaviour, public IBuyInfoCellModel, public Engine::IInjectable {
    VT_INJECTABLE(BuyInfoCellModel);

public:
    void Construct(IRegistryDataAdapter& registryDataAdapter) { _registryDataAdapter = &registryDataAdapter; }
    void SetData(const std::shared_ptr<DataContainers::IStoreBundleData>& bundle) override {
        _storeBundleData = bundle;
    }
    SkinItem GetSkin() override;
    float GetPrice() override { return _storeBundleData ? _storeBundleData->GetPrice() : 0.0F; }

private:
    IRegistryDataAdapter* _registryDataAdapter = nullptr;
    std::shared_ptr<DataContainers::IStoreBundleData> _storeBundleData;
};

} // namespace VT::MainMenuClasses::Customization::Model

namespace VT::MainMenuClasses::Customization::View {

class IBuyInfoCellView {
public:
    virtual ~IBuyInfoCellView() = default;
    virtual void SetParent(Engine::Transform* parent) = 0;
    virtual void PlayPurchaseAnimation() = 0;
};

// The purchased label pops in with the purchase effect.
class BuyInfoCellView : public Engine::MonoBehaviour, public IBuyInfoCellView {
public:
    static constexpr float PressScale = 0.95F;
    static constexpr float PressSeconds = 0.15F;
    static constexpr float ReleaseSeconds = 0.05F;

    Engine::Ref<Engine::RectTransform> _purchasedText;
    Engine::Ref<Engine::ParticleSystem> _purchasedEffect;

    void SetParent(Engine::Transform* parent) override;
    void PlayPurchaseAnimation() override;

protected:
    void OnDestroy() override;

private:
    std::shared_ptr<Engine::Sequence> _purchaseSequence;
};

} // namespace VT::MainMenuClasses::Customization::View

namespace VT::MainMenuClasses::Customization::Presenter {

class IBuyInfoCellPresenter {
public:
    virtual ~IBuyInfoCellPresenter() = default;
    virtual Engine::Event<void()>& OnClose() = 0;
    virtual void SetData(const std::shared_ptr<DataContainers::IStoreBundleData>& bundle) = 0;
    virtual void SetParent(Engine::Transform* parent) = 0;
    virtual void SetPurchased(bool purchased) = 0;
    virtual void SetCanUse(bool canUse) = 0;
    virtual void Dispose() = 0;
};

class BuyInfoCellPresenter : public Engine::MonoBehaviour, public IBuyInfoCellPresenter, public Engine::IInjectable {
    VT_INJECTABLE(BuyInfoCellPresenter);

public:
    void Construct(Model::IBuyInfoCellModel& buyInfoCellModel, Model::IInfoCellModel& infoCellModel,
                   View::IBuyInfoCellView& buyInfoCellView, View::ISkinInfoView& skinInfoView,
                   View::ISkinButtonsView& skinButtonsView, View::ISkinModelView& skinModelView,
                   ICustomizationWindowPresenter& customizationWindowPresenter,
                   ISkinFeatureListPresenter& skinFeatureListPresenter);
    // The bundle the cell is made for; it fills the cell when the cell starts.
    void SetBundle(std::shared_ptr<DataContainers::IStoreBundleData> bundle) { _storeBundleData = std::move(bundle); }

    Engine::Event<void()>& OnClose() override { return _onClose; }
    void SetData(const std::shared_ptr<DataContainers::IStoreBundleData>& bundle) override;
    void SetParent(Engine::Transform* parent) override;
    void SetPurchased(bool purchased) override;
    void SetCanUse(bool canUse) override;
    void Dispose() override;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void UseButtonClicked();

    Model::IBuyInfoCellModel* _buyInfoCellModel = nullptr;
    Model::IInfoCellModel* _infoCellModel = nullptr;
    View::IBuyInfoCellView* _buyInfoCellView = nullptr;
    View::ISkinInfoView* _skinInfoView = nullptr;
    View::ISkinButtonsView* _skinButtonsView = nullptr;
    View::ISkinModelView* _skinModelView = nullptr;
    ICustomizationWindowPresenter* _customizationWindowPresenter = nullptr;
    ISkinFeatureListPresenter* _skinFeatureListPresenter = nullptr;
    std::shared_ptr<DataContainers::IStoreBundleData> _storeBundleData;
    Engine::Event<void()> _onClose;
};

} // namespace VT::MainMenuClasses::Customization::Presenter

namespace VT::MainMenuClasses::Customization::Factory {

// One link of the chain from a bundle to its buy cell: a bundle of exactly one item whose skin record is of
// this factory's slot.
class BuyInfoCellFactory : public Engine::MonoBehaviour, public Engine::IInjectable {
    VT_INJECTABLE(BuyInfoCellFactory);

public:
    std::string _cellTemplate;

    void Construct(Engine::DiContainer& container, IRegistryDataAdapter& registryDataAdapter) {
        _container = &container;
        _registryDataAdapter = &registryDataAdapter;
    }
    BuyInfoCellFactory& AddNextFactory(BuyInfoCellFactory& next) {
        _nextFactory = &next;
        return next;
    }
    // None when no factory of the chain takes the bundle.
    Presenter::IBuyInfoCellPresenter* CreateCell(const std::shared_ptr<DataContainers::IStoreBundleData>& bundle);
    bool CanHandle(DataContainers::IStoreBundleData& bundle) const;

protected:
    virtual DataContainers::Customization::SlotType Slot() const = 0;

private:
    Engine::DiContainer* _container = nullptr;
    IRegistryDataAdapter* _registryDataAdapter = nullptr;
    Engine::Ref<BuyInfoCellFactory> _nextFactory;
};

template <DataContainers::Customization::SlotType S> class SlotBuyInfoCellFactory : public BuyInfoCellFactory {
protected:
    DataContainers::Customization::SlotType Slot() const override { return S; }
};

class BodyBuyInfoCellFactory : public SlotBuyInfoCellFactory<DataContainers::Customization::SlotType::Body> {};
class WeaponBuyInfoCellFactory : public SlotBuyInfoCellFactory<DataContainers::Customization::SlotType::Weapon> {};
class EmoteBuyInfoCellFactory : public SlotBuyInfoCellFactory<DataContainers::Customization::SlotType::Emote> {};

class IBuyInfoCellFactoryContainer {
public:
    virtual ~IBuyInfoCellFactoryContainer() = default;
    virtual Presenter::IBuyInfoCellPresenter*
    CreateCell(const std::shared_ptr<DataContainers::IStoreBundleData>& bundle) = 0;
};

// Chains body, weapon and emote, in that order, when injected.
class BuyInfoCellFactoryContainer : public Engine::MonoBehaviour,
                                    public IBuyInfoCellFactoryContainer,
                                    public Engine::IInjectable {
    VT_INJECTABLE(BuyInfoCellFactoryContainer);

public:
    void Construct(BodyBuyInfoCellFactory& bodyBuyInfoCellFactory, WeaponBuyInfoCellFactory& weaponBuyInfoCellFactory,
                   EmoteBuyInfoCellFactory& emoteBuyInfoCellFactory);
    Presenter::IBuyInfoCellPresenter*
    CreateCell(const std::shared_ptr<DataContainers::IStoreBundleData>& bundle) override;
    // Appends the factory to the chain, as the information cells' container does.
    void SetFactory(BuyInfoCellFactory& factory);

private:
    Engine::Ref<BuyInfoCellFactory> _factory;
    Engine::Ref<BuyInfoCellFactory> _nextFactory;
};

} // namespace VT::MainMenuClasses::Customization::Factory
