/*
 * Drives two horizontally recycled lists, the road of reward items and the map behind it, so that
 * a small pool of cells can serve a longer list. The road's presenter wraps each item in a proxy,
 * fills it with state and callbacks, and hands the proxies to the view; when a row is bound to an
 * index, that index's proxy replays its state into the row's cell. A setter called on a proxy is
 * stored first and passed on only while a cell shows it. The presenter works out the gaps before
 * Setup and Reload, so the rows are laid out with them in place. The map view keeps no data: it
 * reports a bound row through an event and its presenter answers with the page.
 */
#include "menu/league/trophyroad/TrophyRoadScroll.h"

#include "data/meta/TrophyRoadServerData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/di/DiContainer.h"
#include "engine/math/Mathf.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "menu/league/trophyroad/TrophyRoadCells.h"
#include "menu/league/trophyroad/TrophyRoadHelper.h"

#include <algorithm>
#include <cmath>

namespace VT::MainMenu {

namespace {

// A made cell, or a bare row when the template cannot be made (logged by the container).
Engine::GameObject& MakeCell(Engine::DiContainer* container, const char* path, Engine::RectTransform& content) {
    // A null container or a failed template ends in the bare row below, because the row factory
    // must return a reference. Such a row has no item or map presenter, so both OnBindRow
    // overrides pass over it and it stays blank.
    if (container) {
        if (Engine::GameObject* cell = container->InstantiateTemplate(path, &content)) {
            return *cell;
        }
    }
    Engine::GameObject& row = Engine::GameObject::Create("Cell");
    row.AddComponent<Engine::RectTransform>();
    row.transform().SetParent(&content, false);
    return row;
}

// The current subscribers of an event, called in turn.
template <class... A> auto Snapshot(const Engine::Event<void(A...)>& event) {
    // The handler list is taken once, when this callback is built, and not at each call. The
    // callback keeps what Snapshot returned and no reference to the event itself; a null list
    // simply means nobody is called.
    return [handlers = event.Snapshot()](A... args) {
        if (handlers) {
            for (const auto& handler : *handlers) {
                // The arguments are passed on without moving them, since the next handler in the
                // list needs the same values.
                handler(args...);
            }
        }
    };
}

} // namespace

// The raw presenter pointer is used only while the component behind it still lives, so a destroyed
// row reads as no cell. After Release the component may still be alive, but the pointer is null,
// and the result is null again.
ITrophyRoadItemPresenter* ProxyTrophyRoadItemPresenter::Cell() const {
    return _cellComponent.Get() ? _substitutedPresenter : nullptr;
}

void ProxyTrophyRoadItemPresenter::SetData(const TrophyItem& item, std::int32_t spacing) {
    _data = item;
    _spacing = spacing;
    if (ITrophyRoadItemPresenter* cell = Cell()) {
        cell->SetData(item, spacing);
    }
}

void ProxyTrophyRoadItemPresenter::SetFriendsData(const OptionalFriends& friends) {
    _friendData = friends;
    if (ITrophyRoadItemPresenter* cell = Cell()) {
        cell->SetFriendsData(friends);
    }
}

void ProxyTrophyRoadItemPresenter::SetCurrentRating(std::int32_t rating) {
    _rating = rating;
    if (ITrophyRoadItemPresenter* cell = Cell()) {
        cell->SetCurrentRating(rating);
    }
}

void ProxyTrophyRoadItemPresenter::SetClaimRewardPressedAction(ClaimRewardClicked action) {
    // The stored action wraps the caller's. It blocks the item before calling on, so a second
    // press during the claim meets a blocked item, and it passes the proxy instead of the cell,
    // which may show another item by the time the claim ends. Nothing here lifts the block; that
    // takes a later SetBlocked(false). An empty action still blocks.
    _claimAction = [this, action = std::move(action)](ITrophyRoadItemPresenter&) {
        SetBlocked(true);
        if (action) {
            action(*this);
        }
    };
    if (ITrophyRoadItemPresenter* cell = Cell()) {
        cell->SetClaimRewardPressedAction(_claimAction);
    }
}

void ProxyTrophyRoadItemPresenter::SetFriendButtonPressedAction(UserIdAction action) {
    _friendButtonAction = std::move(action);
    if (ITrophyRoadItemPresenter* cell = Cell()) {
        cell->SetFriendButtonPressedAction(_friendButtonAction);
    }
}

void ProxyTrophyRoadItemPresenter::SetFriendInfoButtonPressedAction(UserIdAction action) {
    _friendInfoAction = std::move(action);
    if (ITrophyRoadItemPresenter* cell = Cell()) {
        cell->SetFriendInfoButtonPressedAction(_friendInfoAction);
    }
}

void ProxyTrophyRoadItemPresenter::SetLeagueButtonPressedAction(LeagueIconClickDelegate action) {
    _leagueIconAction = std::move(action);
    if (ITrophyRoadItemPresenter* cell = Cell()) {
        cell->SetLeagueButtonPressedAction(_leagueIconAction);
    }
}

void ProxyTrophyRoadItemPresenter::SetBlocked(bool blocked) {
    _blocked = blocked;
    if (ITrophyRoadItemPresenter* cell = Cell()) {
        cell->SetBlocked(blocked);
    }
}

void ProxyTrophyRoadItemPresenter::SetHoldsUpperBound(bool holds) {
    _holdsUpperBound = holds;
    if (ITrophyRoadItemPresenter* cell = Cell()) {
        cell->SetHoldsUpperBound(holds);
    }
}

// Null whenever no cell shows the item, so a caller has to check the result after the item scrolls
// away.
ITrophyRoadItemView* ProxyTrophyRoadItemPresenter::View() {
    ITrophyRoadItemPresenter* cell = Cell();
    return cell ? cell->View() : nullptr;
}

// A recycled cell still carries the last item's state, so everything stored is replayed, including
// defaults and empty callbacks. A new stored property must be sent here as well, or a reused cell
// would keep the value of the item it showed before.
void ProxyTrophyRoadItemPresenter::Show(ITrophyRoadItemPresenter& cell, Engine::Component& cellComponent) {
    _substitutedPresenter = &cell;
    _cellComponent = &cellComponent;
    cell.SetBlocked(_blocked);
    cell.SetHoldsUpperBound(_holdsUpperBound);
    cell.SetData(_data, _spacing);
    cell.SetCurrentRating(_rating);
    cell.SetClaimRewardPressedAction(_claimAction);
    cell.SetFriendButtonPressedAction(_friendButtonAction);
    cell.SetFriendInfoButtonPressedAction(_friendInfoAction);
    cell.SetLeagueButtonPressedAction(_leagueIconAction);
    cell.SetFriendsData(_friendData);
}

void InfinityTrophyRoadScrollView::Init() {
    setDirection(Direction::Horizontal);
    setRowSize(TrophyRoadItemPresenter::ITEM_SIZE);
    setPoolSize(_cellPoolSize);
    setRowFactory([this](Engine::RectTransform& content) -> Engine::GameObject& {
        return MakeCell(_container, CellTemplate, content);
    });
    // The settings above are made first so the base class starts with them. The links of an
    // earlier Setup are then dropped, and binds do no more than the base class's work until Setup
    // sets _hasItems again.
    RecycledListView::Init();
    for (auto& [cell, proxy] : _shownBy) {
        proxy->Release();
    }
    _items.clear();
    _hasItems = false;
    _shownBy.clear();
}

void InfinityTrophyRoadScrollView::Setup(std::vector<std::shared_ptr<ITrophyRoadItemPresenter>> items) {
    // The cells are bound afresh: no earlier proxy may reach a cell again.
    for (auto& [cell, proxy] : _shownBy) {
        proxy->Release();
    }
    _shownBy.clear();
    // The row map holds raw pointers into the old items, and this view may be their last owner, so
    // the releases above must come before this replacement. Items and flag are both set before
    // SetRowCount, so a bind it causes already finds the new proxies.
    _items = std::move(items);
    _hasItems = true;
    SetRowCount(static_cast<int>(_items.size()));
}

void InfinityTrophyRoadScrollView::OnBindRow(Engine::GameObject& row, int index) {
    RecycledListView::OnBindRow(row, index);
    if (!_hasItems || index < 0 || static_cast<std::size_t>(index) >= _items.size()) {
        return;
    }
    // Only proxies can be bound; an item of another presenter type leaves the row as it was.
    auto* proxy = dynamic_cast<ProxyTrophyRoadItemPresenter*>(_items[static_cast<std::size_t>(index)].get());
    auto* cell = row.GetComponent<TrophyRoadItemPresenter>();
    if (!proxy || !cell) {
        return;
    }
    auto previous = _shownBy.find(&row);
    // If the row last showed item 3 and now gets item 11, proxy 3 is cut off, or its later setters
    // would write into the cell of item 11. When the same proxy is bound again the link stays and
    // Show just refreshes the cell.
    if (previous != _shownBy.end() && previous->second != proxy) {
        previous->second->Release();
    }
    _shownBy[&row] = proxy;
    proxy->Show(*cell, *cell);
}

std::vector<Engine::GameObject*> InfinityTrophyRoadScrollView::GetVisibleItems() {
    std::vector<Engine::GameObject*> visible;
    for (const Row& row : rows()) {
        // Visible here means bound to an index; the row's place in the viewport is not tested.
        if (row.index >= 0 && row.gameObject.Get()) {
            visible.push_back(row.gameObject.Get());
        }
    }
    return visible;
}

float InfinityTrophyRoadScrollView::GetNormalizedPosition(std::int32_t index) const {
    Engine::ScrollRect* scroll = scrollRect();
    Engine::RectTransform* viewport = scroll ? scroll->viewport() : nullptr;
    Engine::RectTransform* content = scroll ? scroll->content() : nullptr;
    if (!viewport || !content) {
        return 0.0F;
    }
    const float w = viewport->rect().width;
    const float c = content->rect().width;
    // Content no wider than the viewport cannot scroll, and the division below would be by zero or
    // a negative width.
    if (c - w <= 0.0F) {
        return 0.0F;
    }
    const float location = RowPosition(index).x;
    // With a viewport of 1000 and content of 5000, a row at 3000 gives (3000 - 500) / 4000 =
    // 0.625. A row at 200 gives -0.075 and is clamped to 0, so items near the ends stop short of
    // the middle.
    return Engine::Mathf::Clamp((location - w / 2.0F) / (c - w), 0.0F, 1.0F);
}

float InfinityTrophyRoadScrollView::GetScrollDuration(std::int32_t index, float speed) const {
    Engine::ScrollRect* scroll = scrollRect();
    const float current = scroll ? scroll->horizontalNormalizedPosition() : 0.0F;
    // Speed is the share of the scroll range covered per unit of time: from 0.125 to 0.625 at
    // speed 0.25 takes 2. A speed of zero or less gives 0 and avoids the division.
    return speed > 0.0F ? std::abs(current - GetNormalizedPosition(index)) / speed : 0.0F;
}

float InfinityTrophyRoadScrollView::CentreX(Engine::RectTransform& rect) const {
    Engine::Vector3 local = rect.localPosition();
    // The local position is that of the pivot, so it is shifted to the centre: for a width of 200,
    // pivot 0 adds 100, pivot 0.5 adds nothing and pivot 1 takes off 100.
    local.x += (0.5F - rect.pivot().x) * rect.rect().width;
    Engine::Transform* parent = rect.parent();
    const Engine::Vector3 world = parent ? parent->TransformPoint(local) : local;
    Engine::RectTransform* viewport = _viewportRectTransform.Get();
    // Cells and border have different parents, so both are brought into the viewport's space
    // before they are compared. Without a viewport both stay in world space and still compare.
    return viewport ? viewport->InverseTransformPoint(world).x : world.x;
}

void InfinityTrophyRoadScrollView::CheckBorder() {
    // With no current item the whole check is off, border events and scroll button included.
    if (_currentItemIndex < 0) {
        return;
    }
    _focusedItemVisible = false;
    Engine::RectTransform* border = _borderRectTransform.Get();
    const float line = border ? CentreX(*border) : 0.0F;
    for (Engine::GameObject* cell : GetVisibleItems()) {
        auto* presenter = cell->GetComponent<TrophyRoadItemPresenter>();
        auto* rect = dynamic_cast<Engine::RectTransform*>(&cell->transform());
        TrophyItem item = presenter ? presenter->GetData() : nullptr;
        if (!item || !rect) {
            continue;
        }
        const float x = CentreX(*rect);
        const std::int32_t index = item->GetIndex();
        auto found = std::find(_itemOnLeftSide.begin(), _itemOnLeftSide.end(), index);
        // The list remembers which items were left of the line, so the event fires once per
        // crossing and not per frame. With the line at 0, an item going from 40 to -5 is added and
        // reported, at -9 nothing happens, and back at 3 it is removed and reported. An item
        // exactly on the line keeps its side.
        if (found != _itemOnLeftSide.end() && x > line) {
            _itemOnLeftSide.erase(found);
            _onNewItemShowed.Invoke();
        } else if (found == _itemOnLeftSide.end() && x < line) {
            _itemOnLeftSide.push_back(index);
            _onNewItemShowed.Invoke();
        }
        if (index == _currentItemIndex) {
            _focusedItemVisible = true;
        }
    }
    Engine::ScrollRect* scroll = scrollRect();
    const float position = scroll ? scroll->horizontalNormalizedPosition() : 0.0F;
    // Reaching either end is reported once: 0.9995 fires, 0.9999 stays silent, and only a position
    // between the two limits, such as 0.5, arms it again. A missing scroll counts as position 0.
    if (position > 0.999F || position < 0.001F) {
        if (!_played) {
            _played = true;
            _onNewItemShowed.Invoke();
        }
    } else {
        _played = false;
    }
    if (Engine::CanvasGroup* holder = _scrollButtonHolder.Get()) {
        holder->setAlpha(_focusedItemVisible ? 0.0F : 1.0F);
    }
}

std::int32_t InfinityTrophyRoadScrollPresenter::ItemSpace(std::int32_t index) const {
    auto found = _itemSpaces.find(index);
    return found == _itemSpaces.end() ? 0 : found->second;
}

void InfinityTrophyRoadScrollPresenter::SetData(const TrophyItems& data, const FriendRecords& friendsData) {
    // Empty data also resets the rating, so SetRating has to be called again before the next
    // filled list.
    if (data.empty()) {
        _currentRating = 0;
        _data.clear();
        _friendsData.reset();
        _spaces.clear();
        _itemSpaces.clear();
        _items.clear();
        _view->ClearSpaces();
        _view->Setup({});
        return;
    }
    _items.clear();
    for (const TrophyItem& item : data) {
        _items.push_back(std::make_shared<ProxyTrophyRoadItemPresenter>(item));
    }
    _data = data;
    // An empty friend list is stored as no value, which makes GetFriendsInRange answer nullopt
    // instead of an empty list.
    _friendsData = friendsData.empty() ? OptionalFriends() : OptionalFriends(friendsData);
    // Needs _data in place, and has to run before the loop, which reads each item's space.
    SetupSpaces();
    // The proxies get their state before the visible cells are bound to them.
    for (std::size_t i = 0; i < _items.size(); ++i) {
        ITrophyRoadItemPresenter& proxy = *_items[i];
        proxy.SetData(_data[i], ItemSpace(static_cast<std::int32_t>(i)));
        proxy.SetHoldsUpperBound(TrophyRoadHelper::HoldsUpperBound(_data, i));
        proxy.SetCurrentRating(_currentRating);
        // The proxy is handed on as a shared handle: the claim may outlive this list of proxies.
        proxy.SetClaimRewardPressedAction(
            [claim = Snapshot(_onClaimRewardPressed),
             weak = std::weak_ptr<ITrophyRoadItemPresenter>(_items[i])](ITrophyRoadItemPresenter&) {
                // The callback is stored inside the proxy it refers to, so a shared handle here
                // would keep the proxy alive for good. Locking gives the claim its own share; if
                // the proxy is gone, the press is dropped.
                if (auto held = weak.lock()) {
                    claim(held);
                }
            });
        proxy.SetFriendButtonPressedAction(Snapshot(_onFriendButtonPressed));
        proxy.SetFriendInfoButtonPressedAction(Snapshot(_onFriendInfoButtonPressed));
        proxy.SetLeagueButtonPressedAction(Snapshot(_onLeagueButtonPressed));
        proxy.SetFriendsData(GetFriendsInRange(i));
    }
    _view->Setup(_items);
    _view->Reload();
}

void InfinityTrophyRoadScrollPresenter::SetupSpaces() {
    _spaces.clear();
    _itemSpaces.clear();
    const auto count = static_cast<std::int32_t>(_data.size());
    for (std::int32_t i = 0; i < count; ++i) {
        const ITrophyRoadItemData& item = *_data[static_cast<std::size_t>(i)];
        if (item.GetIsGameModeItem()) {
            // A gap is keyed by the row it precedes, so an item adds to its own key and the next
            // one. For three items with a league at 1 and a game mode at 2, the gaps become 984,
            // 200, 200 + 100 = 300 and, behind the last row, 100 + 384 = 484, while the item
            // spaces are 400 and 200.
            _spaces[i] += GameModeSpace;
            _spaces[i + 1] += GameModeSpace;
            _itemSpaces[i] = GameModeSpace * 2;
        } else if (item.GetIsLeagueItem()) {
            _spaces[i] += LeagueSpace;
            _spaces[i + 1] += LeagueSpace;
            _itemSpaces[i] = LeagueSpace * 2;
        }
    }
    _spaces[0] += StartSpace;
    _spaces[count] += EndSpace;
    // The gaps of the previous data must go first, since the new ones are added key by key.
    _view->ClearSpaces();
    for (const auto& [index, space] : _spaces) {
        _view->AddSpace(index, static_cast<float>(space));
    }
}

OptionalFriends InfinityTrophyRoadScrollPresenter::GetFriendsInRange(std::size_t index) const {
    if (!_friendsData || index >= _data.size()) {
        return std::nullopt;
    }
    const ITrophyRoadItemData& item = *_data[index];
    if (item.GetIsTutorialItem()) {
        return std::nullopt;
    }
    const bool last = index + 1 == _data.size();
    const bool holdsX2 = TrophyRoadHelper::HoldsUpperBound(_data, index);
    FriendRecords found;
    for (const FriendRecord& record : *_friendsData) {
        const std::int32_t rating = record->Rating;
        // Ranges are half-open, so neighbours do not share a friend: with items 100 to 200 and 200
        // to 300, a rating of 200 belongs to the second, unless the first holds its upper bound.
        // The last item has no upper limit.
        const bool inside =
            last ? rating >= item.GetX1()
                 : (item.GetX1() <= rating && (rating < item.GetX2() || (holdsX2 && rating == item.GetX2())));
        if (inside) {
            found.push_back(record);
        }
    }
    return found;
}

void MapItemView::SetBackground(std::int32_t id) {
    if (Engine::Image* image = _background.Get(); image && _resources) {
        image->setSprite(_resources->GetBackgroundById(id));
    }
}

void MapItemPresenter::SetData(const std::shared_ptr<IMapItemData>& data) {
    if (auto* view = GetComponent<MapItemView>(); view && data) {
        view->SetBackground(data->GetId());
    }
}

void InfinityTrophyRoadMapScrollView::Init() {
    setDirection(Direction::Horizontal);
    setPoolSize(_cellPoolSize);
    setRowFactory([this](Engine::RectTransform& content) -> Engine::GameObject& {
        return MakeCell(_container, CellTemplate, content);
    });
    AddSpace(0, StartSpace);
    RecycledListView::Init();
}

void InfinityTrophyRoadMapScrollView::OnBindRow(Engine::GameObject& row, int index) {
    RecycledListView::OnBindRow(row, index);
    if (auto* cell = row.GetComponent<MapItemPresenter>()) {
        // The view knows only the index; the listener fills the cell during this call.
        _onItemReloaded.Invoke(*cell, index);
    }
}

void InfinityTrophyRoadMapScrollPresenter::Construct(IInfinityTrophyRoadMapScrollView& view) {
    _view = &view;
    // OnDestroy removes this same pair, so the view does not call a presenter that is gone.
    _view->OnItemReloaded() += {this, &InfinityTrophyRoadMapScrollPresenter::OnItemReloaded};
}

void InfinityTrophyRoadMapScrollPresenter::OnDestroy() {
    if (_view) {
        _view->OnItemReloaded() -= {this, &InfinityTrophyRoadMapScrollPresenter::OnItemReloaded};
    }
}

void InfinityTrophyRoadMapScrollPresenter::SetData(const std::vector<std::shared_ptr<IMapItemData>>& data) {
    if (data.empty()) {
        _data.reset();
        _view->Setup(0);
        return;
    }
    // Stored before Setup and Reload, because the binds they cause come back through
    // OnItemReloaded and read it.
    _data = data;
    _view->Setup(static_cast<std::int32_t>(data.size()));
    _view->Reload();
}

void InfinityTrophyRoadMapScrollPresenter::OnItemReloaded(IMapItemPresenter& cell, std::int32_t index) {
    // A bind with no data or an index past the pages leaves the cell unchanged.
    if (_data && index >= 0 && static_cast<std::size_t>(index) < _data->size()) {
        cell.SetData((*_data)[static_cast<std::size_t>(index)]);
    }
}

} // namespace VT::MainMenu
