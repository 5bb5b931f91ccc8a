#pragma once

// The friends window's list: the online friends, then all friends under a title, each section by rating,
// highest first; a spinner while the first answer is awaited, a no-friends panel when there are none, and
// the online count in the window's tab. It refreshes every 30 seconds of frame time, when the application
// regains focus and when the backend services come back.

#include "app/TelemetryInterfaces.h"
#include "core/observables/ObservableValue.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/di/DiContainer.h"
#include "engine/di/Inject.h"
#include "engine/reflect/HandlerList.h"
#include "engine/ui/RecycledListView.h"
#include "menu/friends/FriendItem.h"
#include "menu/friends/FriendOnlineService.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Engine {
class GameObject;
class RectTransform;
class Text;
} // namespace Engine

namespace VT {
class EnvironmentSingleton;
class Telemetry;
template <class T> class Singleton;
} // namespace VT

namespace VT::MainMenu::Friend {

class IFriendOnlineListModel {
public:
    virtual ~IFriendOnlineListModel() = default;
    virtual bool IsFetching() const = 0;
    virtual void Fetch() = 0;
    virtual Engine::Event<void(bool success)>& OnFetchComplete() = 0;
    virtual Engine::Event<void(const FriendFetched&)>& OnFriendRangeAdded() = 0;
    virtual Engine::Event<void(const FriendFetched&)>& OnFriendRangeRemoved() = 0;
    virtual Engine::Event<void(const std::string&, PlayerStatus, PlayerStatus)>& OnFriendStatusUpdate() = 0;
};

class IFriendOnlineListPresenter {
public:
    virtual ~IFriendOnlineListPresenter() = default;
    virtual void Fetch() = 0;
};

class IRefreshIntervalPresenter {
public:
    virtual ~IRefreshIntervalPresenter() = default;
    virtual Engine::Event<void()>& OnRefresh() = 0;
    virtual void SetInterval(float interval) = 0;
    virtual void Tick(float timeStep) = 0;
    virtual void ResetTimer() = 0;
};

class IFriendOnlineListView {
public:
    virtual ~IFriendOnlineListView() = default;
    virtual Engine::Event<void(IFriendOnlineItemPresenter&, int section, int index)>& OnItemReload() = 0;
    virtual void Setup(int category, int length) = 0;
    virtual void Init() = 0;
    virtual void Reload() = 0;
    virtual void SetLoading(bool loading) = 0;
    virtual void ShowHasFriends(bool value) = 0;
    virtual void UpdateView() = 0;
};

class IFriendOnlineCountView {
public:
    virtual ~IFriendOnlineCountView() = default;
    virtual int Count() const = 0;
    virtual void Count(int value) = 0;
};

// The friend service's events for the list, and a refetch each time the backend services come back online.
class FriendOnlineListModel : public Engine::MonoBehaviour, public IFriendOnlineListModel, public Engine::IInjectable {
    VT_INJECTABLE(FriendOnlineListModel);

public:
    void Construct(IFriendOnlineService& service);

    bool IsFetching() const override { return _service->IsFetching(); }
    void Fetch() override { _service->Fetch(); }
    Engine::Event<void(bool)>& OnFetchComplete() override { return _onFetchComplete; }
    Engine::Event<void(const FriendFetched&)>& OnFriendRangeAdded() override { return _onFriendRangeAdded; }
    Engine::Event<void(const FriendFetched&)>& OnFriendRangeRemoved() override { return _onFriendRangeRemoved; }
    Engine::Event<void(const std::string&, PlayerStatus, PlayerStatus)>& OnFriendStatusUpdate() override {
        return _onFriendStatusUpdate;
    }

protected:
    void OnDestroy() override;

private:
    void EnvironmentChanged(Singleton<EnvironmentSingleton>* sender, EnvironmentSingleton* oldValue,
                            EnvironmentSingleton* newValue);
    void ServicesStatusChanged(ServicesStatus oldValue, ServicesStatus newValue);
    void FetchComplete(bool success) { _onFetchComplete.Invoke(success); }
    void FriendsAdded(const FriendFetched& records) { _onFriendRangeAdded.Invoke(records); }
    void FriendsRemoved(const FriendFetched& records) { _onFriendRangeRemoved.Invoke(records); }
    void StatusUpdated(const std::string& id, PlayerStatus oldValue, PlayerStatus newValue) {
        _onFriendStatusUpdate.Invoke(id, oldValue, newValue);
    }

