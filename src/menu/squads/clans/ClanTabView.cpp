/*
 * Shows the player's own clan: its name, description, rating and banner, the active squads of its
 * members, and the hooks of the clan chat. Squad lists arrive from ClanTabModel and are matched
 * against the existing rows, after which the members' short profiles are requested to fill in
 * names and avatars. Clan data is read from the clan controller whenever the clan is replaced or
 * the tab opens. Start must have run before Opened does anything, because the model and the
 * subscriptions are set up there. Join and create actions go to the squad service.
 */
#include "menu/squads/clans/ClanTabView.h"

#include "app/Application.h"
#include "app/Matchmaking.h"
#include "app/Squad.h"
#include "backend/client/ServiceManager.h"
#include "core/util/StringExtensions.h"
#include "core/util/TextFormat.h"
#include "data/localization/Localization.h"
#include "data/records/RecordsRegistryData.h"
#include "data/records/ViewRecords.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/tasks/YieldInstruction.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "menu/services/ClanService.h"
#include "menu/services/SquadService.h"
#include "menu/shell/MenuNotificationSystem.h"
#include "menu/shell/SwipePageMeters.h"
#include "menu/shell/WarningWindow.h"
#include "menu/squads/clans/ClanTabModels.h"
#include "profile/model/Profile.h"
#include "profile/model/ProfileModel.h"
#include "profile/model/ShortProfileModel.h"
#include "profile/service/ProfileService.h"

#include <algorithm>

#include <string>

