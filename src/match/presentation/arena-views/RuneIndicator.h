#pragma once

// The HUD's pointer to the active rune while it is off screen: whether to show it, where on the screen's edge
// it points from the local avatar, and the capture progress in the capturer's colours.

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/tasks/Task.h"

#include <cstdint>
#include <memory>

namespace Engine {
class Camera;
class GameObject;
class Image;
class RectTransform;
class Sprite;
} // namespace Engine

namespace VT {

namespace Gameplay::Model {
struct DeathData;
}
class Rune;
class RuneView;
class Player;

class RuneIndicatorVisibilityController : public Engine::MonoBehaviour {
public:
    Engine::Ref<Engine::GameObject> _content;

    Rune* ActiveRune() const { return _activeRune.Get(); }
    RuneView* ActiveView() const { return _runeView.Get(); }
    void RuneCaptured(bool sameTeam);
    // Strictly inside the viewport: a point on its edge counts as off screen.
    bool IsVisible(const Engine::Vector3& point);

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Follow(Rune* rune);
    Engine::Camera* TheCamera();

    Engine::Ref<Engine::Camera> _camera;
    std::uint32_t _runeNetId = 0;
    Engine::Ref<RuneView> _runeView;
    Engine::Ref<Rune> _activeRune;
};

class RuneIndicatorPositionController : public Engine::MonoBehaviour {
public:
    Engine::Ref<Engine::RectTransform> _canvasTransform;
    Engine::Ref<Engine::RectTransform> _content;
    Engine::Ref<Engine::RectTransform> _indicator;
    float _unitOffset = 2000;

protected:
    void Start() override;
    void LateUpdate() override;

private:
    Engine::Ref<Engine::Camera> _camera;
    Engine::Ref<RuneIndicatorVisibilityController> _runeIndicatorVisibilityController;
};

class RuneIndicatorView : public Engine::MonoBehaviour {
public:
    Engine::Ref<Engine::Image> _progressBar;
    Engine::Ref<Engine::Image> _highlight;
    Engine::Ref<Engine::GameObject> _content;
    std::shared_ptr<Engine::Sprite> _allyBarSprite;
    std::shared_ptr<Engine::Sprite> _enemyBarSprite;
    std::shared_ptr<Engine::Sprite> _neutralBarSprite;
    std::shared_ptr<Engine::Sprite> _allyHighlightSprite;
    std::shared_ptr<Engine::Sprite> _enemyHighlightSprite;
    std::shared_ptr<Engine::Sprite> _neutralHighlightSprite;

    void Disable();

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    Engine::Task<> WaitForAvatar();
    void OnDied(const Gameplay::Model::DeathData& data);
    void SetSprites(bool ally);

    Engine::Ref<RuneIndicatorVisibilityController> _runeIndicatorVisibilityController;
    Engine::Ref<Player> _watched;
};

} // namespace VT
