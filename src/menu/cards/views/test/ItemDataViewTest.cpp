/*
 * Drives an ItemDataView through a series of items and reads what the components beside it were
 * told or have drawn. An item set on the view passes to the binders on the same object; the card
 * binders draw cards and leave their drawing alone for null or another kind. A binder made later
 * catches up with the current item when it wakes, so cases either set references before waking or
 * send another item afterwards. Card levels take one more step, through CardBinder, which resolves
 * the item to a profile's card model.
 */
#include "menu/cards/views/ItemDataView.h"
#include "menu/cards/views/ItemBinders.h"
#include "menu/cards/views/ChestItemLeagueView.h"
#include "menu/cards/views/test/CardViewsTesting.h"

#include "data/localization/Localization.h"
#include "data/profile/ProfileData.h"
#include "data/meta/CurrencyServerData.h"
#include "data/meta/LocalizationEnumTexts.h"
#include "data/meta/SkinServerData.h"
#include "engine/core/Object.h"
#include "menu/shell/BaseTweenAnimations.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "profile/model/CardModels.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace VT::CardViewsTesting {
namespace {

using namespace MainMenuClasses::View::BaseItemClasses;

struct ItemDataViewTest : CardViewsFixture {
    Engine::GameObject& item = Engine::CreateUIObject("Item");
    ItemDataView* view = item.AddComponent<ItemDataView>();

