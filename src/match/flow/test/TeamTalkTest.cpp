// Team talk through the battle scene: a dedicated server, three human clients and bots in a team match. Under
// every client sits a reader of the raw traffic, which sees each call the server sends before the client's
// own code could drop it: what a modified client would read.
#include "testing/match/scene/SceneMatch.h"

#include "core/util/IdHelper.h"
#include "data/profile/ProfileData.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/net/NetworkConnection.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/net/NetworkMessage.h"
#include "engine/net/NetworkReader.h"
#include "engine/net/NetworkWriter.h"
#include "engine/net/OperationId.h"
#include "match/arena/Commander.h"
#include "match/arena/LevelConfigurator.h"
#include "match/flow/chat/AutomaticMessagesController.h"
#include "match/flow/chat/ChatPanel.h"
#include "match/flow/chat/TauntsManager.h"
#include "match/session/GameSession.h"
#include "match/session/Player.h"
#include "match/session/Team.h"
#include "match/session/damage/DamageAgent.h"
#include "profile/model/ProfileModel.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace VT::TeamTalk {
namespace {

using SceneMatchTest::ScenePeer;

// One call of the relay as it arrived: which, and its first two numbers (a quote's id and sender, a ping's
// sender and target).
struct Call {
    std::string Method;
    std::uint32_t First = 0;
    // Stays 0 for a ping on the ground, which has no target avatar.
    std::uint32_t Second = 0;
};

// Passes everything through and notes every relay call in the packets it delivers.
class RawReader final : public Engine::ITransport {
public:
    // Takes over the inner transport but merely refers to the list, which therefore has to outlive
    // the reader's last Poll.
    RawReader(std::unique_ptr<Engine::ITransport> inner, std::vector<Call>& calls)
        : _inner(std::move(inner)), _calls(calls) {}

    const Engine::ConnectionConfig& Config() const override { return _inner->Config(); }
    Engine::NetworkError Listen(std::uint16_t port) override { return _inner->Listen(port); }
    std::uint16_t ListenPort() const override { return _inner->ListenPort(); }
    Engine::NetworkError Connect(std::string_view address, std::uint16_t port,
                                 Engine::TransportConnectionId& connection) override {
        return _inner->Connect(address, port, connection);
    }
    // Outgoing packets pass through unread; what a peer receives is noted in Poll alone.
    Engine::NetworkError Send(Engine::TransportConnectionId connection, std::uint8_t channel,
                              std::span<const std::uint8_t> packet) override {
        return _inner->Send(connection, channel, packet);
    }
    Engine::NetworkError SendFrames(Engine::TransportConnectionId connection, std::uint8_t channel,
                                    std::span<const std::uint8_t> frames) override {
        return _inner->SendFrames(connection, channel, frames);
    }
    void Disconnect(Engine::TransportConnectionId connection) override { _inner->Disconnect(connection); }
    void DisconnectWithReason(Engine::TransportConnectionId connection, Engine::NetworkError reason) override {
        _inner->DisconnectWithReason(connection, reason);
    }
    // Notes the calls before the event is handed on, so a call counts as received even if the
    // client then ignores it.
    bool Poll(Engine::TransportEvent& event) override {
        if (!_inner->Poll(event)) {
            return false;
        }
        // Other events, such as a connection opening or closing, carry no frames to read.
        if (event.Type == Engine::TransportEventType::Data) {
            Read(event.Data);
        }
        return true;
    }
    void Flush() override { _inner->Flush(); }
    std::string Address(Engine::TransportConnectionId connection) const override { return _inner->Address(connection); }
    std::optional<int> RoundTripTime(Engine::TransportConnectionId connection) const override {
        return _inner->RoundTripTime(connection);
    }
    int IncomingPacketCount(Engine::TransportConnectionId connection, Engine::NetworkError& error) const override {
        return _inner->IncomingPacketCount(connection, error);
    }

private:
    // Walks the frames of one packet, since several can arrive together, and looks into those that
    // hold an Rpc message. The event's data is read without being changed, so the client gets the
    // same bytes.
    void Read(const std::vector<std::uint8_t>& packet) {
        // The ids are computed from class and method names, which must match those the relay uses.
        // A name that no longer matched would go unnoticed here, and checks for an empty list
        // would pass without proving anything.
        static const std::map<std::uint32_t, std::string> relayCalls{
            {Engine::RpcId("TauntsManager", "RpcSendTextMessage"), "RpcSendTextMessage"},
            {Engine::RpcId("TauntsManager", "RpcShowPingArrow"), "RpcShowPingArrow"},
            {Engine::RpcId("TauntsManager", "RpcShowPingArrowPerPlayer"), "RpcShowPingArrowPerPlayer"}};
        std::size_t offset = 0;
        Engine::FrameHeader header;
        while (offset < packet.size() && Engine::ReadFrameHeader(std::span<const std::uint8_t>(packet).subspan(offset),
                                                                 header) == Engine::ReadError::None) {
            const std::size_t length = header.Length;
            const std::size_t body = offset + header.Size;
            // Moves on before any continue below, or a skipped frame would be read again without
            // end. With a header of 4 bytes at offset 0 and a length of 10, the body starts at 4
            // and the next frame at 14.
            offset = body + length;
            // An offset past the end means that the frame claims more bytes than the packet has.
            // It is not read, and the loop condition then ends the walk.
            if (header.MessageType != Engine::MessageTypes::Rpc || offset > packet.size()) {
                continue;
            }
            Engine::NetworkReader reader(std::span<const std::uint8_t>(packet.data() + body, length));
            // The reader moves forward with each read, so operation id, net id and arguments must
            // be taken in this order.
            const std::uint32_t operation = reader.ReadOperationId();
            (void)reader.ReadPackedUInt32(); // the relay's net id
            const auto call = relayCalls.find(operation);
            if (call == relayCalls.end()) {
                continue;
            }
            const std::uint32_t first = reader.ReadPackedUInt32();
            // A ground ping has a position after its sender, not an avatar id, so nothing more is
            // read from it.
            const std::uint32_t second = call->second == "RpcShowPingArrow" ? 0 : reader.ReadPackedUInt32();
            _calls.push_back({call->second, first, second});
        }
    }

