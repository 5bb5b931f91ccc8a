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
#include <vector>

namespace VT {
namespace {

using Engine::Testing::Peer;

std::shared_ptr<ProfileModel> ProfileOf(const std::string& userId) {
    DataContainers::ProfileData data;
    data.UserId = userId;
    data.Nickname = "nick " + userId;
    auto profile = std::make_shared<ProfileModel>();
    profile->UpdateFrom(data);
    return profile;
}

struct PlayerProfilesHandlerTest : CombatTest::CombatFixture {
    PlayerProfilesHandler* handler = nullptr;

    void SetUp() override {
        modes = {.Created = 1000, .PreStart = 1, .Game = 1000, .MaximumPlayers = 4, .RealAvatarCreation = true};
        StartCombat();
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
            object.SetActive(false);
            handler = object.AddComponent<PlayerProfilesHandler>();
            for (int i = 0; i < 4; ++i) {
                handler->_ffaProfiles.push_back(
                    Engine::GameObject::Create("Card").AddComponent<BattlePlayerProfileVar1>());
            }
            object.SetActive(true);
        });
        harness->Step(5);
        OnServer([&] { session->UserProfileReceivedHandlerOnServer(userId, ProfileOf(userId)); });
        return peer;
    }
    // Per card: "-" when empty, else the user, "*" when local, "+" when connected.
    std::vector<std::string> Shown(Peer& peer) {
        return peer.Run([&] {
            std::vector<std::string> rows;
            // The free-for-all cards as the handler shuffled them.
            for (const auto& card : handler->_ffaProfiles) {
                const Player* player = card->Player();
                rows.push_back(player ? player->UserId() + (card->Local() ? "*" : "") + (card->IsConnected ? "+" : "")
                                      : "-");
            }
            return rows;
        });
    }
};

TEST_F(PlayerProfilesHandlerTest, CardsFollowColourIndexMarkTheLocalPlayerAndEmptyOnRemoval) {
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
                handler->RemoveProfile(handler->_ffaProfiles, other);
                other->ColorIndex = Player::My()->ColorIndex.Get();
                handler->AddProfile(handler->_ffaProfiles, *other);
            }
        }
    });
    const auto now = Shown(first);
    EXPECT_EQ(std::count(now.begin(), now.end(), "u2+"), 0);
    EXPECT_EQ(std::count(now.begin(), now.end(), "-"), 2);

    OnServer([&] {
        KnownPlayers kept = session->GetKnownPlayers();
        std::erase_if(kept, [&](const auto& player) { return player->UserId == bot; });
        session->SetKnownPlayersOnServer(kept, false);
    });
    ASSERT_TRUE(harness->StepUntil(
        [&] {
            const auto after = Shown(first);
            return std::count(after.begin(), after.end(), "-") == 3;
        },
        120));
}

} // namespace
} // namespace VT
