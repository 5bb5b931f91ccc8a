#pragma once

// The rarity decoration of a skin item in the store: its background, frames, strips, gem and text backgrounds
// follow the rarity of the skin its item view shows.

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"

#include <memory>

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

namespace VT::MainMenuClasses::View::BaseItemClasses {
class ItemDataView;
}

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

} // namespace VT::Shop
