#pragma once

// The placed spells' test match: the hand's match (dedicated server, clients of u1 and u2) whose avatars
// also carry a body and the force controller, the real templates of the placed spells in every world, their
// built-in cards, probe modifiers for the cards' stun and slow and for the astral shift; the server's damage
// pipeline reads the cards from the registry and its action log is recorded.

#include "CatalogueSpellFixture.h"
#include "data/records/CardServerData.h"
#include "data/registry/RegistryData.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Reflect.h"
#include "engine/reflect/TypeInfo.h"
#include "testing/match/HandFixture.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace VT::PlacedTest {

using Engine::Vector3;
using Engine::Testing::Peer;

inline constexpr const char* StunArcCard = "200069";
inline constexpr const char* GravityCard = "200040";
inline constexpr const char* SunRayCard = "200019";
inline constexpr const char* MoonBeamCard = "200024";
inline constexpr const char* MeteorCard = "200016";
// The probes standing in for the cards' modifiers.
inline constexpr const char* ArcStun = "300085";
inline constexpr const char* MoonSlow = "300084";
inline constexpr const char* AstralShift = "300001";

// A unit that is no avatar: a damage agent with a free body, registered in every world.
inline constexpr const char* UnitTemplate = "Test/Placed/Unit";

struct PlacedSpellFixture : CatalogueTest::CatalogueSpellFixture {
    // The server's action log: "damage <target> <caster> <full> <applied> <reason>", in order.
    std::vector<std::string> actions;

    PlacedSpellFixture();
    // The match with u1 holding the card (and two fillers) in a hand that does not swap; mana plenty.
    void StartWith(const std::string& card, bool host = false, double frameTime = 0.1);
    // u1's client casts the card at the point through its hand, then the frames run.
    void Cast(const std::string& card, Vector3 target, int frames = 1);
    // The objects of type T on the peer.
    template <class T> std::vector<T*> All(Peer& peer) { return peer.FindAll<T>(); }
    // The first object of type T on the peer whose predicate holds.
    template <class T, class P> T* Find(Peer& peer, P predicate) {
        for (T* object : peer.FindAll<T>()) {
            if (peer.Run([&] { return predicate(*object); })) {
                return object;
            }
        }
        return nullptr;
    }
    std::int32_t HealthOf(Player* player);
    std::uint32_t IdOf(Player* player) {
        return OnServer([&] { return player->AsNetId(); });
    }
    // A third avatar, u3, on its own client.
    Player* AddThird();
    // Server: the card record's field (a private member of the record, by name) takes the value; with a module
    // type, the field of the card's module of that type.
    void SetCardValue(const std::string& card, const std::string& member, float value);
    template <class Module> void SetModuleValue(const std::string& card, const std::string& member, float value) {
        OnServer([&] {
            auto record = RegistryData::GetDataById<DataContainers::WeaponCardServerData>(card);
            ASSERT_NE(record, nullptr);
            auto* module = const_cast<Module*>(record->template GetDataModule<Module>());
            ASSERT_NE(module, nullptr);
            SetMember(*module, member, value);
        });
    }
    // The impulses the user's avatar took on the server, as "x,z reason".
    std::vector<std::string> Impulses(Player* player);
    // Server: spawns a unit of 1000 health at the position; with a shield owner, that avatar's spell shield.
    Gameplay::Model::DamageAgent* SpawnUnit(Vector3 position, Player* shieldOwner = nullptr);
    // Place, with the server's body at rest.
    void PlaceStill(const std::string& userId, Vector3 position);

private:
    template <class T> static void SetMember(T& object, const std::string& member, float value) {
        const Engine::ObjectRef ref = Engine::ObjectRef::Of(object);
        const Engine::MemberInfo* field = ref.Type->FindMember(member);
        ASSERT_NE(field, nullptr) << member;
        *field->AddressAs<float>(ref.As(field->DeclaringType())) = value;
    }
    void RecordImpulses(Player* player);
    std::map<std::uint32_t, std::vector<std::string>> _impulses;
};

} // namespace VT::PlacedTest
