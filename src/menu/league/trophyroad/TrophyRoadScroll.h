/*
 * Splits each of the two scrolling lists into a presenter that holds the data and a view that
 * holds recycled rows, joined only through interfaces. Construct supplies the other side, and it
 * must run before Init or SetData, which use the view pointer unchecked. On the road, presenter
 * and view share ownership of the proxies, while the view's row map only points at them. Data goes
 * down through SetData, Setup and the binding of rows; presses come back up through the proxies to
 * the presenter's events.
 */
#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/di/Inject.h"
#include "engine/ui/RecycledListView.h"
#include "menu/league/trophyroad/TrophyRoadInterfaces.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Engine {
class CanvasGroup;
class DiContainer;
class Image;
class RectTransform;
class ScrollRect;
} // namespace Engine

namespace VT::DataContainers::TrophyRoad {
class TrophyRoadViewResources;
}

namespace VT::MainMenu {

// The standing-in presenter of one road item: it keeps the item's state while no cell shows it and hands
// it to the cell it is shown in, so a claim always reaches a presenter whose item stays valid.
class ProxyTrophyRoadItemPresenter final : public ITrophyRoadItemPresenter {
public:
    // The item is taken at construction, so GetData answers before the first SetData.
    explicit ProxyTrophyRoadItemPresenter(TrophyItem data) : _data(std::move(data)) {}

    void SetData(const TrophyItem& item, std::int32_t spacing) override;
    void SetFriendsData(const OptionalFriends& friends) override;
    TrophyItem GetData() override { return _data; }
    void SetCurrentRating(std::int32_t rating) override;
    void SetClaimRewardPressedAction(ClaimRewardClicked action) override;
    void SetFriendButtonPressedAction(UserIdAction action) override;
    void SetFriendInfoButtonPressedAction(UserIdAction action) override;
    void SetLeagueButtonPressedAction(LeagueIconClickDelegate action) override;
    void SetBlocked(bool blocked) override;
    void SetHoldsUpperBound(bool holds) override;
    ITrophyRoadItemView* View() override;

    // Binds the cell to this item.
    void Show(ITrophyRoadItemPresenter& cell, Engine::Component& cellComponent);
    // The cell now shows another item.
    void Release() { _substitutedPresenter = nullptr; }
    // Reads the stored flag, so it is right even while no cell shows the item.
    bool Blocked() const { return _blocked; }

private:
    ITrophyRoadItemPresenter* Cell() const;

