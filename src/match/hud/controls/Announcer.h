#pragma once

// The strip of the match HUD that shows short notices one after another: each slides in, stays and slides
// out; identical notices are not queued twice; a notice has a normal or a negative background; a super message
// holds the strip until it is hidden. The info panel queues its error texts here; the strip itself tells of a
// mana sphere left because the mana is full and of a swing that is not ready.

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/AnimationCurve.h"
#include "engine/tasks/Task.h"
#include "engine/tasks/TaskScheduler.h"

#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace Engine {
class CanvasGroup;
class Image;
class RectTransform;
class Sprite;
class Text;
} // namespace Engine

namespace VT::Gameplay::Model {
class MeleeBehaviourModel;
}

namespace VT::Hud {

class Announcer : public Engine::MonoBehaviour {
public:
    struct ContainsMessage {
        std::string Text;
        bool IsNegative = false;
    };

    // The template's strip: its text, alpha, position and (optional) background.
    Engine::Ref<Engine::Text> _tMesh;
    Engine::Ref<Engine::CanvasGroup> _canvasGroup;
    Engine::Ref<Engine::RectTransform> _rect;
    Engine::Ref<Engine::Image> _background;
    // A slide in or out lasts _appearTime, eased by the curve over 0..1; a notice stays _duration between them.
    float _appearTime = 0.25F;
    Engine::AnimationCurve _animationCurve = Engine::AnimationCurve::Linear(0, 0, 1, 1);
    // The horizontal slide distance, and the strip's height while it slides.
    float _offsetX = 0;
    float _offsetY = 0;
    float _duration = 1.5F;
    std::shared_ptr<Engine::Sprite> _negativeBackgroundSprite;
    std::shared_ptr<Engine::Sprite> _backgroundSprite;

    void Enqueue(const std::string& text, bool isNegative);
    // Ends the running show where it is, empties the queue and stops listening for spheres.
    void Stop();
    void ShowSuperMessage(const std::string& text, bool isNegative);
    void HideSuperMessage();
    void AnnounceMaxMana();
    void NotReloadedAttack();
    // Developer entries: a negative "Test" notice with a random number, and a fixed run of them.
    void TestRandomNotice();
    void TestNoticeSeries();

    // The notices in order, the one on screen first.
    const std::deque<ContainsMessage>& Queue() const { return _messageQueue; }
    bool IsShowing() const { return _show.IsRunning(); }
    bool IsShowingSuperMessage() const { return _isShowingSuperMessage; }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void Publish();
    void Put(const std::string& text, bool isNegative);
    void Place(float x, float y);
    Engine::Task<> TemporaryShow();
    Engine::Task<> SlideIn();
    Engine::Task<> SlideOut();
    Engine::Task<> SuperMessageIn();
    Engine::Task<> SuperMessageOut();
    Engine::Task<> BindMelee();
    void OnFailedToPickSphere();
    void ListenToSpheres(bool on);

    std::deque<ContainsMessage> _messageQueue;
    std::vector<std::string> _containsMessages;
    Engine::TaskHandle _show;
    bool _isShowingSuperMessage = false;
    Engine::Ref<Gameplay::Model::MeleeBehaviourModel> _meleeBehaviour;
    bool _listeningToSpheres = false;
};

} // namespace VT::Hud
