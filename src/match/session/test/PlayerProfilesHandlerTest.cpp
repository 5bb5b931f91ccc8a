// The lobby's cards on a client of a real match: avatars land on the card of their colour index, the local
// one marked, connected once ready; a removed avatar's card empties.
#include "testing/match/CombatFixture.h"
#include "testing/match/MatchTestSupport.h"

#include "data/profile/ProfileData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "match/session/AvatarsController.h"
#include "match/session/GameSession.h"
#include "match/session/Player.h"
#include "match/session/PlayerProfilesHandler.h"
#include "profile/model/Profile.h"
#include "profile/model/ProfileModel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace VT {
namespace {

using Engine::Testing::Peer;

// Fills the model through ProfileData, the way UpdateFrom expects it. For "u1" the nickname
// becomes "nick u1", so the two can be told apart in a failure message.
std::shared_ptr<ProfileModel> ProfileOf(const std::string& userId) {
    DataContainers::ProfileData data;
    data.UserId = userId;
    data.Nickname = "nick " + userId;
    auto profile = std::make_shared<ProfileModel>();
    profile->UpdateFrom(data);
    return profile;
}

struct PlayerProfilesHandlerTest : CombatTest::CombatFixture {
    // Set by Human when it is called with cards, and null until then. It lives in that client's
    // world, so Shown and the direct calls below must run on the same peer.
    PlayerProfilesHandler* handler = nullptr;

