// Bot chat: the greeting's timing, the mode gate, the spam filter, the repeat limit, a death during the
// send delay, a mind switched off, and Impressive for a rune the bot took.
#include "match/bots/test/BotDataSetUp.h"
#include "match/bots/test/BotFixture.h"

#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/time/Time.h"
#include "match/bots/behaviours/BotsDataHolder.h"
#include "match/bots/decisions/BotCommunication.h"
#include "match/session/Player.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace VT::BotTest {
namespace {

using Quote = DataContainers::QuoteId;
constexpr Quote Hello = static_cast<Quote>(0);
constexpr Quote WellPlayed = static_cast<Quote>(21);
constexpr Quote Impressive = static_cast<Quote>(23);

// The taunt service's stand-in: what was sent, when, by whom.
class RecordingTaunts final : public IBotTauntService {
public:
    // At is the clock of the world the call runs in, so it compares directly with a time read
    // inside server->Run.
    struct Sent {
        Quote Text;
        std::uint32_t Avatar;
        float At;
    };
    std::vector<Sent> Messages;
    void CallSendTextMessage(Quote quote, std::uint32_t avatar, bool /*automatic*/) override {
        Messages.push_back({quote, avatar, Engine::Time::time()});
    }
    // Returns an engaged optional holding an empty view, which differs from nullopt for a caller
    // that tests has_value.
    std::optional<std::string_view> QuoteAnimation(Quote /*quote*/) const override { return std::string_view(); }
};

// Each test sets maxRepeat and chatting first and then calls StartChat, which reads both; a change
// to chatting after that has no effect on the running match.
struct BotCommunicationTest : BotArena {
    RecordingTaunts taunts;
    std::int32_t maxRepeat = 1;
    std::vector<std::string> chatting{"b1"};
    float startedAt = 0;

