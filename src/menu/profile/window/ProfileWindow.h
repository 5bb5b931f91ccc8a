#pragma once

// The profile window: one player's avatar, nickname, id, level, league, statistics and active deck. The
// manager picks which window of a short chain shows a requested profile, so that a profile opened from inside a
// profile opens on top of the first. The player's own id always shows the live own profile, with no request.

#include "core/observables/ObservableField.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/perworld/PerWorld.h"
#include "engine/reflect/HandlerList.h"
#include "menu/shell/RegisteringPanelController.h"
#include "menu/shell/home/MenuUnits.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Engine {
class Button;
class CanvasGroup;
class GameObject;
class Image;
} // namespace Engine

namespace VT {
class ProfileModel;
namespace DataContainers {
class CardServerData;
}
} // namespace VT

namespace VT::MainMenu {
class ILeagueInfoWindowPresenter;
class ITopSystemAccess;
} // namespace VT::MainMenu

namespace VT::MainMenu::Friend {
class ActivitiesTabView;
}

namespace VT::Shell {
class IWindowAnimator;
class LoadingAnimation;
} // namespace VT::Shell

namespace VT::MainMenuClasses::View::SettingsWindowClasses {
class SettingTab;
}

namespace VT::MainMenuClasses::View::ProfileWindowClasses {

class ProfileInfoView;
class ProfileRatingView;
class ProfileStatistics;
class ProfileBattleDeck;
class ProfileMatchHistory;

enum class ProfilePanelType : std::int32_t { Profile = 0, History = 1, Inbox = 2, ActivityFeed = 3 };

struct ProfileWindowPanel {
    Engine::Ref<SettingsWindowClasses::SettingTab> Tab;
    ProfilePanelType Type = ProfilePanelType::Profile;
    Engine::Ref<Engine::CanvasGroup> CanvasGroup;
};

class ProfileWindow : public Engine::MonoBehaviour, public Shell::IRegisteringWindow {
public:
    using OtherPlayerObservation = Nimbra::ObservableField<ProfileWindow, bool>;

    static constexpr float NoCopyOverlayAlpha = 0.501F;
    // A deck shorter than this cannot be copied.
    static constexpr std::size_t CopyableDeckSize = 6;

    MainMenu::ILeagueInfoWindowPresenter* _leagueWindow = nullptr;
    MainMenu::ITopSystemAccess* _topSystemAccess = nullptr;
    Engine::Ref<ProfileRatingView> _profileRatingView;
    Engine::Ref<ProfileInfoView> _profileInfoView;
    Engine::Ref<ProfileStatistics> _profileStatistics;
    Engine::Ref<ProfileBattleDeck> _profileBattleDeck;
    // The own profile's history tab.
    Engine::Ref<ProfileMatchHistory> _matchHistory;
    // A friend's feed; absent where no friends unit serves it.
    Engine::Ref<MainMenu::Friend::ActivitiesTabView> _activityFeed;
    std::vector<ProfileWindowPanel> _panels;
    Engine::Ref<Engine::Button> _changeAvatarBtn;
    Engine::Ref<Engine::Button> _leagueBtn;
    std::vector<Engine::Ref<Engine::GameObject>> _localPlayerObjects;
    std::vector<Engine::Ref<Engine::GameObject>> _friendsPlayerObjects;
    std::vector<Engine::Ref<Engine::GameObject>> _nonFriendsPlayerObjects;
    std::vector<Engine::Ref<Engine::GameObject>> _otherPlayerObjects;
    Engine::Ref<Shell::LoadingAnimation> _loading;
    Engine::Ref<Engine::Image> _bCopyDeck;
    // What the animator shows: active while the window is open, so its lists lay out and take touches.
    Engine::Ref<Engine::GameObject> _window;

    // Steps the refresh waits for, in order, before it loads the statistics; each calls its argument when done.
    using Waiting = std::function<void(std::function<void()> done)>;
    std::vector<Waiting> OtherWaitings;

