/*
 * Checks how the colours, sprites and gem of an item tile follow the rarity of the item it shows.
 * Two fixtures each build one tile object that holds an ItemDataView and a border component, and
 * wire child images straight into the border's fields. A test passes an item to SetData, runs one
 * frame so that the border starts, and reads the images back; later SetData calls must take effect
 * with no further frame. The colours and sprite names differ between rarities, so a wrong mapping
 * shows up as a wrong number or name.
 */
#include "menu/shop/store/CustomizationStoreItemBorder.h"

#include "menu/shop/test/ShopDoubles.h"

#include "data/meta/CurrencyServerData.h"
#include "data/meta/SkinServerData.h"
#include "data/records/CardServerData.h"
#include "engine/core/GameObject.h"
#include "engine/json/Json.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiChild.h"
#include "menu/cards/views/ItemDataView.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace VT::Shop {
namespace {

using DataContainers::Customization::SkinRarity;

// Builds a skin with just an id and a rarity. The id is derived from the enum's number, so skins
// of different rarities also differ in id.
std::shared_ptr<DataContainers::Customization::SkinServerData> SkinOf(SkinRarity rarity) {
    auto skin = std::make_shared<DataContainers::Customization::SkinServerData>();
    skin->Id = "skin_" + std::to_string(static_cast<int>(rarity));
    skin->Rarity = rarity;
    return skin;
}

// The members initialise in declaration order: item has to come first because the components and
// child images below are attached to it.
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

