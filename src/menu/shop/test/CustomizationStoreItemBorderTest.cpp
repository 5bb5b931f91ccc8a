#include "menu/shop/store/CustomizationStoreItemBorder.h"

#include "menu/shop/test/ShopDoubles.h"

#include "data/meta/CurrencyServerData.h"
#include "data/meta/SkinServerData.h"
#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiChild.h"
#include "menu/cards/views/ItemDataView.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace VT::Shop {
namespace {

using DataContainers::Customization::SkinRarity;

std::shared_ptr<DataContainers::Customization::SkinServerData> SkinOf(SkinRarity rarity) {
    auto skin = std::make_shared<DataContainers::Customization::SkinServerData>();
    skin->Id = "skin_" + std::to_string(static_cast<int>(rarity));
    skin->Rarity = rarity;
    return skin;
}

struct CustomizationStoreItemBorderTest : Testing::WorldFixture {
    Engine::GameObject& item = Engine::CreateUIObject("CustomizationItem");
    MainMenuClasses::View::BaseItemClasses::ItemDataView* data =
        item.AddComponent<MainMenuClasses::View::BaseItemClasses::ItemDataView>();
    CustomizationStoreItemBorder* border = item.AddComponent<CustomizationStoreItemBorder>();
    Engine::Image* background = Engine::CreateUIChild(item, "Background").AddComponent<Engine::Image>();
    Engine::Image* frame = Engine::CreateUIChild(item, "Frame").AddComponent<Engine::Image>();
    Engine::Image* strip = Engine::CreateUIChild(item, "Strip").AddComponent<Engine::Image>();
    Engine::Image* gem = Engine::CreateUIChild(item, "Gem").AddComponent<Engine::Image>();
    Engine::Image* title = Engine::CreateUIChild(item, "Title").AddComponent<Engine::Image>();

    CustomizationStoreItemBorderTest() {
        auto resources = std::make_shared<DataContainers::SkinCardViewResources>();
        resources->CommonSkinColor = {0.1F, 0.0F, 0.0F, 1.0F};
        resources->LegendarySkinColor = {0.4F, 0.0F, 0.0F, 1.0F};
        resources->CommonTextColor = {0.0F, 0.1F, 0.0F, 1.0F};
        resources->LegendaryTextColor = {0.0F, 0.4F, 0.0F, 1.0F};
        auto settings = std::make_shared<DataContainers::StoreCustomizationItemViewSettings>();
        settings->CommonFrame = Engine::Sprite::Create("frame_common", {8.0F, 8.0F});
        settings->LegendaryFrame = Engine::Sprite::Create("frame_legendary", {8.0F, 8.0F});
        settings->CommonStrip = Engine::Sprite::Create("strip_common", {8.0F, 8.0F});
        settings->LegendaryStrip = Engine::Sprite::Create("strip_legendary", {8.0F, 8.0F});
        settings->LegendaryGem = Engine::Sprite::Create("gem_legendary", {8.0F, 8.0F});
        border->_viewResources = resources;
        border->_settings = settings;
        border->_background = background;
        border->_frame1 = frame;
        border->_strip1 = strip;
        border->_rarityGem = gem;
        border->_titleBg = title;
    }
    static std::string Name(const Engine::Image* image) { return image->sprite() ? image->sprite()->name() : "<none>"; }
};

TEST_F(CustomizationStoreItemBorderTest, TheSkinsRarityPaintsTheItemAndARarityWithoutAGemHidesIt) {
    data->SetData(SkinOf(SkinRarity::Legendary));
    Frames(1);
    EXPECT_FLOAT_EQ(background->color().r, 0.4F) << "the item shown when the border starts is drawn at once";
    EXPECT_FLOAT_EQ(title->color().g, 0.4F);
    EXPECT_EQ(Name(frame), "frame_legendary");
    EXPECT_EQ(Name(strip), "strip_legendary");
    EXPECT_TRUE(gem->gameObject().activeSelf());
    EXPECT_EQ(Name(gem), "gem_legendary");

    data->SetData(SkinOf(SkinRarity::Common));
    EXPECT_FLOAT_EQ(background->color().r, 0.1F) << "and again on every change";
    EXPECT_FLOAT_EQ(title->color().g, 0.1F);
    EXPECT_EQ(Name(frame), "frame_common");
    EXPECT_FALSE(gem->gameObject().activeSelf()) << "the common rarity has no gem here";

    data->SetData(nullptr);
    EXPECT_FLOAT_EQ(background->color().r, 0.1F) << "an empty item changes nothing";
    data->SetData(SkinOf(SkinRarity::Mythic));
    EXPECT_EQ(Name(frame), "frame_common") << "a rarity the settings cannot draw keeps the frame";
}

} // namespace
} // namespace VT::Shop
