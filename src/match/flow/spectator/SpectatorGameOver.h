#pragma once

// The end of a match on a watcher's client: when the server names the winner, the observer canvases fade,
// a winner banner shows for a while, the watcher's own record of the match is assembled from the live match
// meanwhile, and when the banner hides the statistics window opens and the client leaves the match.

#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/reflect/HandlerList.h"
#include "engine/tasks/Task.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {
class CanvasGroup;
class Text;
} // namespace Engine

namespace VT {

class MatchResultDataModel;
class Player;
class ScoresManager;
class SpectatorCanvasesController;
class SpectatorStatisticWindow;

// The winner banner.
class SpectatorPlaceWindow : public Engine::MonoBehaviour {
public:
    static constexpr float FadeSeconds = 1.0F;
    static constexpr std::string_view WinnerWrapper =
        "<font=\"NotoSans\\ASCII\\NotoSans-Bold SDF\" material=\"NotoSans\\ASCII\\MaterialPresets\\NotoSans-Bold SDF "
        "Gradient12_Shadow2\"><size=90%>{0}</size></font>";

    Engine::Event<void()> OnWindowHide;
    Engine::Ref<Engine::Text> _winnerText;

    void Show(Player* winner);
    void SetTimeToHide(float seconds);
    void Hide();
    bool HideTimerRunning() const { return _hideTask.has_value(); }
    Engine::CanvasGroup* Group() const { return _canvasGroup.Get(); }
    // The banner's line for a winner of the running match.
    static std::string WinnerLine(Player* winner);

protected:
    void Awake() override;

private:
    Engine::Task<> HideAfterTime(float seconds);

    std::optional<Engine::TaskHandle> _hideTask;
    Engine::Ref<Engine::CanvasGroup> _canvasGroup;
};

// One player's standing at the end, as the watcher ranks it.
struct ObservedStanding {
    bool Alive = false;
    std::int32_t RemainHealth = 0;
    // The server's place.
    std::int32_t Place = 0;
    std::int32_t Kills = 0;
    std::int32_t Damage = 0;
    // Filled by Rank: the index in the ranking, and the place shown.
    std::int32_t Order = 0;
    std::int32_t ShownPlace = 0;
};

class SpectatorGameOver : public Engine::MonoBehaviour {
public:
    static constexpr float CollectDelay = 0.3F;

    // A registered object template carrying a SpectatorStatisticWindow.
    std::string _statisticWindowTemplate;
    Engine::Ref<SpectatorPlaceWindow> _placeWindow;
    Engine::Ref<SpectatorCanvasesController> _canvasesController;
    Engine::Ref<ScoresManager> _scoresManager;
    float _hideTime = 8.0F;

    void ShowChempionToObserver(Player* winner, std::int32_t killCount);
    void CollectMatchData();
    void AfterHidePlaceWindow();
    SpectatorStatisticWindow* StatisticWindow() const { return _statisticWindow.Get(); }

    // Alive first, then remaining health down, server place up, kills down, damage down; ties keep their
    // order. The shown place is the ranking index, but -1 for the alive while the match is unfinished; a
    // team match divides it by 3.
    static void Rank(std::vector<ObservedStanding>& standings, bool finished, bool team);
    // The watcher's record of the running match.
    static MatchResultDataModel BuildRecord();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    Engine::Task<> Subscribe();
    Engine::Task<> CollectDataWithDelay(float seconds);

    Engine::Ref<SpectatorStatisticWindow> _statisticWindow;
    bool _subscribed = false;
};

} // namespace VT
