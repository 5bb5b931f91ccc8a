/*
 * Starts the whole client on data directories prepared with damaged or leftover files and checks
 * that it still reaches the main menu as the same player. A shared fixture supplies the backend, a
 * matchmaker and the start of the run; three parameterized fixtures on top of it cover a finished
 * match's file, the preferences file and the name its temporary file takes. The tests put the
 * damage in place before the start, because the start-up has to be the one that meets it. After
 * the wait for the main menu they compare the disk, the log and what the backend recorded.
 */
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
#include "sdk/signin/SignIn.h"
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

// The profile document and the match report's player list spell out this same id, so the report
// counts as this player's; the three have to change together.
constexpr const char* ReturningPlayer = "player-1";

// The client as its executable starts it, against the test backend with a matchmaker, on a data directory the
// test prepares first.
struct DamagedFilesStartupTest : Testing::ClientStartupFixture {
    DamagedFilesStartupTest() : ClientStartupFixture(ReturningPlayer, 0.02) {}
    std::unique_ptr<MatchmakerRoutes> matchmaker;

    void SetUp() override {
        ClientStartupFixture::SetUp();
        // Kept as a member because tests use it on both sides of the run: reports are added before
        // Start and the processed ones are read after it.
        matchmaker = std::make_unique<MatchmakerRoutes>(backend);
        Install();
    }

    // A returning player's run. Without consent the start-up is the first to read the preferences, and holds
    // at the consent step until Consent.
    void Start(bool consented) {
        profiles->SetDocument(R"({"UserId": "player-1", "Nickname": "Back", "Tutorial_Big_State": 3})", 3);
        // The preferences tests pass false, as their own file already carries the consent; giving
        // it here would touch the preferences before the start-up does.
        if (consented) {
            Consent();
        }
        CreateClientFirstScene();
    }
    // Names the current start-up step for the message of a failed wait. It is empty when the stage
    // controller or its transition does not exist, so it may be called at any moment of the run.
    static std::string Step() {
        ApplicationStageControllerSingleton* holder = ApplicationStageControllerSingleton::Instance();
        InitializationToReady* transition = holder ? holder->InitializationToReady() : nullptr;
        return transition ? transition->CurrentStepId() : std::string();
    }

    // The device's data directory holds preferences written by the test. The fixture's set-up has read the
    // preferences of its own directory already (a reset reads the stored language), so the run moves to this
    // one, whose preferences the start-up is the first to read.
    Engine::Testing::TempDir device;
    // The suffix is appended to the file's name as it is: an empty one writes the preferences
    // themselves, ".corrupt.1" a kept copy, and ".tmp/inside" a file within a directory at the
    // temporary name.
    void WritePreferences(const std::string& suffix, std::string_view content) {
        device.Write(std::string(Engine::PlayerPrefs::FileName) + suffix, content);
    }
    std::string PreferencesFile() const { return (device / Engine::PlayerPrefs::FileName).string(); }
    void StartOnTheDevice() {
        // The path has to move before the first scene is created, or the start-up would open the
        // fixture's own preferences instead of the device's.
        Engine::Paths::SetPersistentDataPath(device.Path().string());
        Start(false);
    }
};

