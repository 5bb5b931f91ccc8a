/*
 * Redraws the parts of a player card when the data holder on the same object announces a record.
 * CardPiece::Awake finds the holder and subscribes DataChangedHandler, through which every piece
 * updates its own part of the display. The status, age and activity pieces also listen for
 * language changes and redraw from the values they stored or from the holder's current data.
 * Activity lines are built in NotificationText::Compose, whose formatting helper throws on a bad
 * translation; that exception ends as a log entry in DataChangedHandler. Absent widgets,
 * registries and profiles are tolerated, so a card may be only partly equipped.
 */
#include "menu/friends/ShortPlayerCard.h"

#include "core/util/KLogger.h"
#include "core/util/StringExtensions.h"
#include "core/util/TextFormat.h"
#include "data/adapter/RegistryDataAdapter.h"
#include "data/localization/Localization.h"
#include "data/meta/FriendGiftBalanceData.h"
#include "data/meta/TrophyRoadServerData.h"
#include "data/records/CardServerData.h"
#include "data/records/ViewRecords.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "menu/cards/views/ItemDataView.h"
#include "menu/friends/ActivitiesTab.h"
#include "menu/friends/FriendGifts.h"
#include "menu/shell/widgets/TimeViews.h"
#include "profile/model/ShortProfileModel.h"

#include <stdexcept>
#include <utility>

