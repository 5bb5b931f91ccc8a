/*
 * Checks the identifiers in the loaded records through three entry points that share no state and
 * return their own lists of problems. CheckUniqueIds groups records by Id and compares those
 * within a group, and on the way looks for repeated GUIDs inside the lists of a record, which it
 * reaches by reflection. CheckBuffIds looks for empty and repeated Ids among the buffs of
 * modifiers. CheckIdConstants works the other way round: it starts from Ids the code names and
 * looks for a record of the right class. The records are read and not changed.
 */
#include "core/util/IdHelper.h"
#include "data/meta/ChestServerData.h"
#include "data/meta/CurrencyServerData.h"
#include "data/meta/SkinServerData.h"
#include "data/records/CardServerData.h"
#include "data/records/ModifierServerData.h"
#include "data/registry/Identified.h"
#include "data/validation/Rules.h"
#include "data/validation/Walk.h"

#include <cstddef>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace VT::DataValidation {

namespace {

namespace DC = DataContainers;

// The GUID of a list element (held by value or by an owning pointer); null when its class has none.
const std::string* GuidOf(const Engine::Any& item, const Engine::TypeInfo& type, Engine::Any& holder) {
    // ObjectRef takes a pointer to mutable data, hence the cast; the element is only read through
    // it. This first form suits an element held by value, where the item's data is the object
    // itself.
    Engine::ObjectRef object{const_cast<void*>(item.Data()), &type};
    // For an owning pointer the item's data is the pointer, so the object has to be taken from its
    // target. A null pointer becomes an empty ObjectRef, which the test below turns into a null
    // result.
    if (const Engine::PointerAccess* pointer = type.Pointer()) {
        object = pointer->IsNull(item.Data()) ? Engine::ObjectRef{} : pointer->Target(item.Data());
    }
    if (!object) {
        return nullptr;
    }
    const Engine::MemberInfo* guid = object.Type->FindMember("GUID");
    // A static member belongs to the class and not to the element, so it cannot tell two elements
    // apart. The category test comes before the value is read as a std::string below.
    if (!guid || guid->IsStatic() || guid->Type().Category() != Engine::TypeCategory::String) {
        return nullptr;
    }
    // The value is kept in the caller's holder because the returned pointer refers to what the
    // holder contains. The caller must keep the holder alive, and not reuse it, for as long as it
    // reads the GUID.
    holder = guid->Get(object);
    return holder.As<std::string>();
}

// GUIDs of the elements of each list a record holds.
void CheckGuidsInLists(const Engine::DataAsset& asset, std::vector<Problem>& problems) {
    // The callback acts on lists and returns at once for other values, so the depth at which a
    // list sits in the record does not matter here. Its path goes into the message, to tell apart
    // several lists of one record.
    Walk(asset, [&](const Visit& visit) {
        const Engine::ListAccess* list = visit.Type.List();
        if (!list) {
            return;
        }
        // The set is new for each list, so the same GUID may stand in two different lists of a
        // record without a report.
        std::set<std::string> seen;
        for (std::size_t i = 0, n = list->Size(visit.Value); i < n; ++i) {
            const Engine::Any item = list->Get(visit.Value, i);
            Engine::Any holder;
            const std::string* guid = GuidOf(item, list->ElementType(), holder);
            // Elements without a GUID, or with an empty one, are left out of the comparison. The
            // insertion fails from the second occurrence on: the GUIDs x, y, x, x give two
            // problems, for the third and the fourth element.
            if (guid && !guid->empty() && !seen.insert(*guid).second) {
                problems.push_back({asset.AssetPath(), RecordName(asset),
                                    "GUID \"" + *guid + "\" appears twice in " + visit.Path +
                                        ": each element of a list needs its own"});
            }
        }
    });
}

// Gives the class of the object itself and not DataAsset, the type of the reference. The
// comparison of kinds below depends on this, as it would otherwise see the same type for both
// records.
const Engine::TypeInfo& TypeOf(const Engine::DataAsset& asset) {
    return Engine::DynamicTypeOf(asset);
}

} // namespace

