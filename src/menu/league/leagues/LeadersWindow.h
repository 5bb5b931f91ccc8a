#pragma once

// The leaders window: the league board (the players of the player's league around the player's rating,
// topped up with generated players), the global free-for-all board and the player's country's board, each
// on a panel with its leader above the rows.

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/di/Inject.h"
#include "engine/reflect/HandlerList.h"
#include "engine/tasks/Task.h"
#include "menu/league/leagues/LeadersModels.h"
#include "menu/league/leagues/TopSystem.h"
#include "menu/shell/RegisteringPanelController.h"
#include "menu/shell/home/MenuUnits.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Engine {
class Button;
class CanvasGroup;
class GameObject;
class Graphic;
class RectTransform;
class Text;
class Transform;
} // namespace Engine

namespace VT {
class IRegistryDataAdapter;
}

namespace VT::MainMenuClasses::View::SettingsWindowClasses {
class SettingTab;
}

namespace VT::MainMenu {

class ITopSystemAccess;
class InfinityLeadersScrollView;
class LeaderItem;
class UILeagueIcon;

enum class TopType : std::int32_t {
    GlobalFFA = 0,
    LocalFFA = 1,
    GlobalTeamBattle = 2,
    LocalTeamBattle = 3,
    League = 4
};
enum class LeaderItemStatus : std::int32_t { Player = 0, Friend = 1, Invited = 2, NotFriend = 3 };

// One row of a board list.
struct InfinityLeaderData {
    std::shared_ptr<ShortProfileModel> Profile;
    std::string UserId;
    std::int32_t Delta = 0;
    std::int32_t Scores = 0;
    LeaderItemStatus Status = LeaderItemStatus::NotFriend;
    std::int32_t TopRank = 0;
    std::function<void(const std::string&)> OnItemPressed;
    std::function<void(const std::shared_ptr<ShortProfileModel>&)> OnAddFriendPressed;
    bool IsFakeProfile = false;
    std::shared_ptr<ProfileModel> FakeProfile;
    std::function<void(const std::shared_ptr<ProfileModel>&)> OnFakeItemPressed;
    // The list row showing the current player, as it is bound and when it is rebound to another player.
    std::function<void(LeaderItem*)> OnSelfItemCreated;
    std::function<void(LeaderItem*)> OnSelfItemRemoved;
};
using LeaderRows = std::vector<InfinityLeaderData>;

struct InfinityLeaderDataCompare {
    int Compare(const InfinityLeaderData& x, const InfinityLeaderData& y) const;
    bool operator()(const InfinityLeaderData& x, const InfinityLeaderData& y) const { return Compare(x, y) < 0; }
};

class ILeadersPanelView {
public:
    virtual ~ILeadersPanelView() = default;
    virtual void Init() = 0;
    virtual void UpdateData(const LeaderRows& rows) = 0;
    virtual void Clear() = 0;
    virtual void SetLeaderView(const std::shared_ptr<ProfileModel>& profile) = 0;
    virtual void SetPlayerRank(std::int32_t rank) = 0;
    virtual void SetLoadingAnimation(bool play) = 0;
    virtual void ShowAddFriendBlockedWarning() = 0;
    virtual void ShowAddFriendExistingRequestWarning() = 0;
    virtual void ShowAddFriendSentWarning() = 0;
    virtual const std::string& CharacterSkin() const = 0;
    virtual const std::string& CharacterWeapon() const = 0;
    virtual Engine::Event<void(const std::string& skin, const std::string& weapon)>& OnCharacterSkinUpdate() = 0;
};

// The panel's rows in a recycled list, its leader block and the player's own row pinned to the top or the
// bottom edge of the list while the player's row in the list is out of sight (or, off the board, a
// not-ranked row pinned at the bottom).
class LeadersPanelView : public Engine::MonoBehaviour, public ILeadersPanelView, public Shell::IRegisteringWindow {
public:
    static constexpr const char* RandomSkin = "skin_01_03_01";
    static constexpr const char* RandomWeapon = "weapon_035";
    static constexpr const char* RemovedProfile = "Profile Removed. Id: ";

    Engine::Ref<Engine::GameObject> _loading;
    Engine::Ref<Engine::GameObject> _leaderPanelHolder;
    Engine::Ref<Engine::Text> _nameText;
    Engine::Ref<Engine::Text> _ratingText;
    std::string _ratingTextFormat = "{0}";
    Engine::Ref<UILeagueIcon> _league;
    Engine::Ref<InfinityLeadersScrollView> _leadersScrollView;
    // Makes a row like the list's under the given parent.
    std::function<LeaderItem&(Engine::RectTransform& parent)> _itemTemplate;
    Engine::Ref<Engine::RectTransform> _visibleArea;
    // The layout holding the list, rebuilt before the holders are measured.
    Engine::Ref<Engine::RectTransform> _layout;
    Engine::Ref<Engine::RectTransform> _upperItemHolder;
    Engine::Ref<Engine::RectTransform> _bottomItemHolder;
    Engine::Ref<Engine::CanvasGroup> _upperItemGroup;
    Engine::Ref<Engine::CanvasGroup> _bottomItemGroup;

