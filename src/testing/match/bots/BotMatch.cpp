#include "testing/match/bots/BotMatch.h"

#include "core/net/NetworkPeers.h"
#include "data/records/CardServerData.h"
#include "data/registry/Identified.h"
#include "engine/ai/AIGraph.h"
#include "engine/ai/UtilityAIComponent.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/net/NetworkServer.h"
#include "engine/resources/Resources.h"
#include "match/arena/ArenaLayout.h"
#include "match/arena/ArenaLoader.h"
#include "match/arena/LavaChecker.h"
#include "match/arena/LevelConfigurator.h"
#include "match/arena/ManaBehaviour.h"
#include "match/bots/behaviours/BotAggression.h"
#include "match/bots/behaviours/BotContext.h"
#include "match/bots/behaviours/BotManaRegeneration.h"
#include "match/bots/behaviours/BotMovement.h"
#include "match/bots/behaviours/BotPrediction.h"
#include "match/bots/behaviours/BotRating.h"
#include "match/bots/behaviours/BotRotation.h"
#include "match/bots/behaviours/Memory.h"
#include "match/bots/decisions/BotAttacking.h"
#include "match/bots/decisions/BotGraphs.h"
#include "match/bots/decisions/BotMind.h"
#include "match/bots/decisions/BotSpellSelection.h"
#include "match/bots/decisions/BotTargetSelection.h"
#include "match/combat/hand/AbilitiesBehaviour.h"
#include "match/combat/hand/MeleeBehaviourModel.h"
#include "match/session/GameSession.h"
#include "match/session/KnownPlayer.h"
#include "match/session/Player.h"
#include "match/session/PlayerAIController.h"
#include "match/session/PlayerAttackBehaviour.h"
#include "match/session/SessionServices.h"
#include "match/session/Spawner.h"
#include "match/session/damage/DamageAgent.h"
#include "match/spells/AbilitySelector.h"
#include "match/spells/builtin/BuiltInSpellTemplates.h"
#include "testing/match/MatchTestSupport.h"
#include "testing/match/bots/BotMatchTuning.h"

#include <algorithm>
#include <optional>
#include <sstream>

