#include "app/StageTransitions.h"
#include "app/StartupGates.h"
#include "data/files/IOUtils.h"
#include "engine/core/Object.h"
#include "engine/resources/KeepAside.h"
#include "match/session/GameplayFinishReport.h"
#include "menu/match/MatchReportProcessor.h"
#include "menu/shell/ServicesOrderController.h"
#include "profile/model/Profile.h"
#include "profile/model/ProfileModel.h"
#include "testbackend/MatchmakerRoutes.h"
#include "testing/client/ClientStartupFixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace VT {
namespace {

namespace fs = std::filesystem;
using Engine::Testing::ReadFile;

constexpr const char* ReturningPlayer = "player-1";
// A stored preferences file that no longer reads as one.
constexpr const char* DamagedPreferences = "VoidtidePrefs 1\ni\tPPToSAccepted\t1";

// The client as its executable starts it, against the test backend with a matchmaker, on a data directory the
// test prepares first.
struct DamagedFilesStartupTest : Testing::ClientStartupFixture {
    DamagedFilesStartupTest() : ClientStartupFixture(ReturningPlayer, 0.02) {}
    std::unique_ptr<MatchmakerRoutes> matchmaker;

    void SetUp() override {
        ClientStartupFixture::SetUp();
        matchmaker = std::make_unique<MatchmakerRoutes>(backend);
        Install();
    }

    // A returning player's run. Without consent the start-up is the first to read the preferences, and holds
    // at the consent step until Consent.
    void Start(bool consented) {
        profiles->SetDocument(R"({"UserId": "player-1", "Nickname": "Back", "Tutorial_Big_State": 3})", 3);
        if (consented) {
            Consent();
        }
        CreateClientFirstScene();
    }
    static std::string Step() {
        ApplicationStageControllerSingleton* holder = ApplicationStageControllerSingleton::Instance();
        InitializationToReady* transition = holder ? holder->InitializationToReady() : nullptr;
        return transition ? transition->CurrentStepId() : std::string();
    }

