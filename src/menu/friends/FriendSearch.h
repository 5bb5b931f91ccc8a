/*
 * Splits the search into a model that queries the services, views that raise events and draw, and
 * presenters that connect them through interfaces. The window view reports clicks and text to the
 * window presenter, which runs the search and passes its row list to the scroll presenter; that
 * one fills a row whenever the scroll view asks for an index. The list is shared, not copied,
 * between the session and the scroll presenter. Construct wires the parts with non-owning
 * pointers, so the parts must outlive their users.
 */
#pragma once

// The friend search window: players found by the beginning of their nickname, by an id typed after "#", or
// from a lowest real rating picked with two wrap-around arrows, one backend page at a time. Each row is the
// player's short card with its top rank and its add-friend item, whose sent mark the row's data keeps, so a
// recycled row shows it again.

#include "data/meta/FriendGiftBalanceData.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/di/Inject.h"
#include "engine/reflect/HandlerList.h"
#include "menu/friends/FriendServices.h"
#include "menu/friends/FriendWindowParts.h"
#include "menu/friends/ProfileItems.h"
#include "menu/shell/ITopSystemAccess.h"
#include "menu/shell/home/ItemPresenter.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace VT {
class IPlayerClientDataAdapter;
}

namespace Engine {
class CanvasGroup;
class Text;
} // namespace Engine

namespace VT::Shell {
class IWindowAnimator;
class LoadingAnimation;
} // namespace VT::Shell

namespace VT::MainMenu::Friend {

// Data behind one list row, kept apart from the row presenter because presenters are reused for
// different indexes.
class IFriendSearchItemData {
public:
    virtual ~IFriendSearchItemData() = default;
    // None for a loading row.
    virtual const ShortProfile& Profile() const = 0;
    // True for the temporary row at the end of the list while a further page loads. Check this
    // before using the profile.
    virtual bool IsLoadingItem() const = 0;
    virtual bool IsInvited() const = 0;
    // Called when the row's invite item reports a change, so the value survives the row being
    // scrolled away.
    virtual void IsInvited(bool value) = 0;
    // -1 when the rank lookup had no entry for the player.
    virtual std::int32_t TopRank() const = 0;
    virtual void TopRank(std::int32_t value) = 0;
};

class FriendSearchItemData final : public IFriendSearchItemData {
public:
    // A loading row is built as (nullptr, true, false, -1).
    FriendSearchItemData(ShortProfile profile, bool isLoadingItem, bool isInvited, std::int32_t topRank)
        : _profile(std::move(profile)), _isLoadingItem(isLoadingItem), _isInvited(isInvited), _topRank(topRank) {}
    const ShortProfile& Profile() const override { return _profile; }
    bool IsLoadingItem() const override { return _isLoadingItem; }
    bool IsInvited() const override { return _isInvited; }
    void IsInvited(bool value) override { _isInvited = value; }
    std::int32_t TopRank() const override { return _topRank; }
    void TopRank(std::int32_t value) override { _topRank = value; }

private:
    ShortProfile _profile;
    // Has no setter: a loading row is removed from the list and never turned into a player row.
    bool _isLoadingItem;
    bool _isInvited;
    std::int32_t _topRank;
};

using FriendSearchItem = std::shared_ptr<IFriendSearchItemData>;
using FriendSearchItems = std::vector<FriendSearchItem>;

// Selects what a row presenter shows. A profile row needs SetData before the mode is set, while a
// loading row needs the mode alone.
enum class FriendSearchItemMode : std::int32_t { ProfileItem = 0, LoadingItem = 1 };

// One search: its criteria and every row loaded so far, in order (the scroll presenter holds the same list).
struct FriendSearchSession {
    // Counted from 1. Page 1 hides the list behind the window's spinner; later pages add a loading
    // row instead.
    std::int32_t Page = 1;
    // Set when the typed text began with "#", which is then not part of Name.
    bool SearchById = false;
    // Lower-cased before it is stored; empty when nothing was typed.
    std::string Name;
    // Lowest and highest rating, in that order. The upper bound is the model's maximum, so a
    // picked 1000 with a maximum of 3000 is stored as {1000, 3000}.
    std::array<std::int32_t, 2> Rating{};
    // Created with the session and never null, so pages can be appended without a check. A new
    // session gets a new list, which leaves the old one to whoever still holds it.
    std::shared_ptr<FriendSearchItems> Result = std::make_shared<FriendSearchItems>();
};

// ---- model ----

class IFriendSearchWindowModel {
public:
    using PlayersFound = std::function<void(const ShortProfiles& players)>;
    using InvitesFound = std::function<void(const std::vector<std::string>& userIds)>;
    virtual ~IFriendSearchWindowModel() = default;
    // With the maximum, bounds the rating the window presenter accepts; a value outside wraps to
    // the opposite bound.
    virtual std::int32_t GetMinRating() const = 0;
    virtual std::int32_t GetMaxRating() const = 0;
    // The step one arrow click adds or subtracts.
    virtual std::int32_t GetRatingDelta() const = 0;
    // The rating set at start, and again by a search whose name was changed after the last arrow
    // click.
    virtual std::int32_t GetDefaultRating() const = 0;
    // Ends when the backend has answered: with its players, none on failure.
    virtual void SearchPlayers(const std::string& name, bool byId, std::array<std::int32_t, 2> rating,
                               std::int32_t page, PlayersFound found, std::function<void()> done) = 0;
    // `found` only on success; `done` always, after it.
    virtual void GetSentInvites(InvitesFound found, std::function<void()> done) = 0;
    // Edits the list in place. Null entries are dropped as well, so callers may dereference what
    // remains.
    virtual void RemoveCurrentPlayer(ShortProfiles& players) const = 0;
    virtual void RemoveTutorialPlayers(ShortProfiles& players) const = 0;
};

// Answers the rating limits from the settings and passes searches on to the profile and friend
// services. It keeps no search state of its own.
class FriendSearchWindowModel : public Engine::MonoBehaviour, public IFriendSearchWindowModel, public Engine::IInjectable {
    VT_INJECTABLE(FriendSearchWindowModel);

public:
    // Stores plain pointers that the request methods use unchecked, so it must run before the
    // first search.
    void Construct(IPlayerClientDataAdapter& player, IProfileService& profiles, IFriendService& friendService) {
        _player = &player;
        _profiles = &profiles;
        _friendService = &friendService;
    }
    // May be null or never be called; the limits and the page size then fall back to 0.
    void SetFriendsSearchSettings(std::shared_ptr<const DataContainers::FriendsSearchSettings> settings) {
        _settings = std::move(settings);
    }

