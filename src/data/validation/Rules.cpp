/*
 * Runs the rules one after another over the loaded data and gathers their findings in one list,
 * after the problems already met while loading. The localization rule stands apart at the end
 * because it also needs keys scanned from the sources.
 */
#include "data/validation/Rules.h"

namespace VT::DataValidation {

std::vector<Problem> CheckAll(const LoadedData& data, const std::filesystem::path& sourceDir) {
    std::vector<Problem> all = data.Problems;
    const auto add = [&all](std::vector<Problem> found) { all.insert(all.end(), found.begin(), found.end()); };
    for (auto* rule :
         {&CheckMemberNames,     &CheckUniqueIds,         &CheckBuffIds,          &CheckIdConstants,
          &CheckLevelLists,      &CheckCardsPerLeague,    &CheckChestTuningLists, &CheckAttackReceiverBuffs,
          &CheckBuffsWithEffect, &CheckLeagueStages,      &CheckModeConfigs,      &CheckManaRegenTimes,
          &CheckCardReferences,  &CheckRegistryPaths,     &CheckSpellTimings,     &CheckAggressionParams,
          &CheckBotSpellScorers, &CheckProjectilePhysics, &CheckPingCoefficient,  &CheckRingData}) {
        add(rule(data));
    }
    CodeKeys keys = ScanCodeKeys(sourceDir);
    // merge moves over only keys not yet in the set, so a key that is both scanned and handed out
    // by a helper is looked up once.
    keys.Texts.merge(HelperKeys());
    add(CheckLocalization(data, keys));
    return all;
}

} // namespace VT::DataValidation
