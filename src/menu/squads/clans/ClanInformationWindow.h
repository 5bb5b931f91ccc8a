/*
 * Declares a clan window, the row component it fills once per member, and a small stateless helper
 * for stepping and changing roles. Rows point back to their window through SetContext, while the
 * window holds them in a list, an id lookup and a reuse pool. Clan data enters as ClanInfoModel
 * values through Open and OnClanReceived, and the followed ClanModel is kept by shared pointer.
 * Showing and hiding run in two halves: the animator plays, then the scene's callbacks call
 * FinishOpening or FinishClosing.
 */
#pragma once

// The window of one clan: its header, its members in rating order, and what the player may do there by the
// clan's role rules: join, leave, write to the clan, promote, demote and kick.

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/perworld/PerWorld.h"
#include "engine/reflect/HandlerList.h"
#include "engine/tasks/Task.h"
#include "menu/services/ClanService.h"
#include "menu/services/FriendService.h"
#include "menu/shell/RegisteringPanelController.h"
#include "profile/service/IProfileService.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Engine {
// Names are enough here because the header only holds these types through Ref, shared_ptr or
// references. Code that calls into them needs their full definitions.
class Animator;
class Button;
class CanvasGroup;
class GameObject;
class Image;
class RectTransform;
class Sprite;
class Text;
} // namespace Engine

namespace VT {
class DialogWindow;
class ShortProfileModel;

class ClanAdministration {
public:
    static Models::ClanMemberRole GetNextRole(Models::ClanMemberRole role);
    static Models::ClanMemberRole GetPrevRole(Models::ClanMemberRole role);
    // The id is taken by value, so the caller's string need not outlive the call while the task is
    // pending.
    static Engine::Task<> ChangeRoleTask(std::string targetId, Models::ClanMemberRole newRole);
};

} // namespace VT

namespace VT::MainMenu::Clans {

// Declared early because a row refers to the window and the window refers to its rows.
class ClanInformationWindow;

class ClanMemberItem : public Engine::MonoBehaviour {
public:
    Engine::Ref<Engine::CanvasGroup> _loadingStateViewCanvasGroup;
    Engine::Ref<Engine::CanvasGroup> _loadedStateViewCanvasGroup;
    Engine::Ref<Engine::Text> _roleText;
    Engine::Ref<Engine::Text> _nameText;
    Engine::Ref<Engine::Text> _scoreText;
    Engine::Ref<Engine::Image> _avatarImage;
    Engine::Ref<Engine::Button> _promoteButton;
    Engine::Ref<Engine::Button> _demoteButton;
    Engine::Ref<Engine::Button> _kickButton;
    Engine::Ref<Engine::Button> _friendRequestButton;
    Engine::Ref<Engine::Image> _placeImage;
    Engine::Ref<Engine::Text> _placeText;
    std::vector<std::shared_ptr<Engine::Sprite>> _placeSpriteArray;
    // Carries no index, so a listener has to read the row's new position itself.
    Engine::Event<void()> OnSiblingIndexChanged;

    // The id and name are optional because a row can exist before it has member data. The score
    // and role getters have no empty case in their return types, so test the id first when a row
    // may be unfilled.
    std::optional<std::string> ClanMemberId() const;
    std::optional<std::string> ClanMemberName() const;
    std::int64_t ClanMemberScore() const;
    Models::ClanMemberRole ClanMemberRole() const;
    bool PromoteButtonActive() const;
    void PromoteButtonActive(bool value);
    bool DemoteButtonActive() const;
    void DemoteButtonActive(bool value);
    bool KickButtonActive() const;
    void KickButtonActive(bool value);
    bool FriendRequestButtonInteractable() const;
    void FriendRequestButtonInteractable(bool value);

    // Stores the window's address, not a copy, so the row always sees the window's current state.
    // Until this runs, _context is unset.
    void SetContext(ClanInformationWindow& context) { _context = &context; }
    void SetMemberData(const Models::ClanMemberModel& memberData);
    // The profile comes separately from the member data, so a row can have one without the other.
    // The pointer may be null.
    void SetPlayerData(std::shared_ptr<ShortProfileModel> playerData);
    void SetPlace(int place);
    void SiblingIndexChanged() { OnSiblingIndexChanged.Invoke(); }

protected:
    void Awake() override;
    void OnDisable() override;

private:
    void Loaded(bool loaded);

    // Empty until member data is set, which is what separates an unfilled row from a member with a
    // score of 0.
    std::optional<Models::ClanMemberModel> _memberData;
    std::shared_ptr<ShortProfileModel> _playerData;
    Engine::Ref<ClanInformationWindow> _context;
};

class ClanInformationWindow : public Engine::MonoBehaviour, public Shell::IRegisteringWindow {
public:
    // Taken from the model's constant so that the window and the model cannot disagree about how
    // large a clan may be.
    static constexpr std::int32_t MemberLimit = Models::ClanInfoModel::MAX_MEMBERS_COUNT;

    // Returns a pointer because the slot behind it starts empty; check for null before use.
    static ClanInformationWindow* Instance();