    // Without settings the minimum, maximum and step are all 0, so an arrow click leaves the
    // rating at 0.
    std::int32_t GetMinRating() const override { return _settings ? _settings->MinRating : 0; }
    std::int32_t GetMaxRating() const override { return _settings ? _settings->MaxRating : 0; }
    std::int32_t GetRatingDelta() const override { return _settings ? _settings->DeltaRating : 0; }
    // Fixed, and not taken from the settings.
    std::int32_t GetDefaultRating() const override { return 0; }
    void SearchPlayers(const std::string& name, bool byId, std::array<std::int32_t, 2> rating, std::int32_t page,
                       PlayersFound found, std::function<void()> done) override;
    void GetSentInvites(InvitesFound found, std::function<void()> done) override;
    void RemoveCurrentPlayer(ShortProfiles& players) const override;
    void RemoveTutorialPlayers(ShortProfiles& players) const override;

    // A player still in the tutorial, by the version its tutorial state was saved with.
    static bool InTutorial(const ShortProfileModel& player);

private:
    IPlayerClientDataAdapter* _player = nullptr;
    IProfileService* _profiles = nullptr;
    IFriendService* _friendService = nullptr;
    // Shared and read-only, so the model cannot change the settings for other holders.
    std::shared_ptr<const DataContainers::FriendsSearchSettings> _settings;
};

// ---- views (the window's scene builds them) ----

class IFriendSearchWindowView {
public:
    virtual ~IFriendSearchWindowView() = default;
    virtual Engine::Event<void()>& OnCloseButtonClicked() = 0;
    virtual Engine::Event<void(const std::string&)>& OnTextInput() = 0;
    virtual Engine::Event<void()>& OnRatingLeftButtonClicked() = 0;
    virtual Engine::Event<void()>& OnRatingRightButtonClicked() = 0;
    virtual Engine::Event<void()>& OnSearchButtonClicked() = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    // Gets the value after wrapping, so the text always matches the stored criterion.
    virtual void SetRatingText(std::int32_t rating) = 0;
    // Paired with StopLoadingAnimation, which also brings the result list back. A load that is
    // cancelled must call it too, or the list would stay invisible.
    virtual void PlayLoadingAnimation() = 0;
    virtual void StopLoadingAnimation() = 0;
    // Counts the player rows loaded so far, not the matches in the backend.
    virtual void SetResultCount(std::int32_t count) = 0;
};

class IFriendSearchItemPresenter;

// The list as its presenter sees it: it is told how many rows there are and asks for the content
// of each through OnItemReloaded.
class IFriendSearchScrollView {
public:
    virtual ~IFriendSearchScrollView() = default;
    // The presenter passed in is a reused one, so the listener has to set its content afresh for
    // the index.
    virtual Engine::Event<void(IFriendSearchItemPresenter&, int index)>& OnItemReloaded() = 0;
    // The vertical normalised position when the drag ended.
    virtual Engine::Event<void(float)>& OnDragEnd() = 0;
    // Comes before the first Setup.
    virtual void Init() = 0;
    // Sets the number of rows; Reload then has them filled. An empty list is set to 0 rows and not
    // reloaded.
    virtual void Setup(int rowCount) = 0;
    virtual void Reload() = 0;
    virtual void ShowEmptyItem() = 0;
    virtual void HideEmptyItem() = 0;
};

// Switching the visible group and running the spinner are separate calls, which the row presenter
// pairs in SetMode.
class IFriendSearchItemView {
public:
    virtual ~IFriendSearchItemView() = default;
    virtual void SetProfileView() = 0;
    virtual void SetLoadingView() = 0;
    virtual void PlayLoadingAnimation() = 0;
    virtual void StopLoadingAnimation() = 0;
};

// ---- rows ----

class IFriendSearchItemPresenter {
public:
    virtual ~IFriendSearchItemPresenter() = default;
    // Keeps the row data as well as showing it, because a later invite change is written back to
    // it.
    virtual void SetData(const FriendSearchItem& data) = 0;
    virtual void SetMode(FriendSearchItemMode mode) = 0;
};

using SearchProfilePresenter = Engine::Named<Shell::IItemPresenter<ShortProfileModel>, "FriendSearchItemProfile">;

// Fills one reusable row from a FriendSearchItem and carries the sent mark both ways: from the
// data to the invite item in SetData, and back in InvitedChanged.
class FriendSearchItemPresenter : public Engine::MonoBehaviour,
                                  public IFriendSearchItemPresenter,
                                  public Engine::IInjectable {
    VT_INJECTABLE(FriendSearchItemPresenter);

public:
    void Construct(IFriendSearchItemView& view, SearchProfilePresenter profile, IProfileItemLeagueView& league) {
        _view = &view;
        _profile = &profile.Get();
        _league = &league;
    }
    void SetData(const FriendSearchItem& data) override;
    void SetMode(FriendSearchItemMode mode) override;

protected:
    void OnDestroy() override;

private:
    // Finds the card's invite item on first use and subscribes to it; null when the card has none.
    IProfileItemFriendInvitePresenter* Invite();
    void InvitedChanged(bool invited);

    IFriendSearchItemView* _view = nullptr;
    Shell::IItemPresenter<ShortProfileModel>* _profile = nullptr;
    IProfileItemLeagueView* _league = nullptr;
    // Null until Invite has found it. OnDestroy uses it to tell whether there is a subscription to
    // remove.
    IProfileItemFriendInvitePresenter* _invite = nullptr;
    // Holds a share of the row data, so a mark set here is seen by the session's list too. It is
    // left unchanged while the row shows a loading item.
    FriendSearchItem _data;
};

// Hides indexes and row reuse from the window presenter, which hands over a list and hears when
// its end is reached.
class IFriendSearchScrollPresenter {
public:
    virtual ~IFriendSearchScrollPresenter() = default;
    virtual Engine::Event<void()>& OnScrolledToEnd() = 0;
    virtual void Init() = 0;
    // Call it again after the list grows or shrinks, even with the same pointer, because the row
    // count is read here.
    virtual void SetData(std::shared_ptr<FriendSearchItems> data) = 0;
};

class FriendSearchScrollPresenter : public Engine::MonoBehaviour,
                                    public IFriendSearchScrollPresenter,
                                    public Engine::IInjectable {
    VT_INJECTABLE(FriendSearchScrollPresenter);

public:
    void Construct(IFriendSearchScrollView& view);
    Engine::Event<void()>& OnScrolledToEnd() override { return _onScrolledToEnd; }
    // Must follow Construct, as the view pointer is used unchecked.
    void Init() override { _view->Init(); }
    void SetData(std::shared_ptr<FriendSearchItems> data) override;

protected:
    void OnDestroy() override;

private:
    void ItemReloaded(IFriendSearchItemPresenter& row, int index);
    void DragEnded(float verticalPosition);

    IFriendSearchScrollView* _view = nullptr;
    // The session's own list, so rows added there are visible here at once, though the view's row
    // count changes only with the next SetData.
    std::shared_ptr<FriendSearchItems> _data;
    Engine::Event<void()> _onScrolledToEnd;
};

// ---- the views ----

// The window's face: the rating text, the result count, the spinner over the result list, and the buttons and
// text field raising its events. The window system's hide request is the close button.
class FriendSearchWindowView : public LiveWindowView, public IFriendSearchWindowView {
public:
    FriendSearchWindowView() : LiveWindowView(true) {}

