// A match played in process advances a saved daily quest: the casting client runs the client's own start-up in
// its world against the test backend, from the stored profile through the main menu's search into the in-process
// dedicated server's match, where a cast of the local player's own hand is saved to the backend while the match
// still runs.
#include "menu/quests/DailyQuestTriggerSystem.h"
#include "menu/quests/GameplayQuests.h"

#include "testing/client/ClientStartupFixture.h"
#include "testing/match/scene/SceneMatch.h"

#include "app/Application.h"
#include "app/ApplicationStageController.h"
#include "app/InitializationToReady.h"
#include "data/records/CardServerData.h"
#include "data/registry/RegistryData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/net/NetworkManager.h"
#include "engine/resources/PlayerPrefs.h"
#include "engine/ui/Selectable.h"
#include "match/combat/hand/AbilitiesBehaviour.h"
#include "match/scene/MatchScene.h"
#include "match/session/GameSession.h"
#include "match/session/Player.h"
#include "menu/shell/play/PlayViews.h"
#include "profile/model/DailyQuestModels.h"
#include "profile/model/Profile.h"
#include "profile/model/ProfileModel.h"
#include "sdk/signin/SignIn.h"
#include "testbackend/MatchmakerRoutes.h"
#include "testing/FramePump.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <functional>
#include <memory>
#include <string>

namespace VT::QuestTest {
namespace {

using SceneMatchTest::AvatarOf;
using SceneMatchTest::ScenePeer;

constexpr const char* Caster = "u1";
constexpr int Port = 9741;
constexpr double FrameTime = 0.0625;

struct QuestsMatchEndToEndTest : Testing::ClientStartupFixture {
    QuestsMatchEndToEndTest() : ClientStartupFixture(Caster, FrameTime) {}

    std::unique_ptr<MatchmakerRoutes> matchmaker;
    // The match's worlds go before the fixture lets go of the backend and the device's data folder.
    std::unique_ptr<SceneMatchTest::SceneMatch> match;
    ScenePeer* server = nullptr;
    ScenePeer* caster = nullptr;
    ScenePeer* other = nullptr;

    void SetUp() override {
        ClientStartupFixture::SetUp();
        matchmaker = std::make_unique<MatchmakerRoutes>(backend);
        // The battle and the built-in data come from the game's own resources.
        match = std::make_unique<SceneMatchTest::SceneMatch>(FrameTime);
    }
    void TearDown() override {
        match.reset();
        ClientStartupFixture::TearDown();
    }
    template <class F> auto On(ScenePeer& peer, F&& call) { return peer.World->Run(std::forward<F>(call)); }

    // The caster's device as the client's executable starts it, its match transport on the in-process loopback.
    void StartCaster() {
        caster = &match->Make(Caster);
        On(*caster, [this] {
            InstallInCurrentWorld(
                std::string(VT_SOURCE_DIR) + "/resources",
                [this](Engine::GameObject& root) {
                    MatchScene::AddApplicationComponents(root);
                    root.GetComponent<Engine::NetworkManager>()->transportFactory = match->Loopback(*caster);
                },
                MatchScene::BuildBattleScene);
            accounts->AddKnownToken("Device", Sdk::DeviceIdentifier::DeviceUniqueIdentifier());
            Engine::PlayerPrefs::SetInt(InitializationToReady::PPToSAcceptedKey, 1);
            CreateClientFirstScene();
        });
    }
    // One frame of every world once the caster's wire is idle: the clocks stand still while it is busy, as on
    // a device whose frames wait for nothing. False when it is still busy at the deadline.
    bool StepAll(std::chrono::steady_clock::time_point deadline) {
        while (On(*caster, [] { return IoPending(); })) {
            if (std::chrono::steady_clock::now() > deadline) {
                return false;
            }
            caster->World->RunFrames(1, 0.0);
            Testing::AwaitPosted(*caster->World->MainThread());
        }
        match->Step(1);
        return true;
    }
    // Frames of every world until done() holds in the caster's.
    bool UntilOnCaster(const std::function<bool()>& done, double seconds = 60) {
        const auto deadline =
            std::chrono::steady_clock::now() +
            std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(seconds));
        while (!On(*caster, done)) {
            if (std::chrono::steady_clock::now() > deadline || !StepAll(deadline)) {
                return false;
            }
        }
        return true;
    }
    // The frames of `seconds` of game time.
    void PlayAll(double seconds) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        for (int frame = 0; frame < static_cast<int>(seconds / FrameTime + 0.5); ++frame) {
            StepAll(deadline);
        }
    }

