#pragma once

// The pre-match screen of the duels: the arena, the seconds left in Created, then the versus presentation
// of both duellists with their nicknames, skins and rarity gems. It stops drawing a while after the
// opponent's side is filled.

#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/perworld/PerWorld.h"
#include "engine/reflect/HandlerList.h"
#include "match/session/GameSession.h"

#include <functional>
#include <memory>
#include <vector>

namespace Engine {
class Animator;
class Canvas;
class Image;
class Text;
} // namespace Engine

namespace VT {

class Player;
namespace DataContainers {
class LoadingViewData;
class SkinCardViewResources;
} // namespace DataContainers

class DuelLobbyPlayerPanel : public Engine::MonoBehaviour {
public:
    Engine::Ref<Engine::Text> _nicknameText;
    Engine::Ref<Engine::Text> _skinNameText;
    Engine::Ref<Engine::Text> _weaponNameText;
    Engine::Ref<Engine::Image> _skinImage;
    Engine::Ref<Engine::Image> _weaponImage;
    Engine::Ref<Engine::Image> _skinGemImage;
    Engine::Ref<Engine::Image> _weaponGemImage;
    std::shared_ptr<const DataContainers::SkinCardViewResources> _skinCardViewResources;

    void Initialize(Player* player);
    Engine::Task<> WaitForReady(Engine::Ref<Player> player);
    bool Filled() const { return _filled; }

private:
    bool _filled = false;
};

class DuelLobby : public Engine::MonoBehaviour {
public:
    static constexpr const char* LoadingViewName = "BattleLoadingView(Clone)";
    // The presentation starts once the black overlay has faded below this opacity.
    static constexpr float ClearOverlayAlpha = 0.05F;

    Engine::Ref<DuelLobbyPlayerPanel> _selfPanel;
    Engine::Ref<DuelLobbyPlayerPanel> _enemyPanel;
    Engine::Ref<Engine::Animator> _lobbyAnimator;
    Engine::Ref<Engine::Animator> _playersAppearAnimator;
    Engine::Ref<Engine::Text> _timerText;
    Engine::Ref<Engine::Image> _levelBackground;
    Engine::Ref<Engine::Text> _levelName;
    std::shared_ptr<const DataContainers::LoadingViewData> _loadingViewData;
    float _turnOffDelay = 6;
    std::vector<Engine::Ref<Engine::GameObject>> _objectsToActivate;
    Engine::Event<void()> LobbyLoaded;

    // A preview: every trigger at once.
    void Test();
    // The full-screen black overlay's opacity, from the menu that owns it: the client's start-up sets it.
    // Without one nothing covers the screen.
    static void BlackOverlayAlpha(std::function<float()> alpha) { *_blackOverlayAlpha = std::move(alpha); }
    // Whether the black overlay still covers the screen (not below ClearOverlayAlpha): the presentation waits.
    static bool Covered();

protected:
    void Start() override;
    void Update() override;

private:
    Engine::Task<> StartUp();
    void Trigger(const Engine::Ref<Engine::Animator>& animator, const char* name);

    GameSessionState _state = GameSessionState::Created;
    static inline Engine::PerWorld<std::function<float()>> _blackOverlayAlpha;
};

} // namespace VT
