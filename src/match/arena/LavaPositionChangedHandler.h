#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"

namespace VT {

class BaseLava;

// Follows one zone's height: reports a change at once, then further changes at most once per interval,
// which the quality level sets (0.05 s at level 0, 0.03 s at level 1, 0.001 s above), so followers that
// rebuild meshes stay cheap on weak devices.
class LavaPositionChangedHandler : public Engine::MonoBehaviour {
public:
    // Set in the scene, or the zone on the same object.
    Engine::Ref<BaseLava> _baseLava;

    // The report interval at a quality level.
    static float UpdateIntervalFor(int qualityLevel);
    float TimeToUpdate() const { return _timeToUpdate; }

protected:
    LavaPositionChangedHandler() = default;
    void Start() override;
    void OnEnable() override;
    void Update() override;
    virtual void OnChange(float newPos) = 0;

private:
    // Finds the zone when none is set; false when there is none.
    bool FindLava();

    float _timeToUpdate = 0.05F;
    float _lastPos = -1;
    float _timer = 0;
};

} // namespace VT
