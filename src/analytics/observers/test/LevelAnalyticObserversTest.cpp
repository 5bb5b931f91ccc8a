/*
 * Checks three sources of level events: card copies that make a higher level available, upgrades
 * made in the card window, and changes of the player's own level. For cards and player level, a
 * test edits the held record and calls Publish, which rewrites the profile that the observers
 * follow. Upgrades are raised directly on the window's controller instead. SetUp fills the card
 * registry and the profile before the observers are created, so what is owned at that point is
 * their starting state and not news.
 */
#include "analytics/observers/LevelAnalyticObservers.h"
#include "analytics/observers/test/RecordingHub.h"

#include "core/lifetime/ResetUtility.h"
#include "data/profile/ProfileData.h"
#include "data/records/CardServerData.h"
#include "data/registry/RegistryData.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/resources/Paths.h"
#include "menu/cards/info/CardInfoWindow.h"
#include "profile/model/Profile.h"
#include "profile/model/ProfileModel.h"
#include "testing/ManualRuntime.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace VT::AnalyticsClasses {
namespace {

using LevelTexts = std::vector<std::string>;

// The level observers over a held profile rewritten from its record, common cards "12" to "15" of the build's
// upgrade balance (from level 1, 4 copies reach level 2 and 14 level 3), and no record for card "99".
struct LevelAnalyticObserversTest : ::testing::Test {
    VT::Testing::SourceResources resources;
    Engine::Testing::TempDir data;
    std::unique_ptr<VT::Testing::ManualRuntime> world;
    std::unique_ptr<Testing::RecordingHub> hub;
    DataContainers::ProfileData record;
    std::shared_ptr<ProfileModel> profile = std::make_shared<ProfileModel>();

