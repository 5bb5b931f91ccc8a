/*
 * Runs the balance and reference checks over the loaded records and returns each breach as a
 * Problem made of a file path, a record name and a message. The checks share no state: each scans
 * data.Records for itself, only reads it, and can run alone or in any order. Whole records are
 * picked by dynamic cast, while values nested inside them are reached through Walk and picked by
 * their reflected type. Checks that compare records with each other first gather what they need,
 * such as the upgrade table or the cards, and then scan again. An empty result means that no
 * breach was found.
 */
#include "data/balance/BalanceRecords.h"
#include "data/meta/ChestServerData.h"
#include "data/meta/DailyQuestServerData.h"
#include "data/meta/SpecialOfferServerData.h"
#include "data/meta/TrophyRoadServerData.h"
#include "data/profile/CardData.h"
#include "data/profile/ProfileData.h"
#include "data/profile/StoreBundleData.h"
#include "data/records/ArenaRecords.h"
#include "data/records/BotRecords.h"
#include "data/records/CardServerData.h"
#include "data/records/CardUpgradeServerData.h"
#include "data/records/GameModeRecords.h"
#include "data/records/ModifierServerData.h"
#include "data/validation/Rules.h"
#include "data/validation/Walk.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace VT::DataValidation {

namespace {

namespace DC = DataContainers;

// UpgradeTable compares this with AssetPath() character for character, and a missing table is
// reported under it, so it has to follow the file if that moves.
constexpr std::string_view UpgradeTablePath = "DataContainers/Server/UpgradeCardBalance";

// Null when the record is neither a T nor derived from one, so a plain if picks out the kind. The
// pointer is borrowed from the record.
template <class T> const T* As(const Engine::DataAsset& asset) {
    return dynamic_cast<const T*>(&asset);
}

// The visited value as a T (or its T part); null when it is none.
template <class T> const T* As(const Visit& visit) {
    // Only classes and structs have parts to cast to; a visit of another category is answered with
    // null here, so callers can try every visit.
    if (visit.Type.Category() != Engine::TypeCategory::Class && visit.Type.Category() != Engine::TypeCategory::Struct) {
        return nullptr;
    }
    return static_cast<const T*>(visit.Type.Upcast(visit.Value, Engine::TypeOf<T>()));
}

// A member the class keeps private, as the loader filled it; null when the class has no such member.
template <class V, class T> const V* PrivateMember(T& object, std::string_view name) {
    const Engine::ObjectRef ref = Engine::ObjectRef::Of(object);
    const Engine::MemberInfo* member = ref.Type->FindMember(name);
    // Types are compared by address, so V must be exactly the declared type: a NullableList asked
    // for as a plain vector gives null, the same answer as an unknown name. The compiler does not
    // notice when the member's type and V drift apart.
    if (!member || &member->Type() != &Engine::TypeOf<V>()) {
        return nullptr;
    }
    // The member may come from a base class, so the object is first viewed as the class that
    // declares it; the address is taken within that part.
    return member->AddressAs<V>(ref.As(member->DeclaringType()));
}

// Bool is a primitive kind too and is shut out by name, so that a list of flags is not taken for a
// list of values per level.
bool IsNumber(const Engine::TypeInfo& type) {
    return type.Category() == Engine::TypeCategory::Primitive && type.Primitive() != Engine::PrimitiveKind::Bool;
}

// The number of elements of a list the visit stands on; nothing when it is no list of numbers.
std::optional<std::size_t> NumberListSize(const Visit& visit) {
    // The element type decides, not the elements, so an empty list of numbers gives 0 and not
    // nothing.
    const Engine::ListAccess* list = visit.Type.List();
    if (!list || !IsNumber(list->ElementType())) {
        return std::nullopt;
    }
    return list->Size(visit.Value);
}

// The table at UpgradeTablePath wins wherever it stands among the records. If another table comes
// before it, that one is remembered in first but not returned; it is used only when no table has
// the path. Null means there is no table at all.
const DC::CardUpgradeServerData* UpgradeTable(const LoadedData& data) {
    const DC::CardUpgradeServerData* first = nullptr;
    for (const auto& asset : data.Records) {
        if (const auto* table = As<DC::CardUpgradeServerData>(*asset)) {
            if (asset->AssetPath() == UpgradeTablePath) {
                return table;
            }
            first = first ? first : table;
        }
    }
    return first;
}

// Read from the enum's reflected entries, so a rarity added to the enum joins the search for the
// highest level without a change here.
std::vector<DC::CardRarity> Rarities() {
    std::vector<DC::CardRarity> rarities;
    for (const auto& entry : Engine::TypeOf<DC::CardRarity>().Enum()->Entries()) {
        rarities.push_back(static_cast<DC::CardRarity>(entry.Value));
    }
    return rarities;
}

// A league may be a file of its own, referred to by the trophy road.
std::string FileOf(const DC::TrophyRoad::NewLeagueServerData& league, const Engine::DataAsset& road) {
    return league.AssetPath().empty() ? road.AssetPath() : league.AssetPath();
}

// Number 3 with the GUID "abc" gives "league 3 (abc)", and without a GUID just "league 3".
std::string LeagueName(const DC::TrophyRoad::NewLeagueServerData& league) {
    return "league " + std::to_string(league.Number) + (league.GUID.empty() ? "" : " (" + league.GUID + ")");
}

} // namespace

