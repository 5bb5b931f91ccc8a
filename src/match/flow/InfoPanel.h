#pragma once

// The HUD's notice line for refusals and errors, and the relay of the local player's final place or duel
// outcome; its notices queue on a small announcer.

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/perworld/PerWorld.h"
#include "engine/reflect/HandlerList.h"

#include <deque>
#include <string>
#include <utility>

namespace Engine {
class CanvasGroup;
class Text;
} // namespace Engine

namespace VT {

// Shows queued notices one after another, each for its display time; a text already queued is dropped.
class Announcer : public Engine::MonoBehaviour {
public:
    Engine::Ref<Engine::Text> _label;
    float _displayTime = 2;

    void Enqueue(const std::string& text, bool negative);
    void Stop();
    // The entries waiting or showing, the head first.
    const std::deque<std::pair<std::string, bool>>& Queue() const { return _queue; }
    // The notice on screen; empty when none.
    const std::string& Showing() const { return _showing; }
    bool ShowingNegative() const { return _showingNegative; }

protected:
    void Update() override;

private:
    void ShowHead();
    std::deque<std::pair<std::string, bool>> _queue;
    std::string _showing;
    bool _showingNegative = false;
    float _timer = 0;
};

class InfoPanel : public Engine::MonoBehaviour {
public:
    // Null on a dedicated server and before the panel started.
    static InfoPanel* Instance() { return _instance->Get(); }
    // A sender's way in: the text, already localized, goes to the panel of the match when there is one.
    static void ShowError(const std::string& text);

    Engine::Event<void(std::string text)> ShowErrorMessage;
    Engine::Event<void(int place)> OnGetPlayerPlace;
    Engine::Event<void(std::string status)> OnPlayerDuelEndGame;
    Engine::Ref<Announcer> _errorAnnouncer;

    void ShowErrorText(std::string text);
    void NotifyPlayerPlace(int place);
    void NotifyPlayerEndGameDuel(const std::string& status);
    void Hide();
    void Show(bool visible);
    void Detach();
    Engine::CanvasGroup* Group() const { return _canvasGroup.Get(); }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    Engine::Ref<Engine::CanvasGroup> _canvasGroup;
    static inline Engine::PerWorld<Engine::Ref<InfoPanel>> _instance;
};

} // namespace VT
