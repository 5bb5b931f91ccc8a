// Quick chat and pings in a whole team match through the battle scene: a dedicated server and two clients,
// each in its own world on the manual clock, over the in-process loopback; what each client sees is asserted
// after the server checked what was asked.
#include "testing/match/scene/SceneMatch.h"

#include "data/localization/Localization.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "match/arena/Commander.h"
#include "match/arena/LevelConfigurator.h"
#include "match/flow/InfoPanel.h"
#include "match/flow/MessagesController.h"
#include "match/flow/chat/AutomaticMessagesController.h"
#include "match/flow/chat/ChatPanel.h"
#include "match/flow/chat/PingArrow.h"
#include "match/flow/chat/PingArrowButton.h"
#include "match/flow/chat/PlayerBaloonsController.h"
#include "match/flow/chat/TauntsManager.h"
#include "match/session/AvatarsController.h"
#include "match/session/Player.h"
#include "match/session/SessionServices.h"
#include "match/session/Team.h"
#include "match/session/damage/DamageAgent.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace VT {
namespace {

using SceneMatchTest::ScenePeer;

// The two kinds are relayed differently: an emotion reaches enemies too, a message only
// team-mates. The tests need one of each to tell the filter from a lost call.
constexpr std::uint32_t Hello = 0;     // an emotion
constexpr std::uint32_t AttackNow = 3; // a message

// What one client heard: "quote@sender" per chat message, and the notices of the info panel.
struct Heard {
    // Keeps a repeated Observe from subscribing twice, which would record each quote two times.
    bool Hooked = false;
    std::vector<std::string> Quotes;
    std::vector<std::string> Notices;
};

struct ChatTest : ::testing::Test, SceneMatchTest::SceneMatch {
    // The handlers keep references to these entries. A std::map never moves its elements, so
    // adding the next peer leaves the earlier references valid.
    std::map<const ScenePeer*, Heard> heard;
    ScenePeer* server = nullptr;
    ScenePeer* first = nullptr;
    ScenePeer* second = nullptr;
    // Network ids of the avatars of first and second, filled at the end of Play and usable in each
    // peer's world.
    std::uint32_t a = 0;
    std::uint32_t b = 0;

    // Subscribes once both the relay and the info panel exist in the peer's world. A call that
    // comes too early changes nothing, so a later one can still hook the peer.
    void Observe(ScenePeer& peer) override {
        Heard& sight = heard[&peer];
        peer.World->Run([&] {
            TauntsManager* relay = TauntsManager::Instance();
            InfoPanel* info = InfoPanel::Instance();
            if (sight.Hooked || !relay || !info) {
                return;
            }
            sight.Hooked = true;
            relay->OnChatMessage.Subscribe([&sight](std::uint32_t quote, std::uint32_t sender) {
                sight.Quotes.push_back(std::to_string(quote) + "@" + std::to_string(sender));
            });
            info->ShowErrorMessage.Subscribe([&sight](std::string text) { sight.Notices.push_back(std::move(text)); });
        });
    }