// Compares the size of each number list in a card or modifier with the count of levels. A card is
// held to the maximum of its own rarity, a modifier to the highest of all rarities. With a maximum
// of 12 there are 13 levels, 0..12: sizes 2 to 12 are reported, while 0, 1, and 13 or more pass.
std::vector<Problem> CheckLevelLists(const LoadedData& data) {
    std::vector<Problem> problems;
    const DC::CardUpgradeServerData* table = UpgradeTable(data);
    // Without a table there is no maximum to compare with, so this one problem stands in for the
    // whole check.
    if (!table) {
        problems.push_back({std::string(UpgradeTablePath), "CardUpgradeServerData",
                            "there is no card upgrade table, so no card level is reachable"});
        return problems;
    }
    // Starting at 0 leaves a modifier with one level if there are no rarities, and then no size
    // can be both at least 2 and below 1.
    std::int32_t highest = 0;
    for (DC::CardRarity rarity : Rarities()) {
        highest = std::max(highest, table->GetMaxLevel(rarity));
    }
    for (const auto& asset : data.Records) {
        std::int32_t max = -1;
        std::string whose;
        if (const auto* card = As<DC::CardServerData>(*asset)) {
            max = table->GetMaxLevel(card->Rarity());
            whose = "the card's rarity";
        } else if (As<DC::ModifierServerData>(*asset)) {
            max = highest;
            whose = "any rarity";
        } else {
            continue;
        }
        // Levels count from 0, hence the added 1. It is added after the cast, so a maximum of -1
        // wraps round to 0 levels and no list is reported.
        const auto levels = static_cast<std::size_t>(max) + 1;
        Walk(*asset, [&](const Visit& visit) {
            const auto size = NumberListSize(visit);
            if (size && *size >= 2 && *size < levels) {
                problems.push_back({asset->AssetPath(), RecordName(*asset),
                                    visit.Path + " has " + std::to_string(*size) +
                                        " values: a per-level list needs 1 value or one for each level 0.." +
                                        std::to_string(max) + " (the highest level of " + whose +
                                        "); past its end it stops growing"});
            }
        });
    }
    return problems;
}

