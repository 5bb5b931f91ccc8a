#include "menu/shop/store/CustomizationStoreItemBorder.h"

#include "core/util/KLogger.h"
#include "data/meta/CurrencyServerData.h"
#include "data/meta/SkinServerData.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "menu/cards/views/ItemDataView.h"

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
    if (auto* view = _view.Get()) {
        view->ItemDataObservation().Unsubscribe({this, &CustomizationStoreItemBorder::ItemChanged});
    }
}

void CustomizationStoreItemBorder::ItemChanged(MainMenuClasses::View::BaseItemClasses::ItemDataView*,
                                               std::shared_ptr<Identified>, std::shared_ptr<Identified> newItem) {
    const auto* skin = dynamic_cast<const DataContainers::Customization::SkinServerData*>(newItem.get());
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
        Draw(_frame1, _settings->GetFrame(rarity));
        Draw(_frame2, _settings->GetFrame(rarity));
        Draw(_strip1, _settings->GetStrip(rarity));
        Draw(_strip2, _settings->GetStrip(rarity));
        if (Engine::Image* gem = _rarityGem.Get()) {
            const auto& sprite = _settings->GetGem(rarity);
            gem->gameObject().SetActive(sprite != nullptr);
            gem->setSprite(sprite);
        }
    } catch (const std::invalid_argument&) {
        KLogger::LogWarning("CustomizationStoreItemBorder: no store frame for the rarity of " + skin->GetId());
    }
}

} // namespace VT::Shop