namespace VT::BotMatchTest {

namespace {

// The cards the bots' decks are cut from: eight in a row from a rotating start.
const std::vector<std::string>& DeckPool() {
    static const std::vector<std::string> pool = {"200002", "200003", "200005", "200007", "200009", "200016",
                                                  "200006", "200011", "200017", "200004", "200008", "200015"};
    return pool;
}
constexpr std::size_t DeckSize = 8;

std::vector<std::shared_ptr<Identified>> BuiltInCards() {
    std::vector<std::shared_ptr<Identified>> cards;
    const std::string folder = "DataContainers/Server/Cards";
    for (const std::string& name : Engine::Resources::TextAssetNames(folder)) {
        if (auto card = Engine::Resources::Load<DataContainers::WeaponCardServerData>(folder + "/" + name)) {
            cards.push_back(card);
        }
    }
    return cards;
}

} // namespace

std::string BotMatchResult::Describe() const {
    std::ostringstream text;
    text << (Ended ? "ended" : "not ended") << " after " << Frames << " frames; deaths by weapon " << WeaponDeaths
         << ", by the zone " << ZoneDeaths << "; safe radius " << SafeRadius << " m\n";
    for (const BotRecord& bot : Bots) {
        text << bot.UserId << ": place " << bot.Place << ", kills " << bot.Kills << ", deaths " << bot.Deaths
             << ", dealt " << bot.DamageDealt << ", casts " << bot.Casts << ", melee hits " << bot.MeleeHits
             << ", moved " << bot.Moved << " m, taken";
        for (const auto& [source, amount] : bot.DamageTaken) {
            text << " " << source << "=" << amount;
        }
        text << "\n";
    }
    return text.str();
}

BotMatch::~BotMatch() {
    harness.reset();
    MatchTest::AvatarHand() = nullptr;
    MatchTest::AvatarMana() = nullptr;
    Engine::Resources::UnloadAll();
    Engine::Resources::SetRoot({});
}

bool BotMatch::Begin(const Settings& settings) {
    Engine::Resources::SetRoot(std::string(VT_SOURCE_DIR) + "/resources");
    seed = settings.Seed;
    arena = std::string(ArenaLoader::BuiltInArena);
    realDamage = true;
    records = BuiltInCards();
    ringData = RingData(settings.RingStageSeconds);
    _graphs = BotGraphs::Load().Graphs;
    _records = std::make_shared<std::map<std::uint32_t, BotRecord>>();
    MatchTest::AvatarHand() = [](Engine::GameObject& root) -> AAbilitiesBehaviour* {
        return root.AddComponent<Gameplay::Model::AbilitiesBehaviour>();
    };
    MatchTest::AvatarMana() = [](Engine::GameObject& root) -> AManaBehaviour* {
        return root.AddComponent<ManaBehaviour>();
    };
    avatarParts = [this](Engine::GameObject& root) {
        auto* agent = root.AddComponent<Engine::NavMeshAgent>();
        // The agent only plans and gives the speed: the bot moves the body itself.
        agent->setUpdatePosition(false);
        agent->setUpdateRotation(false);
        BotMind::AddAvatarParts(root);
        if (!NetworkPeers::IsServerActive()) {
            return;
        }
        if (auto* cards = root.GetComponent<Gameplay::Model::PlayerAttackBehaviour>()) {
            const std::vector<std::string>& pool = DeckPool();
            for (std::size_t i = 0; i < DeckSize; ++i) {
                cards->CardsIds.Add(pool[(static_cast<std::size_t>(_decks) * 3 + i) % pool.size()]);
                cards->CardsLevels.Add(0);
            }
            ++_decks;
        }
        BotMind::Assemble(root, _graphs);
    };
    peerSetUp = [](Engine::Testing::Peer& peer) {
        Gameplay::Abilities::RegisterBuiltInSpellTemplates();
        if (!peer.Server()) {
            return;
        }
        MatchServices::Current().ExpectedParticipants = [] {
            ParticipantList list;
            list.FillBots = true;
            return std::optional<ParticipantList>(list);
        };
        AddBotsDataHolder();
    };
    StartMatch(false, settings.Places, 0, true);
    AddSpawns();
    const bool inProgress = harness->StepUntil(
        [&] { return server->Run([&] { return session->State.Get() >= GameSessionState::InProgress; }); }, 900);
    if (!inProgress) {
        return false;
    }
    SpawnZone();
    Observe();
    return true;
}

void BotMatch::AddSpawns() {
    server->Run([&] {
        Engine::NetworkServer& network = *server->Server();
        network.Spawn(*Engine::Object::Instantiate(MatchTest::SpawnerTemplate));
        // The arena's own start places, as the battle scene has them.
        const ArenaLayout* layout = ArenaLayout::Current();
        ASSERT_NE(layout, nullptr) << arena;
        for (const ArenaPlace& place : layout->SpawnPoints) {
            Engine::GameObject* spawn = Engine::Object::Instantiate(MatchTest::SpawnTemplate);
            spawn->transform().setPosition(place.Position);
            spawn->transform().setRotation(place.Rotation);
            spawn->GetComponent<Spawn>()->SlotNumber = place.Slot;
            network.Spawn(*spawn);
        }
    });
}

void BotMatch::Observe() {
    server->Run([&] {
        auto records = _records;
        for (Player* player : Engine::Object::FindObjectsOfType<Player>()) {
            const std::uint32_t id = player->AsNetId();
            (*records)[id].UserId = player->UserId();
            _lastPositions[id] = player->transform().position();
            if (auto* hand = player->GetComponent<Gameplay::Model::AbilitiesBehaviour>()) {
                hand->OnAbilityCast.Subscribe(
                    [records, id](Engine::Vector3, Engine::Vector3, bool, std::uint32_t) { ++(*records)[id].Casts; });
            }
            if (auto* melee = player->GetComponent<Gameplay::Model::MeleeBehaviourModel>()) {
                melee->OnSuccessAttack.Subscribe([records, id] { ++(*records)[id].MeleeHits; });
            }
            if (auto* agent = dynamic_cast<Gameplay::Model::DamageAgent*>(player->DamageAgent.Get())) {
                // The zone's damage names the last attacker (for the kill's credit): tell it by its flag.
                agent->DamageStatistic.Subscribe([records, id](std::uint32_t, std::uint32_t attacker, std::int32_t,
                                                               std::int32_t dealt, bool fromZone, std::string) {
                    const auto dealer = records->find(attacker);
                    const bool byBot = !fromZone && dealer != records->end() && attacker != id;
                    (*records)[id].DamageTaken[byBot ? dealer->second.UserId : std::string("zone")] += dealt;
                    if (byBot) {
                        dealer->second.DamageDealt += dealt;
                    }
                });
            }
        }
        Player::OnPlayerDied().Subscribe([this, records](Player* target, Player* attacker, DamageReason reason) {
            if (target) {
                BotRecord& fallen = (*records)[target->AsNetId()];
                ++fallen.Deaths;
                // The first to fall takes the last place.
                if (fallen.Place == 0) {
                    fallen.Place = static_cast<std::int32_t>(records->size()) - _fallen++;
                }
            }
            if (reason == DamageReason::DamageZone) {
                ++_zoneDeaths;
            } else {
                ++_weaponDeaths;
                if (attacker && attacker != target) {
                    ++(*records)[attacker->AsNetId()].Kills;
                }
            }
        });
    });
}

bool BotMatch::HasEnded() {
    return server->Run([&] { return session->State.Get() == GameSessionState::Ended; });
}

void BotMatch::SampleMovement() {
    server->Run([&] {
        for (Player* player : Engine::Object::FindObjectsOfType<Player>()) {
            auto last = _lastPositions.find(player->AsNetId());
            if (last == _lastPositions.end()) {
                continue;
            }
            const Engine::Vector3 now = player->transform().position();
            (*_records)[player->AsNetId()].Moved += Engine::Vector3::Distance(now, last->second);
            last->second = now;
        }
    });
}

void BotMatch::Run(int frames) {
    for (int i = 0; i < frames && !HasEnded(); ++i) {
        harness->Step(1);
        ++_frames;
        if (_frames % MovementSamplePeriod == 0) {
            SampleMovement();
        }
    }
}

bool BotMatch::RunToEnd(int maxFrames) {
    Run(maxFrames);
    return HasEnded();
}

BotMatchResult BotMatch::Result() {
    BotMatchResult result;
    result.Ended = HasEnded();
    result.Frames = _frames;
    result.WeaponDeaths = _weaponDeaths;
    result.ZoneDeaths = _zoneDeaths;
    result.SafeRadius = server->Run([] {
        const LavaChecker* lava = LavaChecker::Instance();
        return lava ? lava->Radius() : 0.0F;
    });
    for (const auto& [id, record] : *_records) {
        result.Bots.push_back(record);
        // Whoever never fell shares the first place.
        if (result.Bots.back().Place == 0) {
            result.Bots.back().Place = 1;
        }
    }
    std::sort(result.Bots.begin(), result.Bots.end(),
              [](const BotRecord& a, const BotRecord& b) { return a.UserId < b.UserId; });
    return result;
}

} // namespace VT::BotMatchTest
