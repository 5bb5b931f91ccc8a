#pragma once

// Silences most analytics event families while the player is in the hard tutorial, through the hub's set of
// disabled events: every listed event id but the tutorial events is disabled while the hard tutorial runs,
// and the set is emptied when it ends.

#include "engine/core/MonoBehaviour.h"
#include "engine/tasks/Task.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>

namespace VT {
class ProfileModel;
}

namespace VT::AnalyticsClasses {

class AnalyticsDisabler : public Engine::MonoBehaviour {
public:
    // The events that stay enabled during the hard tutorial.
    static constexpr std::array<std::string_view, 8> TutorialEvents = {
        "tutorial",        "login",    "dynamic_downloader", "stream_lootbox",
        "stream_currency", "troubles", "level_change",       "user_preference"};

protected:
    void Start() override;
    void OnDestroy() override;

private:
    Engine::Task<> StartUp();
    void StateChanged(std::int32_t oldState, std::int32_t newState);

    std::shared_ptr<ProfileModel> _profile;
};

} // namespace VT::AnalyticsClasses