    // Localisation key of the label in front of the result count.
    static constexpr const char* ResultKey = "UI_SOCIAL_FRIENDS_SEARCH_RESULT";

    // {0} is replaced by the rating; the sprite tag in front of it passes through as text.
    std::string _ratingFormat = "<sprite=0> {0}";
    // This and the three references below are checked on each use, so a part that is not set is
    // skipped.
    Engine::Ref<Engine::Text> _ratingText;
    Engine::Ref<Engine::Text> _resultCountText;
    Engine::Ref<Engine::CanvasGroup> _resultList;
    Engine::Ref<Shell::LoadingAnimation> _loadingAnimation;

    Engine::Event<void()>& OnCloseButtonClicked() override { return _onCloseButtonClicked; }
    Engine::Event<void(const std::string&)>& OnTextInput() override { return _onTextInput; }
    Engine::Event<void()>& OnRatingLeftButtonClicked() override { return _onRatingLeftButtonClicked; }
    Engine::Event<void()>& OnRatingRightButtonClicked() override { return _onRatingRightButtonClicked; }
    Engine::Event<void()>& OnSearchButtonClicked() override { return _onSearchButtonClicked; }
    void Show() override { ShowLive(true); }
    // Hides directly without raising the close event. The presenter answers that event by calling
    // this, so raising it here would loop.
    void Hide() override { ShowLive(false); }
    void SetRatingText(std::int32_t rating) override;
    void PlayLoadingAnimation() override;
    void StopLoadingAnimation() override;
    void SetResultCount(std::int32_t count) override;
    // Goes through the event, not straight to Hide, so that the presenter also clears the typed
    // name.
    void HideWindow() override { _onCloseButtonClicked.Invoke(); }

