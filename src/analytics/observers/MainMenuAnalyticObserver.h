#pragma once

// Sends the "launch" finish event, with the device's identifiers, each time the start-up's way into the main
// menu completes. Kept across scene changes with the other feature observers.

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/tasks/Task.h"

#include <optional>
#include <string>

namespace VT {
class ReadyToMainMenu;
} // namespace VT

namespace VT::AnalyticsClasses {

class MainMenuAnalyticObserver : public Engine::MonoBehaviour {
public:
    // The advertising identifier of the platform's last answer; none before the first.
    const std::optional<std::string>& AdvertisingId() const { return _advertisingId; }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    Engine::Task<> Bind();
    void OnCompleteInitialization();
    void RequestAdvertisingId();

    std::optional<std::string> _advertisingId;
    Engine::Ref<ReadyToMainMenu> _transition;
};

} // namespace VT::AnalyticsClasses
