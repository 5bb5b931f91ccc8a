#pragma once

// The spells' test match: the combat fixture's avatars, each with an ability source and an auto-aim
// selector, a recording spell template registered in every world, and cards made in the test or read from
// the built-in game data.

#include "data/records/CardServerData.h"
#include "engine/core/MonoBehaviour.h"
#include "match/spells/AbilityModel.h"
#include "match/spells/AbilitySourceBase.h"
#include "testing/match/CombatFixture.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace VT::SpellTest {

namespace Ab = Gameplay::Abilities;
using Engine::Testing::Peer;

inline constexpr const char* SpellTemplate = "Test/Spells/Spell";

// The avatar's ability source.
class TestSource : public Engine::MonoBehaviour, public Ab::Model::AbilitySourceBase {
public:
    AimingAbility Aiming;
    AimCancelAbility AimCancel;
    AimingAbility& OnAbilityAiming() override { return Aiming; }
    AimCancelAbility& OnAbilityAimCancel() override { return AimCancel; }
};

// A spell that writes its events and hooks into Seen ("before x,y,z", "recolor 5", "after", ...).
class RecordingSpell : public Ab::AbilityModel {
    VT_NETWORK_CLASS(RecordingSpell);

public:
    std::vector<std::string> Seen;
    int Initialized = 0;
    std::vector<std::uint32_t> Hits;

    void OnAgentHit(Gameplay::Model::DamageAgent& agent, Engine::Vector3 impactPoint) override;
    void OnStartAim() override { Seen.push_back("start aim"); }
    void OnEndAim() override { Seen.push_back("end aim"); }
    void OnCancelAim() override { Seen.push_back("cancel aim"); }

protected:
    void Awake() override;
    Engine::Task<> Initialize() override;
};

// A built-in card of the game data ("200017_Heal"); the fixture reads the game data's resources.
std::shared_ptr<DataContainers::WeaponCardServerData> BuiltInCard(const std::string& file);

struct SpellFixture : CombatTest::CombatFixture {
    SpellFixture();
    ~SpellFixture() override;

    // Makes and spawns a spell of the template for the user's avatar (its source the avatar) on the server.
    Ab::AbilityModel* SpawnSpell(const std::string& userId, const std::string& cardId,
                                 const char* templatePath = SpellTemplate, bool withCard = true);
    // The spell with that net id on the peer.
    template <class T = RecordingSpell> T* SpellOn(Peer& peer, std::uint32_t netId) {
        return peer.Run([&]() -> T* {
            for (T* spell : Engine::Object::FindObjectsOfType<T>()) {
                if (spell->netId() == netId) {
                    return spell;
                }
            }
            return nullptr;
        });
    }
    std::uint32_t IdOf(const std::string& userId) { return ServerPlayer(userId)->AsNetId(); }
};

} // namespace VT::SpellTest
