#pragma once

// The spells' test match: the combat fixture's avatars, each with an ability source and an auto-aim
// selector, a recording spell template registered in every world, and cards made in the test or read from
// the built-in game data.

#include "data/records/CardServerData.h"
#include "engine/core/MonoBehaviour.h"
#include "match/spells/AbilityModel.h"
#include "match/spells/AbilitySourceBase.h"
#include "match/spells/PresentationStandIns.h"
#include "match/spells/UnitAbilityModel.h"
#include "testing/match/CombatFixture.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace VT::SpellTest {

namespace Ab = Gameplay::Abilities;
using Engine::Testing::Peer;

inline constexpr const char* SpellTemplate = "Test/Spells/Spell";
inline constexpr const char* ModifierSpellTemplate = "Test/Spells/Modifier";
inline constexpr const char* UnitSpellTemplate = "Test/Spells/Unit";
// A recording spell with its view: a cast sound "cast sound", an impact sound "impact sound" and a cast
// effect; and the modifier spell with its view.
inline constexpr const char* ViewedSpellTemplate = "Test/Spells/Viewed";
inline constexpr const char* ViewedModifierSpellTemplate = "Test/Spells/ViewedModifier";

// What this world's presentation doubles were asked, in order ("trigger Cast", "sound x", "say OnCast local").
std::vector<std::string>& Shown();

class TestAnimator : public APlayerAnimator {
public:
    bool HasAnimator() const override { return true; }
    void SetTrigger(const std::string& name) override { Shown().push_back("trigger " + name); }
};
class TestAudio : public APlayerAudio {
public:
    void InvokeAbilitySoundEvent(const std::string& id) override { Shown().push_back("sound " + id); }
    void PlaySaySound(const std::string& phrase, bool locally) override {
        Shown().push_back("say " + phrase + (locally ? " local" : ""));
    }
};
class TestNetworkAnimator : public ANetworkAnimator {
public:
    void SetTrigger(const std::string& name) override { Shown().push_back("network trigger " + name); }
};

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
    std::vector<Engine::Vector3> Impacts;

    void OnAgentHit(Gameplay::Model::DamageAgent& agent, Engine::Vector3 impactPoint) override;
    void OnStartAim() override { Seen.push_back("start aim"); }
    void OnEndAim() override { Seen.push_back("end aim"); }
    void OnCancelAim() override { Seen.push_back("cancel aim"); }
    // Forgets the units hit, as a new cast does.
    void NewCast() { HitDamageAgents().clear(); }

protected:
    void Awake() override;
    Engine::Task<> Initialize() override;
};

// A unit-targeted spell that writes what its cast found into Seen ("hit 5", "none", "active 1").
class RecordingUnitSpell : public Ab::Model::UnitAbilityModel {
    VT_NETWORK_CLASS(RecordingUnitSpell);

public:
    std::vector<std::string> Seen;
    void OnTargetHit(Gameplay::Model::DamageAgent& agent) override;
    void OnNoSuitableTarget() override { Seen.push_back("none"); }

protected:
    void Awake() override;
};

// Runs the spell's cast to its end, then sets the flag (server).
Engine::Task<> CastToEnd(Ab::AbilityModel* spell, Engine::Vector3 direction, Engine::Vector3 target, bool* ended);

// A built-in card of the game data ("200017_Heal"); the fixture reads the game data's resources.
std::shared_ptr<DataContainers::WeaponCardServerData> BuiltInCard(const std::string& file);

struct SpellFixture : CombatTest::CombatFixture {
    SpellFixture();
    ~SpellFixture() override;

    // Makes and spawns a spell of the template for the user's avatar (its source the avatar) on the server.
    Ab::AbilityModel* SpawnSpell(const std::string& userId, const std::string& cardId,
                                 const char* templatePath = SpellTemplate, bool withCard = true);
    // Steps until the spell with that net id has started up on the peer; that spell.
    template <class T = RecordingSpell> T* ReadyOn(Peer& peer, std::uint32_t netId) {
        harness->StepUntil([&] {
            T* spell = SpellOn<T>(peer, netId);
            return spell && spell->IsInitialized();
        });
        return SpellOn<T>(peer, netId);
    }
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