    // Fills in Common and Legendary alone. The other rarities keep whatever a default-constructed
    // settings object holds, which is how the test gets a rarity that cannot be drawn.
    CustomizationStoreItemBorderTest() {
        auto resources = std::make_shared<DataContainers::SkinCardViewResources>();
        // Skin colours vary in the red channel and text colours in the green one. A title painted
        // with the skin colour would therefore read 0.0 in green instead of 0.1 or 0.4.
        resources->CommonSkinColor = {0.1F, 0.0F, 0.0F, 1.0F};
        resources->LegendarySkinColor = {0.4F, 0.0F, 0.0F, 1.0F};
        resources->CommonTextColor = {0.0F, 0.1F, 0.0F, 1.0F};
        resources->LegendaryTextColor = {0.0F, 0.4F, 0.0F, 1.0F};
        auto settings = std::make_shared<DataContainers::StoreCustomizationItemViewSettings>();
        settings->CommonFrame = Engine::Sprite::Create("frame_common", {8.0F, 8.0F});
        settings->LegendaryFrame = Engine::Sprite::Create("frame_legendary", {8.0F, 8.0F});
        settings->CommonStrip = Engine::Sprite::Create("strip_common", {8.0F, 8.0F});
        settings->LegendaryStrip = Engine::Sprite::Create("strip_legendary", {8.0F, 8.0F});
        // No gem is set for Common, so a change from Legendary to Common has to hide a gem that
        // was visible.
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
    // The item is set before the first frame, so the border has to pick up data that was already
    // there when it starts, not just later changes.
    data->SetData(SkinOf(SkinRarity::Legendary));
    Frames(1);
    EXPECT_FLOAT_EQ(background->color().r, 0.4F) << "the item shown when the border starts is drawn at once";
    EXPECT_FLOAT_EQ(title->color().g, 0.4F);
    EXPECT_EQ(Name(frame), "frame_legendary");
    EXPECT_EQ(Name(strip), "strip_legendary");
    EXPECT_TRUE(gem->gameObject().activeSelf());
    EXPECT_EQ(Name(gem), "gem_legendary");

    // No frame runs from here on: the border must repaint inside the SetData call itself.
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

// Goes through the JSON reader instead of setting fields. Rarity 3 becomes {"Id": "card_3",
// "Rarity": 3}. A failed parse gives null, which the mapping test asserts against before using the
// card.
std::shared_ptr<DataContainers::WeaponCardServerData> CardOf(int rarity) {
    auto card = Engine::Json::Deserialize<DataContainers::WeaponCardServerData>(
        R"({"Id": "card_)" + std::to_string(rarity) + R"(", "Rarity": )" + std::to_string(rarity) + "}");
    return card.Ok() ? std::make_shared<DataContainers::WeaponCardServerData>(std::move(card).Value()) : nullptr;
}

struct CardRarityBorderViewTest : Testing::WorldFixture {
    Engine::GameObject& item = Engine::CreateUIObject("CardItem");
    MainMenuClasses::View::BaseItemClasses::ItemDataView* data =
        item.AddComponent<MainMenuClasses::View::BaseItemClasses::ItemDataView>();
    // Kept as a member because the border shares this same object: a test can change a sprite set
    // after construction and the border sees it at the next item.
    std::shared_ptr<DataContainers::SkinCardViewResources> resources =
        std::make_shared<DataContainers::SkinCardViewResources>();
    CardRarityBorderView* border = item.AddComponent<CardRarityBorderView>();
    Engine::Image* background = Engine::CreateUIChild(item, "Background").AddComponent<Engine::Image>();
    std::vector<Engine::Image*> images;

    CardRarityBorderViewTest() {
        // Each skin rarity its own colour and border pair, so a rarity shifted wrongly shows.
        const char* names[] = {"basic", "common", "rare", "epic", "legendary"};
        // The three arrays run in parallel, lowest rarity first, and the loop below pairs them by
        // index. Reordering one of them alone would give a rarity another one's colour or sprites.
        Engine::Color* colours[] = {&resources->BasicSkinColor, &resources->CommonSkinColor, &resources->RareSkinColor,
                                    &resources->EpicSkinColor, &resources->LegendarySkinColor};
        std::vector<std::shared_ptr<Engine::Sprite>>* borders[] = {
            &resources->BasicBorderSprites, &resources->CommonBorderSprites, &resources->RareBorderSprites,
            &resources->EpicBorderSprites, &resources->LegendaryBorderSprites};
        // Red becomes 0.1 x (i + 1): basic 0.1, common 0.2, rare 0.3, epic 0.4, legendary 0.5. In
        // each pair the line sprite is at index 0 and the frame sprite at index 1.
        for (std::size_t i = 0; i < 5; ++i) {
            *colours[i] = {0.1F * static_cast<float>(i + 1), 0.0F, 0.0F, 1.0F};
            *borders[i] = {Engine::Sprite::Create(std::string("line_") + names[i], {8.0F, 8.0F}),
                           Engine::Sprite::Create(std::string("frame_") + names[i], {8.0F, 8.0F})};
        }
        // The order matters: images 0 and 1 become the lines and images 2 and 3 the frames, and
        // the tests use the same indices.
        for (const char* name : {"Line0", "Line1", "Frame0", "Frame1"}) {
            images.push_back(Engine::CreateUIChild(item, name).AddComponent<Engine::Image>());
        }
        border->_resources = resources;
        border->_backgroundImage = background;
        border->_lineImages = {images[0], images[1]};
        border->_frameImages = {images[2], images[3]};
    }
    static std::string Name(const Engine::Image* image) { return image->sprite() ? image->sprite()->name() : "<none>"; }
};

TEST_F(CardRarityBorderViewTest, ACardTakesTheSkinLookOneRarityAboveItsOwn) {
    struct Case {
        int cardRarity;
        float colour;
        std::string look;
    };
    // Card rarity 0 expects 0.2, the common colour, and 3 expects 0.5, the legendary one. Basic,
    // at 0.1, is expected for no card; seeing it would mean the shift by one was lost.
    const Case cases[] = {{0, 0.2F, "common"}, {1, 0.3F, "rare"}, {2, 0.4F, "epic"}, {3, 0.5F, "legendary"}};
    bool first = true;
    for (const Case& c : cases) {
        auto card = CardOf(c.cardRarity);
        ASSERT_NE(card, nullptr);
        data->SetData(card);
        // The border needs a frame to start, once. The later cases check that SetData alone
        // repaints it.
        if (first) {
            Frames(1);
            first = false;
        }
        EXPECT_FLOAT_EQ(background->color().r, c.colour) << c.cardRarity;
        EXPECT_EQ(Name(images[0]), "line_" + c.look) << "every line takes the first border sprite";
        EXPECT_EQ(Name(images[1]), "line_" + c.look);
        EXPECT_EQ(Name(images[2]), "frame_" + c.look) << "every frame the second";
        EXPECT_EQ(Name(images[3]), "frame_" + c.look);
    }
}

TEST_F(CardRarityBorderViewTest, AnEmptyItemOrASkinChangesNothingAndAShortBorderSetLeavesTheFramesBare) {
    data->SetData(CardOf(3));
    Frames(1);
    data->SetData(nullptr);
    // A common skin would turn the red to 0.2 if the card border accepted skins; it has to stay at
    // the 0.5 of card rarity 3.
    data->SetData(SkinOf(SkinRarity::Common));
    EXPECT_FLOAT_EQ(background->color().r, 0.5F);
    EXPECT_EQ(Name(images[2]), "frame_legendary");

    // Pictures are not part of the data: a rarity whose set lacks its second sprite draws no frame.
    resources->CommonBorderSprites.pop_back();
    data->SetData(CardOf(0));
    EXPECT_EQ(Name(images[0]), "line_common");
    EXPECT_EQ(Name(images[2]), "<none>");
}

} // namespace
} // namespace VT::Shop