    std::unique_ptr<Engine::ITransport> _inner;
    // Refers to this peer's entry in the fixture's raw map.
    std::vector<Call>& _calls;
};

constexpr std::uint32_t Hello = 0;            // an emotion on every default wheel
constexpr std::uint32_t AttackNow = 3;        // a message on the team wheel
constexpr std::uint32_t NeedHealing = 6;      // a message the server says by itself
constexpr std::uint32_t ICanTankOn = 7;       // the quote of emote_004
constexpr std::uint32_t HitSpirit = 19;       // the quote of emote_009
constexpr std::uint32_t HitTheHoofstomp = 28; // on no wheel and of no emote

struct TeamTalkTest : ::testing::Test, SceneMatchTest::SceneMatch {
    // Keyed by peer name. The readers hold references to these lists, and a std::map keeps them
    // valid while further clients are added.
    std::map<std::string, std::vector<Call>> raw;
    // The four peers are null until Play has run.
    ScenePeer* server = nullptr;
    ScenePeer* sender = nullptr;
    ScenePeer* mate = nullptr;
    ScenePeer* enemy = nullptr;
    // The net ids of the avatars of sender, mate and enemy, in that order, set by Play.
    std::uint32_t a = 0;
    std::uint32_t m = 0;
    std::uint32_t e = 0;

    // Puts a reader under each client and leaves the server's transport bare. The index operator
    // creates the peer's list on first use.
    std::unique_ptr<Engine::ITransport> Wrap(ScenePeer& peer, std::unique_ptr<Engine::ITransport> transport) override {
        if (peer.Name == ServerName) {
            return transport;
        }
        return std::make_unique<RawReader>(std::move(transport), raw[peer.Name]);
    }

    // Starts a client and steps the scene until its own player exists, for at most 600 steps. The
    // checks are EXPECT because ASSERT cannot be used in a function that returns a value; the port
    // has to be the one Play gives the server.
    ScenePeer& Joined(const std::string& userId) {
        ScenePeer& client = Client(userId, 9531);
        EXPECT_TRUE(client.Started);
        EXPECT_TRUE(StepUntil([&] { return client.World->Run([] { return Player::My() != nullptr; }); }, 600));
        return client;
    }
    // Run makes the peer's world the current one, so that Player::My() answers for this client and
    // not for another in the same process.
    static std::uint32_t MyNetId(ScenePeer& peer) {
        return peer.World->Run([] { return Player::My()->AsNetId(); });
    }
    static Commander& CommanderOf(ScenePeer& peer) {
        return *peer.World->Run([] { return Player::My()->GetComponent<Commander>(); });
    }

