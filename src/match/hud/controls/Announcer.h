#pragma once

// The strip of the match HUD that shows short notices one after another: each slides in, stays and slides
// out; identical notices are not queued twice; a super message holds the strip until it is hidden.

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/tasks/Task.h"
#include "engine/tasks/TaskScheduler.h"

#include <deque>
#include <string>
#include <vector>

namespace VT::Hud {

class Announcer : public Engine::MonoBehaviour {
public:
    struct ContainsMessage {
        std::string Text;
        bool IsNegative = false;
    };

    float _appearTime = 0.25F;
    float _duration = 1.5F;

    void Enqueue(const std::string& text, bool isNegative);
    void Stop();
    void ShowSuperMessage(const std::string& text, bool isNegative);
    void HideSuperMessage();
    void AnnounceMaxMana();
    void NotReloadedAttack();

    // What the strip shows now (empty when idle) and the queue behind it.
    const std::string& ShownText() const { return _shownText; }
    bool ShownNegative() const { return _shownNegative; }
    const std::deque<ContainsMessage>& Queue() const { return _messageQueue; }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void Publish();
    Engine::Task<> TemporaryShow();
    Engine::Task<> BindMelee();
    Engine::Task<> SlideOutSuper();
    void OnFailedToPickSphere();
    void ListenToSpheres(bool on);

    std::deque<ContainsMessage> _messageQueue;
    std::vector<std::string> _containsMessages;
    Engine::TaskHandle _show;
    bool _isShowingSuperMessage = false;
    std::string _shownText;
    bool _shownNegative = false;
    Engine::Ref<Engine::Object> _meleeBehaviour;
    bool _listeningToSpheres = false;
};

} // namespace VT::Hud
