#pragma once

// The observer mode of a client that only watches a running match: the switch that builds its panels once
// the match runs and turns the digit keys into a chosen player index, the panel of the chosen player, the
// camera point that glides to the first player and then stays on the chosen one (C: arena centre, V: the
// air drop in team matches), and the observer canvases with their fade-in and key toggles.

#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/reflect/HandlerList.h"
#include "engine/tasks/Task.h"
#include "match/flow/spectator/ObserverPanels.h"

#include <vector>

namespace Engine {
class CanvasGroup;
class Transform;
} // namespace Engine

namespace VT {

class Airdrop;
class Player;
class SpectatorCompactManaBar;
class SpectatorDeckController;
class SpectatorUI;

// The panel of the chosen player: shows that player's block only.
class SpectatorPlayerInfo : public Engine::MonoBehaviour {
public:
    Engine::Ref<SpectatorCompactManaBar> _compactManaBar;
    // Entry i shows player i.
    SpectatorSlots _playersContentInfo;
    Engine::Ref<SpectatorDeckController> _deckController;

    void Init(SpectatorUI* ui, int startIndex);
    void OnSpectatorChangePlayer(int index);
    int LastIndex() const { return _lastIndex; }

protected:
    void OnDestroy() override;

private:
    int _lastIndex = -1;
    Engine::Ref<SpectatorUI> _spectatorUi;
};

class SpectatorUI : public Engine::MonoBehaviour {
public:
    Engine::Event<void(int)> OnSpectatorChangePlayer;
    Engine::Ref<SpectatorPlayerInfo> _playerInfo;
    Engine::Ref<SpectatorAllPlayersInfo> _allPlayersInfo;
    Engine::Ref<SpectatorTopPanel> _topPanelController;
    // The playing HUD's groups, hidden while watching.
    std::vector<Engine::Ref<Engine::CanvasGroup>> _mainCanvases;
    // Scene objects that have no place on a watcher's screen.
    std::vector<Engine::Ref<Engine::GameObject>> _disableObjects;
    int _playerIndex = 0;

    int PlayerIndex() const { return _playerIndex; }
    // True once the panels were built for the running match.
    bool Built() const { return _built; }
    void SecretQuitButton();
    static void FadeCanvases(const std::vector<Engine::Ref<Engine::CanvasGroup>>& canvases);
    void EnableMovers();

protected:
    void Start() override;
    void Update() override;

private:
    Engine::Task<> WaitForPlayer();

    bool _built = false;
};

// Moves the point the watcher's camera follows.
class SpectatorCameraController : public Engine::MonoBehaviour {
public:
    static constexpr float GlideSeconds = 5.0F;

    Engine::Ref<Engine::Transform> _dummy;

    Player* FollowPlayer() const { return _followPlayer.Get(); }
    void OnAirdropSpawned(Airdrop* airdrop);

protected:
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    Engine::Task<> StartUp();
    // The first key of the frame that applies; true when one did.
    void ReadKeys();

    Engine::Ref<Player> _followPlayer;
    Engine::Ref<Airdrop> _airdrop;
    bool _subscribed = false;
};

// The five observer canvases: shown 1.1 s after the match starts, toggled by the equals and minus keys.
class SpectatorCanvasesController : public Engine::MonoBehaviour {
public:
    static constexpr float START_DELAY = 1.1F;

    Engine::Ref<Engine::CanvasGroup> _ffaCanvas;
    Engine::Ref<Engine::CanvasGroup> _leftCanvas;
    Engine::Ref<Engine::CanvasGroup> _rightCanvas;
    Engine::Ref<Engine::CanvasGroup> _bottomCanvas;
    Engine::Ref<Engine::CanvasGroup> _topCanvas;

    void ShowAll();
    void FadeAll();
    static void FadeCanvases(const std::vector<Engine::CanvasGroup*>& canvases);
    static void ShowCanvases(const std::vector<Engine::CanvasGroup*>& canvases);
    static void RevertCanvasAlpha(const std::vector<Engine::CanvasGroup*>& canvases);

protected:
    void Start() override;
    void Update() override;

private:
    Engine::Task<> ShowWhenRunning();
};

} // namespace VT
