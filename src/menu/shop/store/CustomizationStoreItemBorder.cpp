/*
 * Dresses store item views in the colours and pictures of their item's rarity each time the shown
 * item changes. Both components cast the new item to the one type they handle and leave the view
 * untouched for other kinds. The skin component subscribes itself in Start and leaves in
 * OnDestroy, while the card component is called through its ItemBinder base. Images, settings and
 * resources are optional, and a missing one skips just its own part.
 */
#include "menu/shop/store/CustomizationStoreItemBorder.h"

#include "core/util/KLogger.h"
#include "data/meta/CurrencyServerData.h"
#include "data/meta/SkinServerData.h"
#include "data/records/CardServerData.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "menu/cards/views/ItemDataView.h"

#include <cstddef>
#include <cstdint>
#include <stdexcept>

namespace VT::Shop {

namespace {

void Paint(const Engine::Ref<Engine::Image>& image, const Engine::Color& color) {
    if (Engine::Image* live = image.Get()) {
        live->setColor(color);
    }
}

void Draw(const Engine::Ref<Engine::Image>& image, const std::shared_ptr<Engine::Sprite>& sprite) {
    if (Engine::Image* live = image.Get()) {
        live->setSprite(sprite);
    }
}

// The border set's sprite at the index, or none when the data has fewer: pictures are not part of the data.
std::shared_ptr<Engine::Sprite> BorderSprite(const std::vector<std::shared_ptr<Engine::Sprite>>& sprites,
                                             std::size_t index) {
    // A set with one sprite gives null for index 1, and Draw passes that null on, so the frame
    // does not keep the sprite of an earlier item.
    return index < sprites.size() ? sprites[index] : nullptr;
}

} // namespace

void CustomizationStoreItemBorder::Start() {
    _view = GetComponent<MainMenuClasses::View::BaseItemClasses::ItemDataView>();
    if (auto* view = _view.Get()) {
        const MainMenuClasses::View::BaseItemClasses::ItemDataView::ItemHandler handler{
            this, &CustomizationStoreItemBorder::ItemChanged};
        view->ItemDataObservation().Subscribe(handler).Flush(handler);
    }
}

void CustomizationStoreItemBorder::OnDestroy() {
    // The reference is empty when Start found no view or never ran, and then there is nothing to
    // leave.
    if (auto* view = _view.Get()) {
        view->ItemDataObservation().Unsubscribe({this, &CustomizationStoreItemBorder::ItemChanged});
    }
}

void CustomizationStoreItemBorder::ItemChanged(MainMenuClasses::View::BaseItemClasses::ItemDataView*,
                                               std::shared_ptr<Identified>, std::shared_ptr<Identified> newItem) {
    const auto* skin = dynamic_cast<const DataContainers::Customization::SkinServerData*>(newItem.get());
    // A null item fails the cast as well, so clearing the item keeps the last look.
    if (!skin) {
        return;
    }
    const DataContainers::Customization::SkinRarity rarity = skin->GetRarity();
    if (_viewResources) {
        Paint(_background, _viewResources->GetSkinBackgroundColorForRarity(rarity));
        Paint(_titleBg, _viewResources->GetTextBackgroundColorForRarity(rarity));
        Paint(_timeBg, _viewResources->GetTextBackgroundColorForRarity(rarity));
    }
    if (!_settings) {
        return;
    }
    // The settings draw Basic to Legendary only: a rarer skin keeps the frame it has rather than failing.
    try {
        // GetFrame is evaluated before the first Draw, so when it throws for a rarity no frame,
        // strip or gem has changed yet. The colours above are already the new ones by then.
        Draw(_frame1, _settings->GetFrame(rarity));
        Draw(_frame2, _settings->GetFrame(rarity));
        Draw(_strip1, _settings->GetStrip(rarity));
        Draw(_strip2, _settings->GetStrip(rarity));
        if (Engine::Image* gem = _rarityGem.Get()) {
            const auto& sprite = _settings->GetGem(rarity);
            // A rarity without a gem hides the object, and the next one that has a gem shows it
            // again.
            gem->gameObject().SetActive(sprite != nullptr);
            gem->setSprite(sprite);
        }
    } catch (const std::invalid_argument&) {
        KLogger::LogWarning("CustomizationStoreItemBorder: no store frame for the rarity of " + skin->GetId());
    }
}

void CardRarityBorderView::ItemChanged(MainMenuClasses::View::BaseItemClasses::ItemDataView*, Item, Item newItem) {
    const auto* card = dynamic_cast<const DataContainers::CardServerData*>(newItem.get());
    if (!card || !_resources) {
        return;
    }
    // The card rarities sit one below the skin rarities of the same look (Common 0 is the skins' Common 1).
    const auto rarity =
        static_cast<DataContainers::Customization::SkinRarity>(static_cast<std::int32_t>(card->Rarity()) + 1);
    // A card of rarity 2 is painted as skin rarity 3; the sprite lookup below takes the same
    // shifted value.
    Paint(_backgroundImage, _resources->GetSkinBackgroundColorForRarity(rarity));
    const auto& sprites = _resources->GetBorderSpirtes(rarity);
    for (const auto& line : _lineImages) {
        Draw(line, BorderSprite(sprites, 0));
    }
    for (const auto& frame : _frameImages) {
        Draw(frame, BorderSprite(sprites, 1));
    }
}

} // namespace VT::Shop
