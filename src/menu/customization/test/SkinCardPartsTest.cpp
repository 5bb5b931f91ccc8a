/*
 * Feeds registered skins to card objects and reads back what their views display: border, rarity
 * label, name, feature icon, padlock and selection frames. The fixture first writes the skins,
 * their presentation records and the language texts, then registers the card templates. Most tests
 * instantiate a template, swap in resources with telltale values and call SetData, which draws
 * through the views sitting on the same object. The lock test assembles its card by hand instead,
 * and the animation test advances the runtime's frames. The chosen language outlives a test, so
 * the one that changes it puts English back.
 */
#include "menu/customization/SkinCardViews.h"

#include "menu/customization/test/CustomizationTesting.h"

#include "data/localization/Localization.h"
#include "data/meta/CurrencyServerData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/math/Color.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiChild.h"
#include "menu/customization/SkinCardTemplates.h"
#include "menu/customization/SkinCardsContainer.h"
#include "menu/services/CustomizationHelper.h"
#include "testing/MetaFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace VT::MainMenuClasses::Customization {
namespace {

using DataContainers::Customization::SkinRarity;
using DataContainers::Customization::SlotType;

using namespace Testing;

// Cards as the window's templates build them, fed items with presentation records, under rarity resources whose
// every colour and picture tells its rarity.
struct SkinCardPartsTest : MetaTest::MetaFixture, ProfileParts {
    // One resource set is shared by the cards of a test; Card() hands it to the border view of
    // each card it makes.
    std::shared_ptr<DataContainers::SkinCardViewResources> resources =
        std::make_shared<DataContainers::SkinCardViewResources>();

    SkinCardPartsTest() {
        Skin("knight", "", SkinRarity::Epic, 0);
        Skin("knight_red", "knight", SkinRarity::Common, 1);
        Skin("relic", "", SkinRarity::Mythic, 16);
        Skin("plain", "", SkinRarity::Basic, 0);
        Skin("ruby", "", SkinRarity::Rare, 2);
        // The knight is the one skin with a Russian name, which is enough to show a text changing
        // with the language.
        root.Write("Localization/Russian.json", "{\"Culture\": \"ru-RU\", \"NAME_knight\": \"Рыцарь\"}");
        Localize("\"NAME_knight\": \"Knight\", \"NAME_knight_red\": \"Red knight\"");
        Localization::SetLanguage("English");
        const auto sprite = [](const std::string& name) { return Engine::Sprite::Create(name, {1.0F, 1.0F}); };
        // The red channel tells skin colours apart and the green channel tells text colours apart.
        // A check on one channel therefore names both the rarity and the kind of colour: 0.3 in
        // red is the rare skin colour, 0.3 in green the rare text colour.
        resources->BasicSkinColor = {0.1F, 0.0F, 0.0F, 1.0F};
        resources->RareSkinColor = {0.3F, 0.0F, 0.0F, 1.0F};
        resources->EpicSkinColor = {0.4F, 0.0F, 0.0F, 1.0F};
        resources->BasicTextColor = {0.0F, 0.1F, 0.0F, 1.0F};
        resources->RareTextColor = {0.0F, 0.3F, 0.0F, 1.0F};
        resources->EpicTextColor = {0.0F, 0.4F, 0.0F, 1.0F};
        resources->CommonGemSprite = sprite("CommonGem");
        resources->RareGemSprite = sprite("RareGem");
        resources->EpicGemSprite = sprite("EpicGem");
        // The first sprite of a pair ends up on the two line images and the second on the two
        // frame images, so a swapped pair shows as a wrong name in the border test.
        resources->BasicBorderSprites = {sprite("BasicLine"), sprite("BasicFrame")};
        resources->RareBorderSprites = {sprite("RareLine"), sprite("RareFrame")};
        resources->EpicBorderSprites = {sprite("EpicLine"), sprite("EpicFrame")};
        // Card() instantiates by template path, so the templates have to be registered before a
        // test asks for one.
        SkinCardTemplates::Register();
    }