    static Engine::Text* NewText(const std::string& name) {
        return Engine::CreateUIObject(name).AddComponent<Engine::Text>();
    }
    // Adds to the item, which is active by default, so the component wakes and catches up inside
    // this call, before its references can be set. Cases that depend on drawing send a different
    // item later.
    template <class T> T* Binder() { return item.AddComponent<T>(); }
};

// Records what a binder is told: (old id, new id), "-" for none.
class RecordingBinder final : public ItemBinder {
public:
    std::vector<std::string> Calls;

protected:
    void ItemChanged(ItemDataView*, Item oldItem, Item newItem) override {
        Calls.push_back((oldItem ? oldItem->Id : "-") + ">" + (newItem ? newItem->Id : "-"));
    }
};

// The binder is made before there is an item, so its catch-up reads "->-"; the first fire is
// "->fire" and the second, being no change, tells it nothing. OnDataChanged counts calls of
// SetData instead and goes up both times.
TEST_F(ItemDataViewTest, TheSameItemTellsTheBindersOnceButACardOfAProfileAlwaysTwice) {
    auto* binder = Binder<RecordingBinder>();
    int changed = 0;
    view->OnDataChanged = [&](const ItemDataView::Item&) { ++changed; };
    view->SetData(Card("fire"));
    view->SetData(Card("fire"));
    EXPECT_EQ(binder->Calls, (std::vector<std::string>{"->-", "->fire"})) << "caught up once, told once";
    EXPECT_EQ(changed, 2);

    binder->Calls.clear();
    auto other = std::make_shared<ProfileModel>();
    // With a profile the view passes through null first, so even the same card is announced anew:
    // two calls give four entries. This lets a binder resolve an unchanged card against a
    // different profile.
    view->SetData(Card("fire"), other);
    view->SetData(Card("fire"), other);
    EXPECT_EQ(binder->Calls, (std::vector<std::string>{"fire>-", "->fire", "fire>-", "->fire"}));
    EXPECT_EQ(view->CurrentProfile().Value(), other);
    view->SetData(Card("ice"));
    EXPECT_EQ(view->CurrentProfile().Value(), nullptr) << "a plain item is the local player's";

    binder->Calls.clear();
    // ItemData reaches the binders but not OnDataChanged: two plain calls, two with a profile and
    // one for ice make 5, and this one adds nothing.
    view->ItemData(Card("fire"));
    EXPECT_EQ(binder->Calls, (std::vector<std::string>{"ice>fire"}));
    EXPECT_EQ(changed, 5) << "setting the item directly raises no data change";
}

TEST_F(ItemDataViewTest, BindersCatchUpAndKeepTheirDrawingForNullAndOtherKinds) {
    Localize("\"NAME_fire\": \"Fireball\", \"NAME_void\": \"Nothing\"");
    view->SetData(Card("fire"));
    auto* name = Binder<CardNameView>();
    name->_nameText = NewText("Name");
    auto* mana = Binder<CardManaView>();
    mana->_manaText = NewText("Mana");
    // References are set after creation here; the next item draws.
    view->SetData(Card("ice"));
    // fire was the current item when the binders woke, so sending it again directly would be no
    // change; ice in between makes it one.
    view->SetData(Card("fire"));
    EXPECT_EQ(name->_nameText->text(), "Fireball");
    EXPECT_EQ(mana->_manaText->text(), "4");

    view->SetData(nullptr);
    auto currency = std::make_shared<DataContainers::CurrencyServerData>();
    currency->Id = "gold";
    view->SetData(currency);
    EXPECT_EQ(name->_nameText->text(), "Fireball") << "neither null nor a currency changes a card binder";
    EXPECT_EQ(mana->_manaText->text(), "4");

    // void is marked as an empty card with 0 mana. The name is redrawn, but the mana text keeps
    // the 4 from fire rather than turning to 0.
    view->SetData(Card("void"));
    EXPECT_EQ(name->_nameText->text(), "Nothing");
    EXPECT_EQ(mana->_manaText->text(), "4") << "an empty card shows no mana";

    // A binder made after the item was set draws it at once.
    Engine::GameObject& late = Engine::CreateUIObject("Late");
    auto* lateView = late.AddComponent<ItemDataView>();
    lateView->SetData(Card("fire"));
    auto* lateBinder = late.AddComponent<RecordingBinder>();
    // A catch-up passes the current item as both old and new.
    EXPECT_EQ(lateBinder->Calls, (std::vector<std::string>{"fire>fire"}));
    Engine::Object::DestroyImmediate(lateBinder);
    EXPECT_EQ(lateView->ItemDataObservation().GetSubsribers(), nullptr) << "a destroyed binder lets go";
}

// Each round uses a new object, with the bounce added only in the second. Highlight must find it
// there by itself and do without it otherwise, leaving the scale at 1.
TEST_F(ItemDataViewTest, AHighlightBouncesOnlyAViewThatHasABounce) {
    for (const bool bouncing : {false, true}) {
        SCOPED_TRACE(bouncing ? "with a bounce" : "without");
        Engine::GameObject& object = Engine::CreateUIObject("Highlighted");
        auto* highlighted = object.AddComponent<ItemDataView>();
        int started = 0;
        if (bouncing) {
            object.AddComponent<Shell::StoreItemBouncingAnimation>()->_onStartAnimation.AddListener(
                [&started] { ++started; });
        }
        highlighted->Highlight();
        Frames(2);
        EXPECT_EQ(started, bouncing ? 1 : 0);
        if (!bouncing) {
            EXPECT_EQ(object.transform().localScale(), Engine::Vector3(1, 1, 1));
        }
    }
}

TEST_F(ItemDataViewTest, TitlesFollowTheLanguage) {
    Localize("\"NAME_fire\": \"Fireball\"");
    auto* title = Binder<ItemTitleView>();
    title->_titleText = NewText("Title");
    view->SetData(Card("fire"));
    EXPECT_EQ(title->_titleText->text(), "Fireball");
    root.Write("Localization/English.json", "{\"Culture\": \"en-US\", \"NAME_fire\": \"Feuerball\"}");
    // Drops what was loaded, so that the next call reads the rewritten file and not the copy in
    // memory. The title then changes with no new item set.
    Engine::Resources::UnloadAll();
    (void)Localization::SetDynamic(nullptr);
    EXPECT_EQ(title->_titleText->text(), "Feuerball");
}

// The format takes the sprite index first, 1 for gold and 0 for gems, then the count. One view
// runs through the cases in order, so the last three expect exactly the text that Gem left behind.
TEST_F(ItemDataViewTest, CurrencyCountsShowOnlyGoldAndGemsAndKeepACountSetEarly) {
    auto* count = Binder<CurrencyItemCountView>();
    count->_format = "<sprite={0}> {1}";
    auto* text = NewText("Count");
    count->CountText(text);
    count->SetCount(25);
    EXPECT_EQ(text->text(), "") << "nothing before the first currency";
    struct Case {
        DataContainers::PriceType type;
        std::string shown;
    };
    for (const Case& c :
         {Case{DataContainers::PriceType::Gold, "<sprite=1> 25"}, Case{DataContainers::PriceType::Gem, "<sprite=0> 25"},
          Case{DataContainers::PriceType::USD, "<sprite=0> 25"}, Case{DataContainers::PriceType::FREE, "<sprite=0> 25"},
          Case{DataContainers::PriceType::QuestPoint, "<sprite=0> 25"}}) {
        auto currency = std::make_shared<DataContainers::CurrencyServerData>();
        currency->PriceType = c.type;
        view->SetData(currency);
        EXPECT_EQ(text->text(), c.shown) << static_cast<int>(c.type);
    }
    auto* moved = NewText("Moved");
    count->CountText(moved);
    EXPECT_EQ(moved->text(), "<sprite=0> 25") << "a new text element gets the composed text at once";
}

// Basic and Common share the common colour, while Rare and Legendary take their own. Mythic has to
// be white, and since Legendary left 0.4 on the same text, the white must be written and cannot be
// a leftover.
TEST_F(ItemDataViewTest, ASkinsRarityTextTakesTheColourOfTheCardRarityBelowIt) {
    resources->CommonTextColor = {0.1F, 0.1F, 0.1F, 1};
    resources->RareTextColor = {0.2F, 0.2F, 0.2F, 1};
    resources->LegendaryTextColor = {0.4F, 0.4F, 0.4F, 1};
    auto* rarity = Binder<SkinItemRarityTextView>();
    rarity->_rarityText = NewText("Rarity");
    rarity->_resources = resources;
    Frames(1);
    using DataContainers::Customization::SkinRarity;
    struct Case {
        SkinRarity rarity;
        Engine::Color color;
    };
    for (const Case& c :
         {Case{SkinRarity::Basic, {0.1F, 0.1F, 0.1F, 1}}, Case{SkinRarity::Common, {0.1F, 0.1F, 0.1F, 1}},
          Case{SkinRarity::Rare, {0.2F, 0.2F, 0.2F, 1}}, Case{SkinRarity::Legendary, {0.4F, 0.4F, 0.4F, 1}},
          Case{SkinRarity::Mythic, {1, 1, 1, 1}}}) {
        auto skin = std::make_shared<DataContainers::Customization::SkinServerData>();
        skin->SetRarity(c.rarity);
        view->SetData(skin);
        EXPECT_EQ(rarity->_rarityText->color(), c.color) << static_cast<int>(c.rarity);
        EXPECT_EQ(rarity->_rarityText->text(), LocalizationEnumTexts::GetSkinCardRarityStringValue(c.rarity));
    }
}

TEST_F(ItemDataViewTest, RarityTextsAreColouredOnlyWhenAskedAndShadowsShowOnlyWithTheirSprite) {
    resources->RareTextColor = {1, 0, 0, 1};
    for (bool colored : {false, true}) {
        auto* rarity = Binder<CardRarityTextView>();
        rarity->_rarityText = NewText("Rarity");
        rarity->_resources = resources;
        rarity->_colorText = colored;
        // In the second round ice is still the current item from the first, so fire goes first to
        // make ice a change after the references are set.
        view->SetData(Card("fire"));
        view->SetData(Card("ice"));
        EXPECT_EQ(rarity->_rarityText->color(), colored ? Engine::Color(1, 0, 0, 1) : Engine::Color(1, 1, 1, 1));
    }
    auto* icon = Binder<CurrencyItemIconView>();
    icon->_shadow = Engine::CreateUIObject("Shadow").AddComponent<Engine::Image>();
    // The round with a shadow comes first, so that the one without a sprite has to switch off an
    // image that is showing.
    for (bool withShadow : {true, false}) {
        auto currency = std::make_shared<DataContainers::CurrencyServerData>();
        currency->ShadowSprite = withShadow ? Sprite("shadow") : nullptr;
        view->SetData(currency);
        EXPECT_EQ(icon->_shadow->enabled(), withShadow);
    }
}

struct CardBinderTest : ItemDataViewTest {
    CardBinder* binder = Binder<CardBinder>();
    CardLevelView* level = nullptr;
    CardBinderTest() {
        Localize("\"UI_CARDS_COLLECTION_TXT_CARDVIEW_LEVEL\": \"Level {0}\", "
                 "\"UI_CARDS_COLLECTION_TXT_MAXLEVEL\": \"Max\"");
        // As a template sets it up: the text is set before the component wakes.
        item.SetActive(false);
        level = item.AddComponent<CardLevelView>();
        level->_levelText = NewText("Level");
        item.SetActive(true);
    }
    Engine::Text& LevelText() const { return *level->_levelText; }
};

// fire is common, with levels 0 to 3, shown one higher. Not owned, it reads "Level 1"; levels 1
// and 2 read "Level 2" and "Level 3"; at 3 the text becomes "Max" with a gradient, and 4, beyond
// the table, still reads "Max".
TEST_F(CardBinderTest, ACardNotOwnedWaitsForTheCollectionAndTheLevelFollowsTheModel) {
    Own({{"ice", 1, 0}});
    view->SetData(Card("fire"));
    EXPECT_EQ(binder->CardObservation().Value(), nullptr);
    EXPECT_EQ(LevelText().text(), "Level 1");

    // No new SetData here: the binder watches the collection and picks up the model once fire
    // appears in it.
    Own({{"ice", 1, 0}, {"fire", 2, 1}});
    const auto model = profile->GetCard("fire");
    ASSERT_TRUE(model);
    EXPECT_EQ(binder->CardObservation().Value(), model) << "the model arrives with the collection";
    EXPECT_EQ(LevelText().text(), "Level 2");
    EXPECT_FALSE(LevelText().enableVertexGradient());

    Own({{"ice", 1, 0}, {"fire", 2, 2}});
    EXPECT_EQ(LevelText().text(), "Level 3") << "one below the maximum of 3";
    EXPECT_FALSE(LevelText().enableVertexGradient());
    Own({{"ice", 1, 0}, {"fire", 2, 3}});
    EXPECT_EQ(LevelText().text(), "Max");
    EXPECT_TRUE(LevelText().enableVertexGradient());
    Own({{"ice", 1, 0}, {"fire", 2, 4}});
    EXPECT_EQ(LevelText().text(), "Max");

    // Another profile's card is resolved against that profile, the local one's model dropped.
    auto other = std::make_shared<ProfileModel>();
    DataContainers::ProfileData otherData;
    Own(*other, otherData, {{"fire", 1, 0}});
    view->SetData(Card("fire"), other);
    EXPECT_EQ(binder->CardObservation().Value(), other->GetCard("fire"));
    EXPECT_EQ(LevelText().text(), "Level 1");
    // The local fire goes from level 4 to 1, which would read "Level 2" if its model were still
    // followed.
    Own({{"ice", 1, 0}, {"fire", 2, 1}});
    EXPECT_EQ(LevelText().text(), "Level 1") << "the local model is no longer followed";
}

TEST_F(CardBinderTest, WithoutAnyProfileTheBinderLogsAndKeepsItsModel) {
    Own({{"fire", 2, 1}});
    view->SetData(Card("fire"));
    const auto model = binder->CardObservation().Value();
    ASSERT_TRUE(model);
    // The view names no profile for a plain item, so with this one gone too there is nothing to
    // look ice up in. The binder then holds fire's model while the view already shows ice.
    Profile::Instance()->CurrentProfile(nullptr);
    view->SetData(Card("ice"));
    EXPECT_TRUE(log.Contains("GAME_LOG: CardBinder: Player client data is null"));
    EXPECT_EQ(binder->CardObservation().Value(), model);
}

// A league promotion model that raises its events when told.
struct Promotions final : ILeaguePromotionEvents {
    Engine::Event<void(League)> promoted;
    Engine::Event<void(League)> demoted;
    Engine::Event<void(League)>& LeaguePromotion() override { return promoted; }
    Engine::Event<void(League)>& LeagueDemotion() override { return demoted; }
};

// The line listens for league moves from its first frame on. A changed profile alone redraws
// nothing; the promotion or demotion event does, and the profile is moved first both times, so it
// already holds the new league when the event comes.
TEST_F(ItemDataViewTest, AChestsLeagueLineNamesThePlayersLeagueFromItsFirstFrameAndFollowsItsMoves) {
    std::string refs;
    for (const auto& [number, guid] : {std::pair{0, "bronze"}, std::pair{1, "silver"}}) {
        const std::string path = std::string("DataContainers/Server/TrophyRoad/Leagues/") + guid;
        Asset(path, "VT.DataContainers.TrophyRoad.NewLeagueServerData",
              std::string("\"GUID\": \"") + guid + "\", \"Number\": " + std::to_string(number));
        Asset(std::string("DataContainers/Server/TrophyRoad/Meta/") + guid, "VT.DataContainers.TrophyRoad.LeagueMetaData",
              std::string("\"Id\": \"") + guid + "\", \"NameId\": \"" + guid + "\"");
        // Collects one reference per league, with a comma only from the second on; the road record
        // below lists them in that order, bronze then silver.
        refs += (refs.empty() ? "" : ", ") + std::string("{\"$ref\": \"") + path + "\"}";
    }
    Asset("DataContainers/Server/TrophyRoad/TrophyRoadServerData", "VT.DataContainers.TrophyRoad.TrophyRoadServerData",
          "\"StandartLeagues\": [" + refs + "]");
    Localize("\"UI_LEAGUE_LEAGUE_TXT_BRONZE\": \"Bronze\", \"UI_LEAGUE_LEAGUE_TXT_SILVER\": \"Silver\"");
    // Changes only the league in the shared record and raises no promotion event; the case does
    // that itself through model.
    const auto league = [this](int number) {
        DataContainers::LeagueData record;
        record.Number = number;
        data.LeagueData = record;
        profile->UpdateFrom(data);
    };
    league(0);
    Promotions model;
    // Registers the address of a local, which is why the case has to reset it to null at its end,
    // before model goes out of scope.
    ILeaguePromotionEvents::Current(&model);

    auto* line = Binder<ChestItemLeagueView>();
    line->_text = NewText("League");
    view->SetData(Card("fire"));
    EXPECT_EQ(line->_text->text(), "") << "it follows the item from its first frame";
    runtime.RunFrames(1, 0.02);
    EXPECT_EQ(line->Key(), "UI_LEAGUE_LEAGUE_TXT_BRONZE");
    EXPECT_EQ(line->_text->text(), "Bronze");
    view->SetData(nullptr);
    EXPECT_EQ(line->_text->text(), "Bronze") << "no item leaves the line";

    view->SetData(Card("ice"));
    league(1);
    EXPECT_EQ(line->_text->text(), "Bronze") << "redrawn on the model's word, not the profile's";
    model.promoted.Invoke({1, 0});
    EXPECT_EQ(line->_text->text(), "Silver");
    league(0);
    model.demoted.Invoke({0, 0});
    EXPECT_EQ(line->_text->text(), "Bronze");

    // Both events must have no listeners left, or raising one would call into the destroyed line.
    Engine::Object::DestroyImmediate(line);
    EXPECT_EQ(model.promoted.Count(), 0U) << "it lets the model go";
    EXPECT_EQ(model.demoted.Count(), 0U);
    ILeaguePromotionEvents::Current(nullptr);
}

} // namespace
} // namespace VT::CardViewsTesting
