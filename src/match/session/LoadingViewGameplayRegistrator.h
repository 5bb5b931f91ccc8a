#pragma once

#include "app/ILoadingView.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/perworld/PerWorld.h"

#include <string>

namespace VT {

// The pre-match lobby's knowledge of the scene being loaded.
struct Lobby {
    static const std::string& LoadingSceneId() { return *_loadingSceneId; }
    static void LoadingSceneId(std::string id) { *_loadingSceneId = std::move(id); }
    // The game mode the lobby shows: its decimal number or a ready text.
    static const std::string& GameMode() { return *_gameMode; }
    static void GameMode(std::string mode) { *_gameMode = std::move(mode); }

private:
    static inline Engine::PerWorld<std::string> _loadingSceneId;
    static inline Engine::PerWorld<std::string> _gameMode;
};

// Hands the scene id a loading view on its object announces to the lobby.
class LoadingViewGameplayRegistrator : public Engine::MonoBehaviour {
public:
    void OnSceneIdChange(std::string sceneId);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    ILoadingView* LoadingView() const;

    // The view as a component, so that a view destroyed first is not touched.
    Engine::Ref<Engine::Component> _loadingView;
};

} // namespace VT