// Unlocks add up from league to league. With cards unlocked in leagues 0, 0, 1, 1, 2 and 2, league
// 1 has 4 open cards and is reported, while league 2 has 6 and passes. Hidden and coming-soon
// cards do not count.
std::vector<Problem> CheckCardsPerLeague(const LoadedData& data) {
    // The message below spells this number out as text, so the two have to change together.
    constexpr std::size_t needed = 6;
    // Gathered in a pass of their own: a trophy road may stand before some of the cards in
    // data.Records and would otherwise be measured against only part of them.
    std::vector<const DC::CardServerData*> cards;
    for (const auto& asset : data.Records) {
        if (const auto* card = As<DC::CardServerData>(*asset)) {
            cards.push_back(card);
        }
    }
    std::vector<Problem> problems;
    for (const auto& asset : data.Records) {
        const auto* road = As<DC::TrophyRoad::TrophyRoadServerData>(*asset);
        if (!road) {
            continue;
        }
        for (const auto& league : road->GetAllLeaguesExceptTutorial()) {
            // An empty entry has no Number to count against; CheckLeagueStages reports the empty
            // places among the standard and master leagues.
            if (!league) {
                continue;
            }
            const auto count = std::count_if(cards.begin(), cards.end(), [&](const DC::CardServerData* card) {
                return card->UnlockedInLeague() <= league->Number && !card->IsComingSoon() && !card->Hide();
            });
            if (static_cast<std::size_t>(count) < needed) {
                problems.push_back({FileOf(*league, *asset), LeagueName(*league),
                                    "only " + std::to_string(count) +
                                        " cards are open to this league (unlocked by it, not coming soon, not "
                                        "hidden): generated profiles need 6 for a deck"});
            }
        }
    }
    return problems;
}

// Looks at weapon cards only, and a hidden one passes without a scorer.
std::vector<Problem> CheckBotSpellScorers(const LoadedData& data) {
    std::vector<Problem> problems;
    for (const auto& asset : data.Records) {
        const auto* card = As<DC::WeaponCardServerData>(*asset);
        if (card && !card->Hide() && !card->BotSpellScorer()) {
            problems.push_back({asset->AssetPath(), RecordName(*asset),
                                "the card has no BotSpellScorer: bots holding it would never choose it"});
        }
    }
    return problems;
}

// Looks for names repeated within one record; the same name in two records is no clash, as seen
// starts empty for each. The first entry is kept and each later one reported, so a name listed
// three times gives two problems.
std::vector<Problem> CheckAggressionParams(const LoadedData& data) {
    std::vector<Problem> problems;
    for (const auto& asset : data.Records) {
        const auto* aggression = As<DC::AI::BotAggressionData>(*asset);
        if (!aggression || !aggression->AgressionParams) {
            continue;
        }
        // These are views into the record's own strings, valid because the list is not changed
        // while seen is in use. A view of a temporary string would dangle.
        std::vector<std::string_view> seen;
        for (const DC::AI::AgressionParam& param : *aggression->AgressionParams) {
            if (std::find(seen.begin(), seen.end(), param.Param) != seen.end()) {
                problems.push_back(
                    {asset->AssetPath(), RecordName(*asset),
                     "AgressionParams lists \"" + param.Param + "\" more than once: only its first entry counts"});
            } else {
                seen.push_back(param.Param);
            }
        }
    }
    return problems;
}

