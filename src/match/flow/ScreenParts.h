#pragma once

// Screen-level parts of the match HUD: the training's exit button and the letterbox bars.

#include "app/settings/GlobalSettings.h"
#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/perworld/PerWorld.h"
#include "engine/reflect/HandlerList.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Engine {
class Image;
class RectTransform;
class Sprite;
} // namespace Engine

namespace VT {

class ApplicationSingleton;
class Matchmaking;
enum class MatchmakingState : std::int32_t;
template <class T> class Singleton;

// Shows the exit button in training matches only.
class ExitButtonController : public Engine::MonoBehaviour {
public:
    std::vector<Engine::Ref<Engine::GameObject>> _buttonObjects;
    // The press is bound with the scene.
    void LeaveGame() {}

protected:
    void Start() override;

private:
    Engine::Task<> ShowInTraining();
};

// Letterboxes the match view to 16:9 or 19.5:9 on the screens and camera views that need it.
class ScreenLimitter : public Engine::MonoBehaviour {
public:
    using CameraType = GlobalCameraSetting::GlobalCameraType;

    static ScreenLimitter* Instance() { return _instance->Get(); }

    const float RATIO_4_3 = 1.33F;
    const float RATIO_16_9 = 1.77F;
    const float RATIO_19_9 = 2.16F;
    Engine::Ref<Engine::Image> _topLimitter;
    Engine::Ref<Engine::Image> _botLimitter;
    std::shared_ptr<Engine::Sprite> _borderIPadWideSprite;
    std::shared_ptr<Engine::Sprite> _borderIPadUltrawideSprite;
    std::shared_ptr<Engine::Sprite> _borderIPhoneUltrawideSprite;
    Engine::Vector3 _IPadWideCameraOffset{0, 5.3F, -3.1F};
    Engine::Vector3 _IPadUltrawideCameraOffset{0, 10.01F, -5.96F};
    Engine::Vector3 _IPhoneUltrawideCameraOffset{0, 3.53F, -2.03F};
    Engine::Ref<Engine::GameObject> _gameOverWindow;
    Engine::Event<void()> OnIPad;

    // Each bar's height as a fraction of the screen height; 0 without bars.
    float LimitterHeight() const { return _limitterHeight; }
    bool IsIPad() const { return _isIPad; }
    CameraType CameraViewType() const { return _cameraViewType; }
    // The camera's extra offset for this screen (the match camera takes it when it has a still offset).
    const Engine::Vector3& StillOffset() const { return _stillOffset; }

    void Initialize();
    void ShowLimitters();
    void HideLimitters();
    void DefaultValue();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    Engine::Task<> Run();
    static CameraType SettingView();
    float Height() const;

    Engine::Ref<Engine::RectTransform> _rectTransform;
    float _limitterHeight = 0;
    CameraType _cameraViewType = CameraType::FullScreen;
    bool _isIPad = false;
    Engine::Vector3 _stillOffset;
    static inline Engine::PerWorld<Engine::Ref<ScreenLimitter>> _instance;
};

// Keeps the device screen awake while a matchmaking search runs, following the application instance that
// holds the search.
class ScreenDimmingController : public Engine::MonoBehaviour {
public:
    void ApplicationInstanceHandler(Singleton<ApplicationSingleton>* sender, ApplicationSingleton* oldInstance,
                                    ApplicationSingleton* newInstance);
    void MatchmakingStateHandler(Matchmaking* sender, MatchmakingState oldState, MatchmakingState newState);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    bool _started = false;
};

} // namespace VT