// What lies in the place of a finished match's statistics file when the menu applies the match's report.
struct MatchFileCase {
    const char* Name;
    // Runs when the parent directory exists but nothing lies at the path yet.
    std::function<void(const fs::path& file)> Make;
    // True when the file must end up under the ".corrupt" name with an error in the log; false
    // when it must simply be gone, with neither of the two.
    bool Damaged;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of the
// type; a failure then shows the case's name instead of the bytes of the struct.
void PrintTo(const MatchFileCase& c, std::ostream* out) {
    *out << c.Name;
}

// The fixture is a GoogleTest test already, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
struct DamagedMatchFileTest : DamagedFilesStartupTest, ::testing::WithParamInterface<MatchFileCase> {};

TEST_P(DamagedMatchFileTest, TheReportIsAppliedAndADamagedFileIsKeptAsideWhileARecordGoesOnceRead) {
    const MatchFileCase& c = GetParam();
    // The id m-1 ties three places together: this file name, the report's matchId below and the
    // name under which the whole record is saved.
    const fs::path file = data.Path() / "MatchData" / "m-1.json";
    fs::create_directories(file.parent_path());
    c.Make(file);
    matchmaker->AddReport("r-1", R"({"id":"r-1","matchId":"m-1","type":"FFA","map":"map_01","succeeded":true,)"
                                 R"("processedPlayers":[],"players":[{"playerId":"player-1","place":1,)"
                                 R"("ratingChange":12,"stat":{"isAlive":false,"kills":3,"assists":1,"deaths":1,)"
                                 R"("gold":40,"bonus":5,"amuletsChange":2}}]})");
    Start(true);
    ASSERT_TRUE(Until(InTheMainMenu)) << "the start-up did not reach the main menu";
    // Reaching the menu does not yet mean that the reports were looked at, hence a second wait.
    // The processor may not exist at first, which counts as not checked.
    ASSERT_TRUE(Until([] {
        const MainMenu::MatchReportProcessor* reports = MainMenu::MatchReportProcessor::Instance();
        return reports && reports->HasChecked();
    })) << "the match reports' check never ended";
    EXPECT_EQ(Profile::Instance()->CurrentProfile()->LastProcessedMatchReportId, "r-1");
    // Comparing the whole list also rules out that r-1 was marked as processed twice.
    EXPECT_EQ(matchmaker->ProcessedReports(), std::vector<std::string>{"r-1"});
    auto* order = Engine::Object::FindObjectOfType<Shell::ServicesOrderController>();
    ASSERT_NE(order, nullptr);
    EXPECT_GE(order->Step(), 10) << "the checks after the match reports' are reached";

    // symlink_status looks at the entry itself, so even a link that leads nowhere would count as
    // still present.
    EXPECT_FALSE(fs::exists(fs::symlink_status(file))) << "the file is gone from the match files";
    const fs::path aside = file.string() + ".corrupt";
    EXPECT_EQ(fs::exists(aside), c.Damaged);
    // Compared with the flag in both directions: a record that reads well must not cause an error
    // naming its file.
    EXPECT_EQ(log.Contains(Engine::LogLevel::Error, "\"" + file.string() + "\""), c.Damaged)
        << "a damaged file is named in the log";
    // What lies aside decides which content is checked. The cut-off text must be unchanged to the
    // byte, and the directory must have moved together with the file inside it.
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
                                        // This content shows later that the directory itself was
                                        // moved aside, not replaced by an empty one.
                                        std::ofstream(file / "inside.txt") << "kept";
                                    },
                                    true},
                      MatchFileCase{"a_cut_off_record",
                                    [](const fs::path& file) {
                                        // The text breaks off inside a key, so it cannot be parsed
                                        // as JSON. Binary mode keeps the bytes the same on each
                                        // platform for the later comparison.
                                        std::ofstream(file, std::ios::binary) << "{\"MatchId\": \"m-1\", \"MatchTy";
                                    },
                                    true},
                      MatchFileCase{"a_record",
                                    [](const fs::path&) {
                                        // Saved through the game's own storage instead of by hand,
                                        // so the record has the form its reader expects. The
                                        // storage takes a name relative to the data directory,
                                        // which is why the path argument is not used.
                                        Gameplay::Model::GameplayFinishReport record;
                                        record.MatchId = "m-1";
                                        record.MatchType = "ffa";
                                        ASSERT_TRUE(IOUtils::Provider::Save("MatchData/m-1", record));
                                    },
                                    false}),
    [](const ::testing::TestParamInfo<MatchFileCase>& param) { return std::string(param.param.Name); });

// The returning player's device: consent given, the device known to the backend by its identifier.
constexpr const char* Device = "0b7e4c2a-5f1d-4e3b-9a6c-d8e2f1a0b4c7";

std::string StoredPreferences(std::string_view header, std::string_view language, std::string_view tip,
                              std::string_view lastLineEnd = "\n") {
    return std::string(header) + "\ni\tPPToSAccepted\t1\ni\tlanguage\t" + std::string(language) +
           "\ns\tvt_device_unique_identifier\t" + Device + "\ns\tLastSeenTipKey\t" + std::string(tip) +
           std::string(lastLineEnd);
}

