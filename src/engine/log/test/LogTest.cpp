/*
 * Drives the process-wide Log through its public calls and checks what reaches a listener, the log
 * file or the caller's string. LogCapture collects the entries in several tests; others add their
 * own listeners to test nested logging, allocations and removal across threads. Because settings
 * and secrets outlive a test, the fixture puts them back afterwards, while listeners are removed
 * by the test that added them.
 */
#include "engine/log/Log.h"
#include "engine/testing/allocations/AllocationProbe.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace Engine {
namespace {

class LogTest : public ::testing::Test {
protected:
    void SetUp() override { Log::SetStderrEnabled(false); }
    // Runs after the test body, so a LogCapture declared there is already gone. A secret or a
    // changed level left behind would alter what the next test sees.
    void TearDown() override {
        Log::ClearRedactors();
        Log::SetMinimumLevel(LogLevel::Info);
        Log::SetLogFile("");
        Log::SetStderrEnabled(true);
        Log::SetEnabled(true);
    }
};

TEST_F(LogTest, SecretsAreRedactedBeforeAnySinkSeesThem) {
    auto path = std::filesystem::temp_directory_path() / "vt_log_test.log";
    // The log file is opened for appending, so a file left from an earlier run would add its lines
    // to the text compared below.
    std::filesystem::remove(path);
    ASSERT_TRUE(Log::SetLogFile(path.string()));
    // Seven characters, one under ShortSecret, so it is masked only as a whole word; the spaces
    // and the full stop around it in the line below count as borders.
    Log::AddSecret("tok-123");
    Log::AddSecret("");
    LogCapture capture;
    Log::Error("token tok-123 and again tok-123.");
    Log::SetLogFile("");

    ASSERT_EQ(capture.Entries().size(), 1u);
    EXPECT_EQ(capture.Entries()[0].Message, "token *** and again ***.");
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "[Error] token *** and again ***.\n");
    std::filesystem::remove(path);
}

TEST_F(LogTest, ShortSecretsAreMaskedAsWholeWordsAndEachSecretIsKeptOnce) {
    for (int i = 0; i < 400; ++i) {
        Log::AddSecret("k3y");
        Log::AddSecret("long-session-token");
    }
    EXPECT_EQ(Log::SecretCount(), 2u);
    struct Case {
        std::string text;
        std::string logged;
    };
    const std::vector<Case> cases = {
        {"jwt=k3y&next=1", "jwt=***&next=1"},
        {R"({"accessKey":"k3y"})", R"({"accessKey":"***"})"},
        {"key k3y.", "key ***."},
        {"monk3ys k3y_2 k3y-2", "monk3ys k3y_2 k3y-2"}, // inside longer words: ordinary text
        {"xlong-session-tokenx", "x***x"},              // long secrets wherever they stand
    };
    LogCapture capture;
    for (const Case& c : cases) {
        Log::Error(c.text);
    }
    ASSERT_EQ(capture.Entries().size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(capture.Entries()[i].Message, cases[i].logged);
    }
}

// Secrets that share their start, nest, carry the mask's '*' or are shorter than a look-up.
TEST_F(LogTest, EverySecretIsFoundAmongManyAndTheLongerGoesFirst) {
    // All 500 begin with the same four bytes, so they share one key of the prefix look-up and must
    // be told apart by a full comparison. The numbers stop at 499, which is why token-500-tail
    // below stays unmasked.
    for (int i = 0; i < 500; ++i) {
        Log::AddSecret("token-" + std::to_string(i) + "-tail");
    }
    // Contains token-42-tail as its start: masking the shorter one first would leave ***-extended.
    Log::AddSecret("token-42-tail-extended");
    Log::AddSecret("a*b*c");
    Log::AddSecret("q1");
    struct Case {
        std::string text;
        std::string logged;
    };
    const std::vector<Case> cases = {
        {"t=token-499-tail", "t=***"},
        {"token-42-tail-extended and token-42-tail", "*** and ***"},
        {"x a*b*c q1", "x *** ***"},
        {"q1", "***"},
        {"token-500-tail token-", "token-500-tail token-"},
    };
    for (const Case& c : cases) {
        std::string message = c.text;
        Log::RedactSecrets(message);
        EXPECT_EQ(message, c.logged) << c.text;
    }
    EXPECT_EQ(Log::SecretCount(), 503u);
}

