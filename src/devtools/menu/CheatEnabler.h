#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/tasks/Task.h"

#include <functional>
#include <memory>

namespace VT {

class ProfileModel;
template <class T> class ReadOnlyObservable;

// Shows a scene's developer controls while the signed-in profile's "cheats" flag is on: once a profile is
// there it hands the flag to the change action at once and on every change, and false when it goes away.
class CheatEnabler : public Engine::MonoBehaviour {
public:
    std::function<void(bool enabled)> _changeAction;

    void CheatsChanged(bool oldValue, bool newValue);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    Engine::Task<> Observe();

    // The observed flag, and the profile that owns it, held while observed.
    ReadOnlyObservable<bool>* _cheatObservation = nullptr;
    std::shared_ptr<ProfileModel> _observedProfile;
};

} // namespace VT