namespace VT::MainMenuClasses::View::SocialWindowClasses {

namespace {

// A label that isn't set or is gone is skipped, so a layout may leave some out.
void Write(const Engine::Ref<Engine::Text>& label, const std::string& text) {
    if (Engine::Text* live = label.Get()) {
        live->setText(text);
    }
}

// When the values can't be put into the format, the raw format is shown instead of nothing.
template <class... A> std::string Formatted(const std::string& format, const A&... args) {
    return TryFormatValues(format, args...).value_or(format);
}

// Empty without a profile. SetSquad then finds no member with that id, and the join button depends
// on the number of players alone.
std::string OwnId() {
    const std::shared_ptr<ProfileModel> profile = Profile::Current();
    return profile ? profile->UserId : std::string();
}

void Warn(const std::string& text, Shell::WarningWindow::WarningType type) {
    if (Shell::WarningWindow* warning = Shell::WarningWindow::Instance()) {
        warning->ShowWarning(Engine::Vector3{}, text, type, "ClanTabView", nullptr, nullptr,
                             Shell::WarningWindow::WarningIcon::NONE, Shell::WarningWindow::WatningFont::Novarese);
    }
}

} // namespace

// --- SquadItem

VT_DESCRIBE(SquadItem) {
    VT_METHOD(OnBecameVisible);
    VT_METHOD(OnBecameInvisible);
}

void SquadItem::Start() {
    if (Engine::Button* join = _joinButton.Get()) {
        join->onClick().AddListener({this, &SquadItem::OnJoinButtonPressed});
    }
    Visible = true;
}

// Listeners on both sides are dropped: the button's, and those that the tab view added to
// JoinButtonClicked.
void SquadItem::OnDestroy() {
    if (Engine::Button* join = _joinButton.Get()) {
        join->onClick().RemoveAllListeners();
    }
    JoinButtonClicked.Clear();
}

std::optional<std::string> SquadItem::SquadId() const {
    return _squad ? std::optional<std::string>(_squad->Id) : std::nullopt;
}

std::string SquadItem::LeaderId() const {
    return _squad ? _squad->LeaderId : std::string();
}

std::vector<std::string> SquadItem::Members() const {
    return _squad ? _squad->Players : std::vector<std::string>{};
}

std::vector<std::string> SquadItem::ReadyMembers() const {
    return _squad ? _squad->ReadyPlayers : std::vector<std::string>{};
}

// The label and the spinner trade places, so exactly one of them shows on the button when both
// exist.
void SquadItem::Loading(bool value) {
    if (Engine::Text* label = _joinBtnText.Get()) {
        label->gameObject().SetActive(!value);
    }
    if (Engine::GameObject* spinner = _loading.Get()) {
        spinner->SetActive(value);
    }
}

// Takes the new squad and resets the avatars past its last player. With one player and three
// slots, slots 1 and 2 get the empty sprite, while slot 0 keeps its picture until SetMemberAvatar
// replaces it, which avoids a flicker at each refresh. A null squad empties all slots.
void SquadItem::SetSquad(std::shared_ptr<const SquadModel> squad) {
    _squad = std::move(squad);
    const std::size_t players = _squad ? _squad->Players.size() : 0;
    for (std::size_t slot = players; slot < _teamMemberArray.size(); ++slot) {
        if (Engine::Image* avatar = _teamMemberArray[slot].AvatarImage.Get()) {
            avatar->setSprite(_emptyMemberSprite);
        }
    }
    if (Engine::Button* join = _joinButton.Get()) {
        const std::string me = OwnId();
        const bool member =
            _squad && std::find(_squad->Players.begin(), _squad->Players.end(), me) != _squad->Players.end();
        // Joining is offered for squads of up to two players that don't include the own player.
        // Two strangers leave the button on; a third player hides it.
        join->gameObject().SetActive(players <= 2 && !member);
    }
}

// A member's slot is the position of the id in the squad's player list: with players a, b and c,
// the id b fills slot 1. The order of the list thus decides who appears where, and it must match
// the one SetSquad counted.
void SquadItem::SetMemberAvatar(const std::string& memberId, std::int32_t avatarId) {
    if (!_squad || _squad->Players.empty()) {
        return;
    }
    const auto found = std::find(_squad->Players.begin(), _squad->Players.end(), memberId);
    const auto slot = static_cast<std::size_t>(found - _squad->Players.begin());
    // An id that isn't in the squad is ignored, which covers a profile answer that arrives after
    // the row has taken a newer squad. The size check covers a squad with more players than the
    // row has slots.
    if (found == _squad->Players.end() || slot >= _teamMemberArray.size()) {
        return;
    }
    if (Engine::Image* avatar = _teamMemberArray[slot].AvatarImage.Get()) {
        if (const auto avatars = RecordsRegistryData::AvatarList()) {
            avatar->setSprite(avatars->GetAvatar(avatarId));
        }
    }
    if (Engine::Image* frame = _teamMemberArray[slot].AvatarFrameImage.Get()) {
        // The frame shows readiness, taken from the squad's own list and not from the profile, so
        // it is only as fresh as the last SetSquad.
        const bool ready =
            std::find(_squad->ReadyPlayers.begin(), _squad->ReadyPlayers.end(), memberId) != _squad->ReadyPlayers.end();
        frame->setSprite(ready ? _readyFrameSprite : _commonFrameSprite);
    }
}

void SquadItem::SetLeaderName(const std::string& name) {
    Write(_squadTitleText, Formatted(_squadTitleTextFormat, name));
}

// --- ClanTabView

void ClanTabView::OnSquadListReceived(const std::vector<std::shared_ptr<const SquadModel>>& squads) {
    // Rows and squads are matched by id, as every poll may bring new objects for the same squad. A
    // null squad or a row without one matches nothing.
    const auto same = [](const std::shared_ptr<const SquadModel>& squad, const std::optional<std::string>& id) {
        return squad && id && StringExtensions::strcmpic(squad->Id, *id);
    };
    // First pass, over the rows on screen: those still listed are refreshed in place, the others
    // destroyed. Going from the back keeps the indexes still to come valid after an erase. With
    // rows A, B, C and a list of B and D, C goes, B is refreshed, A goes, and the second pass
    // creates D.
    for (std::size_t i = _squadItems.size(); i-- > 0;) {
        SquadItem* row = _squadItems[i].Get();
        const std::optional<std::string> id = row ? row->SquadId() : std::nullopt;
        const auto found =
            std::find_if(squads.begin(), squads.end(), [&](const auto& squad) { return same(squad, id); });
        if (row && found != squads.end()) {
            row->SetSquad(*found);
            AskProfiles(*row);
            continue;
        }
        if (row) {
            Engine::Object::Destroy(&row->gameObject());
        }
        // Entries whose row object is already gone are erased here too, so the list holds only
        // living rows when the second pass starts.
        _squadItems.erase(_squadItems.begin() + static_cast<std::ptrdiff_t>(i));
    }
    Engine::RectTransform* holder = _squadItemsHolder.Get();
    for (const std::shared_ptr<const SquadModel>& squad : squads) {
        // New rows join _squadItems as they are made, so a squad listed twice finds the row of its
        // first entry and gets no second one.
        const bool shown = std::any_of(_squadItems.begin(), _squadItems.end(), [&](const Engine::Ref<SquadItem>& row) {
            return row.Get() && same(squad, row.Get()->SquadId());
        });
        // Without a holder or a template no rows can be created, but the first pass has still
        // updated or removed the old ones.
        if (!squad || shown || !holder || !_squadItemTemplate) {
            continue;
        }
        SquadItem* row = _squadItemTemplate(*holder);
        if (!row) {
            continue;
        }
        row->SetSquad(squad);
        // Subscribed once, at creation. Refreshed rows keep their handler, so adding it in the
        // first pass as well would make one click join more than once.
        row->JoinButtonClicked += {this, &ClanTabView::OnSquadItemJoinButtonClicked};
        _squadItems.emplace_back(row);
        AskProfiles(*row);
    }
    // The number is the size of the list received, not the number of rows created.
    Write(_activeTeamsText, Formatted(_activeTeamsTextFormat, static_cast<std::int32_t>(squads.size())));
}

// Called for new and refreshed rows alike, so avatars, ready frames and the title are brought up
// to date with each squad list. Without the service or any players the row keeps what it shows.
void ClanTabView::AskProfiles(SquadItem& row) {
    ProfileService* profiles = ServiceManager::IsReady() ? ServiceManager::GetService<ProfileService>().Get() : nullptr;
    const std::vector<std::string> players = row.Members();
    if (!profiles || players.empty()) {
        return;
    }
    // Each answer fills only the row it was asked for, if that row still lives.
    profiles->GetShortProfiles(
        players, [item = Engine::Ref<SquadItem>(&row)](bool success, const IProfileService::ShortProfileList& list) {
            if (SquadItem* live = item.Get(); live && success) {
                FillSquadItem(*live, list);
            }
        });
}

// The title takes the leader's nickname, with the first profile's as a stand-by. For profiles Ann
// and Bob with Bob leading, it reads Bob; if the leader's profile is absent, it reads Ann. A
// missing list still writes the title, with an empty name.
void ClanTabView::FillSquadItem(SquadItem& squadItem, const IProfileService::ShortProfileList& profiles) {
    std::string leaderName;
    if (profiles && !profiles->empty() && profiles->front()) {
        leaderName = profiles->front()->Nickname;
    }
    if (profiles) {
        for (const std::shared_ptr<ShortProfileModel>& profile : *profiles) {
            if (!profile) {
                continue;
            }
            squadItem.SetMemberAvatar(profile->UserId, profile->AvatarId);
            if (StringExtensions::strcmpic(profile->UserId, squadItem.LeaderId())) {
                leaderName = profile->Nickname;
            }
        }
    }
    squadItem.SetLeaderName(leaderName);
}

// A player who already has a squad gets a message and no request is sent. Otherwise the rows are
// blocked before the request goes out, so a quick second press can't send another.
void ClanTabView::OnSquadItemJoinButtonClicked(SquadItem& squadItem) {
    const Squad* squad = Squad::Instance();
    if (squad && squad->CurrentSquad()) {
        Warn("You already in squad!", Shell::WarningWindow::WarningType::MESSAGE);
        return;
    }
    StartCoroutine(BlockItemsTask(Engine::Ref<SquadItem>(&squadItem)));
    if (Transport::SquadService* service = Transport::SquadService::Live(); service && squadItem.SquadId()) {
        service->JoinSquad(*squadItem.SquadId(), nullptr);
    }
}

// Blocks the whole list for one second through the canvas group, while only the pressed row shows
// its spinner. The time is fixed and doesn't depend on when the join is answered.
Engine::Task<> ClanTabView::BlockItemsTask(Engine::Ref<SquadItem> squadItem) {
    if (SquadItem* row = squadItem.Get()) {
        row->Loading(true);
    }
    if (Engine::CanvasGroup* rows = _squadItemsHolderCanvasGroup.Get()) {
        rows->setInteractable(false);
    }
    co_await Engine::WaitForSeconds(1.0);
    // The row and the group are looked up again after the wait, because a squad list that arrives
    // in that second may have destroyed the row.
    if (Engine::CanvasGroup* rows = _squadItemsHolderCanvasGroup.Get()) {
        rows->setInteractable(true);
    }
    if (SquadItem* row = squadItem.Get()) {
        row->Loading(false);
    }
}

// Needs a profile of level 2 or higher: level 1 gets the warning, and so does a player whose
// profile isn't there. A player who is already in a squad gets no message and no request.
void ClanTabView::OnCreateTeamButtonPressed() {
    const std::shared_ptr<ProfileModel> profile = Profile::Current();
    if (!profile || profile->Level().Value() < 2) {
        Warn(Localization::GetText("UI_BATTLE_TEAM_NOTIFY_LOW_LEVEL_TO_CREATE_TEAM"),
             Shell::WarningWindow::WarningType::NOT_REACH_REQUEMENT_LEVEL);
        return;
    }
    const Squad* squad = Squad::Instance();
    if (squad && squad->CurrentSquad()) {
        return;
    }
    if (Transport::SquadService* service = Transport::SquadService::Live()) {
        const ApplicationSingleton* application = ApplicationSingleton::Instance();
        // The readiness request carries the balance version known to matchmaking, or 0 when there
        // is no application or matchmaking to ask. The false means that the player enters the new
        // squad as not ready.
        const VT::Matchmaking* matchmaking = application ? application->Matchmaking() : nullptr;
        // Setting readiness makes the player's squad on the backend.
        service->ChangeReadiness(false, matchmaking ? matchmaking->BalanceVersion : 0, nullptr);
    }
}

// Finds the model beside this view and connects everything once. The order matters: the chat
// handlers are moved to the model first, then the view's own are added, and Opened comes last, as
// it needs _started.
void ClanTabView::Start() {
    _clanTabModel = GetComponent<MainMenu::Clans::ClanTabModel>();
    // The handlers subscribed by now (the chat panel's, when it woke) are the ones that hear the model.
    Forward(true);
    if (MainMenu::Clans::ClanTabModel* model = _clanTabModel.Get()) {
        model->OnClanTabOpened += {this, &ClanTabView::Opened};
        model->OnClanTabClosed += {this, &ClanTabView::Closed};
        model->OnSquadListReceived += {this, &ClanTabView::OnSquadListReceived};
    }
    if (Clan* clan = Clan::Instance()) {
        clan->OnCurrentClanChanged += {this, &ClanTabView::ClanChangedHandler};
        // The event only tells of later changes, so the clan that is already there is handed over
        // directly.
        ClanChangedHandler(nullptr, clan->CurrentClan());
    }
    _started = true;
    // The model reported the tab opened before this view could hear it.
    if (gameObject().activeInHierarchy()) {
        Opened();
    }
}

// Undoes Start. A view that never started has no subscriptions, so there is nothing to take back.
void ClanTabView::OnDestroy() {
    if (!_started) {
        return;
    }
    Forward(false);
    if (MainMenu::Clans::ClanTabModel* model = _clanTabModel.Get()) {
        model->OnClanTabOpened -= {this, &ClanTabView::Opened};
        model->OnClanTabClosed -= {this, &ClanTabView::Closed};
        model->OnSquadListReceived -= {this, &ClanTabView::OnSquadListReceived};
    }
    if (Clan* clan = Clan::Instance()) {
        clan->OnCurrentClanChanged -= {this, &ClanTabView::ClanChangedHandler};
    }
    // The followed clan is shared with others and can outlive this view, so its info must not keep
    // a handler that points here.
    if (_followed) {
        _followed->Info.OnChanged -= {this, &ClanTabView::InfoChanged};
        _followed = nullptr;
    }
}

// Hooks the handlers of the view's three chat events directly to the model's events, position by
// position: _onCreatedNewChat to OnNewClan, _onChatInit to OnClanInit, _onChatDispose to
// OnClanDisposed. The chat events themselves aren't raised here, so a handler added to them after
// Start isn't carried over.
void ClanTabView::Forward(bool add) {
    MainMenu::Clans::ClanTabModel* model = _clanTabModel.Get();
    if (!model) {
        return;
    }
    Engine::Event<void()>* from[3] = {&_onCreatedNewChat, &_onChatInit, &_onChatDispose};
    Engine::Event<void()>* to[3] = {&model->OnNewClan, &model->OnClanInit, &model->OnClanDisposed};
    for (int i = 0; i < 3; ++i) {
        if (add) {
            // The handlers are stored so that removal takes off exactly those that were added,
            // even if the chat events have changed since. Adding twice without a removal in
            // between would lose the first set and leave it attached.
            _forwarded[i].clear();
            if (const auto handlers = from[i]->Snapshot()) {
                _forwarded[i].assign(handlers->begin(), handlers->end());
            }
            for (const auto& handler : _forwarded[i]) {
                to[i]->Subscribe(handler);
            }
        } else {
            for (const auto& handler : _forwarded[i]) {
                to[i]->Unsubscribe(handler);
            }
            _forwarded[i].clear();
        }
    }
}

// Toggles between the clan header and the squad list. With the header at alpha 1, the call hides
// it, raises the panel's top to _teamsPanelShowedTop, enables scrolling and shows the minus
// sprite. The next call finds alpha 0 and reverses all of that. Without the header there is no
// state to read, so nothing changes.
void ClanTabView::ShowHideTeams() {
    Engine::CanvasGroup* header = _clanInfoPanelCanvasGroup.Get();
    if (header == nullptr) {
        return;
    }
    // The header's look is the panel's state: shown means the squads are folded under it.
    const bool expand = header->alpha() > 0.5F;
    header->setAlpha(expand ? 0.0F : 1.0F);
    // A group at alpha 0 is only invisible; it would still take presses meant for the list if it
    // stayed interactable.
    header->setInteractable(!expand);
    if (Engine::RectTransform* panel = _teamsPanelRectTransform.Get()) {
        panel->setOffsetMax(expand ? Engine::Vector2{panel->offsetMax().x, _teamsPanelShowedTop}
                                   : Engine::Vector2{0.0F, 0.0F});
    }
    if (Engine::ScrollRect* scroll = _squadsScrollRect.Get()) {
        scroll->setEnabled(expand);
        scroll->setVerticalNormalizedPosition(0.0F);
    }
    if (Engine::Image* button = _buttonImage.Get()) {
        button->setSprite(expand ? _minusImage : _plusImage);
    }
}

// Reached from the model's event and from the end of Start.
void ClanTabView::Opened() {
    if (!_started) {
        return;
    }
    // Both buttons are the open tab's; opening twice must not wire them twice.
    WireButtons(false);
    WireButtons(true);
    // The player now sees the clan tab, so all its pending guild notifications are removed.
    if (Shell::IMenuNotificationSystem* badges = Shell::MenuNotificationSystem::Instance()) {
        badges->RemoveAll(Shell::MenuNotificationKey::SOCIAL_GUILD);
    }
    OnClanInfoUpdate();
}

// A swipe away from the clan page raises _onChatClosed as well, so its listeners may hear it twice
// in a row.
void ClanTabView::Closed() {
    WireButtons(false);
    _onChatClosed.Invoke();
}

// Adding and removing go through one table, so the same button and handler pairs are used both
// ways. A pair that differed between the two would leave its listener behind.
void ClanTabView::WireButtons(bool on) {
    const std::pair<Engine::Button*, void (ClanTabView::*)()> buttons[] = {
        {_infoClanButton.Get(), &ClanTabView::OnInfoClanButtonPressed},
        {_createTeamButton.Get(), &ClanTabView::OnCreateTeamButtonPressed}};
    for (const auto& [button, handler] : buttons) {
        if (button == nullptr) {
            continue;
        }
        if (on) {
            button->onClick().AddListener({this, handler});
        } else {
            button->onClick().RemoveListener({this, handler});
        }
    }
}

// The clan is asked for at the moment of the press, so the window gets the current info. Without a
// valid clan or an _openClanInfo callback the press does nothing.
void ClanTabView::OnInfoClanButtonPressed() {
    const Clan* clan = Clan::Instance();
    const std::shared_ptr<Models::ClanModel> current = clan ? clan->CurrentClan() : nullptr;
    if (current && current->ValidClan() && _openClanInfo) {
        _openClanInfo(current->Info);
    }
}

// A missing page counts as index -1, so coming from no page to the clan page still opens the chat.
// A change between two other pages raises neither event, and nothing is raised while this view is
// inactive or disabled.
void ClanTabView::PageChangedHandler(Shell::ISwipeMenuPage* oldPage, Shell::ISwipeMenuPage* newPage, float, int) {
    const int from = oldPage ? oldPage->Index() : -1;
    const int to = newPage ? newPage->Index() : -1;
    if (from == to || !isActiveAndEnabled()) {
        return;
    }
    if (to == ClanPageIndex) {
        _onChatOpened.Invoke();
    } else if (from == ClanPageIndex) {
        _onChatClosed.Invoke();
    }
}

void ClanTabView::ClanChangedHandler(std::shared_ptr<Models::ClanModel> /*oldClan*/,
                                     std::shared_ptr<Models::ClanModel> newClan) {
    // The clan model is updated in place on its pushes: the one followed is let go, not the one named old.
    if (_followed) {
        _followed->Info.OnChanged -= {this, &ClanTabView::InfoChanged};
    }
    // The shared pointer keeps the clan alive until its handler is removed, either at the next
    // change or in OnDestroy.
    _followed = std::move(newClan);
    if (_followed) {
        _followed->Info.OnChanged += {this, &ClanTabView::InfoChanged};
    }
    OnClanInfoUpdate();
}

// Without a valid clan it returns early, and the labels and banner keep what they last showed. The
// clan is read from the controller, not from _followed, so it can be called at any time.
void ClanTabView::OnClanInfoUpdate() {
    const Clan* clan = Clan::Instance();
    const std::shared_ptr<Models::ClanModel> current = clan ? clan->CurrentClan() : nullptr;
    if (!current || !current->ValidClan()) {
        return;
    }
    const Models::ClanInfoModel& info = current->Info;
    Write(_clanNameText, info.Name);
    Write(_clanDescriptionText, info.Description);
    Write(_clanRatingText, std::to_string(info.Score));
    if (Engine::Image* banner = _guildBannerImage.Get()) {
        if (const auto banners = RecordsRegistryData::GuildBannerList()) {
            banner->setSprite(banners->GetBanner(info.Emblem.Id));
        }
    }
}

} // namespace VT::MainMenuClasses::View::SocialWindowClasses
