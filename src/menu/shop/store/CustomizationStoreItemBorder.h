#pragma once

// The rarity decorations of store item views: a skin item's background, frames, strips, gem and text
// backgrounds follow its skin's rarity; a game card drawn in the skin style takes the skin rarity one above its
// own card rarity.

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "menu/cards/views/ItemDataView.h"

#include <memory>
#include <vector>

namespace Engine {
class Image;
}

namespace VT {
class Identified;
}

namespace VT::DataContainers {
class SkinCardViewResources;
class StoreCustomizationItemViewSettings;
} // namespace VT::DataContainers

namespace VT::Shop {

class CustomizationStoreItemBorder : public Engine::MonoBehaviour {
public:
    // Without settings the frames, strips and gem are left as they are; without resources, the colours.
    std::shared_ptr<const DataContainers::StoreCustomizationItemViewSettings> _settings;
    std::shared_ptr<const DataContainers::SkinCardViewResources> _viewResources;
    Engine::Ref<Engine::Image> _background;
    Engine::Ref<Engine::Image> _strip1;
    Engine::Ref<Engine::Image> _strip2;
    Engine::Ref<Engine::Image> _frame1;
    Engine::Ref<Engine::Image> _frame2;
    Engine::Ref<Engine::Image> _rarityGem;
    Engine::Ref<Engine::Image> _titleBg;
    Engine::Ref<Engine::Image> _timeBg;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void ItemChanged(MainMenuClasses::View::BaseItemClasses::ItemDataView* view, std::shared_ptr<Identified> oldItem,
                     std::shared_ptr<Identified> newItem);

    Engine::Ref<MainMenuClasses::View::BaseItemClasses::ItemDataView> _view;
};

class CardRarityBorderView : public MainMenuClasses::View::BaseItemClasses::ItemBinder {
public:
    // Catches up before its first frame, once its images are in.
    CardRarityBorderView() : ItemBinder(true) {}

    Engine::Ref<Engine::Image> _backgroundImage;
    // The lines take the first sprite of the rarity's border set, the frames the second.
    std::vector<Engine::Ref<Engine::Image>> _lineImages;
    std::vector<Engine::Ref<Engine::Image>> _frameImages;
    std::shared_ptr<const DataContainers::SkinCardViewResources> _resources;

protected:
    void ItemChanged(MainMenuClasses::View::BaseItemClasses::ItemDataView* view, Item oldItem, Item newItem) override;
};

} // namespace VT::Shop