    void CloseClicked() { _onCloseButtonClicked.Invoke(); }
    // Passes the text on as it is; the presenter handles the "#" and the letter case when the
    // search starts.
    void TextChanged(const std::string& text) { _onTextInput.Invoke(text); }
    void RatingLeftClicked() { _onRatingLeftButtonClicked.Invoke(); }
    void RatingRightClicked() { _onRatingRightButtonClicked.Invoke(); }
    void SearchClicked() { _onSearchButtonClicked.Invoke(); }

private:
    Engine::Event<void()> _onCloseButtonClicked;
    Engine::Event<void(const std::string&)> _onTextInput;
    Engine::Event<void()> _onRatingLeftButtonClicked;
    Engine::Event<void()> _onRatingRightButtonClicked;
    Engine::Event<void()> _onSearchButtonClicked;
};

// Adapts the shared row list to the search's interface and adds the item shown when there are no
// results.
class FriendSearchScrollView : public TemplateRowsView<IFriendSearchItemPresenter>, public IFriendSearchScrollView {
public:
    Engine::Ref<Engine::GameObject> _emptyItem;

    // Hands out the base class's own event, so subscribers are attached to the row list directly.
    Engine::Event<void(IFriendSearchItemPresenter&, int)>& OnItemReloaded() override { return RowReloaded(); }
    Engine::Event<void(float)>& OnDragEnd() override { return DragEnded(); }
    void Init() override { PrepareRows(); }
    void Setup(int rowCount) override { SetRowCount(rowCount); }
    void Reload() override { RefreshRows(); }
    void ShowEmptyItem() override { ShowEmpty(true); }
    void HideEmptyItem() override { ShowEmpty(false); }

private:
    void ShowEmpty(bool shown);
};

// A result row: the player's card, or the spinner while a further page loads.
class FriendSearchItemView : public Engine::MonoBehaviour, public IFriendSearchItemView {
public:
    // Shown and hidden through its alpha, opposite to _loadingGroup.
    Engine::Ref<Engine::CanvasGroup> _profileGroup;
    Engine::Ref<Engine::CanvasGroup> _loadingGroup;
    Engine::Ref<Shell::LoadingAnimation> _loadingAnimation;

