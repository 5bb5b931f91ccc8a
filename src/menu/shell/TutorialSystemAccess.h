#pragma once

#include "engine/core/MonoBehaviour.h"

#include <functional>
#include <memory>

namespace VT::Requests {
class AUpdateProfileOperation;
}

namespace VT::MainMenu {

// How units that cannot see the tutorial hand it the profile operations it holds back during the hard
// tutorial.
class ITutorialSystemAccess {
public:
    virtual ~ITutorialSystemAccess() = default;
    virtual void AddRequest(std::shared_ptr<Requests::AUpdateProfileOperation> request) = 0;
};

// Passes each operation to the live tutorial's hand-in. The menu tutorial is not built yet, so no hand-in
// is ever set: the tutorial is not running, and an operation handed in here is dropped, neither queued nor
// executed, as when no tutorial presenter is live.
class TutorialSystemAccess : public Engine::MonoBehaviour, public ITutorialSystemAccess {
public:
    using RequestHandler = std::function<void(std::shared_ptr<Requests::AUpdateProfileOperation>)>;

    // The live tutorial presenter's hand-in, empty while none runs.
    static RequestHandler& AddTutorialRequest();

    void AddRequest(std::shared_ptr<Requests::AUpdateProfileOperation> request) override;
};

// Where the menu tutorial shows its animated pointer. The tutorial is not built yet: no target is handed
// in, and the pointer is then shown nowhere.
class IPointerTarget {
public:
    virtual ~IPointerTarget() = default;
    virtual void Prepare() = 0;
    virtual void Activate() = 0;
};

} // namespace VT::MainMenu
