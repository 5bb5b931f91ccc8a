/*
 * Starts a match on the base fixture's peers and turns what each client's scores manager announces
 * into plain strings that tests can compare. Start lays hooks that register the scores template on
 * each peer and spawn its object from the server, then calls Begin, levels ratings and health, and
 * last subscribes to the clients' events. Recording therefore covers only what is announced after
 * Start has subscribed. The accessors for bots and scores managers run inside the peer they ask
 * about.
 */
#include "match/session/test/ScoresTestSupport.h"

#include "core/util/TimeUtils.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/ObjectTemplates.h"
#include "engine/net/NetworkClient.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/net/NetworkServer.h"
#include "engine/resources/Resources.h"
#include "match/session/BattleRewardSystem.h"
#include "profile/model/Profile.h"
#include "profile/model/ProfileModel.h"
#include "testing/SoftReset.h"

namespace VT::MatchTest {

ScoresMatch::ScoresMatch() {
    Engine::Resources::SetRoot(std::string(VT_SOURCE_DIR) + "/resources");
    Requests::ProfileOperationQueue::Install(queue);
}

// The body runs before the members are destroyed, so the queue is uninstalled while it still
// exists.
ScoresMatch::~ScoresMatch() {
    Requests::ProfileOperationQueue::Uninstall(queue);
    Engine::Resources::SetRoot({});
    // The records read from the game's resources stay cached in the registry: drop them, so that the tests run
    // after these in the same process see the built-in records again.
    Testing::SimulateSoftReset();
}

void ScoresMatch::Start(std::int32_t type, int count, int botCount, bool host, std::int32_t hostTutorialStage) {
    // Sized before the subscriptions are made, because the callbacks below keep references to
    // single elements; resizing these vectors later could leave those references dangling.
    shown.assign(static_cast<std::size_t>(count), {});
    rankings.assign(static_cast<std::size_t>(count), {});
    rankingCount.assign(static_cast<std::size_t>(count), 0);
    // The numbers are captured by value, since the stored hook can outlive this call's parameters.
    // Two clients with three bots give a maximum of five players.
    Customise = [this, hostTutorialStage, count, botCount](Setting& setting) {
        setting.Modes.TwoTeams = true;
        setting.Modes.MaximumPlayers = count + botCount;
        // The set-up already in the setting is copied into base before the member is overwritten,
        // and is called first, so the scores parts add to it instead of replacing it.
        setting.PeerSetUp = [base = setting.PeerSetUp, hostTutorialStage](Engine::Testing::Peer& peer) {
            base(peer);
            Engine::RegisterNetworkTemplate(ScoresTemplate,
                                            [](Engine::GameObject& root) { root.AddComponent<ScoresManager>(); });
            if (Engine::NetworkClient* client = peer.Client()) {
                client->RegisterTemplate(ScoresTemplate);
            }
            if (peer.Client()) {
                Engine::GameObject::Create("Rewards").AddComponent<BattleRewardSystem>();
                auto profile = std::make_shared<ProfileModel>();
                DataContainers::ProfileData data;
                // Only a host has both a client and a server, so hostTutorialStage reaches its
                // profile alone; the other clients' profiles get 5.
                data.Tutorial_Big_State = peer.Server() ? hostTutorialStage : 5;
                profile->UpdateFrom(data);
                Engine::GameObject::Create("Profile").AddComponent<Profile>()->CurrentProfile(profile);
            }
        };
        setting.ServerSetUp = [this] {
            Engine::GameObject* object = Engine::Object::Instantiate(ScoresTemplate);
            server->Server()->Spawn(*object);
        };
    };
    BeforeJoin = [this, botCount] {
        OnServer([&] {
            for (int i = 0; i < botCount; ++i) {
                // A failed assertion returns from the inner lambda only: the remaining bots are
                // skipped and the failure is recorded, but Start goes on.
                ASSERT_TRUE(session->SpawnBot(false, Engine::Vector3::zero, Engine::Quaternion::identity, false));
            }
        });
    };
    Begin(type, false, count, host);
    OnServer([&] {
        for (SessionAvatar* avatar : session->SessionPlayers().AllPlayers()) {
            // Each avatar in the list must be a Player, as the cast result is used directly. An
            // avatar with another kind of damage agent keeps its own health.
            dynamic_cast<Player*>(avatar)->Rating = 1000;
            if (auto* agent =
                    dynamic_cast<Gameplay::Model::DamageAgent*>(dynamic_cast<Player*>(avatar)->DamageAgent.Get())) {
                agent->FullHealth = 1000;
                agent->RemainHealth = 1000;
            }
        }
    });
    for (int i = 0; i < count; ++i) {
        Engine::Testing::Peer& client = ClientOf(i);
        ScoresManager* scores = ClientScores(i);
        ASSERT_NE(scores, nullptr);
        // These name elements of the fixture's vectors, not locals, so callbacks that capture them
        // by reference still work after Start has returned.
        auto& seen = shown[static_cast<std::size_t>(i)];
        auto& ranking = rankings[static_cast<std::size_t>(i)];
        int& arrived = rankingCount[static_cast<std::size_t>(i)];
        client.Run([&, scores] {
            // Resolves the avatar through its net id in this client's world, so a null killer is
            // recorded as "window none". The callbacks copy this helper, as it goes out of scope
            // before they fire.
            auto user = [&client, this](Player* avatar) {
                return avatar ? UserOf(client, avatar->AsNetId()) : std::string("none");
            };
            scores->ShowFFAGameOverWindow.Subscribe(
                [&seen, user](Player* killer, std::string, std::int32_t) { seen.push_back("window " + user(killer)); });
            scores->ShowTeamGameOverWindow.Subscribe([&seen, user](Player* killer, std::string, std::int32_t) {
                seen.push_back("team window " + user(killer));
            });
            scores->ShowTeamSpectator.Subscribe([&seen, user](Player* killer, std::string, std::int32_t) {
                seen.push_back("spectator " + user(killer));
            });
            scores->ShowChampion.Subscribe(
                [&seen, user](Player* champion, std::int32_t) { seen.push_back("champion " + user(champion)); });
            scores->ShowChampionToObserver.Subscribe([&seen, user](Player* champion, std::int32_t) {
                seen.push_back("observer champion " + user(champion));
            });
            scores->ShowMainMenu.Subscribe([&seen] { seen.push_back("menu"); });
            scores->MatchRankingsUpdated.Subscribe([&, this](std::vector<std::uint32_t> list) {
                // Counts each list, even one equal to the last, while the ranking keeps only the
                // newest. If id 5 is u2's avatar, the list 5, 0 becomes "u2", "-".
                ++arrived;
                ranking.clear();
                for (std::uint32_t id : list) {
                    ranking.push_back(id == 0 ? "-" : UserOf(client, id));
                }
            });
        });
    }
}

std::vector<Player*> ScoresMatch::Bots() {
    return OnServer([&] {
        std::vector<Player*> bots;
        for (SessionAvatar* avatar : session->SessionPlayers().Bots()) {
            // The pointers are not owned, and a bot that is not a Player would appear as null.
            bots.push_back(dynamic_cast<Player*>(avatar));
        }
        return bots;
    });
}

ScoresManager* ScoresMatch::ServerScores() {
    return OnServer([] { return ScoresManager::Instance(); });
}

ScoresManager* ScoresMatch::ClientScores(int index) {
    return ClientOf(index).Run([] { return ScoresManager::Instance(); });
}

// An id with no Player on that peer gives a readable mark instead of a failure: 7 becomes "?7".
std::string ScoresMatch::UserOf(Engine::Testing::Peer& peer, std::uint32_t netId) {
    Player* avatar = peer.FindNetObject<Player>(netId);
    return avatar ? avatar->UserId() : "?" + std::to_string(netId);
}

} // namespace VT::MatchTest
