/*
 * Shows one clan's details and member rows, and lets the player join, leave, edit, message,
 * promote, demote, kick or befriend from them. Open and OnCurrentClanChanged both feed
 * OnClanReceived, which matches the rows to the member list, sets the buttons by the player's own
 * role and asks for short profiles. The profiles arrive later, fill the rows by member id and
 * cause a sort. Rows are pooled between uses, so the row list, the id lookup and the pool must
 * change together. Answers that call back into the window check its shared alive flag first, while
 * dialog buttons hold weak references. FinishOpening and FinishClosing run from the hooks that
 * AddClanInformationWindow sets.
 */
#include "menu/squads/clans/ClanInformationWindow.h"

#include "app/DialogWindowSystem.h"
#include "backend/client/ServiceManager.h"
#include "core/util/KLogger.h"
#include "core/util/StringExtensions.h"
#include "core/util/TextFormat.h"
#include "data/localization/Localization.h"
#include "data/records/RecordsRegistryData.h"
#include "data/records/ViewRecords.h"
#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Clipboard.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextMarkup.h"
#include "engine/ui/UiChild.h"
#include "engine/ui/UiLayout.h"
#include "menu/friends/FriendRequests.h"
#include "menu/services/AnalyticsUtils.h"
#include "menu/services/Friends.h"
#include "menu/services/InboxService.h"
#include "menu/shell/DialogWindowSystem.h"
#include "menu/shell/WarningWindow.h"
#include "menu/squads/clans/ClanEditWindow.h"
#include "menu/squads/clans/ClanMessageWindow.h"
#include "menu/squads/clans/ClanWindowParts.h"
#include "menu/squads/clans/RegionSelectionWindow.h"
#include "profile/model/Profile.h"
#include "profile/model/ProfileModel.h"
#include "profile/model/ShortProfileModel.h"
#include "profile/service/ProfileService.h"

#include <algorithm>

namespace VT {

// The role one step up, by adding one to the enum's value; Administrator is the ceiling and comes
// back unchanged, so the cast does not step past it.
Models::ClanMemberRole ClanAdministration::GetNextRole(Models::ClanMemberRole role) {
    return role == Models::ClanMemberRole::Administrator
               ? role
               : static_cast<Models::ClanMemberRole>(static_cast<std::int32_t>(role) + 1);
}

// The mirror of GetNextRole: one step down, with User as the floor, so demoting a User gives User
// again.
Models::ClanMemberRole ClanAdministration::GetPrevRole(Models::ClanMemberRole role) {
    return role == Models::ClanMemberRole::User ? role
                                                : static_cast<Models::ClanMemberRole>(static_cast<std::int32_t>(role) - 1);
}

// Both parameters are taken by value on purpose: the coroutine outlives the dialog callback that
// starts it, and a reference to the caller's string could dangle after the first suspension.
// Without a live clan service the task ends at once and changes nothing.
Engine::Task<> ClanAdministration::ChangeRoleTask(std::string targetId, Models::ClanMemberRole newRole) {
    if (Transport::ClanService* clans = MainMenu::Clans::LiveClans()) {
        // The result is kept in a local so that the object being awaited stays alive while the
        // coroutine is suspended.
        auto changed = clans->EditClanMemberRole(targetId, newRole);
        co_await *changed;
    }
}

} // namespace VT