    // Brings up the server, joins the three humans and starts the match, then sorts the other two
    // into mate and enemy. A failed ASSERT leaves this function but not the test that called it,
    // which is why the tests check HasFailure right after.
    void Play() {
        server = &Server({"local", "-g", "TEAM", "-m", "hex_castle_3x3_ready", "-p", "9531"});
        ASSERT_TRUE(server->Started);
        // The braces are evaluated from left to right, so u1 joins first and is the sender in each
        // test.
        ScenePeer* clients[] = {&Joined("u1"), &Joined("u2"), &Joined("u3")};
        ASSERT_TRUE(StartWithBots(*server, 3));
        Step(20);
        sender = clients[0];
        a = MyNetId(*sender);
        // Which of u2 and u3 plays with u1 is decided by the server's teams, so it is asked and
        // not assumed. Were both on the same side, one pointer would stay null and the asserts
        // below would stop the test.
        for (ScenePeer* other : {clients[1], clients[2]}) {
            const std::uint32_t id = MyNetId(*other);
            const bool same = server->World->Run([&] { return Team::Same(a, id); });
            (same ? mate : enemy) = other;
            (same ? m : e) = id;
        }
        ASSERT_NE(mate, nullptr) << "u1 has a team-mate among the humans";
        ASSERT_NE(enemy, nullptr) << "and an enemy";
        // Drops whatever was relayed during the start, so a test begins with empty lists.
        ClearRaw();
    }
    void ClearRaw() {
        // Empties the lists but keeps the map entries, because the readers still hold references
        // to them.
        for (auto& [name, calls] : raw) {
            calls.clear();
        }
    }
    // The quotes of one sender a peer's connection received, in order.
    std::vector<std::uint32_t> Quotes(const ScenePeer* peer, std::uint32_t from) {
        std::vector<std::uint32_t> quotes;
        for (const Call& call : raw[peer->Name]) {
            // A quote has its sender second, while a ping has it first; Pings therefore compares
            // the other field.
            if (call.Method == "RpcSendTextMessage" && call.Second == from) {
                quotes.push_back(call.First);
            }
        }
        return quotes;
    }
    // The pings of one sender a peer's connection received, "ground" or the pinged avatar's id.
    std::vector<std::string> Pings(const ScenePeer* peer, std::uint32_t from) {
        std::vector<std::string> pings;
        for (const Call& call : raw[peer->Name]) {
            // Whatever is not a quote is a ping here, as the reader notes just these three
            // methods.
            if (call.Method != "RpcSendTextMessage" && call.First == from) {
                pings.push_back(call.Method == "RpcShowPingArrow" ? "ground" : std::to_string(call.Second));
            }
        }
        return pings;
    }
    // Counts the refusals on the server's connection that owns the avatar. The count runs on
    // through a test and ClearRaw does not reset it, so later expectations include earlier
    // refusals.
    std::uint32_t Faults(std::uint32_t avatar) {
        return server->World->Run([avatar] {
            const auto& owner = Player::GetPlayerByNetID(avatar)->netIdentity()->clientAuthorityOwner();
            return owner->Faults(Engine::NetworkFault::Refused);
        });
    }
    // Kills the avatar on the server with lives lives left before the blow.
    // (The blow is struck again each frame while a spawn protection holds it off.)
    void Kill(std::uint32_t avatar, std::int32_t lives) {
        // Set before the blow, which uses up one life: 2 leaves the avatar waiting to return, 1
        // puts it out of the match.
        server->World->Run([&] { Gameplay::Model::DamageAgent::Find(avatar)->LifesLeft(lives); });
        EXPECT_TRUE(StepUntil(
            [&] {
                return server->World->Run([&] {
                    auto* agent = Gameplay::Model::DamageAgent::Find(avatar);
                    agent->ReceiveDamage(0, 1000000, DamageReason::DamageZone, "", "", {}, {}, {}, false);
                    // Checked in the same run as the blow, so the stepping stops as soon as one
                    // gets through.
                    return !agent->IsAlive();
                });
            },
            100));
        Step(3);
    }
};

TEST_F(TeamTalkTest, AnEnemyConnectionReceivesNoneOfATeamsMessagesAndPings) {
    Play();
    ASSERT_FALSE(HasFailure());
    // These two go through the chat panel, as a player would send them; the third quote below is
    // raised by the server itself. The team rule is thus tried on both origins.
    sender->World->Run([] {
        EXPECT_TRUE(ChatPanel::Instance()->ShowQuote(AttackNow));
        EXPECT_TRUE(ChatPanel::Instance()->ShowQuote(Hello));
    });
    server->World->Run([&] {
        Engine::Object::FindObjectOfType<AutomaticMessagesController>()->ToBuffer(a,
                                                                                  DataContainers::QuoteId::NeedHealing);
    });
    Step(13);
    const Engine::Vector3 centre = server->World->Run([] { return LevelConfigurator::Instance()->LevelOffset; });
    CommanderOf(*sender).CallCmdShowPingArrow(a, centre);
    Step(46);
    CommanderOf(*sender).CallCmdShowPingArrowPerPlayer(a, m);
    Step(5);

    // In the order sent, which the comparison of whole vectors checks along with the content.
    const std::vector<std::uint32_t> team{AttackNow, Hello, NeedHealing};
    const std::vector<std::string> pings{"ground", std::to_string(m)};
    EXPECT_EQ(Quotes(sender, a), team) << "the sender's own connection";
    EXPECT_EQ(Quotes(mate, a), team);
    EXPECT_EQ(Pings(sender, a), pings);
    EXPECT_EQ(Pings(mate, a), pings);
    // Hello is an emotion and goes to both teams. The message to attack and the call for healing
    // must be missing from the enemy's connection itself, not just from its screen.
    EXPECT_EQ(Quotes(enemy, a), std::vector<std::uint32_t>{Hello}) << "only what every player sees";
    EXPECT_TRUE(Pings(enemy, a).empty());
    // Permitted quotes and pings must not count as refusals.
    EXPECT_EQ(Faults(a), 0U);
}

TEST_F(TeamTalkTest, AQuoteThePlayerHasNotUnlockedIsRefusedAsAFault) {
    Play();
    ASSERT_FALSE(HasFailure());
    // Sent as commands, past the client's chat panel, so the decision is the server's. Hello comes
    // last to show that three refusals do not block a permitted quote after them.
    for (const std::uint32_t quote : {HitTheHoofstomp, ICanTankOn, HitSpirit, Hello}) {
        CommanderOf(*sender).CallCmdSendText(quote, a);
    }
    Step(3);
    EXPECT_EQ(Quotes(mate, a), std::vector<std::uint32_t>{Hello}) << "the default wheel only";
    EXPECT_EQ(Faults(a), 3U);

    // The server learns of an owned emote and a preset emote from the profile it was given.
    server->World->Run([] {
        DataContainers::ProfileData data;
        data.UserId = "u1";
        // Two separate ways to unlock a quote: emote_004 is owned through the skin list, while
        // emote_009 appears just in the team preset.
        data.SkinList = std::vector<std::string>{"emote_004"};
        data.Customization.EmotesTeam = std::vector<std::string>{"-1", "emote_009"};
        auto profile = std::make_shared<ProfileModel>();
        profile->UpdateFrom(data);
        for (const auto& known : GameSession::Instance()->GetKnownPlayers()) {
            // The id u1 is the one the sender joined with, so the profile reaches the player whose
            // quotes are sent below.
            if (known->UserId == "u1") {
                known->Profile(profile);
            }
        }
    });
    Step(101);
    // Removes the earlier Hello, which would otherwise show up in the next comparison.
    ClearRaw();
    for (const std::uint32_t quote : {ICanTankOn, HitSpirit, HitTheHoofstomp}) {
        CommanderOf(*sender).CallCmdSendText(quote, a);
    }
    Step(3);
    EXPECT_EQ(Quotes(mate, a), (std::vector<std::uint32_t>{ICanTankOn, HitSpirit}));
    EXPECT_TRUE(Quotes(enemy, a).empty()) << "both are messages";
    // Three refusals from the first round and one more for HitTheHoofstomp, which the new profile
    // does not unlock.
    EXPECT_EQ(Faults(a), 4U);
}

TEST_F(TeamTalkTest, APingOnAnAvatarTheSenderCannotSeeIsRefusedAsAFault) {
    Play();
    ASSERT_FALSE(HasFailure());
    // Puts the enemy into a bush or takes it out by adding or removing the modifier on the server,
    // where the ping is judged, then steps so that the change takes hold.
    const auto bush = [&](bool in) {
        server->World->Run([&] {
            auto* modifiers = Player::GetPlayerByNetID(e)->ModifiersBehaviour.Get();
            if (in) {
                modifiers->AddModifierOnServer(std::string(IdHelper::Modifier::BUSHES), 0, 0, "test-bush");
            } else {
                modifiers->RemoveModifierOnServer(std::string(IdHelper::Modifier::BUSHES));
            }
        });
        Step(3);
    };
    bush(true);
    CommanderOf(*sender).CallCmdShowPingArrowPerPlayer(a, e);
    Step(3);
    // A refused ping does not come back to its sender either.
    EXPECT_TRUE(Pings(sender, a).empty()) << "an enemy hidden in a bush";
    EXPECT_TRUE(Pings(mate, a).empty());
    EXPECT_EQ(Faults(a), 1U);
    Step(46);
    CommanderOf(*sender).CallCmdShowPingArrowPerPlayer(a, m);
    Step(3);
    EXPECT_EQ(Pings(mate, a), std::vector<std::string>{std::to_string(m)}) << "a visible team-mate";
    bush(false);
    Step(46);
    CommanderOf(*sender).CallCmdShowPingArrowPerPlayer(a, e);
    Step(3);
    // The lists are not cleared between the pings of this test, so the earlier one on the mate is
    // still in front.
    EXPECT_EQ(Pings(mate, a), (std::vector<std::string>{std::to_string(m), std::to_string(e)})) << "out of the bush";
    EXPECT_TRUE(Pings(enemy, a).empty());
    // Still the single refusal from the bush: the same target is accepted once it can be seen.
    EXPECT_EQ(Faults(a), 1U);
}

TEST_F(TeamTalkTest, NothingOfAPlayerIsRelayedAfterItsGameOver) {
    Play();
    ASSERT_FALSE(HasFailure());
    const Engine::Vector3 centre = server->World->Run([] { return LevelConfigurator::Instance()->LevelOffset; });
    // Dead with a life left: still in the match.
    Kill(m, 2);
    // Spoken by the mate's dead avatar and looked for on the sender's connection.
    CommanderOf(*mate).CallCmdSendText(Hello, m);
    Step(3);
    EXPECT_EQ(Quotes(sender, m), std::vector<std::uint32_t>{Hello}) << "waiting to come back";
    EXPECT_EQ(Faults(m), 0U);
    // The last life gone: out for good.
    Kill(a, 1);
    // Cleared after the death, so that whatever was relayed up to then does not count.
    ClearRaw();
    CommanderOf(*sender).CallCmdSendText(Hello, a);
    CommanderOf(*sender).CallCmdShowPingArrow(a, centre);
    // The third way to speak, a message from the server on the player's behalf, has to stop as
    // well.
    server->World->Run([&] {
        Engine::Object::FindObjectOfType<AutomaticMessagesController>()->ToBuffer(a,
                                                                                  DataContainers::QuoteId::NeedHealing);
    });
    Step(13);
    for (const ScenePeer* peer : {sender, mate, enemy}) {
        EXPECT_TRUE(Quotes(peer, a).empty()) << peer->Name;
        EXPECT_TRUE(Pings(peer, a).empty()) << peer->Name;
    }
    // One refusal each for the quote and the ping. The server's own message is dropped without a
    // fault, as the player did not send it.
    EXPECT_EQ(Faults(a), 2U);

    // The match past its winners: still relayed while the results are fixed, not once it has finished.
    const auto say = [&](GameSessionState state) {
        server->World->Run([state] { GameSession::Instance()->State = state; });
        ClearRaw();
        // Calls the relay on the server directly, so the match state is tested without a player's
        // command. The enemy speaks because the other two have been killed, and Hello is an
        // emotion, so the mate on the other team can receive it.
        server->World->Run(
            [&] { TauntsManager::Instance()->CallSendTextMessage(DataContainers::QuoteId::Hello, e, false); });
        Step(3);
        return Quotes(mate, e).size();
    };
    // Forces the two states in the order a match passes through them; say clears the lists each
    // time, so the counts do not add up.
    EXPECT_EQ(say(GameSessionState::PreFinished), 1U);
    EXPECT_EQ(say(GameSessionState::Finished), 0U);
}

} // namespace
} // namespace VT::TeamTalk
