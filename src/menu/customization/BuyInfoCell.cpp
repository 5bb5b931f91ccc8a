/*
 * Fills and runs the buy window's cell for a bundle that holds one skin. A container passes the
 * bundle along a chain of factories until one matches the skin's slot and instantiates its
 * template; the new cell keeps the bundle and fills itself when it starts. The presenter moves the
 * skin from the bundle model to the info model and from there to the views. After a purchase it
 * plays the effects, and a click on the use button raises the close event before the skin is worn
 * or the emote panel opened.
 */
#include "menu/customization/BuyInfoCell.h"

#include "core/util/KLogger.h"
#include "data/adapter/IRegistryDataAdapter.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/di/DiContainer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "menu/customization/InfoWindow.h"

namespace VT::MainMenuClasses::Customization::Model {

SkinItem BuyInfoCellModel::GetSkin() {
    if (!_storeBundleData || !_registryDataAdapter) {
        return nullptr;
    }
    for (const auto& item : _storeBundleData->GetItemList()) {
        if (!item) {
            continue;
        }
        // An item without a skin record is passed over, not treated as a failure. For a list of a
        // null, a non-skin item and a skin, the third one's record is returned.
        if (SkinItem skin = _registryDataAdapter->GetSkinServerData(item->GetItemId())) {
            return skin;
        }
    }
    return nullptr;
}

} // namespace VT::MainMenuClasses::Customization::Model

namespace VT::MainMenuClasses::Customization::View {

void BuyInfoCellView::SetParent(Engine::Transform* parent) {
    ReparentKeepingRect(transform(), parent);
}

void BuyInfoCellView::PlayPurchaseAnimation() {
    Engine::RectTransform* label = _purchasedText.Get();
    if (!label) {
        return;
    }
    label->gameObject().SetActive(true);
    // A sequence still running from an earlier call would scale the same label against the new
    // one.
    if (_purchaseSequence) {
        _purchaseSequence->Kill();
    }
    _purchaseSequence = Engine::Tweens::NewSequence();
    // The label shrinks to 0.95 over 0.15 s, the effect starts there, and the label is back at
    // full size 0.05 s later, 0.2 s in all.
    _purchaseSequence->Append(Engine::Tweens::ScaleTo(*label, PressScale, PressSeconds));
    // The reference is copied into the callback and resolved only when it runs, so an effect
    // destroyed in the meantime is skipped and the view itself is not needed.
    _purchaseSequence->AppendCallback([effect = _purchasedEffect] {
        if (Engine::ParticleSystem* live = effect.Get()) {
            live->Play();
        }
    });
    _purchaseSequence->Append(Engine::Tweens::ScaleTo(*label, 1.0F, ReleaseSeconds));
}

void BuyInfoCellView::OnDestroy() {
    if (_purchaseSequence) {
        // Stops the sequence from working on the label after the view is gone.
        _purchaseSequence->Kill();
    }
}

} // namespace VT::MainMenuClasses::Customization::View

namespace VT::MainMenuClasses::Customization::Presenter {

void BuyInfoCellPresenter::Construct(Model::IBuyInfoCellModel& buyInfoCellModel, Model::IInfoCellModel& infoCellModel,
                                     View::IBuyInfoCellView& buyInfoCellView, View::ISkinInfoView& skinInfoView,
                                     View::ISkinButtonsView& skinButtonsView, View::ISkinModelView& skinModelView,
                                     ICustomizationWindowPresenter& customizationWindowPresenter,
                                     ISkinFeatureListPresenter& skinFeatureListPresenter) {
    _buyInfoCellModel = &buyInfoCellModel;
    _infoCellModel = &infoCellModel;
    _buyInfoCellView = &buyInfoCellView;
    _skinInfoView = &skinInfoView;
    _skinButtonsView = &skinButtonsView;
    _skinModelView = &skinModelView;
    _customizationWindowPresenter = &customizationWindowPresenter;
    _skinFeatureListPresenter = &skinFeatureListPresenter;
    // The object and method pair identifies the handler; OnDestroy passes an equal pair to take it
    // off again.
    _skinButtonsView->OnUseButtonClicked().Subscribe({this, &BuyInfoCellPresenter::UseButtonClicked});
}

void BuyInfoCellPresenter::OnDestroy() {
    // Null when the cell is destroyed without ever having been constructed.
    if (_skinButtonsView) {
        _skinButtonsView->OnUseButtonClicked().Unsubscribe({this, &BuyInfoCellPresenter::UseButtonClicked});
    }
}

void BuyInfoCellPresenter::Start() {
    // SetBundle only stores the bundle. The filling waits until here because SetData needs the
    // models that Construct provides.
    if (_storeBundleData) {
        SetData(_storeBundleData);
    }
}

void BuyInfoCellPresenter::SetData(const std::shared_ptr<DataContainers::IStoreBundleData>& bundle) {
    if (!_buyInfoCellModel || !_infoCellModel) {
        return;
    }
    // The bundle has to be stored first, as GetSkin on the next line searches it.
    _buyInfoCellModel->SetData(bundle);
    _infoCellModel->SetData(_buyInfoCellModel->GetSkin());
    const SkinItem& item = _infoCellModel->GetData();
    // Without a skin the info model has already been given null, but the views keep what they
    // showed.
    if (!item) {
        return;
    }
    const auto rarity = _infoCellModel->GetSkinRarity(item);
    _skinInfoView->SetName(_infoCellModel->GetSkinNameId(item));
    _skinInfoView->SetRarityBackground(rarity);
    _skinInfoView->SetRarityIcon(rarity);
    _skinInfoView->SetRarity(rarity);
    _skinInfoView->SetDescription(_infoCellModel->GetSkinDescriptionId(item));
    _skinFeatureListPresenter->SetData(item);
    _skinModelView->SetSkin(item);
    _skinModelView->Show();
}

void BuyInfoCellPresenter::SetParent(Engine::Transform* parent) {
    if (_buyInfoCellView) {
        _buyInfoCellView->SetParent(parent);
    }
}

void BuyInfoCellPresenter::SetPurchased(bool purchased) {
    // Works in one direction only: false does not take back an earlier purchase display.
    if (!purchased || !_buyInfoCellView) {
        return;
    }
    _buyInfoCellView->PlayPurchaseAnimation();
    _skinModelView->PlayBoughtAnimation();
}

void BuyInfoCellPresenter::SetCanUse(bool canUse) {
    if (!_skinButtonsView) {
        return;
    }
    if (canUse) {
        _skinButtonsView->ShowUseButton();
    } else {
        _skinButtonsView->HideUseButton();
    }
}

void BuyInfoCellPresenter::Dispose() {
    Engine::Object::Destroy(&gameObject());
}

void BuyInfoCellPresenter::UseButtonClicked() {
    // Raised before the item is looked at, so a cell without an item still closes the buy window.
    _onClose.Invoke();
    const SkinItem item = _infoCellModel ? _infoCellModel->GetData() : nullptr;
    if (!item) {
        return;
    }
    // An emote is not worn from here. This branch returns even when there is no window presenter,
    // so UseSkin is never reached for an emote.
    if (item->GetSlot() == DataContainers::Customization::SlotType::Emote) {
        if (_customizationWindowPresenter) {
            _customizationWindowPresenter->OpenEmotesPanel();
        }
        return;
    }
    // The model cannot be null here, since a null model would have given no item above.
    _infoCellModel->UseSkin(item);
}

} // namespace VT::MainMenuClasses::Customization::Presenter