namespace VT::MainMenu::Clans {

namespace {

void SetText(const Engine::Ref<Engine::Text>& label, const std::string& text) {
    if (Engine::Text* live = label.Get()) {
        live->setText(text);
    }
}

void ShowButton(const Engine::Ref<Engine::Button>& button, bool shown) {
    if (Engine::Button* live = button.Get()) {
        live->gameObject().SetActive(shown);
    }
}

// Reads the button's own active flag, not whether its parents are active. SetMemberItemControls
// relies on this: it sets the flag and reads it straight back, which works even while the row or
// the window content is hidden. A missing button counts as not shown.
bool ButtonShown(const Engine::Ref<Engine::Button>& button) {
    const Engine::Button* live = button.Get();
    return live && live->gameObject().activeSelf();
}

// Falls back to the raw format when the values can't be put into it, so a broken translation shows
// its placeholders instead of leaving the label empty.
template <class... A> std::string FormattedText(const std::string& format, const A&... args) {
    return TryFormatValues(format, args...).value_or(format);
}

std::shared_ptr<Models::ClanModel> PlayersClan() {
    const VT::Clan* clan = VT::Clan::Instance();
    return clan ? clan->CurrentClan() : nullptr;
}

// Empty while no profile is loaded; callers then compare member ids with an empty string.
std::string PlayerId() {
    const std::shared_ptr<ProfileModel> profile = Profile::Current();
    return profile ? profile->UserId : std::string();
}

// The event carries the info of the player's own clan, not of the clan on show, and nothing is
// logged when the player has no clan.
void LogClan(const std::string& operation, const std::string& valueB) {
    if (const std::shared_ptr<Models::ClanModel> clan = PlayersClan()) {
        AnalyticsClasses::AnalyticsUtils::LogClanEvent(clan->Info, operation, {}, valueB);
    }
}

// Null until the service manager is ready, and also null when the registered service is not a
// Transport::FriendService, so callers need just the one null check.
Transport::FriendService* LiveFriendService() {
    if (!ServiceManager::IsReady() || !ServiceManager::Instance()) {
        return nullptr;
    }
    return dynamic_cast<Transport::FriendService*>(ServiceManager::GetService<FriendService>().Get());
}

DialogWindowSystem* Dialogs() {
    return DialogWindowSystem::Instance();
}

// A shell dialog has to be closed through the shell's dialog system; any other kind is hidden
// directly.
void CloseDialog(DialogWindow& dialog) {
    if (auto* shown = dynamic_cast<Shell::DialogWindow*>(&dialog)) {
        Shell::DialogWindowSystem::Close(*shown);
    } else {
        dialog.ForceHideWindow();
    }
}

} // namespace

// --- ClanMemberItem

void ClanMemberItem::Awake() {
    Loaded(false);
}

// Runs when a row goes to the pool or the window content is hidden. Dropping both records here
// means that a pooled row has no member id, no name and a score of 0, and that its next member
// starts in the loading state instead of under the last one's name.
void ClanMemberItem::OnDisable() {
    Loaded(false);
    _memberData.reset();
    _playerData = nullptr;
}

// Swaps the two overlapping views of a row. Alpha alone would leave the invisible view clickable,
// so raycasts are switched too: the row's buttons sit inside the loaded view and can't be pressed
// until the profile has arrived.
void ClanMemberItem::Loaded(bool loaded) {
    if (Engine::CanvasGroup* shown = _loadedStateViewCanvasGroup.Get()) {
        shown->setAlpha(loaded ? 1.0F : 0.0F);
        shown->setBlocksRaycasts(loaded);
    }
    if (Engine::CanvasGroup* loading = _loadingStateViewCanvasGroup.Get()) {
        loading->setAlpha(loaded ? 0.0F : 1.0F);
    }
}

// Empty on a row that has no member at present; OnClanReceived and UpdateFriendInviteButtons use
// this to tell such rows apart.
std::optional<std::string> ClanMemberItem::ClanMemberId() const {
    return _memberData ? std::optional<std::string>(_memberData->GUID) : std::nullopt;
}

std::optional<std::string> ClanMemberItem::ClanMemberName() const {
    return _playerData ? std::optional<std::string>(_playerData->Nickname) : std::nullopt;
}

// Rows still waiting for their profile count as 0, so they sort below members with a positive
// rating.
std::int64_t ClanMemberItem::ClanMemberScore() const {
    return _playerData ? _playerData->RealRating : 0;
}

Models::ClanMemberRole ClanMemberItem::ClanMemberRole() const {
    return _memberData ? _memberData->Role : Models::ClanMemberRole::User;
}

bool ClanMemberItem::PromoteButtonActive() const { return ButtonShown(_promoteButton); }
void ClanMemberItem::PromoteButtonActive(bool value) { ShowButton(_promoteButton, value); }
bool ClanMemberItem::DemoteButtonActive() const { return ButtonShown(_demoteButton); }
void ClanMemberItem::DemoteButtonActive(bool value) { ShowButton(_demoteButton, value); }
bool ClanMemberItem::KickButtonActive() const { return ButtonShown(_kickButton); }
void ClanMemberItem::KickButtonActive(bool value) { ShowButton(_kickButton, value); }

bool ClanMemberItem::FriendRequestButtonInteractable() const {
    const Engine::Button* button = _friendRequestButton.Get();
    return button && button->interactable();
}

void ClanMemberItem::FriendRequestButtonInteractable(bool value) {
    if (Engine::Button* button = _friendRequestButton.Get()) {
        button->setInteractable(value);
    }
}

// The data is stored before the window is called, because SetMemberItemControls reads the member
// id and role back from this row. Name, score and avatar are not touched; they come later through
// SetPlayerData.
void ClanMemberItem::SetMemberData(const Models::ClanMemberModel& memberData) {
    _memberData = memberData;
    SetText(_roleText, Localization::GetText(memberData.FormatRole()));
    if (ClanInformationWindow* context = _context.Get()) {
        context->SetMemberItemControls(*this);
    }
}

// The second half of filling a row, after SetMemberData. A null profile clears the stored one and
// leaves the view as it was.
void ClanMemberItem::SetPlayerData(std::shared_ptr<ShortProfileModel> playerData) {
    _playerData = std::move(playerData);
    if (!_playerData) {
        return;
    }
    // Nicknames are typed by players, so markup in them is escaped before it reaches the label.
    SetText(_nameText, Engine::TextMarkup::Escape(_playerData->Nickname));
    if (Engine::Image* avatar = _avatarImage.Get()) {
        if (const auto avatars = RecordsRegistryData::AvatarList()) {
            avatar->setSprite(avatars->GetAvatar(_playerData->AvatarId));
        }
    }
    Loaded(true);
    SetText(_scoreText, std::to_string(_playerData->RealRating));
}

// Place counts from zero: place 0 shows "1" and the first medal, place 2 shows "3" and the third,
// and place 3 shows "4" with the medal image hidden.
void ClanMemberItem::SetPlace(int place) {
    SetText(_placeText, std::to_string(place + 1));
    if (Engine::Image* image = _placeImage.Get()) {
        const bool medal = place >= 0 && place < 3;
        image->gameObject().SetActive(medal);
        // The sprite array may hold fewer than three entries; a medal place without an entry keeps
        // the image's current sprite.
        if (medal && static_cast<std::size_t>(place) < _placeSpriteArray.size()) {
            image->setSprite(_placeSpriteArray[static_cast<std::size_t>(place)]);
        }
    }
}

// --- ClanInformationWindow

ClanInformationWindow* ClanInformationWindow::Instance() {
    return _instance->Get();
}

void ClanInformationWindow::Awake() {
    // The first window keeps the singleton slot. A second one logs the error, does not replace it,
    // and still wires its own buttons below.
    if (_instance->Get()) {
        KLogger::LogError("Duplicate instance of ClanInformationWindow singleton!");
    } else {
        *_instance = this;
    }
    if (Engine::Button* message = _messageButton.Get()) {
        message->onClick().AddListener([] {
            if (ClanMessageWindow* window = ClanMessageWindow::Instance()) {
                window->Open();
            }
        });
    }
    if (Engine::Button* join = _joinButton.Get()) {
        join->onClick().AddListener({this, &ClanInformationWindow::OnJoinButtonPressed});
    }
    if (Engine::Button* leave = _leaveButton.Get()) {
        leave->onClick().AddListener({this, &ClanInformationWindow::OnLeaveClanButtonPressed});
    }
    if (Engine::Button* copy = _copyIdButton.Get()) {
        copy->onClick().AddListener({this, &ClanInformationWindow::CopyClanId});
    }
    // The event belongs to Localization and outlives the window, so OnDestroy has to remove this
    // same delegate.
    Localization::OnLanguageChange() += Engine::Delegate<void()>(this, &ClanInformationWindow::SetInformationViewOnLanguageChange);
}

void ClanInformationWindow::SetInformationViewOnLanguageChange() {
    // The access type is a translated word, so it is looked up again in the new language. Before
    // the first clan is shown there is nothing to refresh.
    if (Clan) {
        SetText(_typeValueText, GetAccessTypeTextValue(Clan->AccessType));
    }
}

void ClanInformationWindow::OnDestroy() {
    // Both this subscription and the edit window's are held by objects that can outlive this one,
    // so they are removed here. Clearing the alive flag makes service answers still on their way
    // return without touching the window.
    Localization::OnLanguageChange() -= Engine::Delegate<void()>(this, &ClanInformationWindow::SetInformationViewOnLanguageChange);
    *_alive = false;
    Follow(nullptr);
    OnClanEditWindowClosed();
    // A duplicate being destroyed must not clear the slot that the first window holds.
    if (_instance->Get() == this) {
        *_instance = nullptr;
    }
}

void ClanInformationWindow::Trigger(const char* name) {
    if (Engine::Animator* animator = _animator.Get()) {
        animator->SetTrigger(name);
    }
}

// Moves the change subscription from the old clan to the new one. Leaving the old clan first means
// that following the same clan twice still gives one call per change; null just stops following.
void ClanInformationWindow::Follow(std::shared_ptr<Models::ClanModel> clan) {
    if (_followed) {
        _followed->Info.OnChanged -= {this, &ClanInformationWindow::InfoChanged};
    }
    _followed = std::move(clan);
    if (_followed) {
        _followed->Info.OnChanged += {this, &ClanInformationWindow::InfoChanged};
    }
}

// The show hook runs before the rows are filled, so the content is already active when they are
// created or woken. Friends and sent invites are asked for last, since their answers dim buttons
// on rows that must exist by then.
void ClanInformationWindow::Open(const Models::ClanInfoModel& data) {
    Trigger("ShowWindow");
    if (_onShown) {
        _onShown();
    }
    const std::shared_ptr<Models::ClanModel> own = PlayersClan();
    // The clan is copied: the info handed in may be the followed clan's, which a refill replaces.
    const Models::ClanInfoModel shown = data;
    // Only the player's own clan is followed for later changes; another clan is shown as the
    // snapshot passed in.
    if (own && own->Info.GUID == shown.GUID) {
        Follow(own);
    }
    OnClanReceived(shown);
    if (Transport::FriendService* friends = LiveFriendService()) {
        friends->FetchFriends(std::nullopt, std::nullopt,
                              [this, alive = _alive](bool success, int count, int skip,
                                                     const Transport::FriendService::FriendIds& ids) {
                                  // The lambda keeps its own share of the flag, so the flag can
                                  // still be read after the window is destroyed; the window itself
                                  // may be used only once the flag has been checked.
                                  if (*alive) {
                                      FriendsReceived(success, count, skip, ids);
                                  }
                              });
        friends->GetInvites([this, alive = _alive](bool success, const Transport::FriendService::InviteCollection& invites) {
            if (*alive) {
                FriendInvitesReceived(success, invites);
            }
        });
    }
}

void ClanInformationWindow::HideWindow() {
    Trigger("HideWindow");
    if (_onHidden) {
        _onHidden();
    }
}

// Shows the player's clan afresh from a copy of its info, so a refill of the model during the
// update can't change the data being read. Without a valid clan the window keeps what it shows.
void ClanInformationWindow::OnCurrentClanChanged() {
    if (const std::shared_ptr<Models::ClanModel> own = PlayersClan(); own && own->ValidClan()) {
        const Models::ClanInfoModel info = own->Info;
        OnClanReceived(info);
    }
}

// Null both for an unknown id and for a row that has been destroyed. In the second case
// OnClanReceived gets a new row and overwrites the stale lookup entry.
ClanMemberItem* ClanInformationWindow::Row(const std::string& memberId) const {
    const auto found = _clanMemberItemIdLookup.find(memberId);
    return found == _clanMemberItemIdLookup.end() ? nullptr : found->second.Get();
}

// Brings the rows in line with the new member list instead of rebuilding them: rows of members who
// left go to the pool, rows of members who stayed are kept, and new members take a pooled or new
// row. Safe to repeat with the same clan, which changes no row's owner.
void ClanInformationWindow::OnClanReceived(const Models::ClanInfoModel& clan) {
    Clan = clan;
    const Models::ClanInfoModel& shown = *Clan;
    // Walks backwards because entries are erased on the way. With five rows, erasing index 2
    // shifts rows 3 and 4, which were already checked, and the next index is 1. The test before
    // the decrement also ends the unsigned count at 0 without wrapping.
    for (std::size_t i = _clanMemberItems.size(); i-- > 0;) {
        ClanMemberItem* row = _clanMemberItems[i].Get();
        // The id is copied out before the row is switched off: SetActive(false) leads to
        // OnDisable, which clears the member data, and the lookup entry below could then not be
        // found.
        const std::optional<std::string> id = row ? row->ClanMemberId() : std::nullopt;
        const bool member = id && std::any_of(shown.Members.begin(), shown.Members.end(), [&](const auto& each) {
                                // Here strcmpic is true on a match, unlike strcmp, which gives 0.
                                return StringExtensions::strcmpic(each.GUID, *id);
                            });
        if (member) {
            continue;
        }
        if (row) {
            _memberItemPool.push_back(row);
            row->gameObject().SetActive(false);
        }
        if (id) {
            _clanMemberItemIdLookup.erase(*id);
        }
        _clanMemberItems.erase(_clanMemberItems.begin() + static_cast<std::ptrdiff_t>(i));
    }
    for (const Models::ClanMemberModel& member : shown.Members) {
        // A GUID listed twice finds the row made for its first entry, so the member still has one
        // row, which ends up with the data of the later entry.
        ClanMemberItem* row = Row(member.GUID);
        if (!row) {
            // Pooled references may point to destroyed rows, so entries are dropped until a live
            // one turns up or the pool is empty.
            while (!row && !_memberItemPool.empty()) {
                row = _memberItemPool.back().Get();
                _memberItemPool.pop_back();
            }
            Engine::RectTransform* holder = _clanMemberItemHolder.Get();
            if (!row && holder && _rowTemplate) {
                row = _rowTemplate(*holder);
                if (row) {
                    // This listener is added once, when the row is made, and stays with it through
                    // the pool. It captures the row and not a member id, so a press acts on
                    // whoever the row shows at that moment.
                    if (Engine::Button* befriend = row->_friendRequestButton.Get()) {
                        befriend->onClick().AddListener(
                            [self = Engine::Ref<ClanInformationWindow>(this), made = Engine::Ref<ClanMemberItem>(row)] {
                                ClanInformationWindow* live = self.Get();
                                if (live && made.Get()) {
                                    live->OnFriendRequestButtonPressed(*made.Get());
                                }
                            });
                    }
                    // Must come before SetMemberData, which reaches SetMemberItemControls through
                    // this context.
                    row->SetContext(*this);
                }
            }
            // Without a holder, a template or a row from the template, the member is left out of
            // the list, though still counted in the header.
            if (!row) {
                continue;
            }
            _clanMemberItems.emplace_back(row);
            _clanMemberItemIdLookup[member.GUID] = row;
        }
        // The row is woken before it gets its data, because both Awake and OnDisable put it back
        // into the loading state.
        row->gameObject().SetActive(true);
        row->SetMemberData(member);
    }
    InitInformationView(shown);

    const std::string me = PlayerId();
    const auto own = std::find_if(shown.Members.begin(), shown.Members.end(),
                                  [&](const auto& each) { return StringExtensions::strcmpic(each.GUID, me); });
    const bool isMember = own != shown.Members.end();
    // Officers are the roles above Elder; both editing and clan messages need one.
    const bool officer = isMember && own->Role > Models::ClanMemberRole::Elder;
    ShowButton(_editButton, officer);
    ShowButton(_messageButton, officer);
    ShowButton(_leaveButton, isMember);
    const std::shared_ptr<Models::ClanModel> players = PlayersClan();
    // Joining is offered only to a player who is neither in this clan nor in any other valid one.
    ShowButton(_joinButton, !isMember && !(players && players->ValidClan()));
    if (Engine::Button* join = _joinButton.Get()) {
        // The button stays pressable even when the clan is closed to the player: only its sprite
        // changes, and OnJoinButtonPressed then explains the refusal.
        join->setInteractable(true);
        const std::shared_ptr<ProfileModel> profile = Profile::Current();
        const std::int64_t rating = profile ? profile->RealRating().Value() : 0;
        const bool open = rating >= shown.MinLevel && static_cast<std::int32_t>(shown.Members.size()) < MemberLimit;
        if (auto* image = join->gameObject().GetComponent<Engine::Image>()) {
            image->setSprite(open ? _JoinButtonGreen : _JoinButtonWhite);
        }
    }

    // The ids come from the lookup, so profiles are asked for only where a row exists to receive
    // them. Every refresh asks again for all of them, rows that already have a profile included.
    std::vector<std::string> ids;
    ids.reserve(_clanMemberItemIdLookup.size());
    for (const auto& [id, row] : _clanMemberItemIdLookup) {
        ids.push_back(id);
    }
    // Readiness is checked before the service is looked up; without it the rows keep their loading
    // or earlier state.
    ProfileService* profiles =
        ServiceManager::IsReady() ? ServiceManager::GetService<ProfileService>().Get() : nullptr;
    if (profiles && !ids.empty()) {
        profiles->GetShortProfiles(ids, [this, alive = _alive](bool success, const IProfileService::ShortProfileList& list) {
            if (*alive) {
                OnShortProfilesReceived(success, list);
            }
        });
    }
}

void ClanInformationWindow::InitInformationView(const Models::ClanInfoModel& data) {
    if (Engine::Image* banner = _guildBannerImage.Get()) {
        if (const auto banners = RecordsRegistryData::GuildBannerList()) {
            banner->setSprite(banners->GetBanner(data.Emblem.Id));
        }
    }
    // Players write these: shown as typed, never read as markup.
    SetText(_guildNameText, Engine::TextMarkup::Escape(data.Name));
    SetText(_guildDescriptionText, Engine::TextMarkup::Escape(data.Description));
    // The format receives two values in this order: the present number of members and the limit. A
    // clan of 12 passes 12, then MemberLimit.
    SetText(_guildMemberCountText,
            FormattedText(_guildMemberCountFormat, static_cast<std::int32_t>(data.Members.size()), MemberLimit));
    SetText(_guildScoreValueText, std::to_string(data.Score));
    SetText(_regionValueText, RegionSelectionItem::TitleCase(data.Country));
    SetText(_typeValueText, GetAccessTypeTextValue(data.AccessType));
    SetText(_requiredTrophiesValueText, std::to_string(data.MinLevel));
    SetText(_clanIdValueText, data.GUID);
}

std::string ClanInformationWindow::GetAccessTypeTextValue(Models::ClanAccessType type) {
    switch (type) {
    case Models::ClanAccessType::Public:
        return Localization::GetText("UI_SOCIAL_GUILD_ACCESS_TYPE_PUBLIC");
    case Models::ClanAccessType::Private:
        return Localization::GetText("UI_SOCIAL_GUILD_ACCESS_TYPE_PRIVATE");
    }
    // Reached only by a value outside the enum, for example one cast from an unknown number; the
    // label is then empty.
    return {};
}

// The answer may come after the member list has changed, so profiles are matched by id, and one
// whose row is gone is skipped. The sort has to follow, because the scores it uses arrive here.
void ClanInformationWindow::OnShortProfilesReceived(bool success, const IProfileService::ShortProfileList& shortProfiles) {
    if (!success || !shortProfiles) {
        return;
    }
    for (const std::shared_ptr<ShortProfileModel>& profile : *shortProfiles) {
        if (ClanMemberItem* row = profile ? Row(profile->UserId) : nullptr) {
            row->SetPlayerData(profile);
        }
    }
    SortClanMembers();
}

void ClanInformationWindow::SortClanMembers() {
    // The comparison below dereferences rows without a check, so destroyed ones must be removed
    // first.
    std::erase_if(_clanMemberItems, [](const Engine::Ref<ClanMemberItem>& row) { return !row.Get(); });
    std::stable_sort(_clanMemberItems.begin(), _clanMemberItems.end(),
                     [](const Engine::Ref<ClanMemberItem>& a, const Engine::Ref<ClanMemberItem>& b) {
                         const std::int64_t first = a.Get()->ClanMemberScore();
                         const std::int64_t second = b.Get()->ClanMemberScore();
                         if (first != second) {
                             return first > second;
                         }
                         // A missing nickname goes first.
                         return a.Get()->ClanMemberName() < b.Get()->ClanMemberName();
                     });
    // Each row in turn is moved to the end of its parent, which leaves them in sorted order.
    // Children A, B, C with the sorted order C, A, B go through A B C, then B C A, then C A B.
    // Pooled rows under the same parent end up in front.
    for (const Engine::Ref<ClanMemberItem>& row : _clanMemberItems) {
        Engine::Transform& at = row.Get()->transform();
        if (Engine::Transform* parent = at.parent()) {
            at.SetSiblingIndex(parent->childCount() - 1);
        }
    }
    // Places are handed out in a second pass, once no row will move any more, so
    // SiblingIndexChanged sees the final positions.
    for (std::size_t i = 0; i < _clanMemberItems.size(); ++i) {
        _clanMemberItems[i].Get()->SetPlace(static_cast<int>(i));
        _clanMemberItems[i].Get()->SiblingIndexChanged();
    }
}

// Sets which actions the player has on this member and wires them. The rights come from Clan,
// which OnClanReceived stores before it fills any row; with no clan all three buttons are hidden.
void ClanInformationWindow::SetMemberItemControls(ClanMemberItem& memberItem) {
    const std::string me = PlayerId();
    const std::string target = memberItem.ClanMemberId().value_or("");
    const bool shown = Clan.has_value();
    memberItem.DemoteButtonActive(shown && Clan->CanDemote(me, target));
    memberItem.PromoteButtonActive(shown && Clan->CanPromote(me, target));
    memberItem.KickButtonActive(shown && Clan->CanKick(me, target));
    const Models::ClanMemberRole role = memberItem.ClanMemberRole();
    const Engine::Ref<ClanInformationWindow> self(this);
    const Engine::Ref<ClanMemberItem> row(&memberItem);
    // Earlier listeners are removed first because this runs on every refresh; otherwise one press
    // would act once per refresh, and a reused row would still act on its former member. A hidden
    // button is left without a listener.
    const auto wire = [](const Engine::Ref<Engine::Button>& button, bool active, std::function<void()> action) {
        Engine::Button* live = button.Get();
        if (!live) {
            return;
        }
        live->onClick().RemoveAllListeners();
        if (active) {
            live->onClick().AddListener(std::move(action));
        }
    };
    // The id and role are captured by value as they are now; a role change reaches the button when
    // SetMemberData runs again.
    wire(memberItem._promoteButton, memberItem.PromoteButtonActive(), [self, target, role] {
        if (ClanInformationWindow* live = self.Get()) {
            live->Promote(target, role);
        }
    });
    wire(memberItem._demoteButton, memberItem.DemoteButtonActive(), [self, target, role] {
        if (ClanInformationWindow* live = self.Get()) {
            live->Demote(target, role);
        }
    });
    wire(memberItem._kickButton, memberItem.KickButtonActive(), [self, row] {
        ClanInformationWindow* live = self.Get();
        if (live && row.Get()) {
            live->Kick(*row.Get());
        }
    });
    // Players can't befriend themselves. This only switches the button off; it does not turn it on
    // for the others, so it can't undo what the friend lists have dimmed.
    if (StringExtensions::strcmpic(target, me)) {
        memberItem.FriendRequestButtonInteractable(false);
    }
}

void ClanInformationWindow::Promote(const std::string& memberId, Models::ClanMemberRole currentRole) {
    ShowRoleChangeNotification(memberId, true, ClanAdministration::GetNextRole(currentRole));
    LogClan("upgrade", memberId);
}

void ClanInformationWindow::Demote(const std::string& memberId, Models::ClanMemberRole currentRole) {
    ShowRoleChangeNotification(memberId, false, ClanAdministration::GetPrevRole(currentRole));
    LogClan("downgrade", memberId);
}

// Asks before a role is changed. The new role was worked out before the dialog opened, so the
// answer applies exactly the role that the text was built for.
void ClanInformationWindow::ShowRoleChangeNotification(const std::string& memberId, bool isPromote,
                                                       Models::ClanMemberRole newRole) {
    DialogWindowSystem* dialogs = Dialogs();
    if (!dialogs) {
        return;
    }
    const ClanMemberItem* row = Row(memberId);
    // Until the member's profile has arrived there is no nickname, and the question is shown with
    // an empty name.
    const std::string nickname = row ? row->ClanMemberName().value_or("") : std::string();
    std::string text = FormattedText(
        Localization::GetText(isPromote ? "UI_SOCIAL_GUILDWIN_TXT_UPSURE" : "UI_SOCIAL_GUILDWIN_TXT_DEMOTESURE"),
        nickname);
    // Promoting to the top role gets an extra sentence. The check on isPromote keeps it out of the
    // demotion text.
    if (isPromote && newRole == Models::ClanMemberRole::Administrator) {
        text += Localization::GetText("UI_SOCIAL_GUILDWIN_TXT_CHANGEADMIN");
    }
    dialogs->Builder()
        .SetType("GuildWin")
        .SetCaption(Localization::GetText("UI_SOCIAL_GUILDWIN_DIALOG_TXT_CONFIRM_HEADER"))
        .SetHasClose(true)
        .SetContent(text)
        .SetButton(Localization::GetText("UI_SOCIAL_GUILDWIN_DIALOG_BTN_YES"), DialogWindowButtonType::Green,
                   [self = Engine::Ref<ClanInformationWindow>(this), memberId, newRole](DialogWindow&) {
                       if (ClanInformationWindow* live = self.Get()) {
                           // The coroutine belongs to the window, so FinishClosing, which stops
                           // all coroutines, also ends its wait for the answer.
                           live->StartCoroutine(ClanAdministration::ChangeRoleTask(memberId, newRole));
                       }
                   })
        .SetButton(Localization::GetText("UI_SOCIAL_GUILDWIN_DIALOG_BTN_NO"), DialogWindowButtonType::Blue,
                   [](DialogWindow&) {})
        .Show();
}

void ClanInformationWindow::Kick(ClanMemberItem& memberItem) {
    DialogWindowSystem* dialogs = Dialogs();
    if (!dialogs) {
        return;
    }
    dialogs->Builder()
        .SetType("GuildWin")
        .SetCaption(Localization::GetText("UI_SOCIAL_GUILDWIN_DIALOG_TXT_CONFIRM_HEADER"))
        .SetContent(FormattedText(Localization::GetText("UI_SOCIAL_GUILDWIN_TXT_KICKSURE"),
                                  memberItem.ClanMemberName().value_or("")))
        .SetButton(
            Localization::GetText("UI_SOCIAL_GUILDWIN_DIALOG_BTN_YES"), DialogWindowButtonType::Red,
            [self = Engine::Ref<ClanInformationWindow>(this), row = Engine::Ref<ClanMemberItem>(&memberItem)](
                DialogWindow& dialog) {
                // Window and row are both checked again at the time of the press, since either may
                // have been destroyed while the dialog was open. The dialog is passed on because
                // KickClanMember closes it itself.
                ClanInformationWindow* live = self.Get();
                if (live && row.Get()) {
                    live->KickClanMember(dialog, *row.Get());
                }
            },
            false)
        .SetButton(Localization::GetText("UI_SOCIAL_GUILDWIN_DIALOG_BTN_NO"), DialogWindowButtonType::Green,
                   [](DialogWindow&) {})
        .Show();
}

// The dialog stays until the service answers, whether the kick succeeds or fails; with no service
// or no member id it closes at once.
void ClanInformationWindow::KickClanMember(DialogWindow& window, ClanMemberItem& memberItem) {
    const std::string memberId = memberItem.ClanMemberId().value_or("");
    Transport::ClanService* clans = LiveClans();
    if (!clans || memberId.empty()) {
        CloseDialog(window);
        return;
    }
    // The answer needs the dialog and the inbox but not this window, so it holds a weak reference
    // to the dialog and no alive flag. The letter is still sent if the window has gone by then.
    clans->KickClanMember(memberId, [dialog = Engine::Ref<DialogWindow>(&window)](bool success, const std::string& kicked) {
        if (DialogWindow* live = dialog.Get()) {
            CloseDialog(*live);
        }
        // The letter tells of a kick that happened: a refused kick writes nobody.
        if (success) {
            if (Transport::InboxService* inbox = LiveInbox()) {
                inbox->PostInboxMessage("UI_PROFILE_INBOX_TXT_MESSAGE_SENT", "INBOX_KICK_BODY", {kicked}, nullptr);
            }
        }
    });
    LogClan("kick", memberId);
}

void ClanInformationWindow::OnFriendRequestButtonPressed(ClanMemberItem& memberItem) {
    Friends* friends = Friends::Instance();
    const std::optional<std::string> memberId = memberItem.ClanMemberId();
    if (!friends || !memberId) {
        return;
    }
    using Status = Transport::FriendService::FriendInviteSentStatus;
    friends->SendInvite(*memberId, "Clan", [row = Engine::Ref<ClanMemberItem>(&memberItem)](Status status, const std::string&) {
        // In all three cases another invite would be pointless, so the button goes off. Any other
        // status leaves it on for a second try, and every status goes to the shared handler below.
        if (status == Status::OK || status == Status::ALREADY_FRIENDS || status == Status::ALREADY_INVITED) {
            if (ClanMemberItem* live = row.Get()) {
                live->FriendRequestButtonInteractable(false);
            }
        }
        Friend::FriendInviteSentStatusHelper::HandleFriendInviteSentStatus(status, "ClanInformationWindow");
    });
}

void ClanInformationWindow::FriendsReceived(bool success, int, int, const Transport::FriendService::FriendIds& friendList) {
    if (success && friendList) {
        UpdateFriendInviteButtons(*friendList);
    }
}

void ClanInformationWindow::FriendInvitesReceived(bool success,
                                                  const Transport::FriendService::InviteCollection& inviteCollectionModel) {
    if (success && inviteCollectionModel) {
        UpdateFriendInviteButtons(inviteCollectionModel->UserSentInvites());
    }
}

// Shared by the friend list and the sent invites. It only switches buttons off, so the two answers
// may arrive in either order without undoing each other.
void ClanInformationWindow::UpdateFriendInviteButtons(const std::vector<std::string>& friendList) {
    for (const Engine::Ref<ClanMemberItem>& each : _clanMemberItems) {
        ClanMemberItem* row = each.Get();
        const std::optional<std::string> id = row ? row->ClanMemberId() : std::nullopt;
        if (id && std::find(friendList.begin(), friendList.end(), *id) != friendList.end()) {
            row->FriendRequestButtonInteractable(false);
        }
    }
}

void ClanInformationWindow::CopyClanId() {
    if (!Clan) {
        return;
    }
    Engine::Clipboard::SetText(Clan->GUID);
    if (Shell::WarningWindow* warning = Shell::WarningWindow::Instance()) {
        warning->ShowWarning(transform().position(), Localization::GetText("UI_SOCIAL_GUILDWIN_TXT_IDCOPY"),
                             Shell::WarningWindow::WarningType::MESSAGE, "ClanInformationWindow", nullptr, nullptr,
                             Shell::WarningWindow::WarningIcon::NONE, Shell::WarningWindow::WatningFont::Novarese);
    }
}

// The type is a WarningType passed as an int; callers cast it in and it is cast back here. The key
// is a localization key, not the text to show.
void ClanInformationWindow::ShowWarning(const std::string& key, int type) {
    if (Shell::WarningWindow* warning = Shell::WarningWindow::Instance()) {
        warning->ShowWarning(Engine::Vector3{}, Localization::GetText(key),
                             static_cast<Shell::WarningWindow::WarningType>(type), "ClanInformationWindow", nullptr,
                             nullptr, Shell::WarningWindow::WarningIcon::NONE,
                             Shell::WarningWindow::WatningFont::Novarese);
    }
}

// Checks locally before asking the service. The order decides the message: a full clan reports no
// room even to a player whose rating is also too low.
void ClanInformationWindow::OnJoinButtonPressed() {
    if (!Clan) {
        return;
    }
    const std::shared_ptr<ProfileModel> profile = Profile::Current();
    const std::int64_t rating = profile ? profile->RealRating().Value() : 0;
    const std::int32_t level = profile ? profile->Level().Value() : 0;
    if (static_cast<std::int32_t>(Clan->Members.size()) >= MemberLimit) {
        ShowWarning("UI_SOCIAL_NOTIFY_TXT_GUILD_NOROOM", static_cast<int>(Shell::WarningWindow::WarningType::MESSAGE));
        return;
    }
    // Level 1 is refused even if the clan asks for no rating. With no profile both numbers are 0,
    // so the level check refuses that case as well.
    if (rating < Clan->MinLevel || level <= 1) {
        ShowWarning("UI_SOCIAL_NOTIFY_TXT_GUILD_LOW_LEVEL",
                    static_cast<int>(Shell::WarningWindow::WarningType::NOT_REACH_REQUEMENT_LEVEL));
        return;
    }
    Transport::ClanService* clans = LiveClans();
    if (!clans) {
        return;
    }
    // Off until the answer arrives, so a second press can't send a second request;
    // OnJoinClanSuccess turns it on again.
    if (Engine::Button* join = _joinButton.Get()) {
        join->setInteractable(false);
    }
    clans->JoinClan(Clan->GUID, [this, alive = _alive](bool success, std::shared_ptr<Models::ClanJoinResultModel> result) {
        if (*alive) {
            OnJoinClanSuccess(success, result);
        }
    });
}

// Called for every answer, failures included. Joining closes the window, an already sent request
// shows a notice, and other results show nothing here.
void ClanInformationWindow::OnJoinClanSuccess(bool success, const std::shared_ptr<Models::ClanJoinResultModel>& result) {
    if (success && result && result->Status == Models::ClanJoinStatus::JOINED) {
        HideWindow();
    } else if (success && result && result->Status == Models::ClanJoinStatus::REQUEST_ALREADY_SENT) {
        ShowWarning("REQUEST_ALREADY_SENT", static_cast<int>(Shell::WarningWindow::WarningType::MESSAGE));
    }
    // Restored on every path, also after HideWindow, because the same window object is opened
    // again later.
    if (Engine::Button* join = _joinButton.Get()) {
        join->setInteractable(true);
    }
}

void ClanInformationWindow::OnLeaveClanButtonPressed() {
    DialogWindowSystem* dialogs = Dialogs();
    if (!dialogs) {
        return;
    }
    dialogs->Builder()
        .SetType("GuildWin")
        .SetCaption(Localization::GetText("UI_SOCIAL_GUILDWIN_DIALOG_TXT_CONFIRM_HEADER"))
        .SetContent(FormattedText(Localization::GetText("UI_SOCIAL_GUILDWIN_TXT_LEAVESURE"), Clan ? Clan->Name : ""))
        .SetButton(Localization::GetText("UI_SOCIAL_GUILDWIN_DIALOG_BTN_YES"), DialogWindowButtonType::Red,
                   [self = Engine::Ref<ClanInformationWindow>(this)](DialogWindow&) {
                       if (ClanInformationWindow* live = self.Get()) {
                           live->OnLeaveClanConfirm();
                       }
                   })
        .SetButton(Localization::GetText("UI_SOCIAL_GUILDWIN_DIALOG_BTN_NO"), DialogWindowButtonType::Blue,
                   [](DialogWindow&) {})
        .Show();
}

// The clan is looked up again because it may have changed while the dialog was open. The window
// closes without waiting for the service's answer, and also when there was no clan to leave.
void ClanInformationWindow::OnLeaveClanConfirm() {
    const std::shared_ptr<Models::ClanModel> own = PlayersClan();
    if (own && own->ValidClan()) {
        if (Transport::ClanService* clans = LiveClans()) {
            clans->LeaveClan(true, nullptr);
        }
    }
    HideWindow();
}

// Removing before adding keeps a single listener when the window is opened twice without closing
// in between; otherwise one press would run the handler twice.
void ClanInformationWindow::FinishOpening() {
    if (Engine::Button* edit = _editButton.Get()) {
        edit->onClick().RemoveListener({this, &ClanInformationWindow::OnEditButtonPressed});
        edit->onClick().AddListener({this, &ClanInformationWindow::OnEditButtonPressed});
    }
}

void ClanInformationWindow::OnEditButtonPressed() {
    ClanEditWindow* edit = ClanEditWindow::Instance();
    if (!edit || !Clan) {
        return;
    }
    // Same pattern as in FinishOpening: pressing edit again before the edit window has closed must
    // not subscribe twice.
    edit->OnClose -= {this, &ClanInformationWindow::OnClanEditWindowClosed};
    edit->OnClose += {this, &ClanInformationWindow::OnClanEditWindowClosed};
    edit->Open(*Clan);
}

// Unsubscribes itself, so each opening of the edit window is matched by one call. OnDestroy uses
// it too, to leave no delegate to a destroyed window.
void ClanInformationWindow::OnClanEditWindowClosed() {
    if (ClanEditWindow* edit = ClanEditWindow::Instance()) {
        edit->OnClose -= {this, &ClanInformationWindow::OnClanEditWindowClosed};
    }
}

// Undoes what opening and filling did: the edit listener, the rows, running coroutines and the
// followed clan. The next Open starts with an empty list and a filled pool.
void ClanInformationWindow::FinishClosing() {
    if (Engine::Button* edit = _editButton.Get()) {
        edit->onClick().RemoveListener({this, &ClanInformationWindow::OnEditButtonPressed});
    }
    for (const Engine::Ref<ClanMemberItem>& each : _clanMemberItems) {
        if (ClanMemberItem* row = each.Get()) {
            row->gameObject().SetActive(false);
            // The row may show someone else next time, so a button that was dimmed for this member
            // is turned on again.
            row->FriendRequestButtonInteractable(true);
            _memberItemPool.push_back(row);
        }
    }
    // List and lookup are emptied together; a row left in either would be in use and in the pool
    // at the same time.
    _clanMemberItems.clear();
    _clanMemberItemIdLookup.clear();
    StopAllCoroutines();
    Follow(nullptr);
}

namespace {

// The Image on the same object also matters to OnClanReceived, which fetches it from the join
// button to swap the sprite.
Engine::Button& RowButton(Engine::GameObject& parent, const char* name) {
    Engine::GameObject& object = Engine::CreateUIChild(parent, name);
    object.AddComponent<Engine::Image>();
    return *object.AddComponent<Engine::Button>();
}

Engine::Text& RowLabel(Engine::GameObject& parent, const char* name) {
    return *Engine::CreateUIChild(parent, name).AddComponent<Engine::Text>();
}

ClanMemberItem* MemberRow(Engine::RectTransform& holder) {
    Engine::GameObject& row = Engine::CreateUIChild(holder.gameObject(), "Member");
    // Kept inactive while it is built, so that Awake runs at the end with both canvas groups in
    // place and can put the row into its loading state.
    row.SetActive(false);
    Engine::GameObject& loading = Engine::StretchOverParent(Engine::CreateUIChild(row, "Loading"));
    // Everything that depends on the profile, the action buttons included, goes under this object,
    // so Loaded can hide and block it through one canvas group.
    Engine::GameObject& loaded = Engine::StretchOverParent(Engine::CreateUIChild(row, "Loaded"));
    auto* item = row.AddComponent<ClanMemberItem>();
    item->_loadingStateViewCanvasGroup = loading.AddComponent<Engine::CanvasGroup>();
    item->_loadedStateViewCanvasGroup = loaded.AddComponent<Engine::CanvasGroup>();
    item->_roleText = &RowLabel(loaded, "Role");
    item->_nameText = &RowLabel(loaded, "Name");
    item->_scoreText = &RowLabel(loaded, "Score");
    item->_avatarImage = Engine::CreateUIChild(loaded, "Avatar").AddComponent<Engine::Image>();
    item->_promoteButton = &RowButton(loaded, "Promote");
    item->_demoteButton = &RowButton(loaded, "Demote");
    item->_kickButton = &RowButton(loaded, "Kick");
    item->_friendRequestButton = &RowButton(loaded, "AddFriend");
    item->_placeImage = Engine::CreateUIChild(loaded, "Place").AddComponent<Engine::Image>();
    item->_placeText = &RowLabel(loaded, "PlaceText");
    row.SetActive(true);
    return item;
}

} // namespace

// Builds the window once on the canvas. Its own object stays active afterwards; showing and hiding
// switch only the content child, so the component keeps its singleton slot and subscriptions while
// closed.
ClanInformationWindow& AddClanInformationWindow(Engine::GameObject& menuCanvas) {
    Engine::GameObject& window =
        Engine::StretchOverParent(Engine::CreateUIChild(menuCanvas, "ClanInformationWindow"));
    // The view's fields are read when it wakes.
    window.SetActive(false);
    auto* view = window.AddComponent<ClanInformationWindow>();
    view->_animator = &AddWindowTriggers(window);
    Engine::GameObject& content = AddPopupContent(window);
    Engine::GameObject& header = Engine::CreateUIChild(content, "Header");
    view->_guildBannerImage = Engine::CreateUIChild(header, "Banner").AddComponent<Engine::Image>();
    view->_guildNameText = &RowLabel(header, "Name");
    view->_guildDescriptionText = &RowLabel(header, "Description");
    view->_guildMemberCountText = &RowLabel(header, "Members");
    view->_guildScoreValueText = &RowLabel(header, "Score");
    view->_regionValueText = &RowLabel(header, "Region");
    view->_typeValueText = &RowLabel(header, "Type");
    view->_requiredTrophiesValueText = &RowLabel(header, "RequiredRating");
    view->_clanIdValueText = &RowLabel(header, "Id");
    view->_copyIdButton = &RowButton(header, "CopyId");
    view->_joinButton = &RowButton(content, "Join");
    view->_leaveButton = &RowButton(content, "Leave");
    view->_editButton = &RowButton(content, "Edit");
    view->_messageButton = &RowButton(content, "Message");
    // The join button's looks: open to the player, or not.
    view->_JoinButtonGreen = Engine::Sprite::Create("JoinButtonGreen", {320.0F, 96.0F});
    view->_JoinButtonWhite = Engine::Sprite::Create("JoinButtonWhite", {320.0F, 96.0F});
    Engine::GameObject& members = Engine::CreateUIChild(content, "Members");
    members.AddComponent<Engine::VerticalLayoutGroup>();
    view->_clanMemberItemHolder = &Engine::RectOf(members);
    // Set before the window can be opened; without a template OnClanReceived could only use rows
    // from the pool, which starts empty.
    view->_rowTemplate = MemberRow;
    const Engine::Ref<ClanInformationWindow> live(view);
    RowButton(content, "Close").onClick().AddListener([live] {
        if (ClanInformationWindow* shown = live.Get()) {
            shown->HideWindow();
        }
    });
    const Engine::Ref<Engine::GameObject> shownContent(&content);
    // The content is switched on first, then the edit button is wired. The hooks hold weak
    // references, so storing them in the view does not make it own itself.
    view->_onShown = [live, shownContent] {
        if (Engine::GameObject* object = shownContent.Get()) {
            object->SetActive(true);
        }
        if (ClanInformationWindow* shown = live.Get()) {
            shown->FinishOpening();
        }
    };
    // The reverse order of showing: the rows are returned to the pool while the content is still
    // active, and only then is the content switched off.
    view->_onHidden = [live, shownContent] {
        if (ClanInformationWindow* shown = live.Get()) {
            shown->FinishClosing();
        }
        if (Engine::GameObject* object = shownContent.Get()) {
            object->SetActive(false);
        }
    };
    // Waking comes last: Awake wires the message, join, leave and copy buttons and skips any that
    // are still unset.
    window.SetActive(true);
    return *view;
}

} // namespace VT::MainMenu::Clans