    void Init() override;
    void UpdateData(const LeaderRows& rows) override;
    void Clear() override;
    void SetLeaderView(const std::shared_ptr<ProfileModel>& profile) override;
    void SetPlayerRank(std::int32_t rank) override;
    void SetLoadingAnimation(bool play) override;
    void ShowAddFriendBlockedWarning() override;
    void ShowAddFriendExistingRequestWarning() override;
    void ShowAddFriendSentWarning() override;
    const std::string& CharacterSkin() const override { return _characterSkin; }
    const std::string& CharacterWeapon() const override { return _characterWeapon; }
    Engine::Event<void(const std::string&, const std::string&)>& OnCharacterSkinUpdate() override {
        return _onCharacterSkinUpdate;
    }
    bool CanBeHided() const override { return true; }
    void HideWindow() override {}

    // The name a row shows: the escaped nickname, or the removed-profile text with the id.
    static std::string RowName(const InfinityLeaderData& row);
    const LeaderRows& Rows() const { return _leadersData; }
    bool PlayerInTop() const { return _playerInTop; }
    std::int32_t PlayerIndex() const { return _playerIndex; }
    // The bottom list padding: room for the pinned not-ranked row when the player is not on the board.
    float BottomPadding() const { return _playerInTop ? 0.0F : 124.0F; }
    std::optional<std::int32_t> PlayerRank() const { return _playerRank; }
    bool Loading() const { return _loadingPlayed; }
    // The list row now showing the player, if any.
    LeaderItem* SelfItem() const { return _selfItem.Get(); }
    LeaderItem* UpperItem() const { return _upperItem.Get(); }
    LeaderItem* BottomItem() const { return _bottomItem.Get(); }
    bool UpperItemActive() const { return _upperItemActive; }
    bool BottomItemActive() const { return _bottomItemActive; }
    // The vertical centre of the rect in the space of another (of its parent's world placement).
    static float CentreY(const Engine::RectTransform& rect, const Engine::Transform& space);

protected:
    void Update() override;

private:
    LeaderItem* MakePinnedItem(Engine::RectTransform* holder);
    void SetUpperItemActive(bool active);
    void SetBottomItemActive(bool active);
    void MeasureWhenActive();
    Engine::Task<> MeasurePositions();

    LeaderRows _leadersData;
    Engine::Ref<LeaderItem> _selfItem;
    Engine::Ref<LeaderItem> _upperItem;
    Engine::Ref<LeaderItem> _bottomItem;
    float _selfItemPositionY = 0.0F;
    float _upperItemPositionY = 0.0F;
    float _bottomItemPositionY = 0.0F;
    bool _upperItemActive = true;
    bool _bottomItemActive = true;
    bool _playerInTop = false;
    std::int32_t _playerIndex = -1;
    std::optional<std::int32_t> _playerRank;
    bool _loadingPlayed = false;
    std::string _characterSkin;
    std::string _characterWeapon;
    Engine::Event<void(const std::string&, const std::string&)> _onCharacterSkinUpdate;
};

class LeadersPanelPresenter : public Engine::MonoBehaviour, public Engine::IInjectable {
    VT_INJECTABLE(LeadersPanelPresenter);

public:
    void Construct(ITopSystemAccess& topSystemAccess) { _topSystemAccess = &topSystemAccess; }
    void Initialize(ILeadersPanelView* view, ILeadersPanelModel* model) {
        _view = view;
        _model = model;
    }
    void Init();
    void Clear();
    void Loading(bool value);
    void UpdateData(Top board, bool showRank);
    void UpdateData(LeaderRows rows);
    // Where a row's press leads: the profile window of the player or of a generated player.
    std::function<void(const std::string& userId)> OpenProfile;
    std::function<void(const std::shared_ptr<ProfileModel>& profile)> OpenFakeProfile;

protected:
    void Awake() override;
    void OnDestroy() override { *_alive = false; }

private:
    void EnsureParts();
    void Bind(InfinityLeaderData& row);
    void ShowLeader(const LeaderRows& rows);
    void AddFriend(const std::shared_ptr<ShortProfileModel>& profile);