namespace VT::MainMenuClasses::Customization::Factory {

bool BuyInfoCellFactory::CanHandle(DataContainers::IStoreBundleData& bundle) const {
    const auto& items = bundle.GetItemList();
    // The size is tested before front(), which must not be called on an empty list. A bundle of
    // two skins is refused by every factory, whatever their slots.
    if (items.size() != 1 || !items.front() || !_registryDataAdapter) {
        return false;
    }
    const SkinItem skin = _registryDataAdapter->GetSkinServerData(items.front()->GetItemId());
    return skin && skin->GetSlot() == Slot();
}

Presenter::IBuyInfoCellPresenter*
BuyInfoCellFactory::CreateCell(const std::shared_ptr<DataContainers::IStoreBundleData>& bundle) {
    if (!bundle) {
        return nullptr;
    }
    if (!CanHandle(*bundle)) {
        // Hands the bundle down the chain by recursion: an emote bundle is declined by body and
        // weapon and made by the third link. The last link returns null.
        BuyInfoCellFactory* next = _nextFactory.Get();
        return next ? next->CreateCell(bundle) : nullptr;
    }
    Engine::GameObject* cell = _container ? _container->InstantiateTemplate(_cellTemplate) : nullptr;
    auto* presenter = cell ? cell->GetComponent<Presenter::BuyInfoCellPresenter>() : nullptr;
    // A matching factory with a bad template ends the search, and no later link is tried. An
    // object made without the presenter is destroyed so that it does not stay in the scene.
    if (!presenter) {
        KLogger::LogError("BuyInfoCellFactory: the template \"" + _cellTemplate + "\" makes no buy cell");
        if (cell) {
            Engine::Object::Destroy(cell);
        }
        return nullptr;
    }
    // Must be set before the cell starts, because Start reads the stored bundle once.
    presenter->SetBundle(bundle);
    return presenter;
}

void BuyInfoCellFactoryContainer::Construct(BodyBuyInfoCellFactory& bodyBuyInfoCellFactory,
                                            WeaponBuyInfoCellFactory& weaponBuyInfoCellFactory,
                                            EmoteBuyInfoCellFactory& emoteBuyInfoCellFactory) {
    // The order of these calls is the order in which the factories are asked.
    SetFactory(bodyBuyInfoCellFactory);
    SetFactory(weaponBuyInfoCellFactory);
    SetFactory(emoteBuyInfoCellFactory);
}

void BuyInfoCellFactoryContainer::SetFactory(BuyInfoCellFactory& factory) {
    // _factory is the head where CreateCell begins; _nextFactory is handed over with it so the
    // chain can be extended.
    AppendToChain(_factory, _nextFactory, factory);
}

Presenter::IBuyInfoCellPresenter*
BuyInfoCellFactoryContainer::CreateCell(const std::shared_ptr<DataContainers::IStoreBundleData>& bundle) {
    BuyInfoCellFactory* head = _factory.Get();
    return head ? head->CreateCell(bundle) : nullptr;
}

} // namespace VT::MainMenuClasses::Customization::Factory