// One Id may be shared by records of unrelated classes, so a repeated Id is not yet a problem. The
// records are first grouped by Id, and the pairs in a group are then judged by their classes.
std::vector<Problem> CheckUniqueIds(const LoadedData& data) {
    std::vector<Problem> problems;
    // The groups hold plain pointers into data.Records, which owns the assets and outlives this
    // map. Within a group the records keep the order of data.Records, and that order settles which
    // one is reported as the later.
    std::map<std::string, std::vector<const Engine::DataAsset*>> byId;
    for (const auto& asset : data.Records) {
        std::string id = IdOf(*asset);
        // Records without an Id stay out of the groups, as they would otherwise all clash under
        // the empty text. Their lists are still checked for GUIDs below.
        if (!id.empty()) {
            byId[std::move(id)].push_back(asset.get());
        }
        CheckGuidsInLists(*asset, problems);
    }
    const Engine::TypeInfo& chest = Engine::TypeOf<DC::ChestServerData>();
    for (const auto& [id, records] : byId) {
        // Starts at the second record, so a group of one gives nothing. A record is compared with
        // those before it, which meets each pair once and puts the report on the later file.
        for (std::size_t i = 1; i < records.size(); ++i) {
            const Engine::DataAsset& later = *records[i];
            // Depends on the later record alone, so it is worked out once before the inner loop.
            const bool later_keyed = dynamic_cast<const Identified*>(&later) != nullptr;
            for (std::size_t j = 0; j < i; ++j) {
                const Engine::DataAsset& earlier = *records[j];
                const Engine::TypeInfo& a = TypeOf(later);
                const Engine::TypeInfo& b = TypeOf(earlier);
                // The test runs in both directions because either record may be of the base class.
                // Two classes that merely share a base are not the same kind, so their records may
                // have equal Ids, apart from the chest case below.
                const bool sameKind = a.DerivesFrom(b) || b.DerivesFrom(a);
                // Offer items are looked up as any Identified record, then told apart by being a chest.
                const bool byBase = later_keyed && dynamic_cast<const Identified*>(&earlier) != nullptr &&
                                    (a.DerivesFrom(chest) || b.DerivesFrom(chest));
                // When both conditions hold, the message gives the same kind as the reason.
                if (sameKind || byBase) {
                    problems.push_back(
                        {later.AssetPath(), id,
                         "the Id \"" + id + "\" is also the Id of " + earlier.AssetPath() +
                             (sameKind ? " (a record of the same kind)" : " (a chest Id must be unique)") +
                             ": look-ups by Id find only one of them"});
                    // One clash is enough for a record. If files 1, 2 and 3 hold the same kind of
                    // record under one Id, 2 is reported against 1 and 3 against 1, which makes
                    // two problems and not three.
                    break;
                }
            }
        }
    }
    return problems;
}

// Buff Ids share one space across all modifiers, whatever the class of the buff, unlike record
// Ids, where the class matters. A clash is therefore found with a single map and no comparison of
// types.
std::vector<Problem> CheckBuffIds(const LoadedData& data) {
    std::vector<Problem> problems;
    std::map<std::string, std::string> owners; // buff Id -> the modifier holding it
    for (const auto& asset : data.Records) {
        const auto* modifier = dynamic_cast<const DC::ModifierServerData*>(asset.get());
        if (!modifier) {
            continue;
        }
        DC::ForEachBuff(*modifier, [&](const std::shared_ptr<DC::BuffData>& buff) {
            // The name comes from the buff's own class, since the pointer type is BuffData for all
            // of them. It is what identifies a buff that has no Id in the message.
            const std::string kind = Engine::DynamicTypeOf(*buff).Name();
            // An empty Id is reported here and kept out of owners, so that two buffs without Ids
            // are not also reported as sharing one.
            if (buff->Id.empty()) {
                problems.push_back({asset->AssetPath(), RecordName(*asset),
                                    "a " + kind + " has no Id: the balance document cannot reach it"});
            } else if (auto [at, added] = owners.emplace(buff->Id, asset->AssetPath()); !added) {
                // A failed emplace leaves the first entry in place, so later buffs with this Id
                // are all reported against its first holder. That holder can be the same file,
                // when one modifier has two buffs with equal Ids.
                problems.push_back({asset->AssetPath(), RecordName(*asset),
                                    "the buff Id \"" + buff->Id + "\" is also a buff's in " + at->second});
            }
        });
    }
    return problems;
}

namespace {

// T is the class a record must have to count, and N follows from the array passed in. Classes
// derived from T count too, because the records are picked with dynamic_cast.
template <class T, std::size_t N>
void RequireIds(const LoadedData& data, const std::string_view (&ids)[N], std::string_view what,
                std::vector<Problem>& problems) {
    // The transparent comparison std::less<> lets contains take a string_view below without
    // building a std::string for each look-up.
    std::set<std::string, std::less<>> present;
    for (const auto& asset : data.Records) {
        if (const auto* record = dynamic_cast<const T*>(asset.get())) {
            present.insert(record->Id);
        }
    }
    // An Id that exists solely on a record of another class is still reported, since present holds
    // just the Ids of T. The list is not cleared of repeats, so an Id that stands in it twice and
    // has no record is reported twice.
    for (std::string_view id : ids) {
        if (!present.contains(id)) {
            // There is no record to point at, so the folder stands for the file and the missing Id
            // for the record.
            problems.push_back({"DataContainers", std::string(id),
                                "no " + std::string(what) + " record has this Id, which the code names"});
        }
    }
}

} // namespace

