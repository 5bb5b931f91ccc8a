/*
 * Describes the tutorial records to the reflection system and implements the methods that hold
 * logic. CreateClientData turns a step definition into run-time state that carries the step's Id.
 * CheckTrigger uses that Id to look the definition up again in the registry and compares its
 * conditions with the triggers stored in the state. The match tutorial's switches are separate
 * from this.
 */
#include "data/meta/TutorialStepServerData.h"

#include "core/util/KLogger.h"
#include "core/util/StringExtensions.h"
#include "data/json/DataAssets.h"
#include "data/registry/RegistryData.h"
#include "engine/reflect/TypeBuilder.h"

#include <algorithm>

namespace VT::DataContainers {

VT_DESCRIBE(TutorialStepAnalyticsData) {
    VT_FIELD(TutorialType);
    VT_FIELD(StepKey);
    VT_FIELD(Branch);
    VT_FIELD(CustomNumTry);
    VT_FIELD(NumTry);
}

VT_DESCRIBE(TutorialStepClientData) {
    VT_BASE(Identified);
    VT_FIELD(CheckedConditions);
    VT_FIELD(NextSteps);
}

VT_DESCRIBE(TutorialStepDefinition) {
    VT_BASE(Identified);
    VT_FIELD(WithSave);
    VT_FIELD(SaveStepId);
    VT_FIELD(WithSaveBigStep);
    VT_FIELD(SaveBigStepId);
    VT_FIELD(ActionIds);
    VT_FIELD(Conditions);
    VT_FIELD(NextStepsIds);
    VT_FIELD(WithAnalytics);
    VT_FIELD(AnalyticsData);
}

VT_DESCRIBE(TutorialStepServerDataNew) {
    VT_BASE(TutorialStepDefinition);
}
VT_DATA_ASSET(TutorialStepServerDataNew);

VT_DESCRIBE(TutorialStepServerData) {
    VT_BASE(TutorialStepDefinition);
}
VT_DATA_ASSET(TutorialStepServerData);

VT_DESCRIBE(TutorialGPServerData::TutorialGPStepData) {
    VT_FIELD(StepId);
    VT_FIELD(IsActive);
}

VT_DESCRIBE(TutorialGPServerData) {
    VT_BASE(Engine::DataAsset);
    VT_FIELD(TutorialGPStepDataList);
}
VT_DATA_ASSET(TutorialGPServerData);

VT_DESCRIBE(TutorialUIServerData::TutorialProgressData) {
    VT_FIELD(Start);
    VT_FIELD(Finish);
}

VT_DESCRIBE(TutorialUIServerData) {
    VT_BASE(Engine::DataAsset);
    VT_FIELD(TutorialMaxStage);
    VT_FIELD(TutorialProgressStep);
    VT_FIELD(TutorialProgressValueCoeff);
    VT_FIELD(TutorialProgressDataList);
    VT_FIELD(TomeHelperCount);
    VT_FIELD(AvatarIds);
}
VT_DATA_ASSET(TutorialUIServerData);

std::shared_ptr<TutorialStepClientData> TutorialStepDefinition::CreateClientData() const {
    auto state = std::make_shared<TutorialStepClientData>();
    state->Id = Id;
    // An empty list, not null. Id is the state's only link back to its definition; NextSteps stays
    // empty here.
    state->CheckedConditions.emplace();
    return state;
}

bool TutorialStepClientData::CheckTrigger(std::string_view id) {
    // Looked up as TutorialStepServerDataNew, whichever record type created the state.
    const auto step = RegistryData::GetDataById<TutorialStepServerDataNew>(Id);
    if (!step) {
        KLogger::LogError("[Tutorial] The step \"" + Id + "\" has no definition.");
        return false;
    }
    if (!step->Conditions) {
        return true;
    }
    const auto& conditions = *step->Conditions;
    // State not made by CreateClientData may hold null here, and the searches below dereference
    // the list.
    if (!CheckedConditions) {
        CheckedConditions.emplace();
    }
    // With conditions A and B: A returns false, an unlisted C is not stored, B then returns true.
    // A repeated A is stored again, which does not change the answer.
    if (std::find(conditions.begin(), conditions.end(), id) != conditions.end()) {
        CheckedConditions->emplace_back(id);
    }
    for (const std::string& condition : conditions) {
        if (std::find(CheckedConditions->begin(), CheckedConditions->end(), condition) == CheckedConditions->end()) {
            return false;
        }
    }
    return true;
}

bool TutorialGPServerData::IsActiveStep(std::string_view stepId) const {
    if (TutorialGPStepDataList) {
        for (const auto& step : *TutorialGPStepDataList) {
            if (StringExtensions::strcmpic(step.StepId, stepId)) {
                return step.IsActive;
            }
        }
    }
    // A step is active unless an entry switches it off, so a null list leaves every step active.
    return true;
}

} // namespace VT::DataContainers