    // A match of the mode type (free-for-all, team battle with two teams taking newcomers in turn, or a duel)
    // staying in its lobby.
    void Start(std::int32_t type = 0) {
        // No test here brings more than three avatars to the four places, so the match does not
        // fill up while the cards are being checked. Two teams are formed for type 1 only.
        modes = {.Created = 1000,
                 .PreStart = 1,
                 .Game = 1000,
                 .MaximumPlayers = 4,
                 .TwoTeams = type == 1,
                 .RealAvatarCreation = true};
        modeType = type;
        StartCombat();
        // With a single name to choose from, the one bot a test spawns has a nickname known
        // beforehand.
        OnServer([] { AvatarsController::Instance()->_availableBotNicknames = {"Rook"}; });
    }
    Peer& Human(const std::string& userId, bool withCards) {
        Peer& peer = MatchTest::Join(*harness, userId);
        peer.Run([&] {
            Engine::GameObject::Create("Profile").AddComponent<Profile>()->CurrentProfile(ProfileOf(userId));
            if (!withCards) {
                return;
            }
            auto& object = Engine::GameObject::Create("Lobby");
            // The object stays inactive while the card lists are filled and is switched on at the
            // end, so the handler does not wake up with empty lists.
            object.SetActive(false);
            handler = object.AddComponent<PlayerProfilesHandler>();
            const auto deal = [](PlayerProfilesHandler::Cards& cards, int count) {
                for (int i = 0; i < count; ++i) {
                    cards.push_back(Engine::GameObject::Create("Card").AddComponent<BattlePlayerProfileVar1>());
                }
            };
            // These sizes fix the row lengths the tests compare with: four free-for-all cards,
            // three for each side of a team battle and two for a duel.
            deal(handler->_ffaProfiles, 4);
            deal(handler->_myTeamProfiles, 3);
            deal(handler->_enemyTeamProfiles, 3);
            deal(handler->_duelProfiles, 2);
            object.SetActive(true);
        });
        harness->Step(5);
        // The server is given the profile directly, in place of a profile service. The steps
        // before it let the client's arrival be processed first.
        OnServer([&] { session->UserProfileReceivedHandlerOnServer(userId, ProfileOf(userId)); });
        return peer;
    }
    // Per card of the list: "-" when empty, else the user, "*" when local, "+" when connected.
    std::vector<std::string>
    Shown(Peer& peer,
          PlayerProfilesHandler::Cards PlayerProfilesHandler::*list = &PlayerProfilesHandler::_ffaProfiles) {
        // The member pointer picks the list, so one helper reads all four. A local, connected u1
        // reads "u1*+", another player's card that is not yet connected reads "u2", and an empty
        // one "-".
        return peer.Run([&] {
            std::vector<std::string> rows;
            for (const auto& card : handler->*list) {
                const Player* player = card->Player();
                rows.push_back(player ? player->UserId() + (card->Local() ? "*" : "") + (card->IsConnected ? "+" : "")
                                      : "-");
            }
            return rows;
        });
    }
    // Every list of the lobby, in the handler's order: free-for-all, own team, other team, duel.
    std::vector<std::vector<std::string>> Lists(Peer& peer) {
        return {Shown(peer, &PlayerProfilesHandler::_ffaProfiles), Shown(peer, &PlayerProfilesHandler::_myTeamProfiles),
                Shown(peer, &PlayerProfilesHandler::_enemyTeamProfiles),
                Shown(peer, &PlayerProfilesHandler::_duelProfiles)};
    }
    // Steps until every list shows that many connected cards in all.
    bool UntilConnected(Peer& peer, int count) {
        // The count must match exactly, so the helper can wait for a fall as well as a rise: after
        // one of three players is removed it waits for 2. An empty card's row is "-", so back()
        // has a character to read there too. It gives false when 600 steps were not enough.
        return harness->StepUntil(
            [&] {
                int connected = 0;
                for (const auto& list : Lists(peer)) {
                    connected += static_cast<int>(std::count_if(
                        list.begin(), list.end(), [](const std::string& row) { return row.back() == '+'; }));
                }
                return connected == count;
            },
            600);
    }
    void Remove(const std::string& userId) {
        OnServer([&] {
            // Changes its own list and hands the shortened one back to the session. The avatar is
            // not touched here: its removal, and the emptied card, follow from the user no longer
            // being known.
            KnownPlayers kept = session->GetKnownPlayers();
            std::erase_if(kept, [&](const auto& player) { return player->UserId == userId; });
            session->SetKnownPlayersOnServer(kept, false);
        });
    }
};

TEST_F(PlayerProfilesHandlerTest, CardsFollowColourIndexMarkTheLocalPlayerAndEmptyOnRemoval) {
    Start();
    Peer& first = Human("u1", true);
    Human("u2", false);
    const std::string bot =
        OnServer([&] { return *session->SpawnBot(false, {}, Engine::Quaternion::identity, false); });
    ASSERT_TRUE(harness->StepUntil(
        [&] {
            const auto rows = Shown(first);
            return std::count_if(rows.begin(), rows.end(), [](const std::string& row) { return row.back() == '+'; }) ==
                   3;
        },
        600))
        << ::testing::PrintToString(Shown(first)) << first.Run([] {
               // Built only when the assertion fails: for each avatar the colour index, the
               // nickname and the initialised, connected and ready flags, which shows what a
               // missing card was waiting for.
               std::string s;
               for (std::uint32_t id : AvatarsController::Instance()->AvatarsIds) {
                   const Player* p = Player::GetPlayerByNetID(id);
                   s += p->UserId() + " c" + std::to_string(p->ColorIndex.Get()) + " n'" + p->Nickname() + "' i" +
                        std::to_string(p->IsInitialized()) + std::to_string(p->IsConnected()) +
                        std::to_string(p->IsReady()) + "; ";
               }
               return s + (Player::My() ? "my" : "nomy");
           });
    const auto rows = Shown(first);
    first.Run([&] {
        for (std::uint32_t id : AvatarsController::Instance()->AvatarsIds) {
            const Player* player = Player::GetPlayerByNetID(id);
            const std::string expected = player->UserId() + (player->UserId() == "u1" ? "*" : "") + "+";
            // The colour index is the position of the card. An unassigned index of -1 would turn
            // into a huge size_t, and at() then throws instead of reading outside the rows.
            EXPECT_EQ(rows.at(static_cast<std::size_t>(player->ColorIndex.Get())), expected) << player->UserId();
        }
    });
    // An avatar already on a card is not placed twice.
    first.Run([&] {
        Player* mine = Player::My();
        handler->AddProfile(handler->_ffaProfiles, *mine);
    });
    EXPECT_EQ(Shown(first), rows);
    // An avatar whose colour card another one holds gets none.
    first.Run([&] {
        for (std::uint32_t id : AvatarsController::Instance()->AvatarsIds) {
            if (Player* other = Player::GetPlayerByNetID(id); other->UserId() == "u2") {
                // The avatar is taken off its card first, otherwise it would count as already
                // placed. With the local player's colour it then finds that card held and gets
                // none, which leaves u1 and the bot on two of the four cards. Only this client's
                // copy is recoloured.
                handler->RemoveProfile(handler->_ffaProfiles, other);
                other->ColorIndex = Player::My()->ColorIndex.Get();
                handler->AddProfile(handler->_ffaProfiles, *other);
            }
        }
    });
    const auto now = Shown(first);
    EXPECT_EQ(std::count(now.begin(), now.end(), "u2+"), 0);
    EXPECT_EQ(std::count(now.begin(), now.end(), "-"), 2);

    Remove(bot);
    ASSERT_TRUE(harness->StepUntil(
        [&] {
            const auto after = Shown(first);
            // The bot's card empties and u1 alone remains, so three of the four cards are empty.
            return std::count(after.begin(), after.end(), "-") == 3;
        },
        120));
}

using LobbyCards = std::vector<std::vector<std::string>>;

// In a team battle the local player's side fills the own team's cards, each by its colour index within the
// team, and the other side the other team's; a removal empties the card in either.
TEST_F(PlayerProfilesHandlerTest, ATeamBattleDealsTheOwnSideAndTheOtherSideTheirOwnCardsAndEmptiesEither) {
    Start(1);
    Peer& first = Human("u1", true);
    Human("u2", false);
    Human("u3", false);
    ASSERT_TRUE(UntilConnected(first, 3)) << ::testing::PrintToString(Lists(first));
    // Newcomers join the sides in turn, so u1 and u3 are together against u2. Colour indices count
    // within each team, which is why both u1 and u2 hold the first card of their lists.
    EXPECT_EQ(Lists(first), (LobbyCards{{"-", "-", "-", "-"}, {"u1*+", "u3+", "-"}, {"u2+", "-", "-"}, {"-", "-"}}));
    // Each user is paired with the number of connected cards left after its removal. The first
    // removal empties a card of the other side, the second one of the local player's own side.
    for (const auto& [user, connected] : {std::pair{"u2", 2}, {"u3", 1}}) {
        Remove(user);
        ASSERT_TRUE(UntilConnected(first, connected)) << user << ::testing::PrintToString(Lists(first));
    }
    EXPECT_EQ(Lists(first), (LobbyCards{{"-", "-", "-", "-"}, {"u1*+", "-", "-"}, {"-", "-", "-"}, {"-", "-"}}));
}

TEST_F(PlayerProfilesHandlerTest, ADuelDealsTheDuelCardsOnly) {
    Start(7);
    Peer& first = Human("u1", true);
    Human("u2", false);
    ASSERT_TRUE(UntilConnected(first, 2)) << ::testing::PrintToString(Lists(first));
    // The lists that belong to other modes stay empty, so the comparison covers all four and not
    // just the duel's.
    EXPECT_EQ(Lists(first), (LobbyCards{{"-", "-", "-", "-"}, {"-", "-", "-"}, {"-", "-", "-"}, {"u1*+", "u2+"}}));
}

} // namespace
} // namespace VT