// A preferences file damaged by one flipped bit, or by its last line end gone, and the damaged copies kept of
// it before.
struct DamagedPreferencesCase {
    const char* Name;
    std::string Content;
    // How many damaged copies lie beside the file before the start; it decides the name under
    // which the new one is expected.
    int EarlierCopies;
    const char* LeftOut; // as the error line names it; none when the file is read whole
};

void PrintTo(const DamagedPreferencesCase& c, std::ostream* out) {
    *out << c.Name;
}

struct DamagedPreferencesTest : DamagedFilesStartupTest, ::testing::WithParamInterface<DamagedPreferencesCase> {};

TEST_P(DamagedPreferencesTest, TheDeviceSignsInAsItselfWithItsConsent) {
    const DamagedPreferencesCase& c = GetParam();
    const std::string file = PreferencesFile();
    // The first copy has no number, so copy 0 is ".corrupt" and copy 1 is ".corrupt.1"; ten copies
    // end at ".corrupt.9". Each holds its own number, which later tells which ones stayed.
    for (int copy = 0; copy < c.EarlierCopies; ++copy) {
        WritePreferences(".corrupt" + (copy > 0 ? "." + std::to_string(copy) : std::string()),
                         "copy " + std::to_string(copy));
    }
    WritePreferences("", c.Content);
    // The backend knows the identifier before the start, so a device that kept it signs in to its
    // account, while a newly made identifier would show up as a registration.
    accounts->AddKnownToken("Device", Device);
    StartOnTheDevice();
    ASSERT_TRUE(Until(InTheMainMenu)) << "stopped in " << Step();

    EXPECT_EQ(accounts->Registrations(), std::vector<std::string>{}) << "signed in as the same device";
    EXPECT_EQ(Sdk::DeviceIdentifier::DeviceUniqueIdentifier(), Device);
    EXPECT_EQ(Engine::PlayerPrefs::GetInt(InitializationToReady::PPToSAcceptedKey), 1);
    // A second store opened on the same path reads what the run has written to the disk, apart
    // from the values the client holds in memory.
    Engine::PlayerPrefsStore stored(file);
    EXPECT_EQ(stored.GetString(Sdk::DeviceIdentifier::PrefsKey), Device) << "the file holds them again";
    EXPECT_EQ(stored.GetInt(InitializationToReady::PPToSAcceptedKey), 1);
    EXPECT_EQ(stored.GetInt(PermissionAsker::ProbeKey), PermissionAsker::ProbeValue);

    // A missing last line end loses no entry, so this case must leave neither an error nor a copy.
    if (!c.LeftOut) {
        EXPECT_FALSE(log.Contains(Engine::LogLevel::Error, "[PlayerPrefs]"));
        EXPECT_FALSE(fs::exists(file + ".corrupt"));
        return;
    }
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "\"" + file + "\": left out " + c.LeftOut));
    EXPECT_FALSE(log.Contains(Device)) << "a value is never logged";
    // Below the limit the new copy takes the next free name: ".corrupt" with no earlier copy,
    // ".corrupt.1" with one.
    if (c.EarlierCopies < Engine::KeptAside::MaxCopies) {
        EXPECT_EQ(ReadFile(file + ".corrupt" + (c.EarlierCopies > 0 ? "." + std::to_string(c.EarlierCopies) : "")),
                  c.Content);
        return;
    }
    // The oldest and the newest copies stay, in the order they were made; those between them go.
    EXPECT_EQ(ReadFile(file + ".corrupt"), "copy 0");
    // Before the start "copy 9" lay in ".corrupt.9". With copies 1 to 8 gone it moves up to
    // ".corrupt.1", and the file damaged now follows as ".corrupt.2".
    EXPECT_EQ(ReadFile(file + ".corrupt.1"), "copy 9");
    EXPECT_EQ(ReadFile(file + ".corrupt.2"), c.Content);
    EXPECT_FALSE(fs::exists(file + ".corrupt.3"));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "damaged copies of \"" + file + "\" are kept"));
}

