/*
 * Checks how the store picks a template for a bundle or an item, and what the installed templates
 * then build. Spy links write their names into a shared log as the chain asks them, so a test can
 * compare both the tile made and the path taken to it. Later tests install the store's own
 * templates, feed item records through a data handler and initialise a tile, then look at where
 * its items were placed and what their texts say. Made objects hang under one unit object, and
 * destroying it ends a test.
 */
#include "menu/shop/store/StoreFactories.h"
#include "menu/shop/store/StoreItemViews.h"
#include "menu/shop/store/StoreTemplates.h"
#include "menu/shop/store/StoreTileCompanions.h"
#include "menu/shop/store/StoreWindow.h"
#include "menu/shop/test/ShopDoubles.h"

#include "data/meta/ChestServerData.h"
#include "data/meta/CurrencyServerData.h"
#include "data/meta/SkinServerData.h"
#include "data/records/CardServerData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/log/Log.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiChild.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace VT::Shop {
namespace {

using DataContainers::PriceType;
using DataContainers::StoreBundleType;

// A link that answers for one type and tells which links were asked, in order.
struct PlainSpy final : BundleFactory {
    StoreBundleType type;
    std::string name;
    // Points at a log owned by the test, which has to outlive the link.
    std::vector<std::string>* asked = nullptr;
    PlainSpy(StoreBundleType t, std::string n, std::vector<std::string>& log)
        : type(t), name(std::move(n)), asked(&log) {}
    bool CanHandle(const DataContainers::IStoreBundleData& bundle) const override {
        // Logged before the type is compared, so a link that declines shows up in the log too.
        asked->push_back(name);
        return bundle.GetType() == type;
    }
};

// The counterpart for the chain that is asked when a context is given. Its template gets that
// context, which the test records.
struct ThemedSpy final : ContextBundleFactory {
    StoreBundleType type;
    std::string name;
    std::vector<std::string>* asked = nullptr;
    ThemedSpy(StoreBundleType t, std::string n, std::vector<std::string>& log)
        : type(t), name(std::move(n)), asked(&log) {}
    bool CanHandle(const DataContainers::IStoreBundleData& bundle) const override {
        asked->push_back(name);
        return bundle.GetType() == type;
    }
};

struct StoreFactoriesTest : Testing::WorldFixture {
    Engine::GameObject& unit = Engine::GameObject::Create("Store");
    // Tiles and items are made as children of the unit, so they go with it.
    ~StoreFactoriesTest() override { Engine::Object::DestroyImmediate(&unit); }

