/*
 * Fills the widgets that present one item: localized texts, rarity art, a model on a shared stage
 * or a flat icon, and feature marks. The two info views hand their widgets to the same three
 * helpers as spans, the single-element view with spans of length one, so both forms treat missing
 * widgets and resources alike. The mannequin views share one static current reference: Show sets
 * it and Hide checks it before taking content off the stage. The feature presenter looks the item
 * up in the registry and then tells its view which marks to light.
 */
#include "menu/customization/ItemPresentationViews.h"

#include "data/adapter/IRegistryDataAdapter.h"
#include "data/localization/Localization.h"
#include "data/meta/LocalizationEnumTexts.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <array>
#include <cstdint>
#include <span>

namespace VT::MainMenuClasses::Customization::View {

namespace {

using DataContainers::Customization::SkinRarity;
using DataContainers::Meta::Customization::SkinFeature;

// Takes text that is already localized and skips references whose element is unset or gone; an
// empty span does nothing.
void ShowText(std::span<const Engine::Ref<Engine::Text>> texts, const std::string& text) {
    for (const auto& each : texts) {
        if (Engine::Text* label = each.Get()) {
            label->setText(text);
        }
    }
}

void ShowBackgrounds(std::span<const Engine::Ref<Engine::Image>> images,
                     const DataContainers::SkinCardViewResources* resources, SkinRarity rarity) {
    // Without the card resources the images keep the sprite they already have.
    if (!resources) {
        return;
    }
    for (const auto& each : images) {
        if (Engine::Image* image = each.Get()) {
            image->setSprite(resources->GetHeaderSpriteForRarity(rarity));
        }
    }
}

// A rarity without a gem shows no icon.
void ShowIcons(std::span<const Engine::Ref<Engine::Image>> images,
               const DataContainers::SkinCardViewResources* resources, SkinRarity rarity) {
    // Null both when the resources are missing and when the rarity has no gem, so the loop handles
    // the two cases in one way.
    const std::shared_ptr<Engine::Sprite> gem = resources ? resources->GetGemSpriteForRarity(rarity) : nullptr;
    for (const auto& each : images) {
        if (Engine::Image* image = each.Get()) {
            // The object is switched in both directions, so an icon hidden by one rarity comes
            // back with the next one that has a gem.
            image->gameObject().SetActive(gem != nullptr);
            if (gem) {
                image->setSprite(gem);
            }
        }
    }
}

} // namespace

void SkinMultiInfoView::SetName(const std::string& nameId) {
    ShowText(_nameTexts, Localization::GetText(nameId));
}

void SkinMultiInfoView::SetRarityBackground(SkinRarity rarity) {
    ShowBackgrounds(_rarityBackgroundImages, _skinCardViewResources.get(), rarity);
}

void SkinMultiInfoView::SetRarityIcon(SkinRarity rarity) {
    ShowIcons(_rarityIconImages, _skinCardViewResources.get(), rarity);
}

void SkinMultiInfoView::SetRarity(SkinRarity rarity) {
    ShowText(_rarityTexts, LocalizationEnumTexts::GetSkinCardRarityStringValue(rarity));
}

void SkinMultiInfoView::SetDescription(const std::string& descriptionId) {
    // A span of one over the member itself; no copy of the reference is made, and the member
    // outlives the call.
    ShowText({&_descriptionText, 1}, Localization::GetText(descriptionId));
}

void SkinInfoView::SetName(const std::string& nameId) {
    ShowText({&_nameText, 1}, Localization::GetText(nameId));
}

void SkinInfoView::SetRarityBackground(SkinRarity rarity) {
    ShowBackgrounds({&_rarityBackgroundImage, 1}, _skinCardViewResources.get(), rarity);
}

void SkinInfoView::SetRarityIcon(SkinRarity rarity) {
    ShowIcons({&_rarityIconImage, 1}, _skinCardViewResources.get(), rarity);
}

void SkinInfoView::SetRarity(SkinRarity rarity) {
    ShowText({&_rarityText, 1}, LocalizationEnumTexts::GetSkinCardRarityStringValue(rarity));
}

void SkinInfoView::SetDescription(const std::string& descriptionId) {
    ShowText({&_descriptionText, 1}, Localization::GetText(descriptionId));
}

void MannequinSkinModelView::SetSkin(const SkinItem& item) {
    // Podium() gives null once the stage's owner is destroyed, even though the raw stage pointer
    // is still set, so the pointer is read through it here and below.
    MainMenu::Podium::Presenter::IPodiumPresenter* podium = Podium();
    if (!podium || !item) {
        return;
    }
    // The stage is shared, so this view's mode and field of view and a fresh transform go in
    // before the content; otherwise the item could appear with what another view left there.
    // Setting an item does not make this view the current one; Show does.
    podium->SetContentMode(_contentMode);
    podium->SetFieldOfView(_fieldOfView);
    podium->ResetTransform();
    podium->SetContent(item->GetId(), false);
}

void MannequinSkinModelView::Show() {
    _current = this;
    if (auto* podium = Podium()) {
        podium->ShowContent();
    }
    _isVisible = true;
}

void MannequinSkinModelView::Hide() {
    // Say A shows, then B shows, then A hides: _current is B, so the stage is left alone and only
    // A's flag drops. When B hides later it is still current, so it takes the content down and
    // clears the reference.
    if (_current.Get() == this) {
        if (auto* podium = Podium()) {
            podium->HideContent();
        }
        _current = nullptr;
    }
    _isVisible = false;
}

void MannequinSkinModelView::PlayBoughtAnimation() {
    if (auto* podium = Podium()) {
        podium->PlayAnimation(BoughtAnimation);
    }
}

void SpriteSkinModelView::SetSkin(const SkinItem& item) {
    Engine::Image* image = _image.Get();
    // Until Construct has supplied the registry, or while the item is null, the picture stays as
    // it was.
    if (!image || !item || !_registryDataAdapter) {
        return;
    }
    const auto meta = _registryDataAdapter->GetSkinMetaData(item->GetId());
    // An item the registry does not know sets a null sprite, so the previous item's icon does not
    // linger.
    image->setSprite(meta ? meta->GetIcon() : nullptr);
}

// Sets the mark of each listed value on or off, so marks left from an earlier item are cleared
// without calling HideFeatures first.
void SkinFeatureListView::ShowFeatures(SkinFeature features) {
    static constexpr std::array Values{SkinFeature::None,      SkinFeature::Recolor, SkinFeature::Vfx,
                                       SkinFeature::Animation, SkinFeature::Sound,   SkinFeature::Effect};
    const auto bits = static_cast<std::int32_t>(features);
    for (const SkinFeature value : Values) {
        for (const FeatureItem& entry : _items) {
            // The first entry for a value decides: after it the break ends the search, even if its
            // object is gone, and a second entry with the same value keeps its state.
            if (entry.Feature != value) {
                continue;
            }
            if (Engine::GameObject* mark = entry.Item.Get()) {
                const auto wanted = static_cast<std::int32_t>(value);
                // A mark lights when all bits of its value are present: with bits 6, a value of 2
                // passes (6 & 2 is 2) and a value of 1 does not (6 & 1 is 0).
                mark->SetActive((bits & wanted) == wanted);
            }
            break;
        }
    }
}

void SkinFeatureListView::HideFeatures() {
    for (const FeatureItem& entry : _items) {
        if (Engine::GameObject* mark = entry.Item.Get()) {
            mark->SetActive(false);
        }
    }
}

} // namespace VT::MainMenuClasses::Customization::View

namespace VT::MainMenuClasses::Customization::Presenter {

void SkinFeatureListPresenter::SetData(const SkinItem& item) {
    // A null item returns here and leaves the marks unchanged, unlike an item without a meta
    // record, which clears them below.
    if (!_skinFeatureListView || !_registryDataAdapter || !item) {
        return;
    }
    const auto meta = _registryDataAdapter->GetSkinMetaData(item->GetId());
    const auto features = meta ? meta->GetFeature() : DataContainers::Meta::Customization::SkinFeature::None;
    if (features != DataContainers::Meta::Customization::SkinFeature::None) {
        _skinFeatureListView->ShowFeatures(features);
    } else {
        // ShowFeatures with None would light an entry made for None, because a value matches
        // itself in the bit test; HideFeatures turns that entry off too.
        _skinFeatureListView->HideFeatures();
    }
}

} // namespace VT::MainMenuClasses::Customization::Presenter