INSTANTIATE_TEST_SUITE_P(
    Preferences, DamagedPreferencesTest,
    ::testing::Values(
        DamagedPreferencesCase{"first_line", StoredPreferences("VoidtidePrefs!1", "0", "LDSCR_TXT_TIP_03"), 0,
                               "line 1 (not the header)"},
        DamagedPreferencesCase{"middle_line", StoredPreferences("VoidtidePrefs 1", "p", "LDSCR_TXT_TIP_03"), 1,
                               "line 3 (bad value)"},
        DamagedPreferencesCase{"last_line", StoredPreferences("VoidtidePrefs 1", "0", "\\DSCR_TXT_TIP_03"), 0,
                               "line 5 (bad value)"},
        DamagedPreferencesCase{"ten_copies_kept_before", StoredPreferences("VoidtidePrefs 1", "p", "LDSCR_TXT_TIP_03"),
                               Engine::KeptAside::MaxCopies, "line 3 (bad value)"},
        DamagedPreferencesCase{"no_last_line_end", StoredPreferences("VoidtidePrefs 1", "0", "LDSCR_TXT_TIP_03", ""), 0,
                               nullptr}),
    [](const ::testing::TestParamInfo<DamagedPreferencesCase>& param) { return std::string(param.param.Name); });

// What a save cut off before its rename left where the preferences' temporary file goes.
struct LeftoverCase {
    const char* Name;
    // An empty directory is expected to be removed, one with a file in it to stay untouched.
    bool HoldsAFile;
};

void PrintTo(const LeftoverCase& c, std::ostream* out) {
    *out << c.Name;
}

struct PreferencesLeftoverTest : DamagedFilesStartupTest, ::testing::WithParamInterface<LeftoverCase> {};

// In both cases the probe's value must reach the preferences file although the temporary name is
// taken when the client starts. The cases differ in what becomes of the directory and in which
// warning tells of it.
TEST_P(PreferencesLeftoverTest, ADirectoryAtTheTemporaryNameNeverStopsTheStorageCheck) {
    const LeftoverCase& c = GetParam();
    const std::string file = PreferencesFile();
    const std::string temp = file + ".tmp";
    WritePreferences("", StoredPreferences("VoidtidePrefs 1", "0", "LDSCR_TXT_TIP_03"));
    fs::create_directory(temp);
    if (c.HoldsAFile) {
        WritePreferences(".tmp/inside", "kept");
    }
    accounts->AddKnownToken("Device", Device);
    StartOnTheDevice();
    ASSERT_TRUE(Until(InTheMainMenu)) << "stopped in " << Step();

    EXPECT_FALSE(log.Contains(Engine::LogLevel::Error, "[PermissionAsker]")) << "passed at the first probe";
    EXPECT_EQ(accounts->Registrations(), std::vector<std::string>{});
    EXPECT_EQ(Engine::PlayerPrefsStore(file).GetInt(PermissionAsker::ProbeKey), PermissionAsker::ProbeValue);
    EXPECT_FALSE(log.Contains(Engine::LogLevel::Error, "[PlayerPrefs]"));
    if (c.HoldsAFile) {
        EXPECT_EQ(ReadFile(temp + "/inside"), "kept") << "left alone";
        // Just the beginning of the message is compared; the path and the kind of leftover are the
        // parts that matter here.
        EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "The leftover \"" + temp + "\" (a directory) cannot be"));
    } else {
        EXPECT_FALSE(fs::exists(temp));
        EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "Removed the leftover \"" + temp + "\" (a directory)"));
    }
}

INSTANTIATE_TEST_SUITE_P(Preferences, PreferencesLeftoverTest,
                         ::testing::Values(LeftoverCase{"an_empty_directory", false},
                                           LeftoverCase{"a_directory_holding_a_file", true}),
                         [](const ::testing::TestParamInfo<LeftoverCase>& param) {
                             return std::string(param.param.Name);
                         });

} // namespace
} // namespace VT
