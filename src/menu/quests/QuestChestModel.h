#pragma once

// The quest chest as the daily quests window and the quest receiving window see it: the current chest,
// known by its GUID (the profile may refill one chest model with the next chest's data), its state and the
// quest points towards its threshold; and the processor that asks the profile to create or unlock a chest
// whenever the chest or the points change.

#include "data/profile/ChestData.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/reflect/HandlerList.h"
#include "engine/tasks/Task.h"

#include <cstdint>
#include <memory>
#include <string>

namespace VT {
class ProfileModel;
namespace Models {
class ChestModel;
}
} // namespace VT

namespace VT::MainMenuClasses::Model::DailyQuestsWindowClasses {

class QuestChestModel : public Engine::MonoBehaviour {
public:
    // Current points and the current chest's threshold.
    Engine::Event<void(std::int32_t points, std::int32_t threshold)> QuestPointCountChanged;
    Engine::Event<void(Models::ChestModel* chest)> ChestChanged;
    Engine::Event<void(Models::ChestModel* chest)> ChestStateChanged;
    Engine::Event<void()> Clicked;

    // Null until the first chest arrives; kept when the profile's chest becomes null.
    Models::ChestModel* Chest() const { return _chest.get(); }
    bool Initialized() const { return _initialized; }

    // The chest's button.
    void OnClick();
    // The localized name of the chest's definition; empty without a chest.
    std::string GetLocalizedName() const;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    Engine::Task<> Bind();
    void Unbind();
    void OnChestChanged(std::shared_ptr<Models::ChestModel> oldChest, std::shared_ptr<Models::ChestModel> newChest);
    void OnChestContent();
    void OnStateChanged(DataContainers::ChestState oldState, DataContainers::ChestState newState);
    void OnPointsChanged(std::int32_t oldCount, std::int32_t newCount);
    void RaisePoints(std::int32_t points);
    std::int32_t Threshold() const;

    std::shared_ptr<ProfileModel> _profile;
    std::shared_ptr<Models::ChestModel> _chest;
    bool _initialized = false;
    std::string _previousGuid;
};

class QuestChestProcessor : public Engine::MonoBehaviour {
public:
    Engine::Ref<QuestChestModel> _questChestModel;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void OnChestChanged(Models::ChestModel* chest);
    void OnPointsChanged(std::int32_t points, std::int32_t threshold);
    static void Process();

    bool _subscribed = false;
};

} // namespace VT::MainMenuClasses::Model::DailyQuestsWindowClasses