    // Writes a skin in two halves that must agree on the id: the registry entry with slot, base
    // and rarity, and the presentation asset with name id and feature. The name id is derived, so
    // "ruby" gets NAME_ruby, for which this fixture provides no text.
    void Skin(const std::string& id, const std::string& base, SkinRarity rarity, int feature) {
        registry.Add(id, SlotType::Body, base, rarity);
        Asset("DataContainers/Server/Customization/Skins/Meta/" + id, "VT.DataContainers.Customization.SkinMeta",
              "\"Id\": \"" + id + "\", \"NameId\": \"NAME_" + id + "\", \"Feature\": " + std::to_string(feature));
    }
    // The resources are replaced before the caller can feed the card, because SetData paints from
    // them. A card fed earlier would carry the template's own colours and sprites.
    Presenter::SkinItemPresenter& Card(const char* path) {
        Engine::GameObject* object = Engine::Object::Instantiate(path);
        object->GetComponent<View::SkinCardBorderView>()->_viewResources = resources;
        return *object->GetComponent<Presenter::SkinItemPresenter>();
    }
    // Dereferences the lookup without a check, so the card must carry the requested view. Inside
    // this function the parameter name View hides the namespace of the same name.
    template <class View> static View& Part(Presenter::SkinItemPresenter& card) {
        return *card.gameObject().GetComponent<View>();
    }
    static std::string Sprite(const Engine::Ref<Engine::Image>& image) {
        return image.Get()->sprite() ? image.Get()->sprite()->name() : "<none>";
    }
};

TEST_F(SkinCardPartsTest, TheBorderFollowsTheRarityWithBasicLooksForMythic) {
    Presenter::SkinItemPresenter& card = Card(SkinCardTemplates::DefaultCard);
    auto& border = Part<View::SkinCardBorderView>(card);
    const struct {
        const char* Id;
        const char* Gem; // none: hidden
        float Background;
        float NameBackground;
        const char* Line;
        const char* Frame;
        const char* Label;
    } cases[] = {
        {"plain", "CommonGem", 0.1F, 0.1F, "BasicLine", "BasicFrame", "Basic"},
        {"ruby", "RareGem", 0.3F, 0.3F, "RareLine", "RareFrame", "Rare"},
        {"knight", "EpicGem", 0.4F, 0.4F, "EpicLine", "EpicFrame", "Epic"},
        {"relic", nullptr, 0.1F, 0.1F, "BasicLine", "BasicFrame", "Mythic"},
    };
    for (const auto& c : cases) {
        card.SetData(registry.GetSkinServerData(c.Id));
        EXPECT_EQ(border._gemImage.Get()->gameObject().activeSelf(), c.Gem != nullptr) << c.Id;
        // A hidden gem's sprite does not matter, so the picture is compared just for the rows that
        // expect a visible gem.
        if (c.Gem) {
            EXPECT_EQ(Sprite(border._gemImage), c.Gem) << c.Id;
        }
        EXPECT_FLOAT_EQ(border._backgroundImage.Get()->color().r, c.Background) << c.Id;
        // The name's background is painted with the text colour, not the skin colour, hence the
        // green channel here and the red one above.
        EXPECT_FLOAT_EQ(border._nameBackground.Get()->color().g, c.NameBackground) << c.Id;
        for (const auto* line : {&border._lineImage_0, &border._lineImage_1}) {
            EXPECT_EQ(Sprite(*line), c.Line) << c.Id;
        }
        for (const auto* frame : {&border._frameImage_0, &border._frameImage_1}) {
            EXPECT_EQ(Sprite(*frame), c.Frame) << c.Id;
        }
        EXPECT_EQ(Part<View::SkinCardRarityView>(card)._rarityText.Get()->text(), c.Label) << c.Id;
    }
}

TEST_F(SkinCardPartsTest, ABodyCardShowingATintKeepsItsBasesBorderAndShowsTheTintsNameRarityAndFeature) {
    Presenter::SkinItemPresenter& card = Card(SkinCardTemplates::BodyCard);
    auto& border = Part<View::SkinCardBorderView>(card);
    auto& feature = Part<View::SkinCardFeatureView>(card);
    // The base goes first to show the icon switched off: its record has feature 0, while the
    // tint's has 1. The icon is toggled through its enabled flag, not by deactivating its object.
    card.SetData(registry.GetSkinServerData("knight"));
    EXPECT_FALSE(feature._featureIcon.Get()->enabled()) << "no feature";
    card.SetData(registry.GetSkinServerData("knight_red"));
    // The knight is Epic and the tint Common. On this template the border is looked up through the
    // base and gives EpicGem, while the label below is read from the tint itself and gives Common.
    EXPECT_EQ(Sprite(border._lineImage_0), "EpicLine");
    EXPECT_EQ(Sprite(border._gemImage), "EpicGem");
    EXPECT_EQ(Part<View::SkinCardRarityView>(card)._rarityText.Get()->text(), "Common");
    EXPECT_EQ(Part<View::SkinCardNameView>(card)._nameText.Get()->text(), "Red knight");
    EXPECT_TRUE(feature._featureIcon.Get()->enabled()) << "a recolour alone is a feature";

    // The default card shows a tint's own border.
    Presenter::SkinItemPresenter& plain = Card(SkinCardTemplates::DefaultCard);
    plain.SetData(registry.GetSkinServerData("knight_red"));
    // Same tint, other template: its own Common rarity now picks the gem. The basic skin in the
    // border test gets this gem too, as the two rarities share the picture.
    EXPECT_EQ(Sprite(Part<View::SkinCardBorderView>(plain)._gemImage), "CommonGem");
}

TEST_F(SkinCardPartsTest, NamesFollowTheLanguageWhereANameIsSet) {
    Presenter::SkinItemPresenter& card = Card(SkinCardTemplates::DefaultCard);
    card.SetData(registry.GetSkinServerData("knight"));
    // This card is given no item, so it has no name id to translate. Its text is set directly, and
    // a language change must leave it alone.
    Presenter::SkinItemPresenter& unnamed = Card(SkinCardTemplates::DefaultCard);
    Part<View::SkinCardNameView>(unnamed)._nameText.Get()->setText("scene text");
    EXPECT_EQ(Part<View::SkinCardNameView>(card)._nameText.Get()->text(), "Knight");
    // The switch alone has to refresh the named card, since no SetData follows it.
    Localization::SetLanguage("Russian");
    EXPECT_EQ(Part<View::SkinCardNameView>(card)._nameText.Get()->text(), "Рыцарь");
    EXPECT_EQ(Part<View::SkinCardNameView>(unnamed)._nameText.Get()->text(), "scene text");
    Part<View::SkinCardNameView>(unnamed).SetName("NAME_missing");
    EXPECT_EQ(Part<View::SkinCardNameView>(unnamed)._nameText.Get()->text(), "NAME_missing")
        << "a missing text shows its id";
    // The choice is kept for the next test's language files.
    Localization::SetLanguage("English");
}

TEST_F(SkinCardPartsTest, TheLockShowsWhileThePlayerLacksTheItem) {
    Engine::GameObject& object = Engine::CreateUIObject("LockedCard");
    // The object stays inactive until its components are added and constructed, so activation
    // finds the whole chain in place: the helper reads player and registry, the model asks the
    // helper, and the presenter joins model and view.
    object.SetActive(false);
    auto* helper = object.AddComponent<VT::Customization::CustomizationHelper>();
    helper->Construct(player, registry);
    auto* model = object.AddComponent<Model::SkinCardLockModel>();
    model->Construct(*helper);
    auto* view = object.AddComponent<View::SkinCardLockView>();
    Engine::GameObject& padlock = Engine::CreateUIChild(object, "Padlock");
    Engine::GameObject& shade = Engine::CreateUIChild(object, "Shade");
    // The view switches a list of objects together. Two are given so that the checks below can
    // tell a view that handles the whole list from one that stops at the first.
    view->_activableObjects = {Engine::Ref<Engine::GameObject>(&padlock), Engine::Ref<Engine::GameObject>(&shade)};
    auto* lock = object.AddComponent<Presenter::SkinCardLockPresenter>();
    lock->Construct(*model, *view);
    auto* card = object.AddComponent<Presenter::SkinItemPresenter>();
    object.SetActive(true);

    // Nothing here connects the card to the lock by hand. Feeding the card is what makes the lock
    // presenter on the same object look up ownership.
    card->SetData(registry.GetSkinServerData("ruby"));
    EXPECT_TRUE(lock->IsLockActive());
    EXPECT_TRUE(padlock.activeSelf() && shade.activeSelf());
    // Gaining the item does not reach the lock by itself. Ownership is read at the moment of
    // feeding, so whoever changes it must feed the card again to remove the padlock.
    player.Own({{"ruby", false}});
    EXPECT_TRUE(padlock.activeSelf()) << "until the card is fed again";
    card->SetData(registry.GetSkinServerData("ruby"));
    EXPECT_FALSE(lock->IsLockActive());
    EXPECT_FALSE(padlock.activeSelf() || shade.activeSelf());
}

TEST_F(SkinCardPartsTest, TheSelectionFramesPulseOutAndFadeAndRestartFromTheirStart) {
    Presenter::SkinItemPresenter& card = Card(SkinCardTemplates::DefaultCard);
    auto& frames = Part<View::SkinCardSelectAnimationView>(card);
    auto* selector = card.GetItemHandler<Presenter::ISkinCardSelectAnimationPresenter>();
    Engine::RectTransform& holder = *frames._animFramesHolder.Get();
    Engine::CanvasGroup& group = *frames._animFramesCanvasGroup.Get();
    EXPECT_FALSE(holder.gameObject().activeSelf());
    selector->PlaySelectAnimation();
    EXPECT_TRUE(holder.gameObject().activeSelf());
    // Ten frames of 0.05 s come to 0.5 s, part of the way through a pulse: the frames have grown
    // but not reached PulseScale, and have begun to fade.
    for (int i = 0; i < 10; ++i) {
        runtime.RunFrames(1, 0.05);
    }
    EXPECT_GT(holder.localScale().x, 1.0F);
    EXPECT_LT(holder.localScale().x, View::SkinCardSelectAnimationView::PulseScale);
    EXPECT_LT(group.alpha(), 1.0F);
    selector->StopSelectAnimation();
    EXPECT_FALSE(holder.gameObject().activeSelf());
    runtime.RunFrames(1, 0.05);
    selector->PlaySelectAnimation();
    // A frame of zero length applies the animation's state without advancing it, so the exact
    // start values can be compared: scale 1 and full opacity, with nothing left over from the
    // stopped run.
    runtime.RunFrames(1, 0.0);
    EXPECT_FLOAT_EQ(holder.localScale().x, 1.0F);
    EXPECT_FLOAT_EQ(group.alpha(), 1.0F);
    // Past one pulse it starts again.
    for (int i = 0; i < 21; ++i) {
        runtime.RunFrames(1, 0.05);
    }
    EXPECT_LT(holder.localScale().x, 1.06F);
    EXPECT_GT(group.alpha(), 0.9F);
}

} // namespace
} // namespace VT::MainMenuClasses::Customization
