#pragma once

// The HUD's notice line for refusals and errors, and the relay of the local player's final place or duel
// outcome; its notices queue on the HUD's announcer as negative ones.

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/perworld/PerWorld.h"
#include "engine/reflect/HandlerList.h"

#include <string>

namespace Engine {
class CanvasGroup;
} // namespace Engine

namespace VT::Hud {
class Announcer;
}

namespace VT {

class InfoPanel : public Engine::MonoBehaviour {
public:
    // Null on a dedicated server and before the panel started.
    static InfoPanel* Instance() { return _instance->Get(); }
    // A sender's way in: the text, already localized, goes to the panel of the match when there is one.
    static void ShowError(const std::string& text);

    Engine::Event<void(std::string text)> ShowErrorMessage;
    Engine::Event<void(int place)> OnGetPlayerPlace;
    Engine::Event<void(std::string status)> OnPlayerDuelEndGame;
    Engine::Ref<Hud::Announcer> _errorAnnouncer;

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