TEST_F(LogTest, EntriesBelowTheMinimumLevelAreDropped) {
    LogCapture capture;
    Log::Verbose("hidden");
    Log::Info("shown");
    Log::SetMinimumLevel(LogLevel::Verbose);
    Log::Verbose("now shown");
    EXPECT_FALSE(capture.Contains("hidden"));
    // The level matters here, since a search for "shown" alone would also match the Verbose entry
    // "now shown".
    EXPECT_TRUE(capture.Contains(LogLevel::Info, "shown"));
    EXPECT_TRUE(capture.Contains(LogLevel::Verbose, "now shown"));
}

TEST_F(LogTest, SwitchedOffTheLogReachesNoSinkOfAnyLevelUntilSwitchedOnAgain) {
    auto path = std::filesystem::temp_directory_path() / "vt_log_switch_test.log";
    std::filesystem::remove(path);
    ASSERT_TRUE(Log::SetLogFile(path.string()));
    LogCapture capture;
    EXPECT_TRUE(Log::Enabled());
    Log::SetEnabled(false);
    EXPECT_FALSE(Log::Enabled());
    Log::Info("quiet info");
    Log::Error("quiet error");
    // Exception is the highest level, so this shows that the switch works apart from the minimum
    // level.
    Log::Write(LogLevel::Exception, "quiet exception");
    Log::SetEnabled(true);
    Log::Warning("heard again");
    Log::SetLogFile("");
    EXPECT_EQ(capture.Entries().size(), 1U);
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "heard again"));
    std::ifstream file(path);
    const std::string written((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_EQ(written, "[Warning] heard again\n");
    std::filesystem::remove(path);
}

TEST_F(LogTest, ListenerMayLogWithoutDeadlock) {
    int depth = 0;
    int id = Log::AddListener([&](const LogEntry&) {
        // Only the first call logs. The nested line calls this listener again with depth at 1,
        // which ends the recursion.
        if (depth++ == 0) {
            Log::Info("nested");
        }
    });
    LogCapture capture;
    Log::Info("outer");
    Log::RemoveListener(id);
    EXPECT_TRUE(capture.Contains("nested"));
}

// The match server logs in its frames (a client's refused command): a line the thread's kept room fits allocates
// nothing, listeners included, and a line a listener logs in turn gets room of its own, leaving the outer whole.
TEST_F(LogTest, ALineAllocatesNothingOnceItsThreadsRoomFitsItAndANestedLineLeavesTheOuterWhole) {
    int calls = 0;
    bool nest = false;
    bool outerWhole = false;
    const int id = Log::AddListener([&](const LogEntry& entry) {
        ++calls;
        if (nest && entry.Message == "outer line") {
            nest = false;
            Log::Warning("a nested line longer than the outer one");
            outerWhole = entry.Message == "outer line" && entry.Level == LogLevel::Info;
        }
    });
    // The first line grows this thread's kept message and listener list. The next line is shorter
    // and has the same listener, so both already fit.
    Log::Warning("a line to make the room");
    std::uint64_t allocations = 0;
    {
        const Testing::AllocationProbe probe;
        Log::Warning("a line that fits it");
        allocations = probe.Count();
    }
    nest = true;
    Log::Info("outer line");
    Log::RemoveListener(id);
    EXPECT_EQ(allocations, 0U);
    // The two warnings, the outer line and the line nested in it.
    EXPECT_EQ(calls, 4);
    EXPECT_TRUE(outerWhole);
}

// An owner removes its listener and is destroyed while another thread is inside that listener: the removal
// waits for the call, so the call never touches a destroyed owner.
TEST_F(LogTest, RemovingAListenerWaitsForItsCallOnAnotherThread) {
    std::atomic<bool> entered = false;
    std::atomic<bool> removed = false;
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    const int id = Log::AddListener([&](const LogEntry& entry) {
        if (entry.Message == "from the worker") {
            entered = true;
            released.wait();
        }
    });
    std::thread worker([] { Log::Info("from the worker"); });
    while (!entered) {
        std::this_thread::yield();
    }
    // A thread of its own, because the removal blocks until the listener returns and this thread
    // still has to release it.
    std::thread remover([&] {
        Log::RemoveListener(id);
        removed = true;
    });
    for (int i = 0; i < 2000 && !removed; ++i) {
        std::this_thread::yield();
    }
    // Does not return on failure: leaving here would destroy two joinable threads, which ends the
    // program, with the worker still waiting for its release.
    EXPECT_FALSE(removed) << "the listener was removed while its call was still running";
    release.set_value();
    worker.join();
    remover.join();
    EXPECT_TRUE(removed);
}

} // namespace
} // namespace Engine