    // The price and the empty contents are fillers, since the spies look at nothing but the type.
    static std::shared_ptr<DataContainers::StoreBundleData> OfType(StoreBundleType type) {
        auto bundle = Bundle("b", PriceType::Gem, 1, {});
        bundle->SetType(type);
        return bundle;
    }
    // A tile whose object is named after the template that made it.
    BundleTemplate Template(const std::string& name, std::vector<IStoreContext*>* contexts = nullptr) {
        // The name is captured by value because the template outlives the call that made it. The
        // context list is held by pointer and may be null, in which case nothing is recorded.
        return [this, name, contexts](const BundleRecord&, IStoreContext* context) {
            if (contexts) {
                contexts->push_back(context);
            }
            return Engine::CreateUIChild(unit, name).AddComponent<StoreBundlePresenter>();
        };
    }
    // Turns a null tile into "none", so that a chain without an answer compares like any other
    // result.
    static std::string Made(StoreBundlePresenter* tile) { return tile ? tile->gameObject().name() : "none"; }
};

// Runs each type through the container twice, once without a context and once with one, and
// compares the template used and the links asked.
TEST_F(StoreFactoriesTest, EachBundleTypeIsMadeByItsLinkAfterAskingThoseBeforeItInChainOrder) {
    std::vector<std::string> asked;
    // The order carries meaning: it matches the slots filled below, and the first four entries are
    // the types that also get a themed link.
    const std::vector<std::pair<StoreBundleType, std::string>> plainTypes = {
        {StoreBundleType::Card, "Card"},
        {StoreBundleType::Chest, "Chest"},
        {StoreBundleType::Gold, "Gold"},
        {StoreBundleType::Gem, "Gem"},
        {StoreBundleType::Customization, "Customization"},
        {StoreBundleType::SpecialOffer, "Beginner"},
        {StoreBundleType::StandardOffer1, "Standard1"},
        {StoreBundleType::StandardOffer2, "Standard2"},
        {StoreBundleType::StandardOffer3, "Standard3"}};
    // Held by pointer so that a link keeps its address while the vector grows, as the container is
    // given raw pointers.
    std::vector<std::unique_ptr<PlainSpy>> plain;
    for (const auto& [type, name] : plainTypes) {
        plain.push_back(std::make_unique<PlainSpy>(type, name, asked));
        plain.back()->SetTemplate(Template(name + "View"));
    }
    std::vector<std::unique_ptr<ThemedSpy>> themed;
    std::vector<IStoreContext*> contexts;
    for (const auto& [type, name] :
         std::vector<std::pair<StoreBundleType, std::string>>(plainTypes.begin(), plainTypes.begin() + 4)) {
        themed.push_back(std::make_unique<ThemedSpy>(type, name, asked));
        themed.back()->SetTemplate(Template(name + "ThemedView", &contexts));
    }
    auto* container = unit.AddComponent<BundleFactoryContainer>();
    BundleFactoryContainer::Links links;
    // Slot i belongs to entry i of plainTypes, from Card at 0 to Standard3 at 8. Reordering one
    // without the other would put a spy in the wrong place.
    IBundleFactory** slots[] = {&links.Card,      &links.Chest,         &links.Gold,
                                &links.Gem,       &links.Customization, &links.Beginner,
                                &links.Standard1, &links.Standard2,     &links.Standard3};
    for (std::size_t i = 0; i < plain.size(); ++i) {
        *slots[i] = plain[i].get();
    }
    // The themed spies follow the first four entries of plainTypes: Card, Chest, Gold, Gem.
    links.CardThemed = themed[0].get();
    links.ChestThemed = themed[1].get();
    links.GoldThemed = themed[2].get();
    links.GemThemed = themed[3].get();
    container->Construct(links);

    // An empty plainAsked means that the asking order is not compared for that type, while
    // themedAsked is compared for all of them.
    struct Case {
        StoreBundleType type;
        std::string plainMade;
        std::vector<std::string> plainAsked;
        std::string themedMade;
        std::vector<std::string> themedAsked;
    };
    // The themed chain is asked in the opposite order to the first four plain links. Card sits
    // last in it, so a Card bundle asks all four, and so does a type that has no themed link
    // before it ends in none.
    const std::vector<std::string> themedAll = {"Gem", "Gold", "Chest", "Card"};
    // A Gold bundle shows both directions: without a context Card and Chest decline before Gold
    // takes it, with a context Gem alone declines before it.
    const std::vector<Case> cases = {
        {StoreBundleType::Gold, "GoldView", {"Card", "Chest", "Gold"}, "GoldThemedView", {"Gem", "Gold"}},
        {StoreBundleType::Card, "CardView", {"Card"}, "CardThemedView", themedAll},
        {StoreBundleType::Gem, "GemView", {"Card", "Chest", "Gold", "Gem"}, "GemThemedView", {"Gem"}},
        {StoreBundleType::Customization,
         "CustomizationView",
         {"Card", "Chest", "Gold", "Gem", "Customization"},
         "none",
         themedAll},
        {StoreBundleType::SpecialOffer, "BeginnerView", {}, "none", themedAll},
        {StoreBundleType::StandardOffer1, "Standard1View", {}, "none", themedAll},
        {StoreBundleType::StandardOffer2, "Standard2View", {}, "none", themedAll},
        {StoreBundleType::StandardOffer3, "Standard3View", {}, "none", themedAll},
    };
    // Serves as the context. The pointer recorded by the themed template is compared with this
    // very component.
    StoreDailyOfferThemePresenter* theme = unit.AddComponent<StoreDailyOfferThemePresenter>();
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        asked.clear();
        EXPECT_EQ(Made(container->CreateBundle(OfType(c.type))), c.plainMade);
        if (!c.plainAsked.empty()) {
            EXPECT_EQ(asked, c.plainAsked);
        }
        // The log and the contexts are emptied between the two calls, so that the second
        // comparison holds nothing from the first.
        asked.clear();
        contexts.clear();
        EXPECT_EQ(Made(container->CreateBundle(OfType(c.type), theme->GetContext())), c.themedMade);
        EXPECT_EQ(asked, c.themedAsked);
        if (c.themedMade != "none") {
            EXPECT_EQ(contexts, std::vector<IStoreContext*>{theme}) << "the themed tile gets the context";
        }
    }
    // No spy was given this value, so the request runs off the end of the plain chain.
    auto unknown = OfType(StoreBundleType::Gold);
    unknown->SetType(static_cast<StoreBundleType>(42));
    EXPECT_EQ(Made(container->CreateBundle(unknown)), "none") << "the end of the chain answers none";
}

