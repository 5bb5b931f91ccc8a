#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/tasks/Task.h"

namespace VT {

class DialogWindow;

// Carries out the backend's "force_delete" command: once the main menu has loaded it shows the policy
// notice, whose button deletes the profile on the backend, wipes the device's preferences and restarts the
// application from scratch, whatever the deletion's outcome.
class ForcedDeletionWindowSystem : public Engine::MonoBehaviour {
public:
    static constexpr const char* ForceDeleteCommand = "force_delete";

protected:
    void Start() override;

private:
    Engine::Task<> Check();
    static void ShowWindow();
    static void DeleteAndReset(DialogWindow& window);
};

} // namespace VT