    // The port must match the server's -p argument in Play. The checks are EXPECT because ASSERT
    // can't be used in a function that returns a value; Play's callers pick a failure up through
    // HasFailure.
    ScenePeer& Joined(const std::string& userId) {
        ScenePeer& client = Client(userId, 9530);
        EXPECT_TRUE(client.Started);
        EXPECT_TRUE(StepUntil([&] { return client.World->Run([] { return Player::My() != nullptr; }); }, 600));
        return client;
    }
    // Player::My differs from world to world, so it has to be asked inside the peer's own; the
    // avatar must exist already.
    static std::uint32_t MyNetId(ScenePeer& peer) {
        return peer.World->Run([] { return Player::My()->AsNetId(); });
    }
    // Gives the tests a way past the chat panel and the ping button: commands called on the result
    // meet only the server's checks.
    static Commander& CommanderOf(ScenePeer& peer) {
        return *peer.World->Run([] { return Player::My()->GetComponent<Commander>(); });
    }
    // A running total that no test resets, read from the server's copy of the avatar. Quotes,
    // pings and health pack requests all add to it, so the expected values below build on each
    // other.
    int DroppedOnServer(std::uint32_t avatar) {
        return server->World->Run(
            [avatar] { return Player::GetPlayerByNetID(avatar)->GetComponent<Commander>()->DroppedForRate(); });
    }
    // What the peer heard from one sender (the bots speak too).
    std::vector<std::string> From(const ScenePeer* peer, std::uint32_t sender) {
        std::vector<std::string> quotes;
        // The "@" belongs to the tail so that ids match whole: for sender 12, "3@112" ends with
        // "12" but not with "@12".
        const std::string tail = "@" + std::to_string(sender);
        for (const std::string& quote : heard[peer].Quotes) {
            if (quote.ends_with(tail)) {
                quotes.push_back(quote);
            }
        }
        return quotes;
    }
    // Has to build the same text as the handler in Observe: quote 3 of sender 12 is "3@12".
    static std::string Q(std::uint32_t quote, std::uint32_t sender) {
        return std::to_string(quote) + "@" + std::to_string(sender);
    }
    // Hooked stays set, since the subscriptions live on and only the records are dropped.
    void Clear() {
        for (auto& [peer, sight] : heard) {
            sight.Quotes.clear();
            sight.Notices.clear();
        }
    }
    // The markers a client shows, by colour index.
    static std::vector<int> Markers(ScenePeer& peer) {
        // The position in _pingArrows is the colour index, so the list comes out in ascending
        // order and is empty when no marker shows.
        return peer.World->Run([] {
            std::vector<int> shown;
            const auto& arrows = TauntsManager::Instance()->_pingArrows;
            for (std::size_t i = 0; i < arrows.size(); ++i) {
                if (arrows[i]->Showing()) {
                    shown.push_back(static_cast<int>(i));
                }
            }
            return shown;
        });
    }

