#include "analytics/hub/Analytics.h"
#include "app/Application.h"
#include "app/Matchmaking.h"
#include "data/files/IOUtils.h"
#include "data/meta/SkinServerData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/resources/Paths.h"
#include "engine/ui/Selectable.h"
#include "match/session/GameplayFinishReport.h"
#include "menu/customization/CustomizationWindowModel.h"
#include "menu/match/MatchReportProcessor.h"
#include "menu/profile/CommunityWindow.h"
#include "platform/client/ClientPlatform.h"
#include "sdk/signin/SignIn.h"
#include "testbackend/CollectorRoutes.h"
#include "testbackend/MatchmakerRoutes.h"
#include "testing/client/ClientStartupFixture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace VT {
namespace {

// The client's start-up against the test backend, which plays the event collector as well.
struct AnalyticsStartupTest : Testing::ClientStartupFixture {
    AnalyticsStartupTest() : ClientStartupFixture("player-1") {}

    std::unique_ptr<CollectorRoutes> collector;

    void SetUp() override {
        ClientStartupFixture::SetUp();
        collector = std::make_unique<CollectorRoutes>(backend);
    }
    // A returning player past the hard tutorial (which silences most events), in the started menu once the
    // observers are bound; `more` adds members to the profile.
    void LaunchReturning(const std::string& more = "") {
        profiles->SetDocument(R"({"UserId": "player-1", "Nickname": "Back", "Tutorial_Big_State": 3)" + more + "}", 3);
        accounts->AddKnownToken("Device", Sdk::DeviceIdentifier::DeviceUniqueIdentifier());
        Launch();
        ASSERT_TRUE(Until([] {
            auto* hub = AnalyticsClasses::Analytics::Instance();
            return hub && !hub->WaitingForDependencies();
        }));
        Play(0.5); // the observers bind once the hub is there
    }
    // An event's first `count` properties as "key=value" joined by spaces; the keys of `unvalued` without
    // their values.
    static std::string Line(const CollectorRoutes::Event& event, std::size_t count,
                            const std::set<std::string>& unvalued = {}) {
        std::string line;
        for (std::size_t i = 0; i < count && i < event.Data.size(); ++i) {
            const auto& [key, value] = event.Data[i];
            line += (i ? " " : "") + key + "=" + (unvalued.contains(key) ? "" : value);
        }
        return line;
    }
    std::vector<std::string> Lines(const std::string& type, std::size_t count) const {
        std::vector<std::string> lines;
        for (const CollectorRoutes::Event& event : collector->EventsOfType(type)) {
            lines.push_back(Line(event, count));
        }
        return lines;
    }
};

TEST_F(AnalyticsStartupTest, TheStartedClientsHubSendsTheLaunchAndTheSessionsStartToTheCollector) {
    Launch();
    AnalyticsClasses::Analytics* hub = AnalyticsClasses::Analytics::Instance();
    ASSERT_NE(hub, nullptr) << "the start-up's analytics object holds the hub";
    EXPECT_EQ(AnalyticsHub::Instance(), hub);
    ASSERT_TRUE(Until([&] { return !hub->WaitingForDependencies(); })) << "both sinks start at the analytics step";
    ASSERT_TRUE(Until([&] { return !collector->EventsOfType("launch").empty(); }, 60));
    const CollectorRoutes::Event launch = collector->EventsOfType("launch").front();
    EXPECT_EQ(launch.ServerType, "dev") << "the test environment asks for the sandbox";
    EXPECT_EQ(launch.Value("status"), "start");
    EXPECT_EQ(launch.Value("user_id"), "player-1") << "replayed with the player's properties";
    ASSERT_TRUE(launch.Value("session_id").has_value());
    EXPECT_EQ(launch.Value("event_id"), *launch.Value("session_id") + *launch.Value("event_num"));
    bool started = false;
    for (const CollectorRoutes::Event& login : collector->EventsOfType("login")) {
        started = started || login.Value("screen_name") == "start_session";
    }
    EXPECT_TRUE(started);
    EXPECT_EQ(collector->Refused(), 0U);
    // The device's credential signs the player in: analytics carry only a digest of it.
    const std::string credential = Sdk::DeviceIdentifier::DeviceUniqueIdentifier();
    ASSERT_FALSE(credential.empty());
    for (const std::string& body : collector->Bodies()) {
        EXPECT_EQ(body.find(credential), std::string::npos);
    }
    EXPECT_FALSE(launch.Value("device_id_vendor").value_or("").empty());
    // Nor any credential of the run (the session cookie, the authorisations, the push socket's token), in the
    // uploads or in the events the hub keeps on disk for later.
    std::string cached;
    if (std::ifstream file(Engine::Paths::PersistentDataPath() + "/" +
                           std::string(AnalyticsClasses::Analytics::PropertiesCacheFile));
        file) {
        cached.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }
    const std::vector<std::string> credentials = backend.Credentials();
    EXPECT_FALSE(credentials.empty()) << "the player signed in";
    for (const std::string& secret : credentials) {
        for (const std::string& body : collector->Bodies()) {
            EXPECT_EQ(body.find(secret), std::string::npos) << "an upload carries a credential";
        }
        EXPECT_EQ(cached.find(secret), std::string::npos) << "the event cache keeps a credential";
    }
}

// The first start of the running client is timed from its first scene to the main menu, and its finish goes
// out at once.
TEST_F(AnalyticsStartupTest, TheFirstStartReachesTheCollectorAsALoginStartAndFinish) {
    Launch();
    const auto runs = [&] {
        std::vector<CollectorRoutes::Event> sent;
        for (const CollectorRoutes::Event& login : collector->EventsOfType("login")) {
            if (login.Value("loading_type") == "login") {
                sent.push_back(login);
            }
        }
        return sent;
    };
    ASSERT_TRUE(Until([&] { return runs().size() >= 2; }, 60));
    const std::vector<CollectorRoutes::Event> sent = runs();
    ASSERT_EQ(sent.size(), 2U);
    EXPECT_EQ(sent[0].Value("status"), "start");
    EXPECT_TRUE(sent[0].Value("_time").has_value());
    EXPECT_EQ(sent[1].Value("status"), "finish");
    EXPECT_EQ(sent[1].Value("screen_name"), "login");
    EXPECT_NE(sent[1].Value("loading_steps_time").value_or("-1"), "-1") << "the start-up's steps were timed";
}

// The running client's search steps reach the collector in order, each with the step's own properties, once the
// placing makes the hub send at once.
TEST_F(AnalyticsStartupTest, TheSearchStepsOfTheRunningClientReachTheCollectorInOrder) {
    ASSERT_NO_FATAL_FAILURE(LaunchReturning());
    ApplicationSingleton* application = ApplicationSingleton::Instance();
    ASSERT_TRUE(application && application->Matchmaking());
    Matchmaking& matchmaking = *application->Matchmaking();
    for (MatchmakingState state : {MatchmakingState::Preparing, MatchmakingState::SearchRequested,
                                   MatchmakingState::Searching, MatchmakingState::Placing}) {
        matchmaking.State(state);
    }
    ASSERT_TRUE(Until([&] { return collector->EventsOfType("search_queue").size() >= 4; }, 60));
    std::vector<std::string> actions;
    for (const CollectorRoutes::Event& step : collector->EventsOfType("search_queue")) {
        actions.push_back(step.Value("action").value_or("none"));
        std::vector<std::string> own;
        for (const auto& [key, value] : step.Data) {
            for (const char* name : {"search_type", "squad_id", "action", "match_id", "search_time", "pings"}) {
                if (key == name) {
                    own.push_back(key);
                }
            }
        }
        EXPECT_EQ(own,
                  (std::vector<std::string>{"search_type", "squad_id", "action", "match_id", "search_time", "pings"}));
    }
    EXPECT_EQ(actions, (std::vector<std::string>{"preparing", "searching_requested", "searching", "suceeded"}));
    matchmaking.State(MatchmakingState::None);
}

// A finished match the running client processes from the backend's reports goes to the collector as
// "finish_match" with the match's experience from the file the match left, its keys in their order.
TEST_F(AnalyticsStartupTest, AProcessedMatchReportReachesTheCollectorAsAFinishedMatch) {
    MatchmakerRoutes matchmaker(backend);
    profiles->SetDocument(R"({"UserId": "player-1", "Nickname": "Back", "Tutorial_Big_State": 3})", 3);
    matchmaker.AddReport("r-1", R"({"id":"r-1","matchId":"m-1","type":"FFA","map":"map_01","succeeded":true,)"
                                R"("processedPlayers":[],"players":[{"playerId":"player-1","place":0,)"
                                R"("ratingChange":12,"stat":{"isAlive":true,"kills":3}}]})");
    Install();
    Gameplay::Model::GameplayFinishReport record;
    record.MatchId = "m-1";
    record.MatchType = "ffa";
    record.MapId = "hex_castle_ready";
    record.NetworkTicks = 2;
    record.PacketLossSum = 7;
    record.PacketLossMax = 5;
    record.LinkRTT = {{40, 1}, {60, 1}};
    record.FPS = {{30, 3}};
    ASSERT_TRUE(IOUtils::Provider::Save(*IOUtils::Provider::MatchDataPath("m-1"), record));
    Consent();
    CreateClientFirstScene();
    ASSERT_TRUE(Until(InTheMainMenu)) << "the start-up did not reach the main menu";
    ASSERT_TRUE(Until([&] { return !collector->EventsOfType("finish_match").empty(); }, 60));

    const std::vector<std::string> keys = {
        "match_id",        "match_type",  "map_id",    "fps",       "ping",       "packet_loss", "echo_ping",
        "max_packet_loss", "disconnects", "exit_type", "ai_rating", "kills_ffa",  "deatsh_ffa",  "assists_ffa",
        "1st_ffa",         "2nd_ffa",     "3rd_ffa",   "4th_ffa",   "5th_ffa",    "6th_ffa",     "abandons_ffa",
        "abandons_3x3",    "wins_3x3",    "loses_3x3", "kills_3x3", "deaths_3x3", "assists_3x3"};
    const std::vector<CollectorRoutes::Event> sent = collector->EventsOfType("finish_match");
    ASSERT_EQ(sent.size(), 1U) << "one processed report";
    std::vector<std::string> own;
    for (std::size_t i = 0; i < keys.size() && i < sent[0].Data.size(); ++i) {
        own.push_back(sent[0].Data[i].first);
    }
    EXPECT_EQ(own, keys);
    EXPECT_EQ(sent[0].Value("match_id"), "m-1");
    EXPECT_EQ(sent[0].Value("map_id"), "hex_castle_ready") << "from the match's own file";
    EXPECT_EQ(sent[0].Value("max_packet_loss"), "5");
    EXPECT_EQ(sent[0].Value("packet_loss"), "4") << "7 over 2 ticks, rounded";
    EXPECT_EQ(matchmaker.ProcessedReports(), std::vector<std::string>{"r-1"});
}

// The running client's news window is heard by the start-up's news observer: a read post and a community link
// reach the collector as "news" events, each with the five properties in order ahead of the hub's own.
TEST_F(AnalyticsStartupTest, TheNewsWindowsReadsAndLinksReachTheCollectorAsNewsEvents) {
    // The game's own community links, in the data the client starts on.
    std::ifstream social(std::string(VT_SOURCE_DIR) +
                         "/resources/DataContainers/Server/Social/SocialNetworksData.json");
    ASSERT_TRUE(social.good());
    resources.Write("DataContainers/Server/Social/SocialNetworksData.json",
                    std::string(std::istreambuf_iterator<char>(social), {}));
    ASSERT_NO_FATAL_FAILURE(LaunchReturning());
    MainMenu::CommunityWindowPresenter* news = MainMenu::CommunityWindowPresenter::Instance();
    ASSERT_NE(news, nullptr) << "the menu holds the news window";
    std::vector<std::string> opened;
    Platform::PlatformUrlOpener = [&](const std::string& url) { opened.push_back(url); };
    news->ReadNewsPost("n1", "1700000000000", "1700360000000");
    news->OpenUrl("https://chat.example/voidtide");
    Platform::PlatformUrlOpener = nullptr;
    EXPECT_EQ(opened, std::vector<std::string>{"https://chat.example/voidtide"});
    ASSERT_TRUE(Until([&] { return collector->EventsOfType("news").size() >= 2; }, 60));
    EXPECT_EQ(Lines("news", 5),
              (std::vector<std::string>{
                  "action=read news_id=n1 publication_date=1700000000000 end_date=1700360000000 value=-1",
                  "action=follow news_id=discord publication_date= end_date= "
                  "value=https://chat.example/voidtide"}));
}

// The guild window is made of pages: its opening is reported under its first page's name, and each switch to a
// page is a users-flow step of its own, from the page shown before.
TEST_F(AnalyticsStartupTest, TheGuildWindowsPageSwitchesReachTheCollectorAsUsersFlowSteps) {
    ASSERT_NO_FATAL_FAILURE(LaunchReturning(R"(, "Level": 3)"));
    Engine::GameObject* window = Engine::GameObject::Find("GuildWindow");
    ASSERT_NE(window, nullptr);
    Engine::Transform* content = window->transform().Find("Content");
    Engine::Button* guild = Engine::GameObject::Find("GuildsButton")->GetComponent<Engine::Button>();
    ASSERT_TRUE(Until([&] { return guild->interactable(); }));
    guild->onClick().Invoke();
    ASSERT_TRUE(content->gameObject().activeSelf());
    EXPECT_EQ(window->name(), "AllClansTab") << "a panelled window takes its first page's name";
    const auto tab = [&](const char* button) {
        content->Find("Tabs")->Find(button)->gameObject().GetComponent<Engine::Button>()->onClick().Invoke();
    };
    // In the opening frame: the pages are heard only from the frame's end on.
    tab("ClanCreationTabButton");
    tab("AllClansTabButton");
    Play(0.5);
    tab("ClanCreationTabButton");
    Play(0.5);
    tab("ClanTabButton");
    const auto steps = [&] {
        std::vector<std::string> sent;
        for (const CollectorRoutes::Event& event : collector->EventsOfType("users_flow")) {
            const std::string target = event.Value("target").value_or("");
            if (target == "AllClansTab" || target == "ClanCreationTab" || target == "ClanTab") {
                sent.push_back(Line(event, 5, {"source_time"}));
            }
        }
        return sent;
    };
    ASSERT_TRUE(Until([&] { return steps().size() >= 3; }, 60));
    EXPECT_EQ(steps(), (std::vector<std::string>{
                           "action_type=window source=open_app target=AllClansTab source_time= touch_num=0",
                           "action_type=menu source=AllClansTab target=ClanCreationTab source_time= touch_num=0",
                           "action_type=menu source=ClanCreationTab target=ClanTab source_time= touch_num=0"}));
    for (const CollectorRoutes::Event& event : collector->EventsOfType("users_flow")) {
        if (event.Value("target") == "ClanTab") {
            EXPECT_NE(event.Value("source_time"), "0") << "the time on the page before";
        }
    }
}

// The running menu's customization window is heard by its observer: an equipped skin and the random weapon reach
// the collector as "customization" events, their actions with the trailing space.
TEST_F(AnalyticsStartupTest, TheCustomizationWindowsChoicesReachTheCollectorAsCustomizationEvents) {
    ASSERT_NO_FATAL_FAILURE(LaunchReturning());
    auto* model =
        Engine::Object::FindObjectOfType<MainMenuClasses::Customization::Model::CustomizationWindowModel>(true);
    ASSERT_NE(model, nullptr) << "the menu holds the customization window";
    auto skin = std::make_shared<DataContainers::Customization::SkinServerData>();
    skin->SetId("skin_07");
    model->OnUsedSkinChangedEvent.Invoke(skin);
    model->OnRandomWeaponUsedEvent.Invoke();
    ASSERT_TRUE(Until([&] { return collector->EventsOfType("customization").size() >= 2; }, 60));
    EXPECT_EQ(Lines("customization", 3),
              (std::vector<std::string>{"item_id=skin_07 action=equip  scene=customization",
                                        "item_id=random action=equip  scene=customization"}));
}

} // namespace
} // namespace VT