// Sends the same six records through three containers that were given different sets of links. A
// record whose link a container lacks must come back as no item.
TEST_F(StoreFactoriesTest, ItemRecordsGoToTheirKindsLinkAndTheBeginnerOfferHasNoCardLink) {
    std::vector<std::string> made;
    auto itemTemplate = [this, &made](const std::string& name) -> ItemTemplate {
        // The name is copied into the template, as the parameter is gone once the outer lambda
        // returns. The list is captured by reference and lives as long as the test.
        return [this, &made, name](const ItemRecord&) {
            made.push_back(name);
            return Engine::CreateUIChild(unit, name).AddComponent<ItemPresenter>();
        };
    };
    // Each container has links of its own, as each is bound under its own identifier.
    struct Links {
        CardItemFactory card;
        ChestItemFactory chest;
        GoldItemFactory gold;
        GemItemFactory gem;
        CustomizationItemFactory customization;
    };
    Links links[3];
    for (Links& l : links) {
        l.card.SetTemplate(itemTemplate("card"));
        l.chest.SetTemplate(itemTemplate("chest"));
        l.gold.SetTemplate(itemTemplate("gold"));
        l.gem.SetTemplate(itemTemplate("gem"));
        l.customization.SetTemplate(itemTemplate("skin"));
    }
    auto* store = unit.AddComponent<ItemFactoryContainer>();
    // The store container gets all five links and so answers for every kind except the currency
    // that is neither gold nor gems.
    store->Construct(&links[0].card, &links[0].chest, &links[0].gold, &links[0].gem, &links[0].customization);
    auto* beginner = unit.AddComponent<BeginnerOfferItemFactoryContainer>();
    // Without a card or customization link, a card and a skin both end in none here.
    beginner->Construct(&links[1].chest, &links[1].gold, &links[1].gem);
    auto* single = unit.AddComponent<StandardSingleOfferItemFactoryContainer>();
    // This one does have a card link, passed last, but no customization link, so of the two only
    // the skin ends in none.
    single->Construct(&links[2].chest, &links[2].gold, &links[2].gem, &links[2].card);

    // Gold and gems share one record class, so the price type is what tells their links apart.
    auto currency = [](PriceType type) {
        auto record = std::make_shared<DataContainers::CurrencyServerData>();
        record->PriceType = type;
        return record;
    };
    struct Case {
        std::string name;
        ItemRecord record;
        std::string store, beginner, single;
    };
    // The USD row shows that being a currency record is not enough: its price type matches neither
    // the gold link nor the gem link, so all three containers answer none.
    const std::vector<Case> cases = {
        {"card", std::make_shared<DataContainers::CardServerData>(), "card", "none", "card"},
        {"chest", std::make_shared<DataContainers::ChestServerData>(), "chest", "chest", "chest"},
        {"gold", currency(PriceType::Gold), "gold", "gold", "gold"},
        {"gem", currency(PriceType::Gem), "gem", "gem", "gem"},
        {"other currency", currency(PriceType::USD), "none", "none", "none"},
        {"skin", std::make_shared<DataContainers::Customization::SkinServerData>(), "skin", "none", "none"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The null entry stands for the store container, which is called through its own type.
        // Spelling out the first pair's type lets the other two convert to the shared interface.
        for (auto [container, expected] : {std::pair<IOfferItemFactoryContainer*, std::string>{nullptr, c.store},
                                           {beginner, c.beginner},
                                           {single, c.single}}) {
            made.clear();
            ItemPresenter* item = container ? container->CreateItem(c.record) : store->CreateItem(c.record);
            // The last name is read only if an item came back, since the list was just emptied and
            // may still be empty after a refusal.
            EXPECT_EQ(item ? made.back() : "none", expected);
        }
    }
}

// The store's own templates, as the running store unit installs them.
struct StoreTemplatesTest : StoreFactoriesTest {
    struct DataHandler final : IStoreDataHandlerModel {
        std::vector<ItemRecord> records;
        std::shared_ptr<DataContainers::Meta::Store::IStoreServerData> GetData() override { return nullptr; }
        std::optional<BonusList> GetBonus(const BundleList*) override { return std::nullopt; }
        std::vector<std::shared_ptr<Identified>> GetItemBalanceData(const DataContainers::ItemViewList&) override {
            return records;
        }
    };
    // The services hold its address, so a test can change the records after the installation and
    // the next tile sees them.
    DataHandler data;
    // The unit belongs to the base fixture, which is built first, so components can be added in
    // the member initialisers.
    BundleFactoryContainer* bundles = unit.AddComponent<BundleFactoryContainer>();
    ItemFactoryContainer* items = unit.AddComponent<ItemFactoryContainer>();

    StoreTemplatesTest() {
        StoreTemplates::Services services;
        services.DataHandler = &data;
        services.Catalogue = &DataContainers::StoreBundleDataContainer::Instance();
        unit.AddComponent<StoreTemplates>()->Install(services, *bundles, *items);
    }
    // Writes the id into the record it is given and hands that same record back, so the caller's
    // pointer sees the change.
    static ItemRecord Record(std::shared_ptr<Identified> record, const std::string& id) {
        record->Id = id;
        return record;
    }
};

// Initialises a tile with n items and checks which holders are switched on, which item sits in
// which holder and under which id it can be found.
TEST_F(StoreTemplatesTest, NItemsTakeTheFirstNHoldersOfGroupNMinusOneAndAreRegisteredByTheirIds) {
    // Up to the tile's last holder group; one item more than it offers places none.
    for (std::size_t n : {std::size_t{1}, std::size_t{3}, StoreTemplates::MaxItems, StoreTemplates::MaxItems + 1}) {
        SCOPED_TRACE(n);
        data.records.clear();
        std::vector<std::pair<std::string, int>> contents;
        for (std::size_t i = 0; i < n; ++i) {
            const std::string id = "item" + std::to_string(i);
            // A chest, then gold, to mix the kinds.
            std::shared_ptr<Identified> record = std::make_shared<DataContainers::ChestServerData>();
            // With n = 3 the records run chest, gold, chest, so a group is filled by more than one
            // link.
            if (i % 2 == 1) {
                auto gold = std::make_shared<DataContainers::CurrencyServerData>();
                gold->PriceType = PriceType::Gold;
                record = gold;
            }
            data.records.push_back(Record(record, id));
            // The bundle's contents use the same ids as the records, with counts 1, 2, 3 and so
            // on.
            contents.emplace_back(id, static_cast<int>(i + 1));
        }
        auto bundle = Bundle("bundle", PriceType::Gem, 5, contents);
        bundle->SetType(StoreBundleType::Chest);
        StoreBundlePresenter* tile = bundles->CreateBundle(bundle);
        ASSERT_NE(tile, nullptr);
        // The capture starts before Initialize, because placing the items there is what may log
        // the error.
        Engine::LogCapture log;
        tile->Initialize();

        auto* creator = tile->GetComponent<StoreBundleItemCreator>();
        ASSERT_EQ(creator->_itemsHolder.size(), StoreTemplates::MaxItems);
        // False just for the last size, where no group has enough holders.
        const bool fits = n <= StoreTemplates::MaxItems;
        for (std::size_t group = 0; group < creator->_itemsHolder.size(); ++group) {
            for (std::size_t holder = 0; holder < creator->_itemsHolder[group].size(); ++holder) {
                Engine::RectTransform* area = creator->_itemsHolder[group][holder].Get();
                // With three items, group 2 is active and the others are not. With one item too
                // many n - 1 is past the last group, and fits keeps all of them expected inactive.
                EXPECT_EQ(area->gameObject().activeSelf(), fits && group == n - 1) << group << "/" << holder;
            }
        }
        const auto& dictionary = tile->GetComponent<StoreBundleView>()->ItemDictionary();
        // An assertion, not an expectation, as the loop below indexes group n - 1. In the
        // oversized case the dictionary is empty and the loop never reaches that missing group.
        ASSERT_EQ(dictionary.size(), fits ? n : 0U);
        EXPECT_EQ(log.Contains(Engine::LogLevel::Error, "no holder group for"), !fits);
        for (std::size_t i = 0; i < dictionary.size(); ++i) {
            Engine::GameObject* item = dictionary.at("item" + std::to_string(i)).Get();
            ASSERT_NE(item, nullptr);
            // Item i goes into holder i, so item2 of three sits in holder 2 of group 2.
            EXPECT_EQ(item->transform().parent(), &creator->_itemsHolder[n - 1][i].Get()->transform()) << i;
        }
    }
}

// The bundle's count includes the bonus, so the tile has to take it off before showing the plain
// amount.
TEST_F(StoreTemplatesTest, ATilesItemsShowTheirCountsAndTheBonusApart) {
    auto gems = std::make_shared<DataContainers::CurrencyServerData>();
    gems->PriceType = PriceType::Gem;
    data.records = {Record(gems, "gems_pack")};
    auto bundle = Bundle("pack", PriceType::Gem, 5, {{"gems_pack", 12100}});
    bundle->SetType(StoreBundleType::Gem);
    StoreBundlePresenter* tile = bundles->CreateBundle(bundle);
    ASSERT_NE(tile, nullptr);
    auto bonus = std::make_shared<DataContainers::StoreBundleBonusData>();
    bonus->Id = "pack";
    auto entry = std::make_shared<DataContainers::BonusData>();
    // The bonus entry names the item, not the bundle, which is how it finds the right view on the
    // tile.
    entry->Id = "gems_pack";
    entry->Count = 12000;
    bonus->SetBonusList(DataContainers::NullableList<std::shared_ptr<DataContainers::BonusData>>{
        std::vector<std::shared_ptr<DataContainers::BonusData>>{entry}});
    // Given before Initialize, so the bonus is already known when the items are shown.
    tile->SetBonus(bonus);
    tile->Initialize();

    Engine::GameObject* item = tile->GetComponent<StoreBundleView>()->ItemDictionary().at("gems_pack").Get();
    ASSERT_NE(item, nullptr);
    // 12,100 in the bundle less the bonus of 12,000 leaves 100.
    EXPECT_EQ(item->GetComponent<StoreItemCountView>()->_countText.Get()->text(), "x100");
    auto* badge = item->GetComponent<ItemBonusView>();
    EXPECT_EQ(badge->_bonusText.Get()->text(), "12,000");
    EXPECT_TRUE(badge->_bonusContent.Get()->activeSelf());
}

// The cases sit on the edges: 999 has no comma, 1000 gets its first, 1234567 needs two, and a
// minus sign stays in front of the leading group.
TEST(GroupedThousandsTest, GroupsEveryThreeDigitsFromTheRight) {
    const std::vector<std::pair<int, std::string>> cases = {
        {0, "0"}, {999, "999"}, {1000, "1,000"}, {12000, "12,000"}, {1234567, "1,234,567"}, {-1000, "-1,000"}};
    for (const auto& [value, text] : cases) {
        EXPECT_EQ(GroupedThousands(value), text) << value;
    }
}

} // namespace
} // namespace VT::Shop