    Engine::Ref<Engine::Animator> _animator;
    Engine::Ref<Engine::Image> _guildBannerImage;
    Engine::Ref<Engine::Text> _guildNameText;
    Engine::Ref<Engine::Text> _guildDescriptionText;
    Engine::Ref<Engine::Text> _guildMemberCountText;
    // Both placeholders must survive any edit. With 12 and 50 filled in, the text becomes
    // "<sprite=0> 12/50", with the sprite tag left in place for the text component.
    std::string _guildMemberCountFormat = "<sprite=0> {0}/{1}";
    Engine::Ref<Engine::Text> _guildScoreValueText;
    Engine::Ref<Engine::Text> _regionValueText;
    Engine::Ref<Engine::Text> _typeValueText;
    Engine::Ref<Engine::Text> _requiredTrophiesValueText;
    Engine::Ref<Engine::Text> _clanIdValueText;
    Engine::Ref<Engine::Button> _joinButton;
    Engine::Ref<Engine::Button> _leaveButton;
    Engine::Ref<Engine::Button> _editButton;
    Engine::Ref<Engine::Button> _messageButton;
    Engine::Ref<Engine::Button> _copyIdButton;
    std::shared_ptr<Engine::Sprite> _JoinButtonGreen;
    std::shared_ptr<Engine::Sprite> _JoinButtonWhite;
    // Makes one row under the holder.
    std::function<ClanMemberItem*(Engine::RectTransform& holder)> _rowTemplate;
    Engine::Ref<Engine::RectTransform> _clanMemberItemHolder;
    // The scene's steps behind the animator's show and hide: they call FinishOpening and FinishClosing.
    std::function<void()> _onShown;
    // Calling an empty std::function throws std::bad_function_call, so test it where the scene may
    // not have assigned it.
    std::function<void()> _onHidden;

    // Holds its own copy of the clan's data, so a later change to the source model does not show
    // here until it is assigned again. Empty means there is no clan to show.
    std::optional<Models::ClanInfoModel> Clan;

    // This is a live view of the window's list. Copy it before a loop whose body may add, remove
    // or reorder rows.
    const std::vector<Engine::Ref<ClanMemberItem>>& MemberItems() const { return _clanMemberItems; }
    std::size_t PooledItems() const { return _memberItemPool.size(); }

    void Open(const Models::ClanInfoModel& data);
    bool CanBeHided() const override { return true; }
    void HideWindow() override;
    void OnClanReceived(const Models::ClanInfoModel& clan);
    // Takes no clan, unlike OnClanReceived, so it has to work from state that is already held
    // elsewhere.
    void OnCurrentClanChanged();
    void FinishOpening();
    void FinishClosing();
    void SortClanMembers();
    void SetMemberItemControls(ClanMemberItem& memberItem);
    void InitInformationView(const Models::ClanInfoModel& data);
    static std::string GetAccessTypeTextValue(Models::ClanAccessType type);
    // Only the access type's text follows the language, and only while a clan is shown.
    void SetInformationViewOnLanguageChange();
    // Expects the role the member has now, not the one wanted; passing the target role would shift
    // the step by one.
    void Promote(const std::string& memberId, Models::ClanMemberRole currentRole);
    void Demote(const std::string& memberId, Models::ClanMemberRole currentRole);
    void ShowRoleChangeNotification(const std::string& memberId, bool isPromote, Models::ClanMemberRole newRole);
    void Kick(ClanMemberItem& memberItem);
    void KickClanMember(DialogWindow& window, ClanMemberItem& memberItem);
    void OnJoinButtonPressed();
    // Check the success flag before reading the result, since a shared pointer can be null.
    void OnJoinClanSuccess(bool success, const std::shared_ptr<Models::ClanJoinResultModel>& result);
    void OnLeaveClanButtonPressed();
    void OnLeaveClanConfirm();
    void OnShortProfilesReceived(bool success, const IProfileService::ShortProfileList& shortProfiles);
    void OnFriendRequestButtonPressed(ClanMemberItem& memberItem);
    // The count and skip accompany the ids so that a reply can be placed within a longer list. A
    // short list here is therefore not proof that the player has no further friends.
    void FriendsReceived(bool success, int count, int skip, const Transport::FriendService::FriendIds& friendList);
    void FriendInvitesReceived(bool success, const Transport::FriendService::InviteCollection& inviteCollectionModel);
    void UpdateFriendInviteButtons(const std::vector<std::string>& friendList);
    void CopyClanId();
    void OnEditButtonPressed();
    void OnClanEditWindowClosed();
    void ShowWarning(const std::string& key, int type);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    // Adapts a notification that carries clan info to the handler that takes none. The payload is
    // dropped on purpose of the signature, so the refresh never depends on it.
    void InfoChanged(const Models::ClanInfoModel&) { OnCurrentClanChanged(); }
    void Follow(std::shared_ptr<Models::ClanModel> clan);
    void Trigger(const char* name);
    // Returns a pointer because an id may have no row; callers must handle null.
    ClanMemberItem* Row(const std::string& memberId) const;

    // Display order lives in this list only. The lookup below is a std::map sorted by id, so
    // sorting members leaves it untouched, but adding or removing a row concerns both.
    std::vector<Engine::Ref<ClanMemberItem>> _clanMemberItems;
    std::map<std::string, Engine::Ref<ClanMemberItem>> _clanMemberItemIdLookup;
    // Rows kept for reuse. A row's address therefore does not identify a member over time; use the
    // member id for that.
    std::vector<Engine::Ref<ClanMemberItem>> _memberItemPool;
    // Shared ownership keeps the followed model alive while the window refers to it, even if its
    // other holders let go.
    std::shared_ptr<Models::ClanModel> _followed;
    // A flag that can outlive the window, so a late callback can test it without touching the
    // window. A weak_ptr to it expires with the window, but a callback holding a shared copy sees
    // the end only if the flag is set to false.
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);

    // One slot for each world instead of one for the process, so windows in separate worlds do not
    // overwrite each other. Being inline, it needs no definition in a source file.
    static inline Engine::PerWorld<Engine::Ref<ClanInformationWindow>> _instance;
};

// The window on the menu's canvas, hidden until the clan tab or a search row opens it.
ClanInformationWindow& AddClanInformationWindow(Engine::GameObject& menuCanvas);

} // namespace VT::MainMenu::Clans
