#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/tasks/Task.h"

namespace VT {

// Starts the customer-support desk once per start of the component: installed with the services record's key,
// domain and app id, the player logged in under the first loaded profile's user id, and the push token that
// start-up keeps under "FirebaseToken" registered once, then deleted, so that replies arrive as push messages.
class HelpshiftInit : public Engine::MonoBehaviour {
protected:
    void Start() override;

private:
    Engine::Task<> Run();
    Engine::Task<> RegisterPushToken();
};

} // namespace VT