    void SetUp() override {
        Engine::Paths::SetPersistentDataPath(data.Path().string());
        world = std::make_unique<VT::Testing::ManualRuntime>();
        hub = std::make_unique<Testing::RecordingHub>();
        std::vector<std::shared_ptr<Identified>> records;
        for (const char* id : {"12", "13", "14", "15"}) {
            auto card = std::make_shared<DataContainers::CardServerData>();
            card->Id = id;
            records.push_back(card);
        }
        // The registry is process-wide and is emptied again in TearDown. Card "99" is left out on
        // purpose, as one test needs a card that has no record.
        RegistryData::Holder().Objects = records;
        record.Level = 4;
        record.CardsIds = std::vector<DataContainers::CardData>{};
        // Three copies are one short of the four that reach level 2, so the card is owned at the
        // start with nothing available yet.
        Card("12", 1, 3);
        // The profile is filled before the Profile component receives it, so the observers never
        // meet it empty.
        profile->UpdateFrom(record);
        Engine::GameObject::Create("Profile").AddComponent<Profile>()->CurrentProfile(profile);
        Engine::GameObject& observers = Engine::GameObject::Create("AnalyticObservers");
        observers.AddComponent<PlayerCardsAnalyticObserver>();
        observers.AddComponent<CardUpgradeAnalyticObserver>();
        observers.AddComponent<PlayerLevelAnalyticObserver>();
        Frames(3);
    }
    void TearDown() override {
        hub.reset();
        ResetUtility::Reset();
        world.reset();
        RegistryData::Holder().Objects = std::vector<std::shared_ptr<Identified>>{};
        Engine::Paths::SetPersistentDataPath({});
    }
    void Frames(int count) { world->runtime.RunFrames(count, 0.05); }
    // The card of the record, added when absent.
    DataContainers::CardData& Card(const std::string& id, int level, int count) {
        // Edits the existing entry where there is one, so a card id stays unique in the record.
        for (DataContainers::CardData& card : *record.CardsIds) {
            if (card.Id == id) {
                card.Level = level;
                card.Count = count;
                return card;
            }
        }
        // emplace_back may move the stored cards, so a reference returned by an earlier call is
        // good only until the next new card is added.
        DataContainers::CardData& card = record.CardsIds->emplace_back();
        card.Id = id;
        card.Level = level;
        card.Count = count;
        return card;
    }
    // Changes to record stay invisible to the observers until this call.
    void Publish() { profile->UpdateFrom(record); }
    // "type result level [user_level]" of each event.
    LevelTexts Sent() const { return hub->ValueLines("level_change"); }
};

TEST_F(LevelAnalyticObserversTest, ACardIsReportedWhenCopiesOrItsArrivalMakeAHigherLevelAvailable) {
    struct Case {
        const char* name;
        const char* id;
        std::vector<std::pair<int, int>> levelAndCount;
        LevelTexts sent;
    };
    // The number sent is the card id times 1000 plus the available level plus one: card 12 with
    // level 2 available gives 12003. The cases for card "12" build on each other and must keep
    // their order. After 14 copies have announced level 3, level 2 with 10 copies reaches the same
    // level, since 14 less the 4 for level 2 is 10, so nothing new is sent.
    const std::vector<Case> cases = {
        {"owned at start, copies short of a level and the same again", "12", {{1, 3}, {1, 3}}, {}},
        {"owned at start, the copy that makes level 2", "12", {{1, 4}}, {"lvl_available up 12003"}},
        {"a copy that leaves the available level", "12", {{1, 5}}, {}},
        {"copies that make level 3", "12", {{1, 14}}, {"lvl_available up 12004"}},
        {"fewer copies after an upgrade", "12", {{2, 10}}, {}},
        {"new and upgradable at once", "13", {{1, 4}}, {"lvl_available up 13003"}},
        {"new and short, then the copies", "14", {{1, 1}, {1, 3}, {1, 4}}, {"lvl_available up 14003"}},
        {"at the maximum level", "15", {{9, 5000}, {9, 9000}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hub->Recorded.Clear();
        // Each pair is published by itself, so the observer sees separate changes. For card "14"
        // the counts 1 and 3 pass silently and only 4 sends an event.
        for (auto [level, count] : c.levelAndCount) {
            Card(c.id, level, count);
            Publish();
        }
        EXPECT_EQ(Sent(), c.sent);
    }
}

TEST_F(LevelAnalyticObserversTest, ACardWithoutItsRecordIsLoggedOnceAndNeverWatched) {
    Engine::LogCapture log;
    Card("99", 1, 1);
    Publish();
    // The second update raises the copies to 500, far beyond the 14 that reach level 3 for the
    // known cards, and still must produce neither an event nor another log line.
    Card("99", 1, 500);
    Publish();
    EXPECT_TRUE(hub->Events().empty());
    // The matches are counted one by one, because a plain Contains could not tell one line from
    // two.
    int errors = 0;
    for (const auto& entry : log.Entries()) {
        errors += entry.Message.find("CardServerData is null! CardId: 99") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(errors, 1);
}

TEST_F(LevelAnalyticObserversTest, AnUpgradeInTheCardWindowIsReportedWithTheCardsNewLevel) {
    Engine::GameObject& window = Engine::GameObject::Create("CardInfoWindow");
    // The controller is added before the window component, so it is already on the object when the
    // window arrives.
    auto* controller = window.AddComponent<MainMenu::CardUpgradeModelController>();
    window.AddComponent<MainMenu::CardInfoWindow>();
    controller->OnUpgraded.Invoke("12", 3);
    EXPECT_EQ(Sent(), (LevelTexts{"card up 12004"}));
    Engine::Object::DestroyImmediate(&window);
    Engine::GameObject& again = Engine::GameObject::Create("CardInfoWindow");
    auto* next = again.AddComponent<MainMenu::CardUpgradeModelController>();
    again.AddComponent<MainMenu::CardInfoWindow>();
    // Card "7" is neither in the registry nor in the profile, so the number can only come from the
    // event's own arguments: 7 times 1000, plus level 1, plus one, is 7002. The first line is
    // still there because the hub is not cleared.
    next->OnUpgraded.Invoke("7", 1);
    EXPECT_EQ(Sent(), (LevelTexts{"card up 12004", "card up 7002"})) << "the next window's controller";
}

TEST_F(LevelAnalyticObserversTest, EachChangeOfThePlayersLevelIsSentAsAStepUp) {
    // Level 4 is the level set up at the start, so publishing it again sends nothing. In the other
    // two the first number is the new level plus one and the second the previous level plus one: 4
    // to 5 gives "6 5", and 5 to 3 gives "4 6".
    for (int level : {4, 5, 3}) {
        record.Level = level;
        Publish();
    }
    EXPECT_EQ(Sent(), (LevelTexts{"exp up 6 5", "exp up 4 6"})) << "a level down is sent as up too";
}

} // namespace
} // namespace VT::AnalyticsClasses