// The size must be exactly 4, so 3 and 5 values are both reported. The controller's lists are
// named one by one, while a chest is walked, because its acquiring parameters are nested values;
// the visit's path then tells which of them is meant.
std::vector<Problem> CheckChestTuningLists(const LoadedData& data) {
    constexpr std::size_t rarities = 4;
    std::vector<Problem> problems;
    const auto check = [&](const Engine::DataAsset& asset, const std::string& name,
                           const DC::NullableList<float>& list) {
        // A list left null counts as 0 values and is reported like an empty one.
        const std::size_t size = list ? list->size() : 0;
        if (size != rarities) {
            problems.push_back({asset.AssetPath(), RecordName(asset),
                                name + " has " + std::to_string(size) +
                                    " values: it needs 4, one per card rarity (Common, Rare, Epic, Legendary)"});
        }
    };
    for (const auto& asset : data.Records) {
        if (const auto* controller = As<DC::ChestControllerData>(*asset)) {
            check(*asset, "Omega", controller->Omega);
            check(*asset, "FakeCardCount", controller->FakeCardCount);
            check(*asset, "FakeNotFoundCardCount", controller->FakeNotFoundCardCount);
            check(*asset, "Omega_P", controller->Omega_P);
            check(*asset, "FakeCardCount_P", controller->FakeCardCount_P);
            check(*asset, "FakeNotFoundCardCount_P", controller->FakeNotFoundCardCount_P);
        } else if (As<DC::ChestServerData>(*asset)) {
            Walk(*asset, [&](const Visit& visit) {
                if (const auto* parameters = As<DC::CardsAcquiringParameters>(visit)) {
                    check(*asset, visit.Path + ".PackedRarityProbabilityDistibution",
                          parameters->PackedRarityProbabilityDistibution);
                }
            });
        }
    }
    return problems;
}

// Walks records of every kind, since a buff can be nested inside another record. The visit's path
// is empty when the record itself is the buff, so the message then says "the buff" to keep a
// subject.
std::vector<Problem> CheckAttackReceiverBuffs(const LoadedData& data) {
    std::vector<Problem> problems;
    for (const auto& asset : data.Records) {
        Walk(*asset, [&](const Visit& visit) {
            const auto* buff = As<DC::AttackRecieverBuffData>(visit);
            if (buff && buff->BuffList.empty()) {
                problems.push_back({asset->AssetPath(), RecordName(*asset),
                                    (visit.Path.empty() ? std::string("the buff") : visit.Path) +
                                        " is an attack-receiver buff with an empty BuffList: it has nothing to "
                                        "pass on"});
            }
        });
    }
    return problems;
}

namespace {
// The buff records that name no effect of their own but wrap another record.
bool IsWrapping(const DC::BuffData* buff) {
    // A dynamic_cast of a null pointer gives null, so a null buff counts as not wrapping.
    return dynamic_cast<const DC::TickableBuffData*>(buff) || dynamic_cast<const DC::AuraBuffData*>(buff) ||
           dynamic_cast<const DC::InvokeOnCollisionData*>(buff);
}

// Goes one step inward and returns a pointer borrowed from the outer buff. Null means that the
// buff is of neither kind or that its reference is empty; an aura also gives null, so it is judged
// here only as an inner record.
const DC::BuffData* WrappedRecord(const DC::BuffData& buff) {
    if (const auto* tickable = dynamic_cast<const DC::TickableBuffData*>(&buff)) {
        return tickable->BuffData.get();
    }
    if (const auto* collision = dynamic_cast<const DC::InvokeOnCollisionData*>(&buff)) {
        return collision->BuffData.get();
    }
    return nullptr;
}
} // namespace

// Nesting is judged one step at a time and reported at the outer buff: a tickable buff around a
// collision record is a problem, a tickable buff around a plain one is not.
std::vector<Problem> CheckBuffsWithEffect(const LoadedData& data) {
    std::vector<Problem> problems;
    for (const auto& asset : data.Records) {
        Walk(*asset, [&](const Visit& visit) {
            const std::string where = visit.Path.empty() ? std::string("the buff") : visit.Path;
            // Settled before the wrapping test, so one visit gives at most one problem.
            if (As<DC::BarrierBuffData>(visit)) {
                problems.push_back({asset->AssetPath(), RecordName(*asset),
                                    where + " is a BarrierBuffData: no buff class performs it, so a modifier "
                                            "holding it loses that buff"});
            } else if (const auto* buff = As<DC::BuffData>(visit)) {
                // Inner is tested first because a wrapper may hold nothing, which is not reported
                // here.
                if (const DC::BuffData* inner = WrappedRecord(*buff); inner && IsWrapping(inner)) {
                    problems.push_back({asset->AssetPath(), RecordName(*asset),
                                        where + " wraps another wrapping buff record: the inner record has no buff "
                                                "class of its own"});
                }
            }
        });
    }
    return problems;
}

