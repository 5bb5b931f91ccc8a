/*
 * Binds the feed's items to recycled rows and turns friend activities into text, card and avatar.
 * The list presenter shares ownership of the item list, gives the scroll view its row count and
 * answers each reload event by handing the row the item at its index. The row presenter switches
 * between content and loading, then shows the one handler block that accepts the item's type. The
 * activity handler keeps its item, because a language change fills the view again from it. Both
 * presenters use their views unchecked when data arrives, so Construct has to run first.
 */
#include "menu/friends/ActivityFeedList.h"

#include "core/util/StringExtensions.h"
#include "core/util/TextFormat.h"
#include "data/localization/Localization.h"
#include "data/meta/TrophyRoadServerData.h"
#include "data/records/CardServerData.h"
#include "data/records/ViewRecords.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "menu/cards/views/ItemDataView.h"
#include "menu/services/ActivityService.h"
#include "menu/shell/BaseTweenAnimations.h"
#include "menu/shell/widgets/ScrollRectEx.h"
#include "menu/shell/widgets/TimeViews.h"

#include <utility>

namespace VT::MainMenu::Friend {

namespace {

using Models::FriendActivityType;

// When formatting yields no value, the looked-up text is returned as it is, so a text that cannot
// take the argument still shows something.
std::string Formatted(const std::string& key, const std::string& argument) {
    const std::string format = Localization::GetText(key);
    return TryFormatValues(format, argument).value_or(format);
}

} // namespace

// ---- the list ----

void ActivityScrollPresenter::Construct(IActivityScrollView& activityScrollView) {
    _activityScrollView = &activityScrollView;
    _activityScrollView->OnItemReloaded() += {this, &ActivityScrollPresenter::ItemReloaded};
    _activityScrollView->OnDragEnd() += {this, &ActivityScrollPresenter::DragEnd};
}

void ActivityScrollPresenter::OnDestroy() {
    // Still null when Construct never ran, in which case there are no subscriptions to remove.
    if (_activityScrollView) {
        _activityScrollView->OnItemReloaded() -= {this, &ActivityScrollPresenter::ItemReloaded};
        _activityScrollView->OnDragEnd() -= {this, &ActivityScrollPresenter::DragEnd};
    }
}

void ActivityScrollPresenter::SetData(std::shared_ptr<const ActivityItems> items) {
    // Stored before the view is told anything: ItemReloaded reads _data, so a row event raised
    // during Setup or Reload has to find the new list.
    _data = std::move(items);
    if (_data && !_data->empty()) {
        _activityScrollView->Setup(static_cast<int>(_data->size()));
        _activityScrollView->Reload();
    } else {
        // A null list and an empty one end the same way, with zero rows and no reload.
        _activityScrollView->Setup(0);
    }
}

void ActivityScrollPresenter::ItemReloaded(IActivityItemPresenter& row, int index) {
    // With 5 items, indices 0 to 4 are bound and index 5 leaves the row as it is. The sign is
    // tested before the cast, which would turn -1 into a huge unsigned number.
    if (_data && index >= 0 && static_cast<std::size_t>(index) < _data->size()) {
        row.SetData((*_data)[static_cast<std::size_t>(index)]);
    }
}

// Zero itself does not count: a release at -0.1 raises OnScrolledToEnd, one at 0 does not.
void ActivityScrollPresenter::DragEnd(float position) {
    // Released while pulled past the bottom.
    if (position < 0) {
        _onScrolledToEnd.Invoke();
    }
}

// ---- rows ----

void ActivityItemView::SetMode(ActivityItemViewMode mode) {
    // Any mode other than ActivityItem counts as loading. The two groups get opposite alphas and
    // stay active, so switching only changes which one can be seen.
    const bool item = mode == ActivityItemViewMode::ActivityItem;
    if (Engine::CanvasGroup* group = _activityCanvasGroup.Get()) {
        group->setAlpha(item ? 1.0F : 0.0F);
    }
    if (Engine::CanvasGroup* group = _loadingCanvasGroup.Get()) {
        group->setAlpha(item ? 0.0F : 1.0F);
    }
}

void ActivityItemView::PlayLoadingAnimation() {
    if (Shell::LoadingAnimation* spinner = _loadingAnimation.Get()) {
        spinner->StartAnimation();
    }
}

void ActivityItemView::StopLoadingAnimation() {
    if (Shell::LoadingAnimation* spinner = _loadingAnimation.Get()) {
        spinner->StopAnimation();
    }
}

void ActivityItemPresenter::Construct(IActivityItemView& activityItemView) {
    _activityItemView = &activityItemView;
}

void ActivityItemPresenter::Awake() {
    // The handlers are gathered once, here. SetData walks this list, so an item bound before Awake
    // finds no block to show.
    _activityHandlers = gameObject().GetComponentsInChildren<IActivityHandler>(true);
}

void ActivityItemPresenter::SetData(const ActivityItem& item) {
    // A null item returns before anything is touched, so the row keeps its present state.
    if (!item) {
        return;
    }
    // The type None marks a loading row; any other type is content and stops the spinner a
    // recycled row may still be running.
    if (item->Type() != ActivityItemType::None) {
        _activityItemView->SetMode(ActivityItemViewMode::ActivityItem);
        _activityItemView->StopLoadingAnimation();
    } else {
        _activityItemView->SetMode(ActivityItemViewMode::LoadingItem);
        _activityItemView->PlayLoadingAnimation();
    }
    // Every handler is hidden first, since a recycled row may still show the block of its previous
    // item. Showing waits until the loop is over, so just one block is opened. If several accept
    // the type, the last one wins; if none does, all stay hidden.
    IActivityHandler* chosen = nullptr;
    for (IActivityHandler* handler : _activityHandlers) {
        handler->Hide();
        if (handler->CanHandle(item->Type())) {
            chosen = handler;
        }
    }
    if (chosen) {
        chosen->Show(item);
    }
}

// ---- the activity block ----

std::string ActivityView::MessageOf(ActivityType type) {
    switch (type) {
    case FriendActivityType::FacebookLinked:
        return Formatted("UI_SOCIAL_FRIENDS_ACTIVITY_FBSTART", "");
    case FriendActivityType::ReachedMaxLevel:
        return Localization::GetText("UI_SOCIAL_FRIENDS_ACTIVITY_MAXLVLPROFILE");
    case FriendActivityType::PentakillEarnedFFA:
        return Localization::GetText("UI_SOCIAL_FRIENDS_ACTIVITY_FFAKILLS");
    case FriendActivityType::TriplekillEarned3V3:
        return Localization::GetText("UI_SOCIAL_FRIENDS_ACTIVITY_3V3KILLS");
    case FriendActivityType::EnteredGlobalTop100:
        return Localization::GetText("UI_SOCIAL_FRIENDS_ACTIVITY_GLOBALTOP100");
    case FriendActivityType::EnteredGlobalTop50:
        return Localization::GetText("UI_SOCIAL_FRIENDS_ACTIVITY_GLOBALTOP50");
    case FriendActivityType::EnteredGlobalTop10:
        return Localization::GetText("UI_SOCIAL_FRIENDS_ACTIVITY_GLOBALTOP10");
    case FriendActivityType::EnteredGlobalTop1:
        return Localization::GetText("UI_SOCIAL_FRIENDS_ACTIVITY_GLOBALTOP1");
    // Unknown ends up here as well, which is how Fill blanks the message when a card's record is
    // not found.
    default:
        return {};
    }
}

std::string ActivityView::MessageOf(ActivityType type, const DataContainers::CardServerData& card) {
    const std::string name = Localization::GetText(card.NameId());
    switch (type) {
    case FriendActivityType::CardMaxUpgrade:
        return Formatted("UI_SOCIAL_FRIENDS_ACTIVITY_MAXLVLCARD", name);
    case FriendActivityType::LegendaryCardOpen:
        return Formatted("UI_SOCIAL_FRIENDS_ACTIVITY_OPENLEGENDARY", name);
    case FriendActivityType::DealtMostDamage:
        return Formatted("UI_SOCIAL_FRIENDS_ACTIVITY_MOSTDAMAGE", name);
    default:
        return {};
    }
}

std::string ActivityView::LeagueText(const DataContainers::TrophyRoad::NewLeagueServerData* league,
                                     std::int32_t stage) const {
    // The league's GUID leads to the meta record that holds the name id. A null league, as Fill
    // may pass, or a missing adapter gives a null record instead of being dereferenced.
    const auto meta =
        league && _registryDataAdapter ? _registryDataAdapter->GetLeagueMetaDataById(league->GUID) : nullptr;
    if (!meta) {
        return {};
    }
    // The key ends in the upper-cased name id: a NameId of "gold" looks up
    // UI_LEAGUE_LEAGUE_TXT_GOLD.
    const std::string name = Localization::GetText("UI_LEAGUE_LEAGUE_TXT_" + StringExtensions::ToUpper(meta->NameId));
    // Stages 0, 1 and 2 add a numeral; -1 or 3 leaves the name alone.
    return stage >= 0 && stage <= 2 ? name + " " + IntExtensions::StageToRomanString(stage) : name;
}

// All SetMessage overloads end here. Empty text is written too, which clears the message a
// recycled row had before.
void ActivityView::Write(const std::string& text) {
    if (Engine::Text* message = _messageText.Get()) {
        message->setText(text);
    }
}

void ActivityView::SetMessage(ActivityType type) {
    Write(MessageOf(type));
}

void ActivityView::SetMessage(ActivityType type, const DataContainers::CardServerData& card) {
    Write(MessageOf(type, card));
}

void ActivityView::SetMessage(ActivityType type, const DataContainers::TrophyRoad::NewLeagueServerData* league,
                              std::int32_t stage) {
    // Only ReachedNewLeague has a league message; another kind passed to this overload clears the
    // line.
    Write(type == FriendActivityType::ReachedNewLeague
              ? Formatted("UI_SOCIAL_FRIENDS_ACTIVITY_NEWLEAGUE", LeagueText(league, stage))
              : std::string());
}

void ActivityView::SetCard(const std::shared_ptr<DataContainers::CardServerData>& card) {
    if (auto* icon = _cardIcon.Get()) {
        icon->SetData(card);
    }
}

void ActivityView::SetCardVisibility(bool visible) {
    if (auto* icon = _cardIcon.Get()) {
        icon->gameObject().SetActive(visible);
    }
}

void ActivityView::SetAvatar(std::int32_t avatarId) {
    // Without the adapter or its avatar list the image keeps the sprite it has.
    const auto avatars = _registryDataAdapter ? _registryDataAdapter->AvatarList() : nullptr;
    if (Engine::Image* image = _avatarImage.Get(); image && avatars) {
        image->setSprite(avatars->GetAvatar(avatarId));
    }
}

void ActivityView::SetNickname(const std::string& text) {
    if (Engine::Text* nickname = _nicknameText.Get()) {
        nickname->setText(text);
    }
}

void ActivityView::SetTime(const DateTime& time) {
    if (TimeSpanTextView* age = _timeSpanTextView.Get()) {
        age->SetTime(time, "");
    }
}

void ActivityHandler::Construct(IActivityView& activityView, ActivityProfilePresenter profilePresenter,
                                IRegistryDataAdapter& registryDataAdapter) {
    _activityView = &activityView;
    // The named wrapper is a by-value parameter that ends with this call, so the pointer kept is
    // to the presenter it refers to, which must outlive this handler.
    _profilePresenter = &profilePresenter.Get();
    _registryDataAdapter = &registryDataAdapter;
}

void ActivityHandler::Awake() {
    Localization::OnLanguageChange() += {this, &ActivityHandler::LanguageChanged};
}

void ActivityHandler::OnDestroy() {
    // The language event is reached statically and can outlive the row, so a subscription left
    // behind would call a destroyed handler.
    Localization::OnLanguageChange() -= {this, &ActivityHandler::LanguageChanged};
}

void ActivityHandler::Show(const ActivityItem& item) {
    // Stored before Fill, which takes no argument and reads the item from _data.
    _data = item;
    if (_data && _data->Profile()) {
        // The profile is handed over here and not in Fill, so a language change rewrites the texts
        // without binding the profile again.
        _profilePresenter->SetData(*_data->Profile());
    }
    Fill();
}

// Runs from Show and again on each language change. The change can come before an item was ever
// shown, hence the early return.
void ActivityHandler::Fill() {
    if (!_data || !_data->Activity() || !_activityView) {
        return;
    }
    const Models::FriendActivityModel& activity = *_data->Activity();
    // The card starts hidden and only the branch that finds a card record shows it again, so a
    // recycled row does not carry over the last item's card.
    _activityView->SetCardVisibility(false);
    _activityView->SetTime(activity.CreatedAt);
    switch (activity.ActivityType) {
    case FriendActivityType::FacebookLinked:
        _activityView->SetAvatar(activity.TryGetAvatarID(-1));
        _activityView->SetNickname(activity.TryGetFacebookName("-1"));
        _activityView->SetMessage(activity.ActivityType);
        break;
    case FriendActivityType::CardMaxUpgrade:
    case FriendActivityType::LegendaryCardOpen:
    case FriendActivityType::DealtMostDamage: {
        const auto card =
            _registryDataAdapter->GetDataById<DataContainers::CardServerData>(activity.TryGetCardId("-1"));
        if (card) {
            _activityView->SetMessage(activity.ActivityType, *card);
            // The icon gets its data before it is made visible, so it does not appear with the
            // previous card.
            _activityView->SetCard(card);
            _activityView->SetCardVisibility(true);
        } else {
            _activityView->SetMessage(FriendActivityType::Unknown);
        }
        break;
    }
    case FriendActivityType::ReachedNewLeague: {
        const auto league = _registryDataAdapter->GetLeagueServerData(activity.TryGetLeagueId(-1));
        // The league may be null, which LeagueText accepts. The local holds the record while the
        // view reads it through the raw pointer.
        _activityView->SetMessage(activity.ActivityType, league.get(), activity.TryGetLeagueStageId(-1));
        break;
    }
    default:
        _activityView->SetMessage(activity.ActivityType);
        break;
    }
    // Reached for every kind, even one with a blank message, and only after the fields above are
    // written.
    _activityView->ShowContent();
}

} // namespace VT::MainMenu::Friend