    static Engine::Button* PlayButton() {
        auto* view = Engine::Object::FindObjectOfType<MainMenu::PlayButtonView>();
        for (Engine::Button* button :
             view ? view->gameObject().GetComponentsInChildren<Engine::Button>(true) : std::vector<Engine::Button*>{}) {
            if (button->gameObject().name() == "Play" && button->gameObject().activeInHierarchy() &&
                button->interactable()) {
                return button;
            }
        }
        return nullptr;
    }
    static bool Fighting() {
        const GameSession* session = GameSession::Instance();
        return session && session->State.Get() == GameSessionState::InProgress;
    }
    static bool InBattle() {
        const ApplicationStageController* stages = ApplicationStageController::Current();
        return stages && stages->Stage() == ApplicationStage::RemoteBattle && Player::My() && Fighting();
    }
    // The stored quest's progress; -1 when there is none.
    int StoredProgress() const {
        const nlohmann::json quests = Stored("CurrentDailyQuestList");
        if (!quests.is_array() || quests.empty()) {
            return -1;
        }
        return quests.front().value("progress", quests.front().value("Progress", -1));
    }
    // The progress the caster's profile holds; -1 without the quest.
    int HeldProgress() {
        return On(*caster, [] {
            const Profile* holder = Profile::Instance();
            const auto profile = holder ? holder->CurrentProfile() : nullptr;
            return profile && !profile->CurrentDailyQuestList().Value().empty()
                       ? profile->CurrentDailyQuestList().Value().front()->Progress().Value()
                       : -1;
        });
    }
};

TEST_F(QuestsMatchEndToEndTest, ACheapCastInAMatchIsSavedToTheBackendBeforeTheMenuAndOnlyForTheCaster) {
    profiles->SetDocument(
        R"({"UserId": "u1", "Nickname": "Caster", "Tutorial_Big_State": 4,)"
        R"( "DailyQuestsGetDateTime": "2026-01-01T00:00:00.000Z", "CurrentDailyQuestList": [)"
        R"({"GUID": "q1", "Id": "quest_use_cheap_cards", "DifficultyId": "500002", "Progress": 0, "Recieved": true}]})",
        3);
    server = &match->Server({"local", "-g", "FFA", "-m", "hex_castle_ready", "-p", std::to_string(Port)});
    ASSERT_TRUE(server->Started);
    StartCaster();
    ASSERT_TRUE(UntilOnCaster([] {
        const auto* triggers = MainMenu::DailyQuestTriggerSystem::Instance();
        return InTheMainMenu() && Application::Instance() && Application::Instance()->IsLoaded() && triggers &&
               triggers->Started() && PlayButton();
    })) << "the start-up did not reach the menu with its quest triggers";
    EXPECT_EQ(HeldProgress(), 0) << "the profile is the backend's";

    // The menu's own search, placed by the backend on the in-process server.
    On(*caster, [] { PlayButton()->Press(); });
    ASSERT_TRUE(UntilOnCaster([this] { return matchmaker->WaitingCount() == 1; }, 30))
        << "no search reached the backend";
    ASSERT_FALSE(matchmaker->Place({"127.0.0.1", Port, "map_01", 1}).empty());
    other = &match->Client("u2", Port);
    ASSERT_TRUE(other->Started);
    ASSERT_TRUE(UntilOnCaster([] { return Player::My() != nullptr; })) << "the caster did not join the match";
    ASSERT_TRUE(match->StepUntil([&] { return On(*other, [] { return Player::My() != nullptr; }); }, 2000));
    ASSERT_TRUE(match->StartWithBots(*server, 0));
    ASSERT_TRUE(UntilOnCaster([] { return InBattle() && MainMenu::GameplayQuests::Current() && AvatarOf("u2"); }))
        << On(*caster, [] {
               const ApplicationStageController* stages = ApplicationStageController::Current();
               return "stage " + std::to_string(stages ? static_cast<int>(stages->Stage()) : -1) +
                      (Player::My() ? ", mine" : ", no avatar") + (Fighting() ? ", fighting" : ", not fighting") +
                      (MainMenu::GameplayQuests::Current() ? ", tracking" : ", no tracker") +
                      (AvatarOf("u2") ? ", other seen" : ", no other");
           });

    std::string cheap;
    On(*caster, [&] {
        for (const auto& card : RegistryData::GetDataList<DataContainers::WeaponCardServerData>()) {
            if (card && card->ManaCost() == 3) {
                cheap = card->Id;
                break;
            }
        }
    });
    ASSERT_FALSE(cheap.empty());
    const auto cast = [&cheap](Player* player) {
        player->AbilitiesBehaviour->OnAbilityUse.Invoke(player->AsNetId(), cheap, false);
    };
    // The other player's cast, on its own device and as the caster's device sees it, is not the caster's.
    On(*other, [&] { cast(Player::My()); });
    On(*caster, [&] { cast(AvatarOf("u2")); });
    PlayAll(3);
    EXPECT_EQ(StoredProgress(), 0);
    EXPECT_EQ(HeldProgress(), 0);

    On(*caster, [&] { cast(Player::My()); });
    ASSERT_TRUE(UntilOnCaster([this] { return StoredProgress() >= 1; }, 30))
        << profiles->Member("CurrentDailyQuestList");
    EXPECT_TRUE(On(*caster, [] { return InBattle(); })) << "saved while the match runs, before the menu";
    PlayAll(3);
    EXPECT_EQ(StoredProgress(), 1) << "one step for the one cast";
    EXPECT_EQ(HeldProgress(), 1);
}

} // namespace
} // namespace VT::QuestTest