// Lines up the standard and then the master leagues and checks that their stages cover the ratings
// from 0 with no gap or overlap. After stages 0..99 and 100..249 the next must start at 250, even
// when it opens another league: a start at 260 leaves 250 to 259 on no stage, and a start at 240
// overlaps.
std::vector<Problem> CheckLeagueStages(const LoadedData& data) {
    std::vector<Problem> problems;
    for (const auto& asset : data.Records) {
        const auto* road = As<DC::TrophyRoad::TrophyRoadServerData>(*asset);
        if (!road) {
            continue;
        }
        const DC::TrophyRoad::NewLeagueServerData* current = nullptr;
        // Holds current by reference, so a problem goes to the file of whichever league is being
        // examined at the time of the call, or to the road's own file while current is null.
        const auto report = [&](const std::string& record, const std::string& rule) {
            problems.push_back({current ? FileOf(*current, *asset) : asset->AssetPath(), record, rule});
        };
        // Copies the shared pointers, not the leagues, so that appending the master leagues leaves
        // the road's own list as it is.
        std::vector<std::shared_ptr<DC::TrophyRoad::NewLeagueServerData>> leagues = road->StandartLeagues;
        leagues.insert(leagues.end(), road->MasterLeagues.begin(), road->MasterLeagues.end());
        if (leagues.empty()) {
            report("TrophyRoadServerData", "there are no leagues");
        }
        // Kept outside the loop so that the chain of ratings runs on from one league to the next;
        // it has no value until the first stage has been seen.
        std::optional<std::int32_t> previous;
        for (std::size_t i = 0; i < leagues.size(); ++i) {
            // Cleared before the test, or a missing league would be reported under the file of the
            // league before it.
            current = nullptr;
            if (!leagues[i]) {
                report("league at " + std::to_string(i), "the league is missing");
                continue;
            }
            const auto& league = *leagues[i];
            current = &league;
            const std::string name = LeagueName(league);
            // Missing entries keep their place in the count: if place 1 is empty, the league at
            // place 2 must still have the Number 2.
            if (league.Number != static_cast<std::int32_t>(i)) {
                report(name, "its Number should be " + std::to_string(i) +
                                 ", its place among the standard then master leagues: rating look-ups give the "
                                 "place, league look-ups the Number");
            }
            // Skipping the league leaves previous alone, so the next stage found is measured
            // against the last one before the gap.
            if (!league.Stages || league.Stages->empty()) {
                report(name, "the league has no stages");
                continue;
            }
            for (std::size_t j = 0; j < league.Stages->size(); ++j) {
                const auto& stage = (*league.Stages)[j];
                const std::string at = "stage " + std::to_string(j) + " (" + std::to_string(stage.X1) + ".." +
                                       std::to_string(stage.X2) + ")";
                if (stage.X1 > stage.X2) {
                    report(name, at + " ends before it starts (X1 > X2)");
                }
                if (!previous && stage.X1 != 0) {
                    report(name, at + " is the first stage and must start at rating 0");
                } else if (previous && stage.X1 != *previous + 1) {
                    report(name, at + " must start at " + std::to_string(*previous + 1) +
                                     ", one past the previous stage's X2: ratings between are on no stage");
                }
                // Taken even from a stage just reported, so that one wrong start does not spread:
                // after 0..99, a stage 110..199 is reported, and a next one starting at 200 is
                // accepted.
                previous = stage.X2;
            }
        }
    }
    return problems;
}

