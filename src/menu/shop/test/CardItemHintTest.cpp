/*
 * Checks the hint on a store card tile that shows how far the offered cards, added to the owned
 * ones, fill the need of the next level. The fixture writes a balance record and one card, sets up
 * a profile and installs the tile templates. `Own` then changes the profile, and `Offer` has a
 * tile made for a bundle with that card and returns its hint. The tests read the hint's images
 * through small helpers and move time by running frames on a manual clock.
 */
#include "menu/shop/store/CardItemHint.h"
#include "menu/shop/store/StoreFactories.h"
#include "menu/shop/store/StoreItemViews.h"
#include "menu/shop/store/StoreTemplates.h"
#include "menu/shop/store/StoreWindow.h"
#include "testing/MetaFixture.h"

#include "data/meta/StoreBundleDataContainer.h"
#include "data/profile/CardData.h"
#include "data/profile/ProfileData.h"
#include "data/profile/StoreBundleData.h"
#include "data/records/CardServerData.h"
#include "data/registry/RegistryData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/time/Clock.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "profile/model/Profile.h"
#include "profile/model/ProfileModel.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace VT::Shop {
namespace {

// The store's card tile, made by the store's templates, for a card the local profile may own.
struct CardItemHintTest : MetaTest::MetaFixture {
    std::shared_ptr<Engine::ManualClock> clock = std::make_shared<Engine::ManualClock>();
    // Declared before the store's object, so the runtime exists when that object and its
    // components are created.
    Engine::Runtime runtime{clock};
    std::shared_ptr<ProfileModel> profile = std::make_shared<ProfileModel>();
    DataContainers::ProfileData profileData;
    Engine::GameObject& unit = Engine::GameObject::Create("Store");

    // Hands the tile one registry record for each item, in the items' order. It offers no server
    // data and no bonus, so nothing but the balance record and the profile shapes the hint.
    struct DataHandler final : IStoreDataHandlerModel {
        std::shared_ptr<DataContainers::Meta::Store::IStoreServerData> GetData() override { return nullptr; }
        std::optional<BonusList> GetBonus(const BundleList*) override { return std::nullopt; }
        std::vector<std::shared_ptr<Identified>>
        GetItemBalanceData(const DataContainers::ItemViewList& items) override {
            std::vector<std::shared_ptr<Identified>> records;
            for (const auto& item : items) {
                records.push_back(RegistryData::GetDataById<DataContainers::CardServerData>(item->GetItemId()));
            }
            return records;
        }
    };
    DataHandler data;
    BundleFactoryContainer* bundles = unit.AddComponent<BundleFactoryContainer>();
    ItemFactoryContainer* items = unit.AddComponent<ItemFactoryContainer>();

    CardItemHintTest() {
        // Common: levels 0 to 2 need 2, 4 and 10 cards for the next, 5 at the top (level 3).
        Asset("DataContainers/Server/UpgradeCardBalance", "VT.DataContainers.CardUpgradeServerData",
              "\"CommonCount\": [0, 2, 4, 10], \"CommonLimit\": 5");
        Card("fire", 0);
        // Comes after both the balance and the card are written, since the tiles look the card's
        // record up in the registry.
        Reload();
        Engine::GameObject::Create("Profile").AddComponent<Profile>()->CurrentProfile(profile);
        StoreTemplates::Services services;
        services.DataHandler = &data;
        services.Catalogue = &DataContainers::StoreBundleDataContainer::Instance();
        unit.AddComponent<StoreTemplates>()->Install(services, *bundles, *items);
    }
    ~CardItemHintTest() override { Engine::Object::DestroyImmediate(&unit); }

