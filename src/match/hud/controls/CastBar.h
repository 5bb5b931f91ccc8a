#pragma once

// The progress bar of a card's preparation, drawn at the avatar while the cast runs and stretched by the
// measured network round trip.

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/tasks/Task.h"

#include <functional>
#include <optional>

namespace VT {
class Player;
}

namespace VT::Hud {

class CastBar : public Engine::MonoBehaviour {
public:
    static constexpr float RttWindow = 1.0F;
    static constexpr float FinishFlash = 0.05F;

    Engine::Vector2 _defaultSize{20, 10};
    float _finishImageWidth = 120;
    Engine::Vector3 Offset;
    // The match connection's round trip in milliseconds; none without a match client.
    std::function<std::optional<int>()> RoundTrip;

    VT::Player* Player() const { return _player.Get(); }
    void Player(VT::Player* player);
    void StartCast(float duration);
    void OnCastControlLost();

    bool Shown() const { return _isCast; }
    bool FinishShown() const { return _finishShown; }
    float Width() const { return _width; }
    float AverageRtt() const { return _avgRtt; }
    Engine::Vector3 Position() const { return _position; }

protected:
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    Engine::Task<> BindLocalAvatar();
    Engine::Task<> HideFinish();
    void Subscribe(bool on);

    Engine::Ref<VT::Player> _player;
    bool _isCast = false;
    bool _finishShown = false;
    float _castDuration = 0;
    float _width = 0;
    int _countRtt = 0;
    float _avgRtt = 0;
    float _sumRtt = 0;
    float _timerRtt = 0;
    Engine::Vector3 _position;
};

} // namespace VT::Hud