// Gives one problem for each listed mode without a config, so a record whose configs match only
// two of the eleven entries gives nine.
std::vector<Problem> CheckModeConfigs(const LoadedData& data) {
    // The match modes (VT::GameModeType, not the one-byte kind of a mode info record).
    using Mode = GameModeType;
    // Written out by hand: a mode added to GameModeType has to be added here as well, or its
    // missing config goes unnoticed.
    static constexpr std::pair<std::string_view, std::int32_t> modes[] = {
        {"Deathmatch", Mode::Deathmatch},
        {"Team", Mode::Team},
        {"LocalTutorial", Mode::LocalTutorial},
        {"Training", Mode::Training},
        {"RemoteTutorial_Tier1", Mode::RemoteTutorial_Tier1},
        {"RemoteTutorial_Tier2", Mode::RemoteTutorial_Tier2},
        {"RemoteTutorial_Tier3", Mode::RemoteTutorial_Tier3},
        {"Duel", Mode::Duel},
        {"DuelPvE", Mode::DuelPvE},
        {"DuelPvEFast", Mode::DuelPvEFast},
        {"DuelMaster", Mode::DuelMaster},
    };
    std::vector<Problem> problems;
    for (const auto& asset : data.Records) {
        if (!As<DC::GameModeServerData>(*asset)) {
            continue;
        }
        // PrivateMember takes an object that is not const, hence the cast; the record is only
        // read. A null result counts as having no configs, so every mode is then reported.
        const auto* configs =
            PrivateMember<std::vector<DC::GameModeConfig>>(const_cast<Engine::DataAsset&>(*asset), "Configs");
        for (const auto& [name, mode] : modes) {
            // The capture makes a copy under the same name because, before C++20, a lambda cannot
            // capture a structured binding directly.
            const bool found =
                configs && std::any_of(configs->begin(), configs->end(),
                                       [mode = mode](const auto& config) { return config.Mode == mode; });
            if (!found) {
                problems.push_back({asset->AssetPath(), RecordName(*asset),
                                    "no config for the match mode " + std::string(name) + " (" + std::to_string(mode) +
                                        "): it would be played with the default one (one life)"});
            }
        }
    }
    return problems;
}

std::vector<Problem> CheckManaRegenTimes(const LoadedData& data) {
    std::vector<Problem> problems;
    for (const auto& asset : data.Records) {
        // A list left null and an empty one are the same problem here.
        if (const auto* table = As<DC::ManaRegenTime>(*asset);
            table && (!table->ManaRegenTimes || table->ManaRegenTimes->empty())) {
            problems.push_back({asset->AssetPath(), RecordName(*asset),
                                "ManaRegenTimes is empty: every regeneration step would take no time and mana would "
                                "refill in a few frames"});
        }
    }
    return problems;
}

std::vector<Problem> CheckPingCoefficient(const LoadedData& data) {
    std::vector<Problem> problems;
    for (const auto& asset : data.Records) {
        // Asking for "not above 0" and not "at most 0" would catch a NaN too, for which every
        // ordered comparison is false.
        if (const auto* match = As<DC::StartMatchData>(*asset); match && !(match->PingMinMeanCoefficient > 0)) {
            problems.push_back(
                {asset->AssetPath(), RecordName(*asset),
                 "PingMinMeanCoefficient is not above 0: the weighting of the echo times divides by it"});
        }
    }
    return problems;
}