    // Replaces the whole card list with this one card and pushes it into the live model. Called
    // while a tile stands, it also acts as a profile change that the hint has to follow.
    void Own(int count, int level) {
        DataContainers::CardData card;
        card.Id = "fire";
        card.Count = count;
        card.Level = level;
        profileData.CardsIds = std::vector<DataContainers::CardData>{card};
        profile->UpdateFrom(profileData);
    }
    // A card tile offering `offered` cards, shown for a frame; its card item's hint view.
    CardItemHintView& Offer(int offered) {
        auto bundle = std::make_shared<DataContainers::StoreBundleData>();
        bundle->Id = "offer";
        bundle->SetType(DataContainers::StoreBundleType::Card);
        auto item = std::make_shared<DataContainers::ItemData>();
        item->ItemId = "fire";
        item->Count = offered;
        // The bundle holds a single item, whose id "fire" is also the key under which the finished
        // tile lists its view.
        bundle->SetItemList(DataContainers::NullableList<std::shared_ptr<DataContainers::ItemData>>{
            std::vector<std::shared_ptr<DataContainers::ItemData>>{item}});
        StoreBundlePresenter* tile = bundles->CreateBundle(bundle);
        EXPECT_NE(tile, nullptr);
        // The tile is initialized before the frame runs, so that the hint has started by the time
        // its widths are read.
        tile->Initialize();
        runtime.RunFrames(1, 0.02);
        Engine::GameObject* cardItem = tile->GetComponent<StoreBundleView>()->ItemDictionary().at("fire").Get();
        return *cardItem->GetComponent<CardItemHintView>();
    }
    static float Slider(const CardItemHintView& hint) { return hint._sliderImage.Get()->value(); }
    static float Handle(const CardItemHintView& hint) { return hint._handleImage.Get()->fillAmount(); }
    static float Fill(const CardItemHintView& hint) { return hint._fill.Get()->uvRect().width; }
    static float Glow(const CardItemHintView& hint) { return hint._glow.Get()->uvRect().width; }
};

TEST_F(CardItemHintTest, TheBarShowsTheOwnedAndOfferedCardsAgainstWhatTheNextLevelNeeds) {
    struct Case {
        std::string name;
        std::optional<std::pair<int, int>> owned; // count, level
        int offered;
        float shown; // the slider and the handle; the fill and glow too, where the hint plays
    };
    // The expected share is (owned + offered) / need, capped at 1. An unowned card counts as 0 of
    // 2, so one offered gives 0.5. At level 2, (4 + 1) / 10 is 0.5; at the top level, (1 + 1) / 5
    // is 0.4; and (1 + 5) / 2 is 3, shown as 1. With 2 or 3 owned of the 2 needed, the upgrade is
    // already within reach and the bar stays at 0.
    const std::vector<Case> cases = {
        {"not owned: against level 1", std::nullopt, 1, 0.5F},
        {"one below the need", std::pair{1, 0}, 1, 1.0F},
        {"the need reached plays nothing", std::pair{2, 0}, 1, 0.0F},
        {"beyond the need plays nothing", std::pair{3, 0}, 1, 0.0F},
        {"below the maximum level: the next level's need", std::pair{4, 2}, 1, 0.5F},
        {"at the maximum level: the rarity's limit", std::pair{1, 3}, 1, 0.4F},
        {"an overshoot is capped at the full width", std::pair{1, 0}, 5, 1.0F},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.owned) {
            Own(c.owned->first, c.owned->second);
        } else {
            profileData.CardsIds = std::vector<DataContainers::CardData>{};
            profile->UpdateFrom(profileData);
        }
        CardItemHintView& hint = Offer(c.offered);
        EXPECT_FLOAT_EQ(Slider(hint), c.shown);
        EXPECT_FLOAT_EQ(Handle(hint), c.shown) << "the handle is drawn as far as the slider's fill reaches";
        // The widths of the fill and the glow are compared just where the hint plays; for the
        // other cases nothing is said about them.
        if (c.shown > 0.0F) {
            EXPECT_FLOAT_EQ(Fill(hint), c.shown);
            EXPECT_FLOAT_EQ(Glow(hint), c.shown);
        }
    }
}

TEST_F(CardItemHintTest, GainingCardsReplaysTheHintAndASwitchedOffHintNeverPlaysAgain) {
    Own(0, 1);
    CardItemHintView& hint = Offer(1);
    EXPECT_FLOAT_EQ(Slider(hint), 0.25F) << "level 1 needs 4";
    // The same tile is kept, so the new width has to come from the profile's change alone: (2 + 1)
    // / 4 is 0.75.
    Own(2, 1);
    EXPECT_FLOAT_EQ(Slider(hint), 0.75F);

    auto* presenter = hint.GetComponent<CardItemHintPresenter>();
    presenter->AnimationOff();
    EXPECT_TRUE(hint.IsOffed());
    EXPECT_FLOAT_EQ(Slider(hint), 0.0F);
    // Both things that could start the hint again follow: a changed count and a new offered
    // amount. If it still played, the bar would show (1 + 2) / 4, or 0.75, and not 0.
    Own(1, 1);
    presenter->SetAddCount(2);
    EXPECT_FLOAT_EQ(Slider(hint), 0.0F);
}

TEST_F(CardItemHintTest, TheGlowAndArrowLoopWhilePlayingAndStopWithTheHint) {
    Own(0, 0);
    CardItemHintView& hint = Offer(1);
    auto* fill = hint._fill.Get();
    // 19 frames of 0.05 s make 0.95 s, so the offset lies well inside the run and the strict
    // bounds below hold on both sides.
    runtime.RunFrames(19, 0.05); // about half the arrow's 1.9 s run from 1 to 0
    const float offset = fill->uvRect().x;
    EXPECT_GT(offset, 0.0F);
    EXPECT_LT(offset, 1.0F);
    EXPECT_FLOAT_EQ(hint._glow.Get()->uvRect().x, offset) << "the glow moves with the fill";
    EXPECT_FLOAT_EQ(Handle(hint), 0.5F);
    // Stopping freezes the arrow where it is but empties the handle. The frames that follow would
    // move the offset on if the loop were still running.
    hint.GetComponent<CardItemHintPresenter>()->StopAnimation();
    runtime.RunFrames(5, 0.05);
    EXPECT_FLOAT_EQ(fill->uvRect().x, offset) << "a stopped arrow stays";
    EXPECT_FLOAT_EQ(Handle(hint), 0.0F);
}

} // namespace
} // namespace VT::Shop