    Engine::Event<void(const std::string& userId)> OnOpen;
    Engine::Event<void()> OnClose;
    // The shown profile changed (to the new one, possibly none).
    Engine::Event<void(const std::shared_ptr<ProfileModel>& profile)> OnProfileChanged;

    void OpenById(const std::string& userId);
    void Open(const std::shared_ptr<ProfileModel>& profile);
    bool CanBeHided() const override { return true; }
    void HideWindow() override;
    void FinishClosing();
    void RestartUpdateWindow();
    void OpenChangeNameWindow();
    void OpenAvatarWindow();
    void HighlightAvatar();
    void HandleLeagueClick();
    void CopyUserId();
    void CopyDeckBtnPressed();
    void OnProfileCardClicked(const std::shared_ptr<DataContainers::CardServerData>& card);

    const std::shared_ptr<ProfileModel>& ShownProfile() const { return _profile; }
    bool Opened() const { return _opened; }
    bool Loading() const { return _loadingProperty; }
    bool IsOtherPlayer() const { return _isOtherPlayer; }
    // True while the shown profile is another player's.
    OtherPlayerObservation& IsOtherPlayerObservation();
    bool PossibilityToCopy() const { return _possibilityToCopy; }
    const ProfileWindowPanel* SelectedPanel() const { return _selectedPanel; }
    void SelectPanel(std::size_t index);
    bool IsFriend(const std::string& userId) const;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void OpenWindow(const std::string& userId);
    void SetMode(const std::string& userId);
    void SetViews(bool shown);
    void SetLoading(bool value);
    void SetProfile(std::shared_ptr<ProfileModel> profile);
    // A rename, avatar change or level-up of the shown profile shows at once.
    void Follow(ProfileModel* profile, bool follow);
    void AvatarChanged(std::int32_t oldValue, std::int32_t newValue);
    void NicknameChanged(std::string oldValue, std::string newValue);
    void LevelChanged(std::int32_t oldValue, std::int32_t newValue);
    void OnSelectedPanelChangedHandler(ProfileWindowPanel& panel);
    void Refresh(std::uint64_t run);
    void RefreshStatistics(std::uint64_t run);
    void RefreshViews(std::uint64_t run);
    bool Current(std::uint64_t run) const { return run == _refreshRun && _opened; }

    Shell::IWindowAnimator* _animator = nullptr;
    std::shared_ptr<ProfileModel> _profile;
    ProfileWindowPanel* _selectedPanel = nullptr;
    bool _opened = false;
    bool _possibilityToCopy = true;
    bool _loadingProperty = false;
    bool _profileLoaded = false;
    bool _isOtherPlayer = false;
    std::unique_ptr<OtherPlayerObservation> _isOtherPlayerObservation;
    // A new open or a hide forgets what an earlier load or refresh still answers.
    std::uint64_t _loadRun = 0;
    std::uint64_t _refreshRun = 0;
    bool _refreshWaitsForProfile = false;
    std::shared_ptr<std::function<void(std::size_t)>> _pendingSteps;
};

class ProfileWindowManager : public Engine::MonoBehaviour, public Shell::IProfileWindowManager {
public:
    static ProfileWindowManager* Instance() { return _instance->Get(); }

    std::vector<Engine::Ref<ProfileWindow>> _profileWindows;

    void Open(const std::string& profileId) override;
    void Open(const std::shared_ptr<ProfileModel>& playerClientData);
    void OpenAvatarChange();
    std::string OpenedProfileId() const override;
    void CloseCurrentProfileWindow();
    ProfileWindow* GetCurrentProfileWindow() const;
    ProfileWindow* GetNextWindow() const;
    static bool IsCurrentPlayerId(const std::string& userId);
    void HighlightAvatar();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    static inline Engine::PerWorld<Engine::Ref<ProfileWindowManager>> _instance;
    Engine::Ref<ProfileWindow> _lastOpened;
};

// The manager with its chain of two windows and their views, hidden until opened, under the menu's canvas.
ProfileWindowManager& AddProfileWindows(Engine::GameObject& menuCanvas);

} // namespace VT::MainMenuClasses::View::ProfileWindowClasses