    ILeadersPanelView* _view = nullptr;
    ILeadersPanelModel* _model = nullptr;
    ITopSystemAccess* _topSystemAccess = nullptr;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

// What the window needs of the menu's hero podium.
class IPodiumPresenter {
public:
    enum class ContentMode : std::int32_t {
        CHARACTER_SQUAD = 0,
        CHARACTER_SOLO = 1,
        CHARACTER_IN_PREVIEW = 2,
        WEAPON_IN_PREVIEW = 3
    };
    virtual ~IPodiumPresenter() = default;
    virtual void SetContentMode(ContentMode mode) = 0;
    virtual void ResetTransform() = 0;
    // Puts the skin or the weapon of that id on the podium.
    virtual void SetContent(const std::string& id, float delay) = 0;
    virtual void ShowContent() = 0;
};

// The selected board's leader on the podium; the podium's picture stays transparent while none shows.
class LeadersCharacterPresenter : public Engine::MonoBehaviour {
public:
    // The menu's podium; the picture alone changes while there is none.
    IPodiumPresenter* _podium = nullptr;
    Engine::Ref<Engine::Graphic> _podiumImage;

    void Show();
    void Hide();
    void UpdateSkin(const std::string& skinId, const std::string& weaponId);
};

class ILeadersWindowView {
public:
    virtual ~ILeadersWindowView() = default;
    virtual Engine::Event<void()>& OnCloseButtonClicked() = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
};

class LeadersWindowView : public Engine::MonoBehaviour, public ILeadersWindowView, public Shell::IRegisteringWindow {
public:
    enum class LeadersPanelType : std::int32_t { League = 0, Global = 1, Local = 2 };
    // Declared for the panels, which do not use it.
    enum class LeadersSubPanelType : std::int32_t { FFA = 0, TeamBattle = 1 };
    using SettingTab = MainMenuClasses::View::SettingsWindowClasses::SettingTab;

    // A board's tab and what it shows and hides with it.
    struct SettingPanel {
        Engine::Ref<SettingTab> Tab;
        LeadersPanelType Type = LeadersPanelType::League;
        Engine::Ref<Engine::CanvasGroup> Group;
        std::vector<Engine::Ref<Engine::CanvasGroup>> Groups;
        Engine::Ref<LeadersPanelView> PanelView;
    };

    Engine::Ref<Engine::GameObject> _window;
    std::vector<SettingPanel> _panels;

    Engine::Event<void()>& OnCloseButtonClicked() override { return _onCloseButtonClicked; }
    void Show() override;
    void Hide() override;
    bool CanBeHided() const override { return true; }
    void HideWindow() override { _onCloseButtonClicked.Invoke(); }
    void CloseButtonClicked() { _onCloseButtonClicked.Invoke(); }
    bool IsShown() const;
    void SelectPanel(std::size_t index);
    // The selected panel's index in _panels; none before the first selection.
    std::optional<std::size_t> SelectedPanel() const { return _selectedPanel; }

protected:
    void Awake() override;
    void Start() override { SelectStartPanel(); }
    void OnDestroy() override;

private:
    void SelectStartPanel();
    void SetSelected(SettingPanel& panel, bool selected);
    void UpdateSkin(const std::string& skin, const std::string& weapon);

    std::optional<std::size_t> _selectedPanel;
    LeadersCharacterPresenter* _characterPresenter = nullptr;
    Engine::Event<void()> _onCloseButtonClicked;
};

struct LeaguePanelHolder {
    TopType Type = TopType::GlobalFFA;
    Engine::Ref<LeadersPanelPresenter> Panel;
};

class LeadersWindowPresenter : public Engine::MonoBehaviour,
                               public Engine::IInjectable,
                               public Shell::ILeaderBoardsWindow {
    VT_INJECTABLE(LeadersWindowPresenter);

public:
    static constexpr std::size_t BoardSize = 100;

    static LeadersWindowPresenter* Instance();

    std::vector<LeaguePanelHolder> _panelsList;
    Engine::Event<void()> OnNewScoresPosted;

    void Construct(IRegistryDataAdapter& registryDataAdapter, ITopSystemAccess& topSystemAccess) {
        _registryDataAdapter = &registryDataAdapter;
        _topSystemAccess = &topSystemAccess;
    }
    bool Opened() const { return _opened; }
    void Open() override;
    void Close();
    void Initialize(ILeadersWindowView* view, ILeadersWindowModel* model);
    // The league board's rows: deduplicated, ranked, compared with the snapshot or saved as the new one, and
    // topped up with generated players.
    void LeagueTopReceived(const LeagueTop& profiles, bool dayPassed, const std::optional<std::string>& oldIds);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void InitPanels();
    LeadersPanelPresenter* Panel(TopType type) const;
    void BuildLeagueRows(LeagueTop list, const RankMap& ranks, bool dayPassed,
                         const std::optional<std::string>& oldIds);

    std::vector<std::pair<TopType, Engine::Ref<LeadersPanelPresenter>>> _panels;
    ILeadersWindowView* _view = nullptr;
    ILeadersWindowModel* _model = nullptr;
    IRegistryDataAdapter* _registryDataAdapter = nullptr;
    ITopSystemAccess* _topSystemAccess = nullptr;
    bool _opened = false;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

} // namespace VT::MainMenu