    // The device's data directory holds preferences written by the test. The fixture's set-up has read the
    // preferences of its own directory already (a reset reads the stored language), so the run moves to this
    // one, whose preferences the start-up is the first to read.
    Engine::Testing::TempDir device;
    void WritePreferences(const std::string& suffix, std::string_view content) {
        device.Write(std::string(Engine::PlayerPrefs::FileName) + suffix, content);
    }
    std::string PreferencesFile() const { return (device / Engine::PlayerPrefs::FileName).string(); }
    void StartOnTheDevice() {
        Engine::Paths::SetPersistentDataPath(device.Path().string());
        Start(false);
    }
};

// What lies in the place of a finished match's statistics file when the menu applies the match's report.
struct MatchFileCase {
    const char* Name;
    std::function<void(const fs::path& file)> Make;
    bool Damaged;
};

void PrintTo(const MatchFileCase& c, std::ostream* out) {
    *out << c.Name;
}

struct DamagedMatchFileTest : DamagedFilesStartupTest, ::testing::WithParamInterface<MatchFileCase> {};

TEST_P(DamagedMatchFileTest, TheReportIsAppliedAndADamagedFileIsKeptAsideWhileARecordGoesOnceRead) {
    const MatchFileCase& c = GetParam();
    const fs::path file = data.Path() / "MatchData" / "m-1.json";
    fs::create_directories(file.parent_path());
    c.Make(file);
    matchmaker->AddReport("r-1", R"({"id":"r-1","matchId":"m-1","type":"FFA","map":"map_01","succeeded":true,)"
                                 R"("processedPlayers":[],"players":[{"playerId":"player-1","place":1,)"
                                 R"("ratingChange":12,"stat":{"isAlive":false,"kills":3,"assists":1,"deaths":1,)"
                                 R"("gold":40,"bonus":5,"amuletsChange":2}}]})");
    Start(true);
    ASSERT_TRUE(Until(InTheMainMenu)) << "the start-up did not reach the main menu";
    ASSERT_TRUE(Until([] {
        const MainMenu::MatchReportProcessor* reports = MainMenu::MatchReportProcessor::Instance();
        return reports && reports->HasChecked();
    })) << "the match reports' check never ended";
    EXPECT_EQ(Profile::Instance()->CurrentProfile()->LastProcessedMatchReportId, "r-1");
    EXPECT_EQ(matchmaker->ProcessedReports(), std::vector<std::string>{"r-1"});
    auto* order = Engine::Object::FindObjectOfType<Shell::ServicesOrderController>();
    ASSERT_NE(order, nullptr);
    EXPECT_GE(order->Step(), 10) << "the checks after the match reports' are reached";

    EXPECT_FALSE(fs::exists(fs::symlink_status(file))) << "the file is gone from the match files";
    const fs::path aside = file.string() + ".corrupt";
    EXPECT_EQ(fs::exists(aside), c.Damaged);
    EXPECT_EQ(log.Contains(Engine::LogLevel::Error, "\"" + file.string() + "\""), c.Damaged)
        << "a damaged file is named in the log";
    if (c.Damaged && fs::is_regular_file(aside)) {
        EXPECT_EQ(ReadFile(aside), "{\"MatchId\": \"m-1\", \"MatchTy");
    }
    if (c.Damaged && fs::is_directory(aside)) {
        EXPECT_EQ(ReadFile(aside / "inside.txt"), "kept");
    }
}

INSTANTIATE_TEST_SUITE_P(
    MatchFiles, DamagedMatchFileTest,
    ::testing::Values(MatchFileCase{"a_directory",
                                    [](const fs::path& file) {
                                        fs::create_directory(file);
                                        std::ofstream(file / "inside.txt") << "kept";
                                    },
                                    true},
                      MatchFileCase{"a_cut_off_record",
                                    [](const fs::path& file) {
                                        std::ofstream(file, std::ios::binary) << "{\"MatchId\": \"m-1\", \"MatchTy";
                                    },
                                    true},
                      MatchFileCase{"a_record",
                                    [](const fs::path&) {
                                        Gameplay::Model::GameplayFinishReport record;
                                        record.MatchId = "m-1";
                                        record.MatchType = "ffa";
                                        ASSERT_TRUE(IOUtils::Provider::Save("MatchData/m-1", record));
                                    },
                                    false}),
    [](const ::testing::TestParamInfo<MatchFileCase>& param) { return std::string(param.param.Name); });

TEST_F(DamagedFilesStartupTest, ASecondDamagedPreferencesFileIsKeptBesideTheFirstKeptCopy) {
    const std::string file = PreferencesFile();
    WritePreferences(".corrupt", "the first damaged copy");
    WritePreferences("", DamagedPreferences);
    StartOnTheDevice();
    ASSERT_TRUE(Until([] { return Step() == "HandlePptosAcceptance"; })) << "stopped in " << Step();
    EXPECT_EQ(ReadFile(file + ".corrupt"), "the first damaged copy");
    EXPECT_EQ(ReadFile(file + ".corrupt.1"), DamagedPreferences);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "\"" + file + "\""));

    Consent();
    ASSERT_TRUE(Until(InTheMainMenu)) << "stopped in " << Step();
    EXPECT_TRUE(Engine::PlayerPrefs::Save()) << "the store starts over in a file of its own";
    EXPECT_EQ(Engine::PlayerPrefsStore(file).GetInt(InitializationToReady::PPToSAcceptedKey), 1);
    EXPECT_EQ(ReadFile(file + ".corrupt"), "the first damaged copy");
}

TEST_F(DamagedFilesStartupTest, DamagedPreferencesThatNoCopyCanBeKeptOfAreNeverWrittenOver) {
    const std::string file = PreferencesFile();
    for (int copy = 0; copy < Engine::KeptAside::MaxCopies; ++copy) {
        WritePreferences(".corrupt" + (copy > 0 ? "." + std::to_string(copy) : std::string()),
                         "an earlier damaged copy");
    }
    WritePreferences("", DamagedPreferences);
    StartOnTheDevice();
    // Nothing the run stores can be saved: the start-up holds at its storage check, probing again and again.
    ASSERT_TRUE(Until([] { return PermissionAsker::Instance() != nullptr; })) << "stopped in " << Step();
    runtime->RunFrames(1000, 0.02);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "cannot be kept aside"));
    EXPECT_FALSE(PermissionAsker::Instance()->IsChecked);
    EXPECT_FALSE(Engine::PlayerPrefs::Save());
    Engine::Testing::TempDir elsewhere;
    Engine::Paths::SetPersistentDataPath(elsewhere.Path().string());
    (void)Engine::PlayerPrefs::Store(); // the device's store goes, with its last save, as at exit
    EXPECT_EQ(ReadFile(file), DamagedPreferences);
    EXPECT_EQ(ReadFile(file + ".corrupt.9"), "an earlier damaged copy");
}

} // namespace
} // namespace VT