    // Not owned, and to be used only through Cell(), which first checks that the component below
    // is still alive.
    ITrophyRoadItemPresenter* _substitutedPresenter = nullptr;
    Engine::Ref<Engine::Component> _cellComponent;
    std::int32_t _spacing = 0;
    TrophyItem _data;
    OptionalFriends _friendData;
    // Holds the wrapper that blocks the item before claiming, not the action the caller passed in.
    ClaimRewardClicked _claimAction;
    LeagueIconClickDelegate _leagueIconAction;
    UserIdAction _friendButtonAction;
    UserIdAction _friendInfoAction;
    std::int32_t _rating = 0;
    // Kept here and not in the cell, so an item with a claim in progress comes back blocked when
    // it scrolls into view again.
    bool _blocked = false;
    bool _holdsUpperBound = false;
};

// The road's recycled scroll: cells made from the cell template through the unit's container and bound to
// the proxies as they come into view; it reports items crossing the border line and whether the focused
// item is on screen.
class InfinityTrophyRoadScrollView : public Engine::RecycledListView,
                                     public IInfinityTrophyRoadScrollView,
                                     public Engine::IInjectable {
    VT_INJECTABLE(InfinityTrophyRoadScrollView);

public:
    // The name the cell's build function is registered under. It has to be registered before the
    // first row is made, or the rows come out bare.
    static constexpr const char* CellTemplate = "Prefabs/TrophyRoad/TrophyRoadItem";

    void Construct(Engine::DiContainer& container) { _container = &container; }

    // The three references below are filled in when the object tree is built. CheckBorder allows
    // for each being unset: without a border the line is at 0, without a holder nothing is faded.
    Engine::Ref<Engine::CanvasGroup> _scrollButtonHolder;
    Engine::Ref<Engine::RectTransform> _viewportRectTransform;
    Engine::Ref<Engine::RectTransform> _borderRectTransform;
    Engine::Event<void()> _onNewItemShowed;
    // Read in Init, so a change made later has no effect until Init runs again.
    std::int32_t _cellPoolSize = 8;

    std::vector<Engine::GameObject*> GetVisibleItems() override;
    void Init() override;
    void Setup(std::vector<std::shared_ptr<ITrophyRoadItemPresenter>> items) override;
    void Reload() override { RefreshRows(); }
    void AddSpace(std::int32_t index, float spacing) override { RecycledListView::AddSpace(index, spacing); }
    void ClearSpaces() override { RecycledListView::ClearSpaces(); }
    // A negative index switches CheckBorder off.
    void SetCurrentItemIndex(std::int32_t index) override { _currentItemIndex = index; }

    // The position that puts the item in the middle of the viewport.
    float GetNormalizedPosition(std::int32_t index) const;
    float GetScrollDuration(std::int32_t index, float speed) const;
    bool FocusedItemVisible() const { return _focusedItemVisible; }
    // One frame's border and focus check; Update runs it.
    void CheckBorder();

protected:
    void OnBindRow(Engine::GameObject& row, int index) override;
    void Update() override { CheckBorder(); }

private:
    float CentreX(Engine::RectTransform& rect) const;

    // Not owned; null until Construct, and rows made before then are bare.
    Engine::DiContainer* _container = nullptr;
    std::vector<std::shared_ptr<ITrophyRoadItemPresenter>> _items;
    bool _hasItems = false;
    // Maps a row object to the proxy it last showed. The values point into _items, so the two must
    // be renewed together.
    std::map<const Engine::GameObject*, ProxyTrophyRoadItemPresenter*> _shownBy;
    // Holds the items' own GetIndex values, not row numbers, so an entry stays valid when its row
    // is reused for another item.
    std::vector<std::int32_t> _itemOnLeftSide;
    // Set while the scroll rests at either end, so that arriving there is reported once.
    bool _played = false;
    // Compared with an item's GetIndex value; -1 means there is no current item.
    std::int32_t _currentItemIndex = -1;
    bool _focusedItemVisible = true;
};

// Turns item records into proxies, gaps and friend lists for the view. Handlers must be added to
// its events before SetData, since each proxy is given the subscribers of that moment.
class InfinityTrophyRoadScrollPresenter : public Engine::MonoBehaviour,
                                          public IInfinityTrophyRoadScrollPresenter,
                                          public Engine::IInjectable {
    VT_INJECTABLE(InfinityTrophyRoadScrollPresenter);

public:
    // Gap before the first item, added to whatever that item asks for itself.
    static constexpr std::int32_t StartSpace = 984;
    static constexpr std::int32_t EndSpace = 384;
    // Space on one side of the item; its cell is told the sum of both sides, 400 for a league and
    // 200 for a game mode.
    static constexpr std::int32_t LeagueSpace = 200;
    static constexpr std::int32_t GameModeSpace = 100;

    void Construct(IInfinityTrophyRoadScrollView& view) { _view = &view; }

    Engine::Event<void(std::shared_ptr<ITrophyRoadItemPresenter>)>& OnClaimRewardPressed() override {
        return _onClaimRewardPressed;
    }
    Engine::Event<void(const std::string&)>& OnFriendButtonPressed() override { return _onFriendButtonPressed; }
    Engine::Event<void(const std::string&)>& OnFriendInfoButtonPressed() override { return _onFriendInfoButtonPressed; }
    Engine::Event<void(std::int32_t, bool)>& OnLeagueButtonPressed() override { return _onLeagueButtonPressed; }
    std::vector<Engine::GameObject*> GetVisibleItems() override { return _view->GetVisibleItems(); }
    void Init() override { _view->Init(); }
    void SetData(const TrophyItems& data, const FriendRecords& friendsData) override;
    // Only stores the value. It reaches the proxies in the next SetData, so the rating has to be
    // set first.
    void SetRating(std::int32_t currentRating) override { _currentRating = currentRating; }
    void SetCurrentRewardsIndex(std::int32_t index) override { _view->SetCurrentItemIndex(index); }

    const std::vector<std::shared_ptr<ITrophyRoadItemPresenter>>& Items() const { return _items; }
    // Keyed by the row the gap precedes; the key equal to the item count is the gap behind the
    // last row.
    const std::map<std::int32_t, std::int32_t>& Spaces() const { return _spaces; }
    std::int32_t ItemSpace(std::int32_t index) const;
    // The friends standing on the item: none on the tutorial item; on the last item everyone from its X1.
    OptionalFriends GetFriendsInRange(std::size_t index) const;

private:
    void SetupSpaces();

    IInfinityTrophyRoadScrollView* _view = nullptr;
    std::int32_t _currentRating = 0;
    // Runs parallel to _items: the proxy at a position was made from the record at the same
    // position.
    TrophyItems _data;
    // No value means no friends were given, which is kept apart from an item that merely has none
    // in its range.
    OptionalFriends _friendsData;
    std::map<std::int32_t, std::int32_t> _spaces;
    // The total space around an item, passed to its cell. It leaves out the start and end gaps and
    // a neighbour's share, which count only in _spaces.
    std::map<std::int32_t, std::int32_t> _itemSpaces;
    std::vector<std::shared_ptr<ITrophyRoadItemPresenter>> _items;
    Engine::Event<void(std::shared_ptr<ITrophyRoadItemPresenter>)> _onClaimRewardPressed;
    Engine::Event<void(const std::string&)> _onFriendButtonPressed;
    Engine::Event<void(const std::string&)> _onFriendInfoButtonPressed;
    Engine::Event<void(std::int32_t, bool)> _onLeagueButtonPressed;
};

// One page of the background map.
class MapItemView : public Engine::MonoBehaviour {
public:
    Engine::Ref<Engine::Image> _background;
    std::shared_ptr<DataContainers::TrophyRoad::TrophyRoadViewResources> _resources;
    void SetBackground(std::int32_t id);
};

// Looks up its MapItemView on its own object at each SetData, so both components must sit together
// on the template's root.
class MapItemPresenter : public Engine::MonoBehaviour, public IMapItemPresenter {
public:
    void SetData(const std::shared_ptr<IMapItemData>& data) override;
};

// Holds no page data. A listener of OnItemReloaded must be in place before the first bind, or the
// page stays unfilled.
class InfinityTrophyRoadMapScrollView : public Engine::RecycledListView,
                                        public IInfinityTrophyRoadMapScrollView,
                                        public Engine::IInjectable {
    VT_INJECTABLE(InfinityTrophyRoadMapScrollView);

public:
    static constexpr const char* CellTemplate = "Prefabs/TrophyRoad/MapItem";
    // Gap before the first map page, added once in Init and not recomputed with the data as the
    // road's gaps are.
    static constexpr float StartSpace = 384.0F;

    void Construct(Engine::DiContainer& container) { _container = &container; }
    std::int32_t _cellPoolSize = 4;

    Engine::Event<void(IMapItemPresenter&, std::int32_t)>& OnItemReloaded() override { return _onItemReloaded; }
    void Init() override;
    void Setup(std::int32_t count) override { SetRowCount(count); }
    void Reload() override { RefreshRows(); }

protected:
    void OnBindRow(Engine::GameObject& row, int index) override;

private:
    Engine::DiContainer* _container = nullptr;
    Engine::Event<void(IMapItemPresenter&, std::int32_t)> _onItemReloaded;
};

class InfinityTrophyRoadMapScrollPresenter : public Engine::MonoBehaviour,
                                             public IInfinityTrophyRoadMapScrollPresenter,
                                             public Engine::IInjectable {
    VT_INJECTABLE(InfinityTrophyRoadMapScrollPresenter);

public:
    void Construct(IInfinityTrophyRoadMapScrollView& view);
    void Init() override { _view->Init(); }
    void SetData(const std::vector<std::shared_ptr<IMapItemData>>& data) override;

protected:
    void OnDestroy() override;

private:
    // Called by the view in the middle of a bind; the cell reference is meant for that call only,
    // as the row is reused later.
    void OnItemReloaded(IMapItemPresenter& cell, std::int32_t index);

    IInfinityTrophyRoadMapScrollView* _view = nullptr;
    // Reset to no value for an empty list, so a late bind finds nothing to show.
    std::optional<std::vector<std::shared_ptr<IMapItemData>>> _data;
};

} // namespace VT::MainMenu