// Holds the constants of IdHelper against the loaded records, one list for each class of record.
// The lists are written by hand: a constant added to IdHelper is not checked until it is also
// added here, in the list whose record class the code looks it up in.
std::vector<Problem> CheckIdConstants(const LoadedData& data) {
    using A = IdHelper::Ability;
    using M = IdHelper::Modifier;
    using R = IdHelper::Rune;
    using S = IdHelper::Customization::Equipment::Skin;
    // These are looked up among CardServerData records. The constants live as long as the program,
    // so views of them in a static array stay valid.
    static constexpr std::string_view cards[] = {A::FIREBALL,
                                                 A::NET,
                                                 A::WHIRLWIND,
                                                 A::ICEBOLT,
                                                 A::LIFEDRAIN,
                                                 A::PYROBLAZE,
                                                 A::SILENCE,
                                                 A::FORCEWAVE,
                                                 A::DASH,
                                                 A::HASTE,
                                                 A::BARRIER,
                                                 A::ARCANEMISSILES,
                                                 A::INCINERATE,
                                                 A::CHAINEDLIGHTNING,
                                                 A::METEOR,
                                                 A::HEAL,
                                                 A::PURIFY,
                                                 A::SUNRAY,
                                                 A::ASTRAL,
                                                 A::REFLECT,
                                                 A::COUNTER,
                                                 A::MOONBLAST,
                                                 A::CURSE,
                                                 A::FIREBURST,
                                                 A::RAM,
                                                 A::INVISIBILITY,
                                                 A::NIGHTMARE,
                                                 A::PRISON,
                                                 A::NEEDLES,
                                                 A::BOULDER,
                                                 A::ROOTS,
                                                 A::FREEZE,
                                                 A::LINK,
                                                 A::STUN,
                                                 A::TRAP,
                                                 A::SWAP,
                                                 A::GRAVITY,
                                                 A::BLINK,
                                                 A::DIVINEWAVE,
                                                 A::STARBEAM,
                                                 A::SPIRIT_HASTE,
                                                 A::FIREBALL_TUTORIAL,
                                                 A::MELEE,
                                                 A::MEGABURST,
                                                 A::HOOFSTOMP,
                                                 A::GLOBAL_BARRIER,
                                                 A::MYSTERY_OF_ENIGMA,
                                                 A::ICE_PRISON,
                                                 A::LASER_SHOT,
                                                 A::MIRROR_IMAGE,
                                                 A::SURGE,
                                                 A::SACRIFICIAL_MARK,
                                                 A::POWER_STOMP,
                                                 A::GRAPPLE,
                                                 A::SHIELD,
                                                 A::PUPPET,
                                                 A::ICE_PATH,
                                                 A::ARCANE_BOLT,
                                                 A::ARCANE_BOLT_BOOSTED,
                                                 A::SHRAPNEL,
                                                 A::OVERPOWER,
                                                 A::AGGRESSIVE_LEAP,
                                                 A::MOVEMENT_TAUNT,
                                                 A::STUN_ARC_PROJECTILE};
    // Has a list of its own because it is looked up under the wider class BattleIdentified and not
    // under one of the two concrete classes.
    static constexpr std::string_view damageZone[] = {IdHelper::DamageZone::VOIDTIDE};
    // Constants of both Rune and Modifier stand here, because both are looked up among
    // ModifierServerData records. Names such as HASTE exist in more than one group, so the prefix
    // decides which constant is meant.
    static constexpr std::string_view modifiers[] = {R::RAGE,
                                                     R::HASTE,
                                                     R::HEALTH_REGENERATION,
                                                     R::ETERNAL_HEALTH_REGENERATION,
                                                     R::ETERNAL_MANA_REGENERATION,
                                                     R::ETERNAL_RAGE,
                                                     R::MANA_REGENERATION,
                                                     M::ASTRAL_SHIFT,
                                                     M::BARRIER,
                                                     M::BLINK,
                                                     M::COUNTER,
                                                     M::COUNTER_EFFECT,
                                                     M::CURSE,
                                                     M::FEAR,
                                                     M::NET,
                                                     M::FREEZE,
                                                     M::FREEZE_ROOT,
                                                     M::ICE_LANCE_ROOT,
                                                     M::ICE_LANCE_STUN,
                                                     M::HASTE,
                                                     M::HEAL,
                                                     M::HEAL_ABILITY_AURA,
                                                     M::ICE_LANCE_SLOW,
                                                     M::INVISIBILITY,
                                                     M::LINK_STUN,
                                                     M::NEEDLES_SLOW,
                                                     M::PRISON_DAMAGE_ZONE,
                                                     M::PUTIFY,
                                                     M::PURIFY_ABILITY,
                                                     M::PURIFY_ABILITY_AURA_ALLY,
                                                     M::PURIFY_ABILITY_AURA_ENEMY,
                                                     M::RAM,
                                                     M::REFLECTIVE_SHIELD,
                                                     M::ROOTS,
                                                     M::ROOT_TRAP,
                                                     M::SILENCE,
                                                     M::STUN,
                                                     M::WEAKNESS,
                                                     M::DASH,
                                                     M::BUSHES,
                                                     M::COUNTER_PURIFY,
                                                     M::FREEZE_STUN,
                                                     M::NEEDLES_DAMAGE,
                                                     M::STARBEAM_ALLY,
                                                     M::STARBEAM_ENEMY,
                                                     M::SPIRIT,
                                                     M::SPIRIT_HASTE,
                                                     M::SPIRIT_ASTRAL,
                                                     M::HOOFSTOMP,
                                                     M::GLOBAL_BARRIER,
                                                     M::ELF_HEAL,
                                                     M::ELF_HEAL_AURA,
                                                     M::STASIS,
                                                     M::PASSIVE_SPEED_CHARGE,
                                                     M::ARMOR,
                                                     M::MEGABURST,
                                                     M::PREY_ATTACKER,
                                                     M::PREY_RECEIVER,
                                                     M::POWER_STOMP_STUN,
                                                     M::GRAPPLE_SLOW,
                                                     M::SACRIFICIAL_MARK_SLOW,
                                                     M::INCINERATE,
                                                     M::DUEL_RESURRECT_IMMORTALITY,
                                                     M::ICE_PATH,
                                                     M::ROOTS_SLOW,
                                                     M::MANA_TOTEM,
                                                     M::OVERLOAD,
                                                     M::MOVEMENT_TAUNT,
                                                     M::MOVEMENT_TAUNT_HASTE,
                                                     M::MOVEMENT_TAUNT_HASTE_TEAM,
                                                     M::LUNAR_BLAST_SLOW,
                                                     M::ARC_PROJECTILE_STUN,
                                                     M::OVERPOWER,
                                                     M::ARCANE_MISSILES,
                                                     M::AGGRESSIVE_LEAP_STUN};
    // Tomes are looked up as ChestServerData records.
    static constexpr std::string_view tomes[] = {IdHelper::Tome::FREE_TOME, IdHelper::Tome::AMULET_TOME,
                                                 IdHelper::Tome::TUTORIAL_TOME, IdHelper::Tome::TUTORIAL_TOME_2};
    // The two Random entries are looked up as skin records like the rest, so they need records of
    // their own.
    static constexpr std::string_view skins[] = {IdHelper::Customization::Random::BODY,
                                                 IdHelper::Customization::Random::STUFF,
                                                 S::DERRIAR,
                                                 S::FALCO,
                                                 S::GYRDOR,
                                                 S::AZIRU,
                                                 S::MIRAEL,
                                                 S::SERILA,
                                                 S::DEFAULT,
                                                 S::DEFAULT_WEAPON};
    // The currency constants are numbers while record Ids are text, so they are converted first: a
    // constant of 7 would be looked up as "7". The strings are static because the views below
    // point into them.
    static const std::string currencyIds[] = {
        std::to_string(IdHelper::Currency::GOLD), std::to_string(IdHelper::Currency::GEM),
        std::to_string(IdHelper::Currency::EXPERIENCE), std::to_string(IdHelper::Currency::AMULET),
        std::to_string(IdHelper::Currency::TOKEN)};
    // Must come after currencyIds, whose strings it views. The elements are written out by index,
    // so a currency added above is not checked until its index is added here too.
    static const std::string_view currencies[] = {currencyIds[0], currencyIds[1], currencyIds[2], currencyIds[3],
                                                  currencyIds[4]};

    std::vector<Problem> problems;
    RequireIds<DC::CardServerData>(data, cards, "card", problems);
    // The closing zone's damage is dealt as a battle record (card or modifier).
    RequireIds<BattleIdentified>(data, damageZone, "card or modifier (the damage zone)", problems);
    // The template argument decides which records can satisfy the list, so the pairing of class
    // and list in these calls is part of the rule.
    RequireIds<DC::CurrencyServerData>(data, currencies, "currency", problems);
    RequireIds<DC::ChestServerData>(data, tomes, "chest", problems);
    RequireIds<DC::ModifierServerData>(data, modifiers, "modifier", problems);
    RequireIds<DC::Customization::SkinServerData>(data, skins, "skin", problems);
    return problems;
}

} // namespace VT::DataValidation
