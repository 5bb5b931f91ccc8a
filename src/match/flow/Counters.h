#pragma once

// The HUD's counters and timers: players alive and amulets won in a free-for-all, the seconds to the next
// ring's fall (and the tutorial's bar of it), the pointer to the nearest health pack, and the smoothed round
// trip to the match server.

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/reflect/Reflect.h"
#include "match/session/MatchEventRecords.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Engine {
class Camera;
class CanvasGroup;
class GameObject;
class Image;
class RectTransform;
class Sprite;
class Text;
class Transform;
} // namespace Engine

namespace VT {

class RingHexSystemModel;

class AliveAndKillsCounter : public Engine::MonoBehaviour {
public:
    Engine::Ref<Engine::Image> _alivePlayersIcon;
    Engine::Ref<Engine::Text> _alivePlayersText;
    Engine::Ref<Engine::Text> _amuletText;
    std::array<Engine::Color, 2> _alivePlayersColors{Engine::Color{1, 1, 1, 1}, Engine::Color{1, 0, 0, 1}};
    float _duration = 0.5F;
    float _textPunchScale = 1.3F;
    float _punchScaleDelay = 0.35F;

    int Alive() const { return _alive; }
    int Kills() const { return _kills; }
    void DamageAgent_OnDied(const Gameplay::Model::DeathData& data);

protected:
    void Start() override;
    void Update() override;

private:
    Engine::Task<> StartUp();
    Engine::Task<> Count();
    void AnimateKillsChanged();
    void AnimateAliveCount();
    void Punch(Engine::Text& label, std::function<std::string()> value);

    int _alive = 0;
    int _kills = 0;
    bool _active = false;
    Engine::Ref<Engine::CanvasGroup> _canvasGroup;
};

// The whole seconds to the next ring's fall, yellow while a ring falls; hidden in the duels.
class TimerOfGroundFall : public Engine::MonoBehaviour {
public:
    static constexpr Engine::Color FallingColor{1, 0.937F, 0.278F, 1};

    Engine::Ref<Engine::Text> _timerText;
    float _redDuration = 0.7F;

    bool Active() const { return _active; }

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    Engine::Task<> StartUp();
    void OnPlayZoneFall();
    void OnStopZoneFall();

    float _timerValue = 0;
    int _ceilTime = -1;
    bool _active = false;
    Engine::Ref<RingHexSystemModel> _ringHexSystemModel;
};

// The tutorial's ring countdown: a number and a bar that drains, shading from green to red over its second
// half, shown only while a countdown runs.
class TutorialTimerOfGroundFall : public Engine::MonoBehaviour {
public:
    Engine::Ref<Engine::GameObject> _timerObject;
    Engine::Ref<Engine::Text> _timerText;
    Engine::Ref<Engine::Image> _fillBar;
    Engine::Color _startColor{0, 1, 0, 1};
    Engine::Color _endColor{1, 0, 0, 1};
    int _timerPauseValue = 3;
    Engine::Ref<RingHexSystemModel> _ringHexSystemModel;

    float FullTimerValue() const { return _fullTimerValue; }
    void OnTimerGroundFallSetValue(float value);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void Apply();

    float _timerValue = 0;
    int _ceilTime = 0;
    float _fullTimerValue = 0;
    // The ring system the handler is on.
    Engine::Ref<RingHexSystemModel> _subscribed;
};

// An arrow around the local avatar on screen, pointing at the nearest health pack while it is farther than
// a set distance.
class HealthPackIndicator : public Engine::MonoBehaviour {
public:
    Engine::Ref<Engine::RectTransform> _canvasTransform;
    Engine::Ref<Engine::RectTransform> _content;
    Engine::Ref<Engine::RectTransform> _indicator;
    std::vector<Engine::Ref<Engine::Transform>> _healthPacks;
    float _unitOffset = 2000;
    float _minShowIndicatorDistance = 0;
    Engine::Ref<Engine::Camera> _camera;

protected:
    void LateUpdate() override;
};

// The round trip to the match server in milliseconds, smoothed over the last samples, with a colour and an
// icon for its quality: 0 no measurement, 1 bad, 2 medium, 3 good.
class PingMeter : public Engine::MonoBehaviour {
    VT_REFLECTABLE(PingMeter);

public:
    Engine::Ref<Engine::Image> _pingIcon;
    Engine::Ref<Engine::Text> _pingText;
    std::array<std::shared_ptr<Engine::Sprite>, 4> _pingSprites;
    std::array<Engine::Color, 4> _pingColors{Engine::Color{1, 1, 1, 1}, Engine::Color{1, 0, 0, 1},
                                             Engine::Color{1, 1, 0, 1}, Engine::Color{0, 1, 0, 1}};

    // The quality level of a smoothed round trip.
    static int Level(int milliseconds);
    // The weighted mean of the samples, pulled towards their minimum.
    static int Smooth(const std::vector<float>& pings, float coefficient);
    void Sample();
    int ShownLevel() const { return _level; }
    int SampleCount() const { return _pingCounter; }

protected:
    void Start() override;

private:
    void Show(const std::string& text, int level);

    std::vector<float> _pings;
    int _pingCounter = 0;
    int _pingCount = 5;
    float _pingCoefficient = 100;
    int _level = 0;
};

} // namespace VT