    // Starts the server before the clients that connect to it, and reads the ids only after the
    // match has begun. An ASSERT here leaves just this method, so each test must check HasFailure
    // before it uses the peers.
    void Play() {
        server = &Server({"local", "-g", "TEAM", "-m", "hex_castle_3x3_ready", "-p", "9530"});
        ASSERT_TRUE(server->Started);
        first = &Joined("u1");
        second = &Joined("u2");
        ASSERT_TRUE(StartWithBots(*server, 4));
        Step(20);
        a = MyNetId(*first);
        b = MyNetId(*second);
    }
};

TEST_F(ChatTest, ATeamMatchRelaysQuotesAndPingsThroughTheAvatarsAfterTheServersChecks) {
    Play();
    ASSERT_FALSE(HasFailure());
    // The test doesn't fix the teams. It asks the server and lets the expectations for the second
    // client depend on the answer.
    const bool mates = server->World->Run([&] { return Team::Same(a, b); });
    for (ScenePeer* peer : {server, first, second}) {
        peer->World->Run([] {
            EXPECT_NE(TauntsManager::Instance(), nullptr) << "on every role";
            EXPECT_NE(IChatRelay::Instance(), nullptr);
        });
    }

    // The panel's anti-spam: quotes at 0, 1 and 2 s go out; one at 5.5 s is refused with 7 s left; one at
    // 12.5 s goes out and starts the count again.
    const auto say = [&](std::uint32_t quote) {
        // Goes through the panel, so the result is the panel's own verdict and not the server's.
        return first->World->Run([quote] { return ChatPanel::Instance()->ShowQuote(quote); });
    };
    EXPECT_TRUE(say(Hello));
    Step(10);
    EXPECT_TRUE(say(AttackNow));
    Step(10);
    EXPECT_TRUE(say(Hello));
    // A step is 0.1 s: 10 + 10 + 35 steps make the 5.5 s of the refused quote, and the 70 below
    // are the 7 s its notice names.
    Step(35);
    EXPECT_FALSE(say(Hello));
    Step(70);
    EXPECT_TRUE(say(Hello));
    // A few steps let the last quote travel through the server before both clients are compared.
    Step(3);
    const std::string notice = [] {
        // Built from the localized text, so the test holds in whichever language is loaded. The 3
        // is the length of "{0}"; a text without that placeholder would make replace throw.
        std::string text = Localization::GetText("HUD_NOTIFY_TXT_CHATTOOMANY");
        return text.replace(text.find("{0}"), 3, "7");
    }();
    // Exactly one notice: the accepted quotes raise none.
    EXPECT_EQ(heard[first].Notices, (std::vector<std::string>{notice}));
    // The sender hears its own quotes back, and the refused one is missing from the list.
    EXPECT_EQ(From(first, a), (std::vector<std::string>{Q(Hello, a), Q(AttackNow, a), Q(Hello, a), Q(Hello, a)}));
    // The team filter drops an enemy's message only; the emotions pass.
    std::vector<std::string> secondHears{Q(Hello, a), Q(Hello, a), Q(Hello, a)};
    if (mates) {
        // Position 1 is where the message was said, between the first and second Hello, which
        // gives 0, 3, 0, 0.
        secondHears.insert(secondHears.begin() + 1, Q(AttackNow, a));
    }
    EXPECT_EQ(From(second, a), secondHears) << (mates ? "team-mates" : "enemies");
    second->World->Run([&] {
        EXPECT_EQ(PlayerBaloonsController::Instance()->Showing(a), DataContainers::QuoteId::Hello) << "a balloon";
    });
    // 11 s pass, more than the server's 10 s window, so the quotes above no longer count against
    // the limit tested below.
    Step(110);
    Clear();

    // A quote or ping in another player's name is refused on the server and reaches nobody.
    CommanderOf(*first).CallCmdSendText(Hello, b);
    CommanderOf(*first).CallCmdShowPingArrow(b, Engine::Vector3{});
    CommanderOf(*first).CallCmdShowPingArrowPerPlayer(b, a);
    Step(5);
    EXPECT_TRUE(From(first, b).empty());
    EXPECT_TRUE(From(second, b).empty());
    EXPECT_TRUE(Markers(*first).empty());
    EXPECT_TRUE(Markers(*second).empty());

    // At most four quotes in any 10 s per connection, whatever a client's panel would allow.
    for (int i = 0; i < 5; ++i) {
        CommanderOf(*first).CallCmdSendText(Hello, a);
    }
    Step(5);
    // Holds for enemies as well, because Hello is an emotion and passes the team filter.
    EXPECT_EQ(From(second, a).size(), 4U);
    EXPECT_EQ(DroppedOnServer(a), 1);
    // With the 5 steps before, this makes 9.5 s since the burst, so the next quote is still
    // refused. Six more steps make 10.1 s and one passes, which shows that a refused quote doesn't
    // prolong the window.
    Step(90);
    CommanderOf(*first).CallCmdSendText(Hello, a);
    Step(3);
    EXPECT_EQ(From(second, a).size(), 4U) << "under 10 s after the first four";
    EXPECT_EQ(DroppedOnServer(a), 2);
    Step(3);
    CommanderOf(*first).CallCmdSendText(Hello, a);
    Step(3);
    EXPECT_EQ(From(second, a).size(), 5U) << "past 10 s";

    // A ping far outside the arena is refused and starts no interval.
    const Engine::Vector3 centre = server->World->Run([] { return LevelConfigurator::Instance()->LevelOffset; });
    // The button's ping follows only 0.3 s later and is shown, which it couldn't be had this one
    // started the 4.5 s interval.
    CommanderOf(*first).CallCmdShowPingArrow(a, centre + Engine::Vector3{500.0F, 0.0F, 0.0F});
    Step(3);
    EXPECT_TRUE(Markers(*first).empty());
    // Through the button: a ping shows to the sender's team only, with the sender's colour.
    const int color = first->World->Run([] { return std::min(Player::My()->ColorIndex.Get(), 5); });
    EXPECT_TRUE(first->World->Run([&] { return Engine::Object::FindObjectOfType<PingArrowButton>()->PingAt(centre); }));
    Step(3);
    EXPECT_EQ(Markers(*first), (std::vector<int>{color}));
    EXPECT_EQ(Markers(*second), mates ? std::vector<int>{color} : std::vector<int>{});
    first->World->Run([] {
        auto* button = Engine::Object::FindObjectOfType<PingArrowButton>();
        EXPECT_FALSE(button->PingAt({})) << "the button's cooldown";
    });
    // One ping per 4.5 s per connection on the server.
    Step(40);
    CommanderOf(*first).CallCmdShowPingArrowPerPlayer(a, b);
    Step(3);
    EXPECT_EQ(DroppedOnServer(a), 3) << "4.3 s after the last";
    CommanderOf(*first).CallCmdShowPingArrowPerPlayer(a, b);
    Step(3);
    EXPECT_EQ(DroppedOnServer(a), 3) << "4.6 s after the last";
    first->World->Run([&] {
        // The same marker that showed the point before now follows an avatar, since the index
        // depends on the sender's colour alone.
        const auto* arrow = TauntsManager::Instance()->_pingArrows[static_cast<std::size_t>(color)].Get();
        EXPECT_TRUE(arrow->Following()) << "a ping on an avatar follows it";
        auto* button = Engine::Object::FindObjectOfType<PingArrowButton>();
        EXPECT_GT(button->Fill(), 0.0F);
        // 4.9 s after its ping the button still refuses, so its own cooldown is longer than the
        // server's interval. The two commands above never went through the button.
        EXPECT_FALSE(button->PingPlayer(b)) << "the button still cools down";
    });

    // The health packs' state is answered at most once a second.
    CommanderOf(*first).CallCmdSyncHeatkPackState(a);
    CommanderOf(*first).CallCmdSyncHeatkPackState(a);
    Step(3);
    EXPECT_EQ(DroppedOnServer(a), 4);
}

// Covers what the server does by itself and what it lets a client force: first the automatic
// quotes and their timing, then the developer commands with the server's permission off and on.
TEST_F(ChatTest, TheTeamServerSaysAutomaticQuotesAndTheCheatsActOnlyWhereTheServerAllowsThem) {
    Play();
    ASSERT_FALSE(HasFailure());
    // A peer without the controller also gives false, so the check on the client passes whether it
    // is absent or merely not watching.
    const auto automatic = [](ScenePeer& peer) {
        return peer.World->Run([] {
            auto* controller = Engine::Object::FindObjectOfType<AutomaticMessagesController>(true);
            return controller && controller->Watching();
        });
    };
    EXPECT_TRUE(automatic(*server));
    for (ScenePeer* client : {first, second}) {
        client->World->Run([] {
            EXPECT_EQ(PlayerBaloonsController::Instance()->Count(), AvatarsController::Instance()->AvatarsIds.Count())
                << "a balloon per avatar of the list";
            TauntsManager* relay = TauntsManager::Instance();
            ASSERT_NE(relay->_messageController.Get(), nullptr);
            relay->ToggleMute();
            EXPECT_TRUE(relay->_messageController->Muted) << "the relay mutes the event feed";
            // Toggled back, so the rest of the test runs with the feed as it was.
            relay->ToggleMute();
        });
    }
    EXPECT_FALSE(automatic(*first)) << "a client says nothing of its own";
    const bool mates = server->World->Run([&] { return Team::Same(a, b); });

    // An automatic quote reaches the clients like a player's, a second after it was offered; a balloon that
    // shows already keeps its quote.
    std::vector<std::string> serverHeard;
    server->World->Run([&] {
        TauntsManager::Instance()->OnChatMessageServer.Subscribe(
            [&serverHeard](std::uint32_t quote, std::uint32_t who) { serverHeard.push_back(Q(quote, who)); });
        TauntsManager::Instance()->OnPingMessageServer.Subscribe([&serverHeard](Engine::Vector3, std::uint32_t who) {
            serverHeard.push_back("ping@" + std::to_string(who));
        });
    });
    // Puts up the balloon that the automatic quote must not replace. Clear removes this quote from
    // the clients' records, but serverHeard keeps it as its first entry.
    first->World->Run([] { ChatPanel::Instance()->ShowQuote(Hello); });
    Step(3);
    Clear();
    server->World->Run([&] {
        auto* controller = Engine::Object::FindObjectOfType<AutomaticMessagesController>();
        // Only offers the quote. After 0.7 s nothing has been heard; after 1.3 s it has arrived.
        controller->ToBuffer(a, DataContainers::QuoteId::NeedHealing);
    });
    Step(7);
    EXPECT_TRUE(From(first, a).empty()) << "within the second";
    Step(6);
    constexpr std::uint32_t NeedHealing = 6; // a message
    EXPECT_EQ(From(first, a), (std::vector<std::string>{Q(NeedHealing, a)}));
    EXPECT_EQ(From(second, a).size(), mates ? 1U : 0U) << "an enemy's message is dropped";
    CommanderOf(*first).CallCmdShowPingArrowPerPlayer(a, b);
    Step(3);
    EXPECT_EQ(serverHeard, (std::vector<std::string>{Q(Hello, a), Q(NeedHealing, a), "ping@" + std::to_string(a)}))
        << "the server's own events of what it relays";
    first->World->Run([&] {
        EXPECT_EQ(PlayerBaloonsController::Instance()->Showing(a), DataContainers::QuoteId::Hello)
            << "an automatic quote never replaces a showing balloon";
    });

    // The cheats of a remote client: dropped while the server allows no developer commands.
    const auto health = [&](std::uint32_t avatar) {
        // Read on the server, which decides. Health and the godlike flag form one pair, so a
        // single comparison shows that neither changed.
        return server->World->Run([avatar] {
            const auto* agent = Gameplay::Model::DamageAgent::Find(avatar);
            return std::pair<int, bool>{agent->RemainHealth.Get(), agent->IsGodlike.Get()};
        });
    };
    const auto full = health(a);
    CommanderOf(*first).SuicideOnClient();
    CommanderOf(*first).CallCmdSetIsGodlike(true);
    Step(5);
    EXPECT_EQ(health(a), full) << "developer commands are off by default";
    // Set inside the server's world, and before the next reading, so the refusal below is due to
    // the negative amount and not to missing permission.
    server->World->Run([] { MatchServices::Current().AllowDeveloperCommands = true; });
    const auto other = health(b);
    CommanderOf(*first).CallCmdAttackOther(b, -500);
    Step(5);
    EXPECT_EQ(health(b), other) << "negative damage is refused";
    CommanderOf(*first).CallCmdSetIsGodlike(true);
    Step(5);
    EXPECT_TRUE(health(a).second);
    // Switched off ahead of the attack, so that it meets the avatar in its ordinary state.
    CommanderOf(*first).CallCmdSetIsGodlike(false);
    CommanderOf(*first).SuicideOnClient();
    Step(5);
    EXPECT_LT(health(a).first, full.first) << "the own avatar takes the zone attack";
    Step(5);
    second->World->Run([&] {
        const Player* avatar = Player::GetPlayerByNetID(a);
        auto* balloons = PlayerBaloonsController::Instance();
        // The attack may or may not kill, as the check above asks only for less health. The
        // balloon must be gone only in the case of death; an avatar no longer found counts as
        // dead.
        if (!avatar || !avatar->IsAlive()) {
            EXPECT_EQ(balloons->BaloonOf(a), nullptr) << "a death ends the balloon";
        }
        // The other avatar's balloon stays in either case.
        EXPECT_NE(balloons->BaloonOf(b), nullptr);
    });
}

} // namespace
} // namespace VT
