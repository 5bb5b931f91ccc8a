#pragma once

// The older social window's list tab: short player profiles in a recycled list with a spinner, an empty-list
// placeholder, live online statuses and a rating order, and the scene model that relays pushed statuses to
// every such tab. The activity feed's tab derives from the view with its own order.

#include "data/messages/ChatTypeHelper.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/di/Inject.h"
#include "engine/perworld/PerWorld.h"
#include "engine/reflect/HandlerList.h"
#include "menu/shell/RegisteringPanelController.h"
#include "menu/shell/widgets/InfinityScrollViews.h"
#include "profile/service/PlayerService.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Engine {
class CanvasGroup;
class GameObject;
class ScrollRect;
} // namespace Engine

namespace VT::MainMenu::Friend {

using DataContainers::PlayerStatus;
using ShortProfileRows = std::vector<InfinityShortProfileData>;

// Relays the backend's pushed player statuses to the tabs; must exist before any tab starts.
class FriendsTabModel : public Engine::MonoBehaviour, public Engine::IInjectable {
    VT_INJECTABLE(FriendsTabModel);

public:
    static FriendsTabModel* Instance() { return _instance->Get(); }

    Engine::Event<void(PlayerStatus status, const std::string& playerId)> OnPlayerStatusReceived;

    void Construct(IPlayerService& players);
    void PlayerStatusReceivedHandler(PlayerStatus status, const std::string& playerId);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    static inline Engine::PerWorld<Engine::Ref<FriendsTabModel>> _instance;
    IPlayerService* _players = nullptr;
};

class FriendsTabView : public Engine::MonoBehaviour, public Shell::IRegisteringWindow {
public:
    Engine::Ref<Engine::GameObject> _noFriendsPlaceholder;
    Engine::Ref<Engine::CanvasGroup> _canvasGroup;
    Engine::Ref<Engine::CanvasGroup> _itemsHolderCanvasGroup;
    Engine::Ref<Engine::GameObject> _loadingSpinner;
    Engine::Ref<InfinityShortProfileScrollView> _infinityShortProfileScrollView;
    Engine::Ref<Engine::ScrollRect> _scrollRect;
    // Keep a second row at the top for a player in a menu status.
    bool _addDublication = false;

    Engine::Event<void()> OnShowed;
    Engine::Event<void()> OnHided;
    Engine::Event<void()> OnInit;
    Engine::Event<void()> OnScrollViewUpdated;

    ShortProfileRows InfinityScrollData;

    bool IsEmpty() const { return InfinityScrollData.empty(); }

    bool CanBeHided() const override { return false; }
    void HideWindow() override { Hide(); }

    void Init() { OnInit.Invoke(); }
    void Show();
    void Hide();
    virtual void SetLoadingView(bool value);
    // A trailing row that tells more rows are loading (the player's own profile), or none.
    virtual void SetItemLoadingView(bool value);
    // Orders the rows in place; this tab's order is by rating with the places numbered.
    virtual void SortFriends(ShortProfileRows& list);

    // Sorts (the tab's rows without a list), hands the list view a copy and shows the placeholder when empty.
    void UpdateScrollView(ShortProfileRows* list = nullptr);
    // Inserts or appends the row unless the player is listed already.
    void InsertFriendView(int index, InfinityShortProfileData data);
    void AddFriendView(InfinityShortProfileData data);
    // Without ignoring duplicates, a listed player's row takes the new row's status and gift mark instead.
    void AddRangeFriendView(ShortProfileRows data, bool ignorePlayerDuplicates);
    void AddFriendViewDublication(InfinityShortProfileData data);
    void RemoveFriendViewDuplication(const InfinityShortProfileData& data);
    void RemoveFriendView(const ShortProfileModel& profile);
    void RemoveFriendView(const InfinityShortProfileData& data);
    void RemoveFriendView(const std::string& playerId);
    void RemoveFriendView(const std::function<bool(const InfinityShortProfileData&)>& match);
    // Empties the rows and the list view without a refresh.
    void ClearFriendsView();
    void PlayerStatusReceivedHandler(PlayerStatus status, const std::string& playerId);

    // Loading rows last, duplicates first, then the higher rating, the earlier rating change, the user id.
    static bool SortByRating(const InfinityShortProfileData& x, const InfinityShortProfileData& y);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void RemoveWhere(const std::function<bool(const InfinityShortProfileData&)>& match, bool refresh);
    void ShowPlaceholder(bool shown);

    bool _subscribed = false;
};

} // namespace VT::MainMenu::Friend
