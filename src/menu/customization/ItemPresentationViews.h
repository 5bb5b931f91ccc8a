#pragma once

// The small views that present one item inside an information cell: its texts and rarity art, its model (on
// the shared preview stage or as a picture) and the list of its special features. Each kind has two forms
// behind one interface; the cell's template picks one.

#include "data/meta/CurrencyServerData.h"
#include "data/meta/SkinServerData.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/di/Inject.h"
#include "menu/customization/CustomizationWindow.h"
#include "menu/customization/SkinCardParts.h"
#include "menu/customization/podium/Podium.h"

#include <memory>
#include <string>
#include <vector>

namespace Engine {
class GameObject;
class Image;
class Text;
} // namespace Engine

namespace VT {
class IRegistryDataAdapter;
}

namespace VT::MainMenuClasses::Customization::View {

class ISkinInfoView {
public:
    virtual ~ISkinInfoView() = default;
    virtual void SetName(const std::string& nameId) = 0;
    virtual void SetRarityBackground(DataContainers::Customization::SkinRarity rarity) = 0;
    virtual void SetRarityIcon(DataContainers::Customization::SkinRarity rarity) = 0;
    virtual void SetRarity(DataContainers::Customization::SkinRarity rarity) = 0;
    virtual void SetDescription(const std::string& descriptionId) = 0;
};

// The same texts and rarity art shown in several places at once (the description in one).
class SkinMultiInfoView : public Engine::MonoBehaviour, public ISkinInfoView {
public:
    std::vector<Engine::Ref<Engine::Text>> _nameTexts;
    std::vector<Engine::Ref<Engine::Image>> _rarityBackgroundImages;
    std::vector<Engine::Ref<Engine::Image>> _rarityIconImages;
    std::vector<Engine::Ref<Engine::Text>> _rarityTexts;
    Engine::Ref<Engine::Text> _descriptionText;
    std::shared_ptr<DataContainers::SkinCardViewResources> _skinCardViewResources;

    void SetName(const std::string& nameId) override;
    void SetRarityBackground(DataContainers::Customization::SkinRarity rarity) override;
    void SetRarityIcon(DataContainers::Customization::SkinRarity rarity) override;
    void SetRarity(DataContainers::Customization::SkinRarity rarity) override;
    void SetDescription(const std::string& descriptionId) override;
};

// One of each: the multi view's work over single elements.
class SkinInfoView : public Engine::MonoBehaviour, public ISkinInfoView {
public:
    Engine::Ref<Engine::Text> _nameText;
    Engine::Ref<Engine::Image> _rarityBackgroundImage;
    Engine::Ref<Engine::Image> _rarityIconImage;
    Engine::Ref<Engine::Text> _rarityText;
    Engine::Ref<Engine::Text> _descriptionText;
    std::shared_ptr<DataContainers::SkinCardViewResources> _skinCardViewResources;

    void SetName(const std::string& nameId) override;
    void SetRarityBackground(DataContainers::Customization::SkinRarity rarity) override;
    void SetRarityIcon(DataContainers::Customization::SkinRarity rarity) override;
    void SetRarity(DataContainers::Customization::SkinRarity rarity) override;
    void SetDescription(const std::string& descriptionId) override;
};

class ISkinModelView {
public:
    virtual ~ISkinModelView() = default;
    virtual bool IsVisible() const = 0;
    virtual void SetSkin(const SkinItem& item) = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual void PlayBoughtAnimation() = 0;
};

// The item on the menu's shared preview stage. Several cells carry one each; the one that showed the stage's
// content last is the current one, and only it takes the content down, so a cell leaving the centre does not
// hide the model of the cell that has just entered it.
class MannequinSkinModelView : public Engine::MonoBehaviour, public ISkinModelView {
public:
    static constexpr const char* BoughtAnimation = "Buy";

    MainMenu::Podium::Presenter::ContentMode _contentMode = MainMenu::Podium::Presenter::ContentMode::CHARACTER_IN_PREVIEW;
    float _fieldOfView = 30.0F;

    void SetPodium(Engine::MonoBehaviour& owner, MainMenu::Podium::Presenter::IPodiumPresenter& podium) {
        _podiumOwner = &owner;
        _podium = &podium;
    }
    bool IsVisible() const override { return _isVisible; }
    void SetSkin(const SkinItem& item) override;
    void Show() override;
    void Hide() override;
    void PlayBoughtAnimation() override;
    static MannequinSkinModelView* Current() { return _current.Get(); }

private:
    MainMenu::Podium::Presenter::IPodiumPresenter* Podium() const { return _podiumOwner.Get() ? _podium : nullptr; }

    Engine::Ref<Engine::MonoBehaviour> _podiumOwner;
    MainMenu::Podium::Presenter::IPodiumPresenter* _podium = nullptr;
    bool _isVisible = false;
    // Shared by every mannequin view; a destroyed current view reads as none.
    static inline Engine::Ref<MannequinSkinModelView> _current;
};

// The item's icon; always visible.
class SpriteSkinModelView : public Engine::MonoBehaviour, public ISkinModelView, public Engine::IInjectable {
    VT_INJECTABLE(SpriteSkinModelView);

public:
    Engine::Ref<Engine::Image> _image;

    void Construct(IRegistryDataAdapter& registryDataAdapter) { _registryDataAdapter = &registryDataAdapter; }
    bool IsVisible() const override { return true; }
    void SetSkin(const SkinItem& item) override;
    void Show() override {}
    void Hide() override {}
    void PlayBoughtAnimation() override {}

private:
    IRegistryDataAdapter* _registryDataAdapter = nullptr;
};

class ISkinFeatureListView {
public:
    virtual ~ISkinFeatureListView() = default;
    virtual void ShowFeatures(DataContainers::Meta::Customization::SkinFeature features) = 0;
    virtual void HideFeatures() = 0;
};

// One mark per feature the item may have.
class SkinFeatureListView : public Engine::MonoBehaviour, public ISkinFeatureListView {
public:
    struct FeatureItem {
        DataContainers::Meta::Customization::SkinFeature Feature = DataContainers::Meta::Customization::SkinFeature::None;
        Engine::Ref<Engine::GameObject> Item;
    };
    std::vector<FeatureItem> _items;

    void ShowFeatures(DataContainers::Meta::Customization::SkinFeature features) override;
    void HideFeatures() override;
};

} // namespace VT::MainMenuClasses::Customization::View

namespace VT::MainMenuClasses::Customization::Presenter {

// Shows the marks of the features the item's meta record names.
class SkinFeatureListPresenter : public Engine::MonoBehaviour,
                                 public ISkinFeatureListPresenter,
                                 public Engine::IInjectable {
    VT_INJECTABLE(SkinFeatureListPresenter);

public:
    void Construct(View::ISkinFeatureListView& skinFeatureListView, IRegistryDataAdapter& registryDataAdapter) {
        _skinFeatureListView = &skinFeatureListView;
        _registryDataAdapter = &registryDataAdapter;
    }
    void SetData(const SkinItem& item) override;

private:
    View::ISkinFeatureListView* _skinFeatureListView = nullptr;
    IRegistryDataAdapter* _registryDataAdapter = nullptr;
};

// For a cell without a feature list.
class EmptySkinFeatureListPresenter : public Engine::MonoBehaviour, public ISkinFeatureListPresenter {
public:
    void SetData(const SkinItem&) override {}
};

} // namespace VT::MainMenuClasses::Customization::Presenter
