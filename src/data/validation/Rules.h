#pragma once

// The rules the built-in data must keep. Each takes the loaded data and returns what breaks the rule;
// an empty result means the data keeps it.

#include "data/validation/BuiltInData.h"

#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace VT::DataValidation {

// Every member name of a file is one its class reads (the loader skips the others without a word).
std::vector<Problem> CheckMemberNames(const LoadedData& data);

// No two records of one kind share an Id; chest Ids (found through the Identified base) are unique among
// all records; GUIDs are unique within a list.
std::vector<Problem> CheckUniqueIds(const LoadedData& data);

// Every buff a modifier holds has an Id of its own among all the buffs, so that the balance document can
// reach it.
std::vector<Problem> CheckBuffIds(const LoadedData& data);

// Every record that code names by an IdHelper constant exists.
std::vector<Problem> CheckIdConstants(const LoadedData& data);

// Per-level lists of card and modifier records hold 1 value or one for every reachable level.
std::vector<Problem> CheckLevelLists(const LoadedData& data);

// Every league of the trophy road has at least six cards open to it.
std::vector<Problem> CheckCardsPerLeague(const LoadedData& data);

// Every spell card that is not hidden carries a bot spell scorer.
std::vector<Problem> CheckBotSpellScorers(const LoadedData& data);

// Every aggression parameter of the bots' aggression data is listed once (a repeated one is read from its
// first entry).
std::vector<Problem> CheckAggressionParams(const LoadedData& data);

// The chest tuning lists by rarity hold four values.
std::vector<Problem> CheckChestTuningLists(const LoadedData& data);

// Every attack-receiver buff passes on at least one buff.
std::vector<Problem> CheckAttackReceiverBuffs(const LoadedData& data);

// Every buff record of a modifier has a buff class: no BarrierBuffData, no wrapping record inside another.
std::vector<Problem> CheckBuffsWithEffect(const LoadedData& data);

// League stages cover the ratings from 0 upwards without gaps or overlaps, leagues numbered by place.
std::vector<Problem> CheckLeagueStages(const LoadedData& data);

// The game-mode record has a config for every match mode.
std::vector<Problem> CheckModeConfigs(const LoadedData& data);

// The mana regeneration table gives at least one step duration.
std::vector<Problem> CheckManaRegenTimes(const LoadedData& data);

// A stun arc card flies its shell at a speed above 0; the sun ray's data ticks at a step above 0.
std::vector<Problem> CheckSpellTimings(const LoadedData& data);

// The start-match data weights echo times by a coefficient above 0.
std::vector<Problem> CheckPingCoefficient(const LoadedData& data);

// Lists that name cards by Id name existing cards that are not hidden.
std::vector<Problem> CheckCardReferences(const LoadedData& data);

// A card that fires a flying projectile (its projectile module in force, with a template under a "Projectiles"
// folder) has its physics module in force: the projectile's speed and push strength.
std::vector<Problem> CheckProjectilePhysics(const LoadedData& data);

// Ring data keeps the closing zone's limits: a fall duration for every ring, a zone height before the first
// fall and after each (never none), and no more rings than the lava's flow has layers for.
std::vector<Problem> CheckRingData(const LoadedData& data);

// Every single-record accessor of the registries finds its record, every folder accessor at least one.
std::vector<Problem> CheckRegistryPaths(const LoadedData& data);

// The localization keys the code reads by literal.
struct CodeKeys {
    std::set<std::string> Texts;
    // Read as counted texts (GetPlural).
    std::set<std::string> Plurals;
};
// The literal keys in the sources under `sourceDir` (test folders left out).
CodeKeys ScanCodeKeys(const std::filesystem::path& sourceDir);
// The keys that helpers hand to the screens, which look them up: the clan roles' titles.
std::set<std::string> HelperKeys();

// The three language files carry the same keys, "Culture", every key of `code` and every key the records
// produce; counted texts have one variant per plural form of their language.
std::vector<Problem> CheckLocalization(const LoadedData& data, const CodeKeys& code);

// Every rule, with the code's keys from the sources under `sourceDir`.
std::vector<Problem> CheckAll(const LoadedData& data, const std::filesystem::path& sourceDir);

} // namespace VT::DataValidation