namespace VT::MainMenu::Friend::Card {

namespace {

using Models::FriendActivityType;
using Status = DataContainers::PlayerStatus;
using MainMenuClasses::View::BaseItemClasses::ItemDataView;

// A localized text's format that does not match its arguments fails the whole line.
template <class... A> std::string FormatOrThrow(const std::string& format, const A&... args) {
    std::optional<std::string> text = TryFormatValues(format, args...);
    // Throwing lets Compose abandon a line from inside a nested expression without testing each
    // part. The message carries the format, so the log shows which text did not fit its arguments.
    if (!text) {
        throw std::runtime_error("Input string was not in a correct format: \"" + format + "\".");
    }
    return std::move(*text);
}

std::string L(const std::string& key) {
    return Localization::GetText(key);
}

// Gives null when the registry or its avatar list is absent; callers hand that null straight to
// setSprite.
std::shared_ptr<Engine::Sprite> AvatarSprite(std::int32_t avatarId) {
    const std::shared_ptr<IRegistryDataAdapter> registry = RegistryDataAdapter::Instance();
    const auto avatars = registry ? registry->AvatarList() : nullptr;
    return avatars ? avatars->GetAvatar(avatarId) : nullptr;
}

void SetText(Engine::Text* text, const std::string& value) {
    if (text) {
        text->setText(value);
    }
}

} // namespace

// ---- the pieces' link to the holder ----

void CardPiece::Awake() {
    // The holder has to be on this same object. Without one the piece stays unsubscribed and
    // DataChangedHandler is not called through it.
    _holder = GetComponent<InfinityShortProfileDataView>();
    if (InfinityShortProfileDataView* holder = _holder.Get()) {
        holder->OnDataChanged += {this, &CardPiece::DataChangedHandler};
    }
}

// The holder may already be gone at this point, so it is looked up again before the handler is
// removed.
void CardPiece::OnDestroy() {
    if (InfinityShortProfileDataView* holder = _holder.Get(); holder && UnsubscribesFromData()) {
        holder->OnDataChanged -= {this, &CardPiece::DataChangedHandler};
    }
}

void PlayerAvatar::DataChangedHandler(const InfinityShortProfileData& data) {
    if (Engine::Image* image = _avatarImage.Get(); image && data.Profile) {
        image->setSprite(AvatarSprite(data.Profile->AvatarId));
    }
}

void PlayerLevel::DataChangedHandler(const InfinityShortProfileData& data) {
    if (data.Profile) {
        // Levels are stored from zero and shown from one: a stored 4 is drawn as "5".
        SetText(_levelText.Get(), FormatOrThrow("{0}", data.Profile->Level + 1));
    }
}

void PlayerRating::DataChangedHandler(const InfinityShortProfileData& data) {
    if (data.Profile) {
        SetText(_ratingText.Get(), std::to_string(data.Profile->RealRating));
    }
}

void PlayerButtonsInteractable::DataChangedHandler(const InfinityShortProfileData& data) {
    for (const Engine::Ref<Engine::Button>& button : _buttons) {
        if (Engine::Button* live = button.Get()) {
            live->setInteractable(data.Interactable);
        }
    }
}

// ---- the status line ----

void PlayerStatus::Awake() {
    // Set before the handlers are attached, so a language change that comes ahead of the first
    // record already has a date to redraw with. Date() drops the time of day, leaving today's
    // date.
    _lastSeen = DateTime::Now().Date();
    CardPiece::Awake();
    Localization::OnLanguageChange() += {this, &PlayerStatus::LanguageChanged};
}

// Does not call the base version, which would do nothing here because UnsubscribesFromData returns
// false for this piece. The language event outlives the card, so that handler must be removed.
void PlayerStatus::OnDestroy() {
    Localization::OnLanguageChange() -= {this, &PlayerStatus::LanguageChanged};
}

void PlayerStatus::DataChangedHandler(const InfinityShortProfileData& data) {
    // Without a profile the date is a default DateTime. That value reaches the screen only for the
    // Offline status, the one case that uses lastSeen.
    SetStatus(data.PlayerStatus, data.Profile ? data.Profile->LastSeen : DateTime());
}

void PlayerStatus::SetStatus(Status status, const DateTime& lastSeen) {
    // Stored ahead of the checks below, so LastStatus and a later language change see the newest
    // values even if nothing could be drawn this time.
    _lastStatus = status;
    _lastSeen = lastSeen;
    const DataContainers::FriendItemViewData* look = _friendItemViewData.get();
    Engine::Text* text = _statusText.Get();
    // The range test relies on Unknown being the first and Searching the last value of the enum's
    // displayable statuses. A status added after Searching is ignored until both this test and the
    // switch know it.
    if (!look || !text || status < Status::Unknown || status > Status::Searching) {
        return;
    }
    // Shared by the cases that show a fixed line. The time view writes to the status line while
    // Offline is shown, so it is unsubscribed first; otherwise a later refresh of the age could
    // replace the new text.
    const auto show = [&](const Engine::Color32& color, const std::string& line) {
        if (TimeSpanTextView* time = _timeView.Get()) {
            time->Unsubscribe();
        }
        text->setColor(color);
        text->setText(line);
    };
    switch (status) {
    case Status::Unknown:
        // The only status line that is a literal, so it stays the same in every language.
        show(look->OfflineTextColor, "Unknown");
        break;
    case Status::Offline:
        // The text itself is left to the time view, which gets the date and the localized wording.
        // This is why the case does not go through show, which would unsubscribe that view.
        text->setColor(look->OfflineTextColor);
        if (TimeSpanTextView* time = _timeView.Get()) {
            time->SetTime(lastSeen, L(look->OfflineText));
        }
        break;
    case Status::Online:
        show(look->OnlineTextColor, L(look->OnlineText));
        break;
    case Status::Invited:
        // When _showInvitedStatus is off, an invited friend looks the same as one who is online,
        // in both colour and text.
        show(_showInvitedStatus ? look->InvitedTextColor : look->OnlineTextColor,
             L(_showInvitedStatus ? look->InvitedText : look->OnlineText));
        break;
    case Status::InSquad:
        show(look->InSquadTextColor, L(look->InSquadText));
        break;
    case Status::PlayingFFA:
        show(look->BattlingTextColor, L(look->PlayingDUELText));
        break;
    case Status::PlayingTeam:
        show(look->BattlingTextColor, L(look->PlayingTeamText));
        break;
    case Status::Searching:
        show(look->SearchingTextColor, L(look->SearchingText));
        break;
    }
}

// ---- the activity's age ----

void NotificationTime::Awake() {
    _notificationTime = DateTime::Now().Date();
    CardPiece::Awake();
    Localization::OnLanguageChange() += {this, &NotificationTime::LanguageChanged};
}

void NotificationTime::OnDestroy() {
    Localization::OnLanguageChange() -= {this, &NotificationTime::LanguageChanged};
}

void NotificationTime::DataChangedHandler(const InfinityShortProfileData& data) {
    // A record without an activity keeps the time drawn before.
    if (!data.ActivityView) {
        return;
    }
    _notificationTime = data.ActivityView->CreatedAt();
    LanguageChanged();
}

// Serves both as the language handler and as the drawing step of DataChangedHandler. Setting the
// same time again makes the view write the age anew.
void NotificationTime::LanguageChanged() {
    if (TimeSpanTextView* time = _timeView.Get()) {
        time->SetTime(_notificationTime, "");
    }
}

// ---- the activity line ----

void NotificationText::Awake() {
    CardPiece::Awake();
    Localization::OnLanguageChange() += {this, &NotificationText::LanguageChanged};
}

void NotificationText::OnDestroy() {
    // Needed here because this piece keeps the default UnsubscribesFromData, so the base version
    // really removes the data handler.
    CardPiece::OnDestroy();
    Localization::OnLanguageChange() -= {this, &NotificationText::LanguageChanged};
}

// The finished line is not stored, as it mixes translated text with names. It is composed again
// from the holder's current record.
void NotificationText::LanguageChanged() {
    if (InfinityShortProfileDataView* holder = Holder()) {
        DataChangedHandler(holder->Data());
    }
}

void NotificationText::DataChangedHandler(const InfinityShortProfileData& data) {
    // A translation whose braces do not fit its arguments must not throw into the holder's event,
    // where other pieces are notified too. The error is logged and the line stays unwritten.
    try {
        Compose(data);
    } catch (const std::exception& error) {
        KLogger::LogError(std::string(error.what()) + " Check lokkit format (curly braces)");
    }
}

// Besides returning the name, this fills the card icon and turns it on, so calling it changes the
// display. For an unknown card the icon stays hidden, as Compose left it.
std::string NotificationText::CardName(const std::string& cardId) {
    const std::shared_ptr<IRegistryDataAdapter> registry = RegistryDataAdapter::Instance();
    const auto card = registry ? registry->GetDataById<DataContainers::CardServerData>(cardId) : nullptr;
    if (!card) {
        return "some card";
    }
    if (ItemDataView* icon = _cardIcon.Get()) {
        icon->SetData(card, nullptr);
        icon->gameObject().SetActive(true);
    }
    return card->NameId().empty() ? std::string() : L(card->NameId());
}

namespace {

// Joins the localized league name and the stage in Roman numerals. Without a registry or trophy
// road data a fixed English phrase stands in for both.
std::string LeagueName(int leagueId, int stageId) {
    const std::shared_ptr<IRegistryDataAdapter> registry = RegistryDataAdapter::Instance();
    if (!registry || !registry->TrophyRoadServerData()) {
        return "new league";
    }
    const auto league = registry->GetLeagueServerData(leagueId);
    const auto meta = league ? registry->GetLeagueMetaDataById(league->GUID) : nullptr;
    // Localization keys are in upper case: a NameId of "gold" leads to the key
    // UI_LEAGUE_LEAGUE_TXT_GOLD.
    const std::string nameId = meta ? StringExtensions::ToUpper(meta->NameId) : std::string();
    return Localization::GetText("UI_LEAGUE_LEAGUE_TXT_" + nameId) + " " + IntExtensions::StageToRomanString(stageId);
}

// Falls back to 0 while there is no sender or it has no gift size yet, so the help line can still
// be composed.
std::int32_t GiftSize() {
    FriendGiftSender* sender = FriendGiftSender::Instance();
    return sender ? sender->GiftSize().value_or(0) : 0;
}

} // namespace

void NotificationText::Compose(const InfinityShortProfileData& data) {
    if (!data.ActivityView) {
        return;
    }
    const ActivityRecord& activity = *data.ActivityView;
    SetText(_textLong.Get(), "");
    SetText(_textShort.Get(), "");
    // Only some activity types turn the icon or the rating on. Both are hidden first, so a card
    // reused for another activity does not keep them from the previous one.
    if (ItemDataView* icon = _cardIcon.Get()) {
        icon->gameObject().SetActive(false);
    }
    if (Engine::GameObject* rating = _playerRating.Get()) {
        rating->SetActive(false);
    }
    // Formatted before the switch, so a name format that fails stops the line for every activity
    // type.
    const std::string name = FormatOrThrow(_playerNameFormat, data.Profile ? data.Profile->Nickname : std::string());
    const auto writeLong = [&](const std::string& text) { SetText(_textLong.Get(), text); };
    // The short text is used by the lines that share the card with something else: the three that
    // show a card icon and BecameOnline, which shows the rating.
    const auto writeShort = [&](const std::string& text) { SetText(_textShort.Get(), text); };
    switch (activity.GetType()) {
    case FriendActivityType::FacebookLinked: {
        // The name from Facebook is preferred and gets the same styling as the nickname; an entry
        // without one uses the nickname.
        const std::string who =
            activity.FacebookName().empty() ? name : FormatOrThrow(_playerNameFormat, activity.FacebookName());
        writeLong(who + FormatOrThrow(L("UI_SOCIAL_FRIENDS_ACTIVITY_FBSTART"), std::string()));
        if (Engine::Image* avatar = _facebookAvatarImage.Get()) {
            avatar->setSprite(AvatarSprite(activity.AvatarId()));
        }
        break;
    }
    case FriendActivityType::SentHelp:
        // The tag opened here is closed inside the argument, after the number. With a gift size of
        // 20 the argument is "<sprite=1> 20</nobr>", which keeps the phrase, sprite and number on
        // one line.
        writeLong(name + "<nobr>" +
                  FormatOrThrow(L("UI_SOCIAL_FRIENDS_ACTIVITY_COMPLIMENT"),
                                FormatOrThrow("<sprite=1> {0}</nobr>", GiftSize())));
        break;
    case FriendActivityType::CardMaxUpgrade:
        writeShort(name + FormatOrThrow(L("UI_SOCIAL_FRIENDS_ACTIVITY_MAXLVLCARD"), CardName(activity.CardId())));
        break;
    case FriendActivityType::ReachedMaxLevel:
        // Texts without an argument are appended unformatted, so braces in such a translation are
        // not interpreted and cannot fail the line.
        writeLong(name + L("UI_SOCIAL_FRIENDS_ACTIVITY_MAXLVLPROFILE"));
        break;
    case FriendActivityType::LegendaryCardOpen:
        writeShort(name + FormatOrThrow(L("UI_SOCIAL_FRIENDS_ACTIVITY_OPENLEGENDARY"), CardName(activity.CardId())));
        break;
    case FriendActivityType::PentakillEarnedFFA:
        writeLong(name + L("UI_SOCIAL_FRIENDS_ACTIVITY_FFAKILLS"));
        break;
    case FriendActivityType::TriplekillEarned3V3:
        writeLong(name + L("UI_SOCIAL_FRIENDS_ACTIVITY_3V3KILLS"));
        break;
    case FriendActivityType::DealtMostDamage:
        writeShort(name + FormatOrThrow(L("UI_SOCIAL_FRIENDS_ACTIVITY_MOSTDAMAGE"), CardName(activity.CardId())));
        break;
    case FriendActivityType::ReachedNewLeague:
        writeLong(name + FormatOrThrow(L("UI_SOCIAL_FRIENDS_ACTIVITY_NEWLEAGUE"),
                                       LeagueName(activity.LeagueId(), activity.LeagueStageId())));
        break;
    case FriendActivityType::EnteredGlobalTop100:
        writeLong(name + L("UI_SOCIAL_FRIENDS_ACTIVITY_GLOBALTOP100"));
        break;
    case FriendActivityType::EnteredGlobalTop50:
        writeLong(name + L("UI_SOCIAL_FRIENDS_ACTIVITY_GLOBALTOP50"));
        break;
    case FriendActivityType::EnteredGlobalTop10:
        writeLong(name + L("UI_SOCIAL_FRIENDS_ACTIVITY_GLOBALTOP10"));
        break;
    case FriendActivityType::EnteredGlobalTop1:
        writeLong(name + L("UI_SOCIAL_FRIENDS_ACTIVITY_GLOBALTOP1"));
        break;
    case FriendActivityType::BecameOnline:
        writeShort(name + L("UI_SOCIAL_FRIENDS_ACTIVITY_GAMESTART"));
        // The one activity that shows the rating; it was hidden at the start of Compose.
        if (Engine::GameObject* rating = _playerRating.Get()) {
            rating->SetActive(true);
        }
        break;
    default:
        break;
    }
}

} // namespace VT::MainMenu::Friend::Card
