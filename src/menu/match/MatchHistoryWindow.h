#pragma once

// The match history window: a stored match of the profile shown the way the results window shows a fresh
// one. Before it shows, it fetches the players' short profiles and the local player's friend invitations.

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/perworld/PerWorld.h"
#include "engine/tasks/Task.h"
#include "engine/tasks/TaskScheduler.h"
#include "match/session/MatchResultDataModel.h"
#include "menu/shell/RegisteringPanelController.h"

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace Engine {
class CanvasGroup;
class Image;
class Sprite;
} // namespace Engine

namespace VT::DataContainers {
class IMatchHistoryData;
}

namespace VT {

class GameOverPlayerBar;
class MatchResultDataView;
class PlayerResultDataView;
class ShortProfileModel;
class SuperSpellsView;

namespace Shell {
class IWindowAnimator;
class LoadingAnimation;
} // namespace Shell

class IncorrectPlayerResultExeption : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class IMatchHistoryWindowView {
public:
    virtual ~IMatchHistoryWindowView() = default;
    virtual void SetBackground(std::shared_ptr<Engine::Sprite> sprite) = 0;
    virtual void Open() = 0;
    virtual void SetData(int mode) = 0;
    virtual void Close() = 0;
};

class MatchHistoryWindowView : public Engine::MonoBehaviour, public IMatchHistoryWindowView {
public:
    Engine::Ref<Engine::CanvasGroup> _content;
    Engine::Ref<Engine::GameObject> _teamBattleContent;
    Engine::Ref<Engine::GameObject> _freeForAllContent;
    Engine::Ref<Engine::Image> _background;
    Engine::Ref<Shell::LoadingAnimation> _loadingAnimation;

    void SetBackground(std::shared_ptr<Engine::Sprite> sprite) override;
    void Open() override;
    void SetData(int mode) override;
    void Close() override;
    bool Loading() const { return _loading; }

protected:
    void Awake() override;

private:
    void SetLoading(bool loading);

    Shell::IWindowAnimator* _animator = nullptr;
    bool _loading = false;
};

class MatchHistoryWindowPresenter : public Engine::MonoBehaviour, public Shell::IRegisteringWindow {
public:
    static MatchHistoryWindowPresenter* Instance() { return _instance->Get(); }

    Engine::Ref<MatchResultDataView> _matchResultDataView;
    Engine::Ref<PlayerResultDataView> _playerResultDataView;
    Engine::Ref<SuperSpellsView> _superSpellsView;
    std::vector<Engine::Ref<GameOverPlayerBar>> _freeForAllPlayerBars;
    std::vector<Engine::Ref<GameOverPlayerBar>> _teamBattlePlayerBars;

    // Opens the window on the stored match and loads it.
    void SetData(std::shared_ptr<const DataContainers::IMatchHistoryData> entry);
    void Close();
    bool CanBeHided() const override { return true; }
    void HideWindow() override { Close(); }
    bool Opened() const { return _opened; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Engine::Task<> LoadData(std::shared_ptr<const DataContainers::IMatchHistoryData> entry);
    void Fill(const std::shared_ptr<MatchResultDataModel>& match,
              const std::vector<std::shared_ptr<ShortProfileModel>>& profiles,
              const std::optional<std::vector<std::string>>& sentInvites);
    void StopDataTask();

    IMatchHistoryWindowView* _view = nullptr;
    Engine::TaskHandle _dataTask;
    bool _opened = false;
    static inline Engine::PerWorld<Engine::Ref<MatchHistoryWindowPresenter>> _instance;
};

namespace MainMenu {
// The window, closed, under the menu's canvas: its bars of both layouts made from the result bar template.
MatchHistoryWindowPresenter& AddMatchHistoryWindow(Engine::GameObject& menuCanvas);
} // namespace MainMenu

} // namespace VT