    void SetProfileView() override { ShowGroups(true); }
    void SetLoadingView() override { ShowGroups(false); }
    void PlayLoadingAnimation() override { Spin(true); }
    void StopLoadingAnimation() override { Spin(false); }

private:
    void ShowGroups(bool profile);
    void Spin(bool on);
};

// ---- window ----

class IFriendSearchWindowPresenter {
public:
    virtual ~IFriendSearchWindowPresenter() = default;
    virtual void Show() = 0;
    virtual void Hide() = 0;
};

// Holds the criteria and the current search, and lets one page load run at a time. Starting a
// search while a load is running cancels that load; scrolling past the end then is ignored.
class FriendSearchWindowPresenter : public Engine::MonoBehaviour,
                                    public IFriendSearchWindowPresenter,
                                    public Engine::IInjectable {
    VT_INJECTABLE(FriendSearchWindowPresenter);

public:
    void Construct(IFriendSearchWindowModel& model, IFriendSearchWindowView& view,
                   IFriendSearchScrollPresenter& scroll, ITopSystemAccess& topSystem);

    // Keeps whatever session and rating were left from the last time the window was open.
    void Show() override { _view->Show(); }
    void Hide() override;

    const std::string& NameCriteria() const { return _nameCriteria; }
    std::int32_t RatingCriteria() const { return _ratingCriteria; }
    // Wraps around: below the minimum gives the maximum, above the maximum the minimum.
    void RatingCriteria(std::int32_t value);
    // Empty before the first search and after a cancel.
    const std::optional<FriendSearchSession>& CurrentSession() const { return _currentSession; }
    // True from the page request until its rows are in the list or the load is cancelled.
    bool IsLoading() const { return static_cast<bool>(_running); }

protected:
    // Uses the model and the scroll presenter, so Construct must have run.
    void Start() override;
    void OnDestroy() override;

private:
    void TextInput(const std::string& text);
    void LeftClicked();
    void RightClicked();
    // Begins again at page 1 with a fresh session, even if the criteria are unchanged.
    void SearchClicked();
    void ScrolledToEnd();
    // Loads the page the session points at, so the caller sets or raises the page number first.
    void LoadPage();
    // The steps after the players arrived; each answer is dropped once its load is no longer the running one.
    void PlayersFound(const std::shared_ptr<bool>& load, ShortProfiles players);
    // Runs with an empty id list when the invites request failed; the rows then carry no sent
    // mark.
    void InvitesFound(const std::shared_ptr<bool>& load, const ShortProfiles& players,
                      const std::vector<std::string>& invited);
    // Ends the load on success and on failure alike. It needs the session of this load still in
    // place, which holds because Cancel clears the flag and the session together.
    void Finish(const std::shared_ptr<bool>& load, FriendSearchItems rows);
    // Does nothing when no page is loading, and then leaves the finished session in place.
    void Cancel();

    IFriendSearchWindowModel* _model = nullptr;
    IFriendSearchWindowView* _view = nullptr;
    IFriendSearchScrollPresenter* _scroll = nullptr;
    ITopSystemAccess* _topSystem = nullptr;
    // The raw text including a leading "#"; the session holds the prepared form, so typing does
    // not affect pages still to be loaded.
    std::string _nameCriteria;
    std::int32_t _ratingCriteria = 0;
    // True when the text changed after the last arrow click. A search then goes back to the
    // default rating.
    bool _nameChangedLast = false;
    // The running page load, cleared when it ends or is stopped.
    std::shared_ptr<bool> _running;
    // Pages after the first read their criteria from here, so changing the name or rating has no
    // effect until the next search.
    std::optional<FriendSearchSession> _currentSession;
};

} // namespace VT::MainMenu::Friend
