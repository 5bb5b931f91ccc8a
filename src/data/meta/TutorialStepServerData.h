#pragma once

// The menu tutorial's steps, the state of an active step with its trigger check, the switches of the match
// tutorial's steps, and the tutorial's progress display.

#include "data/profile/RecordView.h"
#include "data/registry/Identified.h"
#include "engine/json/DataAsset.h"
#include "engine/reflect/Reflect.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace VT::DataContainers {

class TutorialStepAnalyticsData {
    VT_REFLECTABLE(TutorialStepAnalyticsData);

public:
    // The names the step is reported under.
    std::string TutorialType;
    std::string StepKey;
    std::string Branch;
    bool CustomNumTry = false;
    // The attempt number reported when CustomNumTry is set.
    std::int32_t NumTry = 0;
};

// The state of one active step (made at run time).
class TutorialStepClientData : public Identified {
    VT_REFLECTABLE(TutorialStepClientData);

public:
    // The trigger identifiers seen so far.
    NullableList<std::string> CheckedConditions;
    // The following steps' states.
    std::vector<std::shared_ptr<TutorialStepClientData>> NextSteps;

    // Records the trigger when the step's definition lists it among its conditions; true once every
    // condition was seen (at once for a step without conditions). False (logged) when the step has no
    // definition.
    bool CheckTrigger(std::string_view id);
};

class ITutorialStepServerData {
public:
    virtual ~ITutorialStepServerData() = default;
    virtual const std::string& GetId() const = 0;
    virtual void SetId(std::string id) = 0;
    virtual bool GetWithSave() const = 0;
    virtual void SetWithSave(bool withSave) = 0;
    virtual const std::string& GetSaveStepId() const = 0;
    virtual void SetSaveStepId(std::string id) = 0;
    virtual bool GetWithSaveBigStep() const = 0;
    virtual void SetWithSaveBigStep(bool withSave) = 0;
    virtual const std::string& GetSaveBigStepId() const = 0;
    virtual void SetSaveBigStepId(std::string id) = 0;
    virtual const NullableList<std::string>& GetActionIds() const = 0;
    virtual void SetActionIds(NullableList<std::string> ids) = 0;
    virtual const NullableList<std::string>& GetConditions() const = 0;
    virtual void SetConditions(NullableList<std::string> conditions) = 0;
    virtual const NullableList<std::string>& GetNextStepsIds() const = 0;
    virtual void SetNextStepsIds(NullableList<std::string> ids) = 0;
    virtual bool GetWithAnalytics() const = 0;
    virtual void SetWithAnalytics(bool withAnalytics) = 0;
    virtual const TutorialStepAnalyticsData& GetAnalyticsData() const = 0;
    virtual void SetAnalyticsData(TutorialStepAnalyticsData data) = 0;
    // A new state of this step.
    virtual std::shared_ptr<TutorialStepClientData> CreateClientData() const = 0;
};

// The members of a step definition, shared by the current and the older record.
class TutorialStepDefinition : public Identified, public ITutorialStepServerData {
    VT_REFLECTABLE(TutorialStepDefinition);

public:
    // Completing the step saves tutorial progress (SaveStepId), and a tutorial stage (SaveBigStepId).
    bool WithSave = false;
    std::string SaveStepId;
    bool WithSaveBigStep = false;
    std::string SaveBigStepId;
    // The actions run, in order.
    NullableList<std::string> ActionIds;
    // The triggers that must all be seen before the step completes.
    NullableList<std::string> Conditions;
    NullableList<std::string> NextStepsIds;
    bool WithAnalytics = false;
    TutorialStepAnalyticsData AnalyticsData;

    const std::string& GetId() const override { return Id; }
    void SetId(std::string id) override { Id = std::move(id); }
    bool GetWithSave() const override { return WithSave; }
    void SetWithSave(bool withSave) override { WithSave = withSave; }
    const std::string& GetSaveStepId() const override { return SaveStepId; }
    void SetSaveStepId(std::string id) override { SaveStepId = std::move(id); }
    bool GetWithSaveBigStep() const override { return WithSaveBigStep; }
    void SetWithSaveBigStep(bool withSave) override { WithSaveBigStep = withSave; }
    const std::string& GetSaveBigStepId() const override { return SaveBigStepId; }
    void SetSaveBigStepId(std::string id) override { SaveBigStepId = std::move(id); }
    const NullableList<std::string>& GetActionIds() const override { return ActionIds; }
    void SetActionIds(NullableList<std::string> ids) override { ActionIds = std::move(ids); }
    const NullableList<std::string>& GetConditions() const override { return Conditions; }
    void SetConditions(NullableList<std::string> conditions) override { Conditions = std::move(conditions); }
    const NullableList<std::string>& GetNextStepsIds() const override { return NextStepsIds; }
    void SetNextStepsIds(NullableList<std::string> ids) override { NextStepsIds = std::move(ids); }
    bool GetWithAnalytics() const override { return WithAnalytics; }
    void SetWithAnalytics(bool withAnalytics) override { WithAnalytics = withAnalytics; }
    const TutorialStepAnalyticsData& GetAnalyticsData() const override { return AnalyticsData; }
    void SetAnalyticsData(TutorialStepAnalyticsData data) override { AnalyticsData = std::move(data); }
    std::shared_ptr<TutorialStepClientData> CreateClientData() const override;
};

// A step of the menu tutorial.
class TutorialStepServerDataNew : public TutorialStepDefinition {
    VT_REFLECTABLE(TutorialStepServerDataNew);
};

// The older form of a step, with the same members.
class TutorialStepServerData : public TutorialStepDefinition {
    VT_REFLECTABLE(TutorialStepServerData);
};

class TutorialGPServerData : public Engine::DataAsset {
    VT_REFLECTABLE(TutorialGPServerData);

public:
    class TutorialGPStepData {
        VT_REFLECTABLE(TutorialGPStepData);

    public:
        std::string StepId;
        bool IsActive = false;
    };

    NullableList<TutorialGPStepData> TutorialGPStepDataList;

    // IsActive of the first entry whose StepId matches ignoring letter case; true when none does.
    bool IsActiveStep(std::string_view stepId) const;
};

class TutorialUIServerData : public Engine::DataAsset {
    VT_REFLECTABLE(TutorialUIServerData);

public:
    class TutorialProgressData {
        VT_REFLECTABLE(TutorialProgressData);

    public:
        // The span of the progress bar a stage covers.
        float Start = 0;
        float Finish = 0;
    };

    // The number of tutorial stages.
    std::int32_t TutorialMaxStage = 0;
    float TutorialProgressStep = 0;
    float TutorialProgressValueCoeff = 0;
    NullableList<TutorialProgressData> TutorialProgressDataList;
    std::int32_t TomeHelperCount = 0;
    NullableList<std::int32_t> AvatarIds;
};

} // namespace VT::DataContainers