// Two passes are needed: every card has to be in the map before the first id is looked up, or a
// card later in data.Records would seem not to exist.
std::vector<Problem> CheckCardReferences(const LoadedData& data) {
    std::map<std::string, const DC::CardServerData*, std::less<>> cards;
    for (const auto& asset : data.Records) {
        if (const auto* card = As<DC::CardServerData>(*asset)) {
            // The first card with an Id stays and later ones are ignored, so with duplicates the
            // first one's Hide() decides.
            cards.emplace(card->Id, card);
        }
    }
    std::vector<Problem> problems;
    for (const auto& asset : data.Records) {
        // `mustBeCard`: the list holds only card ids; otherwise it mixes kinds and only card ids are checked.
        const auto check = [&](const std::string& where, const std::string& id, bool mustBeCard) {
            const auto found = cards.find(id);
            if (found == cards.end()) {
                // In a mixed list an unknown id may belong to another kind of item and is passed
                // over. A hidden card is reported from either sort of list.
                if (mustBeCard) {
                    problems.push_back({asset->AssetPath(), RecordName(*asset),
                                        where + " names the card \"" + id + "\", which does not exist"});
                }
            } else if (found->second->Hide()) {
                problems.push_back({asset->AssetPath(), RecordName(*asset),
                                    where + " names the card \"" + id + "\", which is hidden"});
            }
        };
        const auto checkAll = [&](const std::string& where, const DC::NullableList<std::string>& ids) {
            if (ids) {
                for (std::size_t i = 0; i < ids->size(); ++i) {
                    check(where + "[" + std::to_string(i) + "]", (*ids)[i], true);
                }
            }
        };
        Walk(*asset, [&](const Visit& visit) {
            // The first matching branch takes the visit, so a type derived from another one in
            // this chain has to be tested before it.
            if (const auto* deck = As<DC::AI::PredefinedDeck>(visit)) {
                checkAll(visit.Path + ".Cards", deck->Cards);
            } else if (const auto* set = As<DC::CardSetData>(visit)) {
                checkAll(visit.Path + ".Cards", set->Cards);
            } else if (const auto* profile = As<DC::ProfileData>(visit)) {
                // When the record itself is the profile the path is empty and the dot is dropped,
                // which gives "ActiveCardsIds[0]" and not ".ActiveCardsIds[0]".
                const std::string at = visit.Path.empty() ? std::string() : visit.Path + ".";
                checkAll(at + "ActiveCardsIds", profile->ActiveCardsIds);
                if (profile->CardsIds) {
                    for (std::size_t i = 0; i < profile->CardsIds->size(); ++i) {
                        check(at + "CardsIds[" + std::to_string(i) + "].Id", (*profile->CardsIds)[i].Id, true);
                    }
                }
            } else if (const auto* reward = As<DC::TrophyRoad::TrophyRoadRewardData>(visit)) {
                // The Id of any other reward type is not looked up among the cards.
                if (reward->Type == DC::TrophyRoad::TrophyRoadRewardType::Card) {
                    check(visit.Path + ".Id", reward->Id, true);
                }
            } else if (const auto* chest = As<DC::ChestServerData>(visit)) {
                checkAll("CardsGuaranteedIds", chest->CardsGuaranteedIds);
            } else if (const auto* quest = As<DC::DailyQuestServerData>(visit)) {
                checkAll("SpellTips", quest->SpellTips);
            } else if (const auto* bundle = As<DC::StoreBundleData>(visit)) {
                // Only a bundle of the Card type must name existing cards; in other bundles an
                // unknown id is let through.
                const bool cardBundle = bundle->Type == DC::StoreBundleType::Card;
                const auto* items = PrivateMember<DC::NullableList<std::shared_ptr<DC::ItemData>>>(
                    const_cast<DC::StoreBundleData&>(*bundle), "_itemList");
                // Two separate nulls: the member was not found under that name and type, or the
                // list itself is null. Either way the bundle's items go unchecked.
                if (items && *items) {
                    for (std::size_t i = 0; i < (*items)->size(); ++i) {
                        // An empty entry is skipped but still counted, so the reported index
                        // remains the item's place in the list.
                        if (const auto& item = (**items)[i]) {
                            check("_itemList[" + std::to_string(i) + "]", item->ItemId, cardBundle);
                        }
                    }
                }
            } else if (const auto* offer = As<DC::SpecialOfferCellServerData>(visit)) {
                if (offer->ItemIds) {
                    for (std::size_t i = 0; i < offer->ItemIds->size(); ++i) {
                        // Cell items may be of other kinds, so an offer is reported only for a
                        // hidden card.
                        check("ItemIds[" + std::to_string(i) + "]", (*offer->ItemIds)[i].ItemId, false);
                    }
                }
            }
        });
    }
    return problems;
}

} // namespace VT::DataValidation