    IFriendOnlineService* _service = nullptr;
    Engine::Ref<Telemetry> _telemetry;
    bool _following = false;
    Engine::Event<void(bool)> _onFetchComplete;
    Engine::Event<void(const FriendFetched&)> _onFriendRangeAdded;
    Engine::Event<void(const FriendFetched&)> _onFriendRangeRemoved;
    Engine::Event<void(const std::string&, PlayerStatus, PlayerStatus)> _onFriendStatusUpdate;
};

// A repeating timer on frame time; an overshoot past zero is dropped, not carried into the next round.
class FriendRefreshIntervalPresenter final : public IRefreshIntervalPresenter {
public:
    Engine::Event<void()>& OnRefresh() override { return _onRefresh; }
    void SetInterval(float interval) override;
    void Tick(float timeStep) override;
    void ResetTimer() override;

private:
    Engine::Event<void()> _onRefresh;
    float _interval = 0.0F;
    float _timer = 0.0F;
    bool _trigger = false;
};

class FriendOnlineListPresenter : public Engine::MonoBehaviour,
                                  public IFriendOnlineListPresenter,
                                  public Engine::IInjectable {
    VT_INJECTABLE(FriendOnlineListPresenter);

public:
    float _refreshRate = 30.0F;

    void Construct(IFriendOnlineListView& view, IFriendOnlineListModel& model, IFriendOnlineCountView& onlineCountView,
                   IRefreshIntervalPresenter& refresher);

    void Fetch() override;
    const std::vector<FriendFetched::value_type>& AllFriends() const { return _allFriends; }
    const std::vector<FriendFetched::value_type>& OnlineFriends() const { return _onlineFriends; }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnApplicationFocus(bool hasFocus) override;
    void OnDestroy() override;

private:
    void FetchComplete(bool success);
    void FriendsAdded(const FriendFetched& records);
    void FriendsRemoved(const FriendFetched& records);
    void StatusUpdated(const std::string& id, PlayerStatus oldValue, PlayerStatus newValue);
    void ItemReload(IFriendOnlineItemPresenter& row, int section, int index);
    void UpdateView();

    IFriendOnlineListView* _view = nullptr;
    IFriendOnlineListModel* _model = nullptr;
    IFriendOnlineCountView* _onlineCountView = nullptr;
    // Each list is given a timer of its own.
    IRefreshIntervalPresenter* _refresher = nullptr;
    FriendFetched _allFriends;
    FriendFetched _onlineFriends;
};

// The list's rows over a recycled scroll view: the sections as consecutive row ranges, with the all-friends
// title in a gap after the online section. Rows are made by the container from the row template.
class FriendOnlineScrollView : public Engine::RecycledListView,
                               public IFriendOnlineListView,
                               public Engine::IInjectable {
    VT_INJECTABLE(FriendOnlineScrollView);

public:
    static constexpr float TitleGap = 232.0F;

    std::string _rowTemplate;
    Engine::Ref<Engine::RectTransform> _allFriendsTitle;
    Engine::Ref<Engine::GameObject> _loadingSpinner;
    Engine::Ref<Engine::GameObject> _noFriendsContent;

    void Construct(Engine::DiContainer& container);

    Engine::Event<void(IFriendOnlineItemPresenter&, int, int)>& OnItemReload() override { return _onItemReload; }
    void Setup(int category, int length) override;
    void Init() override;
    void Reload() override { RefreshRows(); }
    void SetLoading(bool loading) override;
    void ShowHasFriends(bool value) override;
    void UpdateView() override;

    // The section and index within it of a row.
    std::pair<int, int> SectionOf(int row) const;
    // After each UpdateView, once the rows follow the sections.
    Engine::Event<void()> OnScrollViewUpdated;

protected:
    void OnBindRow(Engine::GameObject& row, int index) override;

private:
    void PlaceTitleGap();

    Engine::DiContainer* _container = nullptr;
    bool _initialized = false;
    std::vector<std::pair<int, int>> _categories;
    int _privateSpaceIndex = 0;
    int _size = 0;
    Engine::Event<void(IFriendOnlineItemPresenter&, int, int)> _onItemReload;
};

// The friends tab's caption with the online count.
class FriendOnlineCountView : public Engine::MonoBehaviour, public IFriendOnlineCountView {
public:
    static constexpr const char* TabKey = "UI_SOCIAL_FRIENDS_TABFRIENDS";
    static constexpr const char* CountFormat = "${0} ({1})";

    Engine::Ref<Engine::Text> _text;

    int Count() const override { return _count; }
    // Stores the number only; the text follows at the next rebuild.
    void Count(int value) override { _count = value; }
    void ScrollViewUpdatedHandler() { Rebuild(); }
    static std::string CaptionText(int count);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Rebuild();

    int _count = 0;
    Engine::Delegate<void()> _onLanguageChange{this, &FriendOnlineCountView::Rebuild};
};

} // namespace VT::MainMenu::Friend
