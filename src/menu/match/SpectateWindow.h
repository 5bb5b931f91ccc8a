#pragma once

// The main menu's list of running matches to watch: one row per match with its players' nicknames and average
// rating, a join that enters the match as a watcher straight at its server's address, and an automatic mode
// that keeps trying to join whatever runs.

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/perworld/PerWorld.h"
#include "engine/reflect/Delegate.h"
#include "engine/reflect/HandlerList.h"
#include "engine/reflect/Reflect.h"
#include "engine/tasks/Task.h"
#include "engine/tasks/TaskScheduler.h"
#include "menu/shell/RegisteringPanelController.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {
class Button;
class GameObject;
class Image;
class RectTransform;
class Sprite;
class Text;
class Toggle;
} // namespace Engine

namespace VT {

class Matchmaking;
enum class MatchmakingState : std::int32_t;

namespace Models {
class MatchPlayersProgressModel;
}

namespace Shell {
class IWindowAnimator;
}

// One running match of the list.
class SpectateMatchItem : public Engine::MonoBehaviour {
public:
    using JoinDelegate = Engine::Delegate<void(std::int32_t mode, const std::string& address, std::int32_t port)>;
    using PlayersProgress = std::vector<std::shared_ptr<Models::MatchPlayersProgressModel>>;

    static constexpr std::string_view TemplatePath = "Prefabs/Menu/SpectateMatchItem";
    static constexpr std::size_t NicknameCount = 6;

    Engine::Ref<Engine::Button> _joinButton;
    Engine::Ref<Engine::Image> _background;
    Engine::Ref<Engine::Text> _number;
    std::array<Engine::Ref<Engine::Text>, NicknameCount> _nicknames;
    std::shared_ptr<Engine::Sprite> _FFAOddBackground;
    std::shared_ptr<Engine::Sprite> _FFAEvenBackground;
    std::shared_ptr<Engine::Sprite> _TeamOddBackground;
    std::shared_ptr<Engine::Sprite> _TeamEvenBackground;

    Engine::Event<void(std::int32_t mode, const std::string& address, std::int32_t port)> OnJoin;

    void Initialize(std::int32_t mode, const std::string& address, std::int32_t port, const PlayersProgress& players);
    void JoinButtonClickHandler();

    std::int32_t Mode() const { return _mode; }
    const std::string& Ip() const { return _ip; }
    std::int32_t Port() const { return _port; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    std::int32_t _mode = 0;
    std::string _ip;
    std::int32_t _port = 0;
};

// The window, a menu singleton.
class SpectateWindow : public Engine::MonoBehaviour, public Shell::IRegisteringWindow {
    VT_REFLECTABLE(SpectateWindow);

public:
    static constexpr float AUTO_JOIN_DELAY = 15.0F;
    static constexpr std::string_view SPECTATOR_AUTO = "SPECTATOR_AUTO";
    // How many of the running matches the list and the automatic mode look at.
    static constexpr std::size_t MaxMatches = 5;
    // The delay before a window started in the automatic mode opens.
    static constexpr float AutoOpenDelay = 1.0F;

    struct MatchData {
        std::int32_t Mode = 0;
        std::string Ip;
        std::int32_t Port = 0;
        std::vector<std::string> PlayerIds;
    };

    static SpectateWindow* Instance() { return _instance->Get(); }

    Engine::Ref<Engine::Toggle> _autoToggle;
    Engine::Ref<Engine::RectTransform> _itemsContainer;
    Engine::Ref<Engine::RectTransform> _updatePlaceholder;

    bool CanBeHided() const override { return true; }
    void HideWindow() override;

    void Open();
    void UpdateMatchsList();
    void JoinHandler(std::int32_t mode, const std::string& address, std::int32_t port);
    void ToggleAutoJoin(bool on);
    void ChooseMatch();
    void AddMatch(std::int32_t mode, const std::string& address, std::int32_t port,
                  const SpectateMatchItem::PlayersProgress& players);
    void ClearMatches();

    bool Locked() const { return _locked; }
    // Whether the list of running matches is being read.
    bool Refreshing() const { return _refresh.IsRunning(); }
    bool AutoMatchSet() const { return _autoMatchSet; }
    // The rows shown now, in order.
    std::vector<SpectateMatchItem*> Items() const;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    Engine::Task<> RefreshList();
    Engine::Task<> ChooseMatchTask();
    // Steps 2 to 5 of a join: watcher, address, no wait for a placement, the remote battle.
    void Join(const std::string& address, std::int32_t port);
    void ShowList();
    void OnMatchmakingStateChanged(Matchmaking* sender, MatchmakingState oldState, MatchmakingState newState);

    Shell::IWindowAnimator* _animator = nullptr;
    bool _autoMatchSet = false;
    bool _locked = false;
    Engine::TaskHandle _refresh;
    Engine::TaskHandle _choose;
    Engine::Ref<Matchmaking> _matchmaking;
    static inline Engine::PerWorld<Engine::Ref<SpectateWindow>> _instance;
};

// The watcher flag and the remote battle's skip of the placement wait belong to one spectate join only: the menu
// clears both when it loads and when a search starts, so the player's own next match is joined as a player.
void ClearSpectateJoin();

namespace MainMenu {
// The window, closed, under the menu's canvas, with its row template registered.
SpectateWindow& AddSpectateWindow(Engine::GameObject& menuCanvas);
} // namespace MainMenu

} // namespace VT
