#pragma once

#include "engine/core/MonoBehaviour.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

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
    // Drops every operation still held for the next step save; a hand-in that holds nothing has none.
    virtual void ClearRequests() {}
};

// The menu tutorial's counts of the nickname window, which its nickname step reports: the confirm presses
// since the window last opened, and whether the name taken was the generated one.
class ITutorialNameCounts {
public:
    virtual ~ITutorialNameCounts() = default;
    virtual int ChangeNameAttempsCount() const = 0;
    virtual void ChangeNameAttempsCount(int value) = 0;
    virtual bool UsedGeneratedName() const = 0;
    virtual void UsedGeneratedName(bool value) = 0;
};

// Holds each operation for the tutorial's next step save. While a tutorial presenter is live its hand-in
// takes the operation as it is. The menu tutorial is not built yet, so no hand-in is set and no step is
// saved: the held operations are sent at the end of the frame as one combined operation, in the order
// they were handed in, as the step save would send them; nothing handed in is lost.
class TutorialSystemAccess : public Engine::MonoBehaviour, public ITutorialSystemAccess {
public:
    using RequestHandler = std::function<void(std::shared_ptr<Requests::AUpdateProfileOperation>)>;

    // The live tutorial presenter's hand-in, empty while none runs.
    static RequestHandler& AddTutorialRequest();
    // The live tutorial presenter's clearing of its own waiting list, empty while none runs.
    static std::function<void()>& ClearTutorialRequests();

    void AddRequest(std::shared_ptr<Requests::AUpdateProfileOperation> request) override;
    void ClearRequests() override;
    std::size_t HeldCount() const { return _held.size(); }

protected:
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void SendHeld();

    std::vector<std::shared_ptr<Requests::AUpdateProfileOperation>> _held;
};

// Where the menu tutorial shows its animated pointer. The tutorial is not built yet: no target is handed
// in, and the pointer is then shown nowhere.
class IPointerTarget {
public:
    virtual ~IPointerTarget() = default;
    virtual void Prepare() = 0;
    virtual void Activate() = 0;
    // Takes the pointer away again; a place that never keeps one has nothing to do.
    virtual void Deactivate() {}
};

} // namespace VT::MainMenu