    // Order matters here. The bots and mindParts are set before Begin, because Begin copies them
    // into the callbacks that build the session. The profile and the recorder go in before
    // UntilInProgress, so they are in place for the first quote a bot tries to send.
    void StartChat(std::int32_t type = 0) {
        humans = {};
        bots = chatting;
        mindParts = [this](Engine::GameObject& mind) {
            mind.GetComponent<BotCommunication>()->Settings = ChatSettings(maxRepeat);
        };
        Begin(type);
        server->Run([&] {
            auto* holder = Engine::GameObject::Create("BotsData").AddComponent<BotsDataHolder>();
            holder->_communicationProfiles.push_back(AllowEveryQuote());
            IBotTauntService::Install(&taunts);
        });
        UntilInProgress();
    }
    BotCommunication* Chat() { return MindPartOn<BotCommunication>(*server, "b1"); }
    void Say(Quote quote) {
        BotCommunication* chat = Chat();
        server->Run([&] { chat->SayText(quote, false); });
    }
    // Turns seconds into frames at 60 a second. The cast cuts off the fraction, and the extra
    // frame makes sure the full time has passed: Wait(6) steps 361 frames.
    void Wait(float seconds) { harness->Step(static_cast<int>(seconds * 60.0F) + 1); }
};

TEST_F(BotCommunicationTest, TheGreetingLeavesTwoAndAHalfSecondsAfterTheStartPlusTheSendDelay) {
    StartChat();
    // Read once the match is already running, so it can lie after the real start and make the
    // measured gap too short. That is why only the upper bound is checked: 2.5 + 3 + 0.05 = 5.55
    // s.
    const float start = server->Run([&] { return Chat() ? Engine::Time::time() : 0.0F; });
    Wait(6);
    ASSERT_FALSE(taunts.Messages.empty());
    EXPECT_EQ(taunts.Messages[0].Text, Hello);
    EXPECT_EQ(taunts.Messages[0].Avatar, server->Run([&] { return AvatarOn(*server, "b1")->AsNetId(); }));
    // Started before this test looked: the greeting still falls in [2.5 + 1, 2.5 + 3] of its start.
    EXPECT_LE(taunts.Messages[0].At - start, 2.5F + 3.0F + 0.05F);
    EXPECT_EQ(taunts.Messages.size(), 1U);
}

TEST_F(BotCommunicationTest, InTeamModeABotSaysNothingUnlessTeamChatIsOn) {
    StartChat(1);
    // Six seconds outlast the latest possible greeting at 5.5 s, so an empty list shows that the
    // greeting was held back and not merely late.
    Wait(6);
    EXPECT_TRUE(taunts.Messages.empty());
}

TEST_F(BotCommunicationTest, TheSpamFilterDropsASecondQuoteWithinTenSecondsAndEachQuoteIsSentAtMostThreeTimes) {
    StartChat();
    Wait(6);
    taunts.Messages.clear();
    // Lets the ten-second spam window opened by the greeting run out; otherwise the first Say
    // below would be dropped too.
    Wait(10);
    Say(WellPlayed);
    Say(Impressive);
    // Just longer than the longest send delay of 3 s, so a quote that passed the filter has
    // arrived by now.
    Wait(3.1F);
    ASSERT_EQ(taunts.Messages.size(), 1U);
    EXPECT_EQ(taunts.Messages[0].Text, WellPlayed);
    // The list is not cleared, so the first WellPlayed counts. Of these four further tries, spaced
    // to pass the spam filter, two go out and two meet the repeat limit: 1 + 2 = 3.
    for (int i = 0; i < 4; ++i) {
        Wait(10);
        Say(WellPlayed);
    }
    Wait(3.1F);
    EXPECT_EQ(taunts.Messages.size(), 3U) << "the repeat limit of 1 lets a quote go three times";
}

TEST_F(BotCommunicationTest, WithARepeatLimitOfZeroABotNeverChats) {
    maxRepeat = 0;
    StartChat();
    Wait(6);
    Say(WellPlayed);
    Wait(3.1F);
    // Nothing was cleared since the start, so this covers the greeting as well as the explicit
    // quote.
    EXPECT_TRUE(taunts.Messages.empty());
}

TEST_F(BotCommunicationTest, ABotThatDiesDuringTheSendDelaySendsNothing) {
    // A second bot, so that the match lets the first one die.
    chatting = {"b1", "b2"};
    StartChat();
    // Taken while the avatar is alive, so the check at the end does not depend on finding it after
    // its death.
    const std::uint32_t b1 = server->Run([&] { return AvatarOn(*server, "b1")->AsNetId(); });
    Wait(6);
    Wait(10);
    taunts.Messages.clear();
    Say(WellPlayed);
    // Kill steps only two frames, so the death falls well inside the send delay of at least one
    // second.
    Kill("b1");
    Wait(4);
    // The second bot may chat on its own, so only messages from b1 count against the test.
    for (const RecordingTaunts::Sent& sent : taunts.Messages) {
        EXPECT_NE(sent.Avatar, b1) << static_cast<int>(sent.Text);
    }
}

TEST_F(BotCommunicationTest, ABotWhoseMindIsSwitchedOffSaysNothingAndLogsNoError) {
    StartChat();
    // Covers the latest greeting at 5.5 s plus the ten-second spam window, so only the inactive
    // mind can keep the quote back.
    Wait(16);
    taunts.Messages.clear();
    Engine::LogCapture capture;
    BotCommunication* chat = Chat();
    server->Run([&] { chat->gameObject().SetActive(false); });
    Say(WellPlayed);
    Wait(3.1F);
    EXPECT_TRUE(taunts.Messages.empty());
    // The streamed text is evaluated only when the check fails, so front() is never called on an
    // empty list.
    EXPECT_EQ(capture.Count(Engine::LogLevel::Error), 0U) << capture.Messages(Engine::LogLevel::Error).front();
}

TEST_F(BotCommunicationTest, ThanksForATakenRuneIsSentAsImpressive) {
    StartChat();
    Wait(6);
    taunts.Messages.clear();
    Wait(10);
    BotCommunication* chat = Chat();
    server->Run([&] { chat->SayThanks(); });
    Wait(3.1F);
    ASSERT_EQ(taunts.Messages.size(), 1U);
    EXPECT_EQ(taunts.Messages[0].Text, Impressive);
}

} // namespace
} // namespace VT::BotTest
