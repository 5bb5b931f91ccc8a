#include "core/util/KLogger.h"

#include "engine/log/Log.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>

namespace VT {
namespace {

enum class Tint : std::uint8_t { Red, Green = 5 };
VT_ENUM(Tint, Red, Green);
enum class Bare { One = 1 };

struct Named {
    std::string ToString() const { return "named"; }
};

// Restores the verbosity the test found.
class KLoggerTest : public ::testing::Test {
protected:
    void SetUp() override { _level = Engine::Log::MinimumLevel(); }
    void TearDown() override { Engine::Log::SetMinimumLevel(_level); }

private:
    Engine::LogLevel _level = Engine::LogLevel::Info;
};

TEST_F(KLoggerTest, WritesTheMessageUnchangedAtItsSeverity) {
    Engine::LogCapture capture;
    KLogger::LogError("[Service] - failed");
    KLogger::LogWarning("careful");
    KLogger::Log("note", nullptr);
    KLogger::LogWithTag("Tag", "tagged");

    auto entries = capture.Entries();
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries[0].Level, Engine::LogLevel::Error);
    EXPECT_EQ(entries[0].Message, "[Service] - failed");
    EXPECT_EQ(entries[1].Level, Engine::LogLevel::Warning);
    EXPECT_EQ(entries[2].Level, Engine::LogLevel::Info);
    EXPECT_EQ(entries[2].Message, "note");
    EXPECT_EQ(entries[3].Message, "Tag: tagged");
}

TEST_F(KLoggerTest, FormatReplacesNumberedPlaceholdersWithTheArgumentsTexts) {
    Engine::LogCapture capture;
    const int* none = nullptr;
    const std::optional<int> seven = 7;
    KLogger::LogErrorFormat("{1} singleton duplication in {0}", "Scene", "Profile");
    KLogger::LogErrorFormat("{0}|{1}|{2}|{3}|{4}|{5}|{6}|{7}|{8}|{0}", 42, -1.5f, true, Tint::Green, Bare::One, Named{},
                            none, seven, std::numeric_limits<double>::quiet_NaN());
    KLogger::LogErrorFormat("{{literal}} {0}", std::string("x"));
    const char* noText = nullptr;
    KLogger::LogErrorFormat("[{0}]", noText);

    auto entries = capture.Entries();
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries[0].Message, "Profile singleton duplication in Scene");
    EXPECT_EQ(entries[1].Message, "42|-1.5|True|Green|1|named||7|NaN|42");
    EXPECT_EQ(entries[2].Message, "{literal} x");
    EXPECT_EQ(entries[3].Message, "[]");
}

TEST_F(KLoggerTest, AMalformedFormatStillWritesItsTextAndArguments) {
    Engine::LogCapture capture;
    KLogger::LogErrorFormat("missing {1}", "a");
    KLogger::LogErrorFormat("open {0", "b");
    auto entries = capture.Entries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].Level, Engine::LogLevel::Error);
    EXPECT_EQ(entries[0].Message, "missing {1} [malformed format; arguments: a]");
    EXPECT_EQ(entries[1].Message, "open {0 [malformed format; arguments: b]");
}

TEST_F(KLoggerTest, ExceptionsAreWrittenWithTheirTypeAndMessage) {
    Engine::LogCapture capture;
    KLogger::LogException(std::runtime_error("boom"));
    KLogger::LogException(std::make_exception_ptr(std::invalid_argument("bad")));
    KLogger::LogException(std::make_exception_ptr(17));

    auto entries = capture.Entries();
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].Level, Engine::LogLevel::Exception);
    EXPECT_EQ(entries[0].Message, "std::runtime_error: boom");
    EXPECT_EQ(entries[1].Message, "std::invalid_argument: bad");
    EXPECT_EQ(entries[2].Message, "unknown exception");
}

TEST_F(KLoggerTest, HidingLogsNeverSilencesFailures) {
    Logger::SetShowLogs(false);
    EXPECT_FALSE(Logger::ShowLogs());
    {
        Engine::LogCapture capture;
        KLogger::Log("dropped");
        KLogger::LogWarning("kept warning");
        KLogger::LogError("kept error");
        KLogger::LogException(std::runtime_error("kept exception"));
        EXPECT_FALSE(capture.Contains("dropped"));
        EXPECT_EQ(capture.Entries().size(), 3u);
    }

    // Even the quietest verbosity writes errors and exceptions.
    Logger::SetVerbosity(Engine::LogLevel::Exception);
    EXPECT_EQ(Logger::Verbosity(), Engine::LogLevel::Error);
    {
        Engine::LogCapture capture;
        KLogger::LogError("still visible");
        EXPECT_TRUE(capture.Contains(Engine::LogLevel::Error, "still visible"));
    }

    Logger::SetShowLogs(true);
    EXPECT_TRUE(Logger::ShowLogs());
    EXPECT_EQ(Logger::Verbosity(), Engine::LogLevel::Info);
}

TEST_F(KLoggerTest, VerbosityComesFromItsSetting) {
    setenv(Logger::VerbositySetting, "warning", 1);
    EXPECT_TRUE(Logger::ApplyVerbositySetting());
    EXPECT_EQ(Logger::Verbosity(), Engine::LogLevel::Warning);

    setenv(Logger::VerbositySetting, "loud", 1);
    {
        Engine::LogCapture capture;
        EXPECT_FALSE(Logger::ApplyVerbositySetting());
        EXPECT_TRUE(capture.Contains(Engine::LogLevel::Error, "\"loud\""));
    }
    EXPECT_EQ(Logger::Verbosity(), Engine::LogLevel::Warning);
    unsetenv(Logger::VerbositySetting);
    EXPECT_TRUE(Logger::ApplyVerbositySetting());
    EXPECT_EQ(Logger::Verbosity(), Engine::LogLevel::Warning);
}

TEST(LogExtensionsTest, ToTitleCaseChangesOnlyTheFirstCharacter) {
    struct Case {
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        {"hello world", "Hello world"},
        {"hELLO", "HELLO"},
        {"\xC3\xA9lan", "\xC3\x89lan"}, // élan -> Élan
        {"1st", "1st"},
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LogExtensions::ToTitleCase(c.text), c.expected) << c.text;
    }
}

} // namespace
} // namespace VT
