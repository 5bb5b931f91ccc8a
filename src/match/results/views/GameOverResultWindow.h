#pragma once

// The results window of a finished match: one bar per player in ranking order, the match's mode and map,
// the local player's result and the super spells; a bar opens the player's profile, offers the add-friend
// button and the deck copy, and explains each statistic in a pop-up.

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/perworld/PerWorld.h"
#include "engine/reflect/HandlerList.h"
#include "match/results/ResultsMenuHooks.h"
#include "match/results/gameover/IGameOverWindow.h"
#include "match/results/views/ResultDataViews.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Engine {
class Button;
class CanvasGroup;
class RectTransform;
} // namespace Engine

namespace VT {

class GameOverNewRewardsWindow;
class ProfileModel;
class ShortProfileModel;

// The add-friend button of a bar as the result screens drive it; the menu's friend button draws from it.
class ResultAddFriendButton : public Engine::MonoBehaviour {
public:
    enum class Look : std::uint8_t { Unset, Empty, Fake, Profile, Invited };

    void SetEmptyProfile();
    void SetFakeProfile(const std::string& nickname, const std::string& matchId);
    void SetProfile(const std::shared_ptr<ShortProfileModel>& profile);
    void SetInvited();
    Look Shown() const { return _look; }
    const std::string& UserId() const { return _userId; }

private:
    // The menu's button on this object, made on the first look; none without the menu.
    ResultsMenuHooks::AddFriendButton& Menu();

    Look _look = Look::Unset;
    std::string _userId;
    std::optional<ResultsMenuHooks::AddFriendButton> _menu;
};

class GameOverPlayerBar : public Engine::MonoBehaviour {
public:
    Engine::Ref<Engine::GameObject> _content;
    Engine::Ref<ResultAddFriendButton> _playerAddFriendHandler;
    Engine::Ref<PlayerResultDataView> _dataView;
    Engine::Event<void(Engine::Vector3 position, std::string key)> OnStatBtnPressed;

    bool HasData() const;
    void SetDefaultState();
    void SetData(std::shared_ptr<PlayerResultDataModel> data, const ProfileModel* profile);
    void SetProfiles(const std::vector<std::shared_ptr<ShortProfileModel>>& profiles);
    // The user ids the local player has sent friend invitations to.
    void SetInvites(const std::optional<std::vector<std::string>>& sentInvites);
    void ProfileClicked();
    void ShowStatInfoText(Engine::Vector3 position, const std::string& textKey);
    const std::shared_ptr<ShortProfileModel>& ShortProfile() const { return _profile; }

private:
    std::shared_ptr<ShortProfileModel> _profile;
};

// A statistic's explanation button on a bar.
class PlayerBarStatButton : public Engine::MonoBehaviour {
public:
    Engine::Ref<GameOverPlayerBar> _playerBar;
    std::string _textKey;

    void OnClick();
};

class GameOverTextInfoView : public Engine::MonoBehaviour {
public:
    Engine::Ref<Engine::RectTransform> _arrow;
    Engine::Ref<Engine::CanvasGroup> _canvasGroup;
    Engine::Ref<Engine::RectTransform> _panelRectTransform;
    Engine::Ref<Engine::Text> _infoText;
    Engine::Ref<Engine::RectTransform> _viewport;
    float _appearanceTime = 0.2F;
    Engine::Vector2 _offset{0, 10};

    void ShowInfo(Engine::Vector3 position, const std::string& textKey);
    void Hide();
    void UpdateText();
    // Pushes the rectangle left when its right edge is beyond the viewport's; only the right edge counts.
    bool FitRectangleIntoViewport(Engine::RectTransform& rectangle);
    const std::string& CurrentTextKey() const { return _currentTextKey; }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    std::string _currentTextKey;
    bool _subscribed = false;
};

class GameOverResultWindow : public Engine::MonoBehaviour, public IGameOverWindow {
public:
    static constexpr int BarCount = 6;

    static GameOverResultWindow* Instance() { return _instance->Get(); }

    Engine::Event<void()> OnShowed;
    Engine::Event<void()> OnHided;
    Engine::Event<void()> OnWindowShown;
    Engine::Event<void()> OnWindowClosed;
    bool Initialized = false;

    Engine::Ref<MatchResultDataView> _matchResultDataView;
    Engine::Ref<PlayerResultDataView> _playerResultDataView;
    Engine::Ref<Engine::Image> _background;
    Engine::Ref<Engine::CanvasGroup> _contentCanvasGroup;
    Engine::Ref<SuperSpellsView> _superSpellsView;
    Engine::Ref<Engine::GameObject> _freeForAllContent;
    Engine::Ref<Engine::GameObject> _teamBattleContent;
    Engine::Ref<Engine::CanvasGroup> _buttonGroup;
    Engine::Ref<Engine::GameObject> _playAgainButton;
    // Templates of the bars of each layout, and where their copies go.
    std::string _ffaPlayerBar;
    std::string _teamPlayerBar;
    Engine::Ref<Engine::Transform> _ffaPlayerBarsHolder;
    Engine::Ref<Engine::Transform> _teamPlayerBarsHolder;
    Engine::Ref<GameOverTextInfoView> _textInfoView;

    void Init(std::shared_ptr<MatchResultDataModel> matchResultData, GameOverNewRewardsWindow* rewardsWindow);
    void Close();
    bool IsOpened() const;
    void SetBackground(std::shared_ptr<Engine::Sprite> sprite);
    void BattleAgain();
    void GoBack();
    void ShowStatInfoText(Engine::Vector3 position, std::string key);
    void ProfilesReceivedHandler(bool success,
                                 const std::optional<std::vector<std::shared_ptr<ShortProfileModel>>>& profiles);
    const std::vector<Engine::Ref<GameOverPlayerBar>>& PlayerBars() const { return _playerBars; }
    GameOverNewRewardsWindow* RewardsWindow() const;

    void AddOnShowed(Handler handler) override { OnShowed.Subscribe(std::move(handler)); }
    void RemoveOnShowed(const Handler& handler) override { OnShowed.Unsubscribe(handler); }
    void AddOnHided(Handler handler) override { OnHided.Subscribe(std::move(handler)); }
    void RemoveOnHided(const Handler& handler) override { OnHided.Unsubscribe(handler); }
    void Show() override;
    void Hide() override { Close(); }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Engine::Ref<GameOverNewRewardsWindow> _rewardsWindow;
    std::vector<Engine::Ref<GameOverPlayerBar>> _playerBars;
    static inline Engine::PerWorld<Engine::Ref<GameOverResultWindow>> _instance;
};

} // namespace VT
