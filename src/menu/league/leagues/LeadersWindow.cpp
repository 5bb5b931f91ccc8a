/*
 * Fills and drives the leaders window: the views draw rows and the podium character, and the
 * presenters turn model events into rows. Open shows the window and InitPanels asks for the
 * boards; the answers come back through handlers set in Initialize. A plain board collects
 * profiles and ranks before it reaches its view, while the league board is also deduplicated,
 * compared with the daily snapshot and padded with generated players. Reads may finish after a
 * presenter is destroyed, so callbacks first test a shared alive flag or a reference. From then on
 * the panel view's Update decides, frame by frame, which pinned row stands in for the player.
 */
#include "menu/league/leagues/LeadersWindow.h"
#include "engine/tasks/YieldInstruction.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

#include "core/util/KLogger.h"
#include "data/adapter/IRegistryDataAdapter.h"
#include "data/localization/Localization.h"
#include "data/meta/ProfileDataCreator.h"
#include "data/meta/TrophyRoadServerData.h"
#include "data/profile/ProfileData.h"
#include "engine/core/GameObject.h"
#include "engine/perworld/PerWorld.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextMarkup.h"
#include "menu/league/leagues/LeaderRows.h"
#include "menu/league/trophyroad/UILeagueIcon.h"
#include "menu/profile/SettingTab.h"
#include "menu/services/Friends.h"
#include "menu/services/TopService.h"
#include "menu/shell/WarningWindow.h"
#include "profile/facade/PlayerClientDataAdapter.h"
#include "profile/model/CustomizationModels.h"
#include "profile/model/LeagueModel.h"
#include "profile/model/Profile.h"
#include "profile/model/ProfileModel.h"
#include "profile/model/ShortProfileModel.h"

#include <algorithm>
#include <sstream>

namespace VT::MainMenu {

namespace {

// Holds the presenter that woke first, until its own OnDestroy empties the slot.
Engine::PerWorld<Engine::Ref<LeadersWindowPresenter>> LeadersWindowInstance;

// Uses the same comparison that breaks ties between equal scores, so two ids that count as one
// player here also tie there.
bool SameIdIgnoringCase(const std::string& a, const std::string& b) {
    return CompareUserIds(a, b) == 0;
}

void Toast(const char* key, const char* source) {
    if (Shell::WarningWindow* warning = Shell::WarningWindow::Instance()) {
        warning->ShowWarning(Engine::Vector3{}, Localization::GetText(key), Shell::WarningWindow::WarningType::MESSAGE,
                             source, nullptr, nullptr, Shell::WarningWindow::WarningIcon::NONE,
                             Shell::WarningWindow::WatningFont::Novarese);
    }
}

// Only the first marker is replaced: "Rating {0}" with "1500" gives "Rating 1500". A format
// without the marker comes back unchanged, so the value is then not shown.
std::string FillFirstArgument(const std::string& format, const std::string& value) {
    std::string text = format;
    if (const std::size_t at = text.find("{0}"); at != std::string::npos) {
        text.replace(at, 3, value);
    }
    return text;
}

} // namespace

// A negative result puts x first, so higher scores lead: 1500 against 1200 gives -1. Equal scores
// fall back to the user ids, which gives tied rows a fixed order instead of one that depends on
// how they arrived.
int InfinityLeaderDataCompare::Compare(const InfinityLeaderData& x, const InfinityLeaderData& y) const {
    if (x.Scores > y.Scores) {
        return -1;
    }
    if (x.Scores < y.Scores) {
        return 1;
    }
    return CompareUserIds(x.UserId, y.UserId);
}

// Tries the real profile, then the generated one, and last the bare id, for a record that came
// without a profile. Names and ids are escaped so that markup characters in them show as text and
// do not change how the row is drawn.
std::string LeadersPanelView::RowName(const InfinityLeaderData& row) {
    if (row.Profile) {
        return Engine::TextMarkup::Escape(row.Profile->Nickname);
    }
    if (row.FakeProfile) {
        return Engine::TextMarkup::Escape(row.FakeProfile->Nickname().Value());
    }
    return std::string(RemovedProfile) + Engine::TextMarkup::Escape(row.UserId);
}

// Takes over a whole new board. It can run again on a filled panel, so pinned rows that already
// exist are rebound and not created twice. Without a current profile the search loop does not run,
// and the player counts as being off the board.
void LeadersPanelView::UpdateData(const LeaderRows& rows) {
    _leadersData = rows;
    std::shared_ptr<ProfileModel> me = VT::Profile::Current();
    _playerIndex = -1;
    for (std::size_t i = 0; me && i < rows.size(); ++i) {
        if (rows[i].UserId == me->UserId) {
            _playerIndex = static_cast<std::int32_t>(i);
            break;
        }
    }
    _playerInTop = _playerIndex >= 0;
    if (_playerInTop) {
        // The pinned rows show the player's place; they are not the list's row of the player.
        InfinityLeaderData player = rows[static_cast<std::size_t>(_playerIndex)];
        player.OnSelfItemCreated = nullptr;
        player.OnSelfItemRemoved = nullptr;
        // Both rows are prepared because scrolling can carry the player's list row past either
        // edge. Update then only switches their visibility.
        for (auto [item, holder] :
             {std::pair{&_upperItem, _upperItemHolder.Get()}, std::pair{&_bottomItem, _bottomItemHolder.Get()}}) {
            if (!*item) {
                *item = MakePinnedItem(holder);
            }
            // An existing row may show an earlier place, or the not-ranked row.
            if (LeaderItem* pinned = item->Get()) {
                pinned->SetPlace(_playerIndex);
                pinned->SetData(player);
                pinned->Self();
            }
        }
        // Neither row is wanted while the list row may be on screen; Update shows one as soon as
        // it finds the player beyond an edge.
        SetUpperItemActive(false);
        SetBottomItemActive(false);
    } else {
        if (!_bottomItem) {
            _bottomItem = MakePinnedItem(_bottomItemHolder.Get());
        }
        // There is no board row to copy here, so the pinned row is filled from the player's own
        // profile and marked as not ranked.
        if (LeaderItem* pinned = _bottomItem.Get(); pinned && me) {
            pinned->SetData(*me);
            pinned->Self();
            pinned->NotRanked();
        }
        // Off the board nothing pins to the top.
        SetUpperItemActive(false);
        SetBottomItemActive(true);
    }
    Engine::Ref<LeadersPanelView> self = this;
    // The hooks go on the view's own copy of the rows, before Setup passes that copy to the list,
    // and the caller's rows stay untouched. They keep _selfItem pointing at the list item that
    // shows the player, which is what Update measures.
    for (InfinityLeaderData& row : _leadersData) {
        row.OnSelfItemCreated = [self](LeaderItem* item) {
            if (self) {
                self->_selfItem = item;
            }
        };
        // A place that rose in sight binds the player's new row before the old one is rebound: only the row
        // still held is let go.
        row.OnSelfItemRemoved = [self](LeaderItem* item) {
            if (self && self->_selfItem.Get() == item) {
                self->_selfItem = nullptr;
            }
        };
    }
    if (InfinityLeadersScrollView* list = _leadersScrollView.Get()) {
        list->setEndPadding(BottomPadding());
        list->Setup(_leadersData);
    }
    MeasureWhenActive();
    SetLoadingAnimation(false);
}

LeaderItem* LeadersPanelView::MakePinnedItem(Engine::RectTransform* holder) {
    // A null result leaves the caller's reference empty, so the next UpdateData tries to make the
    // row again.
    if (!holder || !_itemTemplate) {
        KLogger::LogError("LeadersPanelView: no holder or row template for a pinned row");
        return nullptr;
    }
    LeaderItem& item = _itemTemplate(*holder);
    // Over the whole holder, whatever the list made of the template.
    if (auto* rect = dynamic_cast<Engine::RectTransform*>(&item.transform())) {
        rect->setAnchorMin({0.0F, 0.0F});
        rect->setAnchorMax({1.0F, 1.0F});
        rect->setPivot({0.5F, 0.5F});
        // With the anchors on the holder's corners, a zero size delta makes the row exactly as
        // large as the holder and lets it follow later resizing.
        rect->setSizeDelta({0.0F, 0.0F});
        rect->setAnchoredPosition({0.0F, 0.0F});
    }
    if (auto* fitter = item.GetComponent<Engine::AspectRatioFitter>()) {
        fitter->setEnabled(true);
    }
    item.gameObject().SetActive(true);
    return &item;
}

void LeadersPanelView::SetUpperItemActive(bool active) {
    // Update calls this every frame while the player is on the board, so an unchanged state
    // returns before the canvas group is touched.
    if (_upperItemActive == active) {
        return;
    }
    _upperItemActive = active;
    if (Engine::CanvasGroup* group = _upperItemGroup.Get()) {
        // The row is hidden through its alpha and its object stays active. Raycasts must go off
        // with it, or the invisible row would still catch presses meant for the list beneath.
        group->setAlpha(active ? 1.0F : 0.0F);
        group->setBlocksRaycasts(active);
    }
}

void LeadersPanelView::SetBottomItemActive(bool active) {
    if (_bottomItemActive == active) {
        return;
    }
    _bottomItemActive = active;
    if (Engine::CanvasGroup* group = _bottomItemGroup.Get()) {
        group->setAlpha(active ? 1.0F : 0.0F);
        group->setBlocksRaycasts(active);
    }
}

void LeadersPanelView::MeasureWhenActive() {
    // An inactive panel has no settled layout to measure, so it keeps the positions it had.
    if (gameObject().activeInHierarchy()) {
        StartCoroutine(MeasurePositions());
    }
}

// Gives the height of a rectangle's centre in the coordinates of another transform, so that list
// rows and pinned holders with different parents can be compared. The pivot is taken out first:
// with pivot y 1, height 100 and local y 0, the centre is at 0 + (0.5 - 1) * 100 = -50. A
// rectangle without a parent already has its local position in world space.
float LeadersPanelView::CentreY(const Engine::RectTransform& rect, const Engine::Transform& space) {
    Engine::Vector3 centre = rect.localPosition();
    centre.y += (0.5F - rect.pivot().y) * rect.rect().height;
    const Engine::Vector3 world = rect.parent() ? rect.parent()->TransformPoint(centre) : centre;
    return space.InverseTransformPoint(world).y;
}

Engine::Task<> LeadersPanelView::MeasurePositions() {
    // The rows were only just handed to the list, so measuring waits for the end of the frame and
    // then forces the layouts. Reading the holders earlier could give their positions from before
    // the rebuild.
    co_await Engine::WaitForEndOfFrame();
    if (Engine::RectTransform* layout = _layout.Get()) {
        Engine::LayoutRebuilder::ForceRebuildLayoutImmediate(*layout);
    }
    Engine::RectTransform* area = _visibleArea.Get();
    if (!area) {
        co_return;
    }
    Engine::LayoutRebuilder::ForceRebuildLayoutImmediate(*area);
    if (Engine::RectTransform* upper = _upperItemHolder.Get()) {
        _upperItemPositionY = CentreY(*upper, *area);
    }
    if (Engine::RectTransform* bottom = _bottomItemHolder.Get()) {
        _bottomItemPositionY = CentreY(*bottom, *area);
    }
    // Starts the player's row well below the lower edge, for instance at -1400 when the bottom
    // holder is at -400. A height left from the former board could otherwise pin the upper row
    // before a list item has been measured.
    _selfItemPositionY = _bottomItemPositionY - 1000.0F;
}

// Pins the player's row to the edge its list row has left, or, with no list row of the player on screen, to
// the edge beyond which the player's place lies.
void LeadersPanelView::Update() {
    if (!_playerInTop) {
        return;
    }
    // While the list has an item for the player, its real height decides. The y axis points up:
    // with the holders at 400 and -400, an item at 450 shows the upper row, one at -450 the lower,
    // and one at 0 neither. A height equal to a holder's pins nothing, since both comparisons are
    // strict.
    if (LeaderItem* self = _selfItem.Get()) {
        if (Engine::RectTransform* area = _visibleArea.Get()) {
            if (auto* rect = dynamic_cast<Engine::RectTransform*>(&self->transform())) {
                _selfItemPositionY = CentreY(*rect, *area);
            }
        }
        SetUpperItemActive(_selfItemPositionY > _upperItemPositionY);
        SetBottomItemActive(_selfItemPositionY < _bottomItemPositionY);
        return;
    }
    InfinityLeadersScrollView* list = _leadersScrollView.Get();
    if (!list) {
        return;
    }
    // Without a list item there is no height to measure, so the places of the first and last
    // visible rows are compared with the player's. An empty list gives no direction, and the
    // pinned rows stay as they are.
    const std::vector<std::string>& visible = list->GetVisiblePlayerIds();
    if (visible.empty()) {
        return;
    }
    auto indexOf = [this](const std::string& id) {
        for (std::size_t i = 0; i < _leadersData.size(); ++i) {
            if (_leadersData[i].UserId == id) {
                return static_cast<std::int32_t>(i);
            }
        }
        // An id that is not on the board gives -1, which is below any real place, so it can never
        // cause the upper row to be shown.
        return static_cast<std::int32_t>(-1);
    };
    const std::int32_t first = indexOf(visible.front());
    const std::int32_t last = indexOf(visible.back());
    // The player has to lie beyond both ends, so the test does not depend on which end the visible
    // ids start from. With rows 3 to 9 visible, place 2 pins to the top, place 12 to the bottom,
    // and place 5 pins nowhere.
    if (_playerIndex < first && _playerIndex < last) {
        SetUpperItemActive(true);
        SetBottomItemActive(false);
    } else {
        SetUpperItemActive(false);
        SetBottomItemActive(first < _playerIndex && last < _playerIndex);
    }
}

// Only the bottom row takes the rank, and only if it exists, so the presenter calls this after
// UpdateData has made the pinned rows.
void LeadersPanelView::SetPlayerRank(std::int32_t rank) {
    _playerRank = rank;
    if (LeaderItem* bottom = _bottomItem.Get()) {
        bottom->SetRank(rank);
    }
}

void LeadersPanelView::Init() {
    if (InfinityLeadersScrollView* list = _leadersScrollView.Get()) {
        list->Init();
    }
}

// Brings the panel back to having no board. The pinned rows are destroyed and their references
// emptied, so the next UpdateData builds new ones from the template.
void LeadersPanelView::Clear() {
    if (InfinityLeadersScrollView* list = _leadersScrollView.Get()) {
        list->SetRowCount(0);
    }
    _selfItem = nullptr;
    for (Engine::Ref<LeaderItem>* pinned : {&_upperItem, &_bottomItem}) {
        if (LeaderItem* item = pinned->Get()) {
            Engine::Object::Destroy(&item->gameObject());
        }
        *pinned = nullptr;
    }
    _leadersData.clear();
    _playerIndex = -1;
    _playerRank.reset();
    if (Engine::GameObject* leader = _leaderPanelHolder.Get()) {
        leader->SetActive(false);
    }
}

// A null profile changes nothing, so the leader shown before stays.
void LeadersPanelView::SetLeaderView(const std::shared_ptr<ProfileModel>& profile) {
    if (!profile) {
        return;
    }
    if (Engine::GameObject* leader = _leaderPanelHolder.Get()) {
        leader->SetActive(true);
    }
    if (Engine::Text* name = _nameText.Get()) {
        name->setText(Engine::TextMarkup::Escape(profile->Nickname().Value()));
    }
    if (Engine::Text* rating = _ratingText.Get()) {
        rating->setText(FillFirstArgument(_ratingTextFormat, std::to_string(profile->RealRating().Value())));
    }
    if (UILeagueIcon* icon = _league.Get()) {
        const auto& league = profile->League().Value();
        // A profile without a league is drawn with league 0 and stage 0.
        icon->Init(league ? league->Number().Value() : 0, league ? league->StageId().Value() : 0);
    }
    const auto& customization = profile->Customization().Value();
    // The random skin stands in when there is no customization, when the player chose a random
    // one, or when the id is empty. The weapon below follows the same rule, so the podium is
    // always given two ids to show.
    _characterSkin = customization && !customization->RandomSkin && !customization->SkinId.empty()
                         ? customization->SkinId
                         : std::string(RandomSkin);
    _characterWeapon = customization && !customization->RandomWeapon && !customization->WeaponId.empty()
                           ? customization->WeaponId
                           : std::string(RandomWeapon);
    // Both ids are stored before the event goes out. A window that has another panel selected is
    // not listening now and reads the stored ids when it switches here.
    _onCharacterSkinUpdate.Invoke(_characterSkin, _characterWeapon);
}

void LeadersPanelView::SetLoadingAnimation(bool play) {
    _loadingPlayed = play;
    if (Engine::GameObject* loading = _loading.Get()) {
        loading->SetActive(play);
    }
}

void LeadersPanelView::ShowAddFriendBlockedWarning() {
    Toast("UI_SOCIAL_FRIENDS_NOTIFY_ADDFRIEND_BLOCKED", "LeadersWindow");
}

void LeadersPanelView::ShowAddFriendExistingRequestWarning() {
    Toast("UI_SOCIAL_FRIENDS_NOTIFY_ADDFRIEND_EXISTINGREQUEST", "SocialWindow");
}

void LeadersPanelView::ShowAddFriendSentWarning() {
    Toast("UI_SOCIAL_FRIENDS_NOTIFY_ADDFRIEND_SENT", "SquadWindow");
}

void LeadersPanelPresenter::Awake() {
    EnsureParts();
}

// The panel may be asked before it first wakes (its window starts hidden).
void LeadersPanelPresenter::EnsureParts() {
    if (!_view) {
        _view = GetComponent<ILeadersPanelView>();
    }
    if (!_model) {
        _model = GetComponent<ILeadersPanelModel>();
    }
}

void LeadersPanelPresenter::Init() {
    EnsureParts();
    if (_view) {
        _view->Init();
    }
}

void LeadersPanelPresenter::Clear() {
    EnsureParts();
    if (_view) {
        _view->Clear();
    }
}

void LeadersPanelPresenter::Loading(bool value) {
    EnsureParts();
    if (_view) {
        _view->SetLoadingAnimation(value);
    }
}

// The callbacks are copied along with the row into the view and may outlive this presenter, so
// they hold a reference and test it on every press. OpenProfile and OpenFakeProfile may be unset,
// in which case the press does nothing.
void LeadersPanelPresenter::Bind(InfinityLeaderData& row) {
    const Engine::Ref<LeadersPanelPresenter> self(this);
    row.OnItemPressed = [self](const std::string& userId) {
        if (LeadersPanelPresenter* live = self.Get(); live && live->OpenProfile) {
            live->OpenProfile(userId);
        }
    };
    row.OnFakeItemPressed = [self](const std::shared_ptr<ProfileModel>& profile) {
        if (LeadersPanelPresenter* live = self.Get(); live && live->OpenFakeProfile) {
            live->OpenFakeProfile(profile);
        }
    };
    row.OnAddFriendPressed = [self](const std::shared_ptr<ShortProfileModel>& profile) {
        if (LeadersPanelPresenter* live = self.Get()) {
            live->AddFriend(profile);
        }
    };
}

void LeadersPanelPresenter::ShowLeader(const LeaderRows& rows) {
    // Takes the first row with a real profile, since the model is asked for the leader by user id.
    // If row 0 is a generated player and row 1 a real one, row 1 is shown as the leader; with no
    // real row the leader panel is left alone.
    auto leader = std::find_if(rows.begin(), rows.end(), [](const InfinityLeaderData& row) { return row.Profile; });
    if (leader == rows.end() || !_model) {
        return;
    }
    _model->GetLeaderProfile(leader->UserId, [this, alive = _alive](std::shared_ptr<ProfileModel> profile) {
        if (*alive && _view) {
            _view->SetLeaderView(profile);
        }
    });
}

// Builds a board in stages: profiles for its records, then ranks for those profiles, then the
// rows. Nothing on screen changes until the ranks have come, so rows never appear half filled. The
// callbacks share ownership of the board, which keeps it valid even if the model is given another
// in the meantime.
void LeadersPanelPresenter::UpdateData(Top board, bool showRank) {
    EnsureParts();
    if (!board || !_model || !_view) {
        return;
    }
    _model->SetData(board);
    std::vector<std::string> ids;
    for (const auto& record : board->TopRecords) {
        ids.push_back(record.UserId);
    }
    _model->GetProfiles(ids, [this, alive = _alive, board, showRank](const LeagueTop& profiles) {
        if (!*alive) {
            return;
        }
        _topSystemAccess->GetTopRanks(profiles, [this, alive, board, profiles, showRank](const RankMap& ranks) {
            if (!*alive) {
                return;
            }
            LeaderRows rows;
            for (const auto& record : board->TopRecords) {
                InfinityLeaderData& row = rows.emplace_back();
                row.UserId = record.UserId;
                row.Delta = record.Delta;
                row.Scores = static_cast<std::int32_t>(record.Scores);
                auto rank = ranks.find(record.UserId);
                // A rank of -1 means that the rank system returned none for this player. The
                // league rows use the same value.
                row.TopRank = rank == ranks.end() ? -1 : rank->second;
                Bind(row);
                // Profiles are matched by id and not by position, because the answer may be
                // shorter than the board or in another order. A record without a match keeps a
                // null profile and is named by its id.
                for (const auto& profile : profiles) {
                    if (profile && profile->UserId == record.UserId) {
                        row.Profile = profile;
                        break;
                    }
                }
            }
            ShowLeader(rows);
            _view->UpdateData(rows);
            // The rank is asked for after the view has its rows, because it is written into a
            // pinned row that UpdateData creates.
            if (showRank) {
                _model->GetPlayerRankInTop([this, alive](std::int32_t rank) {
                    if (*alive) {
                        _view->SetPlayerRank(rank);
                    }
                });
            }
        });
    });
}

// For rows that are already complete: it only attaches the callbacks and shows them. It asks for
// no profiles, ranks or player rank, so the caller must have filled those fields.
void LeadersPanelPresenter::UpdateData(LeaderRows rows) {
    EnsureParts();
    if (!_view) {
        return;
    }
    for (InfinityLeaderData& row : rows) {
        Bind(row);
    }
    ShowLeader(rows);
    _view->UpdateData(rows);
}

void LeadersPanelPresenter::AddFriend(const std::shared_ptr<ShortProfileModel>& profile) {
    if (!profile || !_view) {
        return;
    }
    Friends* friends = Friends::Instance();
    // The target's own setting is tested first, so a player who refuses requests gives the blocked
    // message even if a request is already pending.
    if (!profile->AllowsAddThroughProfile) {
        _view->ShowAddFriendBlockedWarning();
    } else if (friends && friends->ThisPlayerHasAlreadySentRequest(profile->UserId)) {
        _view->ShowAddFriendExistingRequestWarning();
    } else {
        if (friends) {
            // The notice below does not wait for the service. The status comes back through this
            // callback, which logs any result other than OK.
            friends->SendInvite(profile->UserId, "LeaderBoards", [](auto status, const std::string& id) {
                if (status != Friends::Service::FriendInviteSentStatus::OK) {
                    KLogger::LogWarningFormat("LeadersWindowPresenter: the friend invitation to {0} was not sent", id);
                }
            });
        }
        _view->ShowAddFriendSentWarning();
    }
}

void LeadersCharacterPresenter::Show() {
    if (_podium) {
        _podium->SetContentMode(IPodiumPresenter::ContentMode::CHARACTER_IN_PREVIEW);
        _podium->ResetTransform();
    }
}

void LeadersCharacterPresenter::Hide() {
    // The podium image is made transparent and not deactivated, so UpdateSkin can bring it back by
    // setting the colour to opaque white.
    if (Engine::Graphic* image = _podiumImage.Get()) {
        image->setColor({0.0F, 0.0F, 0.0F, 0.0F});
    }
}

void LeadersCharacterPresenter::UpdateSkin(const std::string& skinId, const std::string& weaponId) {
    // A character needs both ids. With either one empty the image is hidden, so a character from
    // another panel does not stay on screen.
    if (skinId.empty() || weaponId.empty()) {
        Hide();
        return;
    }
    if (_podium) {
        // The skin and the weapon are both set before ShowContent, so the podium shows the pair
        // together.
        _podium->SetContent(skinId, 0.0F);
        _podium->SetContent(weaponId, 0.0F);
        _podium->ShowContent();
    }
    if (Engine::Graphic* image = _podiumImage.Get()) {
        image->setColor({1.0F, 1.0F, 1.0F, 1.0F});
    }
}

void LeadersWindowView::Awake() {
    _characterPresenter = GetComponent<LeadersCharacterPresenter>();
    // Each handler keeps its own copy of the index, so the order of _panels must not change after
    // this. The window is held by a reference that is tested on each click, because a tab may
    // outlive it.
    for (std::size_t i = 0; i < _panels.size(); ++i) {
        if (SettingTab* tab = _panels[i].Tab.Get()) {
            tab->OnClickEvent += [view = Engine::Ref<LeadersWindowView>(this), i] {
                if (LeadersWindowView* live = view.Get()) {
                    live->SelectPanel(i);
                }
            };
        }
    }
}

void LeadersWindowView::OnDestroy() {
    for (SettingPanel& panel : _panels) {
        if (SettingTab* tab = panel.Tab.Get()) {
            tab->OnClickEvent.Clear();
        }
    }
    // The skin handler is bound to this object directly and has no alive test, so it must come off
    // the selected view here. Only the selected panel has one: SelectPanel removes it from the old
    // panel before adding it to the new.
    if (_selectedPanel) {
        if (LeadersPanelView* view = _panels[*_selectedPanel].PanelView.Get()) {
            view->OnCharacterSkinUpdate() -= {this, &LeadersWindowView::UpdateSkin};
        }
    }
}

void LeadersWindowView::SelectStartPanel() {
    if (!_panels.empty()) {
        SelectPanel(0);
    }
}

void LeadersWindowView::SetSelected(SettingPanel& panel, bool selected) {
    if (SettingTab* tab = panel.Tab.Get()) {
        if (selected) {
            tab->Select();
        } else {
            tab->Deselect();
        }
    }
    auto show = [selected](Engine::CanvasGroup* group) {
        if (group) {
            group->setAlpha(selected ? 1.0F : 0.0F);
            group->setBlocksRaycasts(selected);
        }
    };
    show(panel.Group.Get());
    for (const auto& group : panel.Groups) {
        show(group.Get());
    }
}

void LeadersWindowView::SelectPanel(std::size_t index) {
    if (index >= _panels.size()) {
        return;
    }
    // Panels are compared by type, so choosing the panel that is already open neither replays its
    // tab nor subscribes a second time.
    if (_selectedPanel && _panels[*_selectedPanel].Type == _panels[index].Type) {
        return;
    }
    if (_selectedPanel) {
        SettingPanel& old = _panels[*_selectedPanel];
        SetSelected(old, false);
        if (LeadersPanelView* view = old.PanelView.Get()) {
            view->OnCharacterSkinUpdate() -= {this, &LeadersWindowView::UpdateSkin};
        }
    }
    _selectedPanel = index;
    SettingPanel& now = _panels[index];
    SetSelected(now, true);
    if (LeadersPanelView* view = now.PanelView.Get()) {
        view->OnCharacterSkinUpdate() += {this, &LeadersWindowView::UpdateSkin};
        // The leader of this panel may have arrived while another was selected, when its event had
        // no listener here, so the current skin is applied by hand.
        UpdateSkin(view->CharacterSkin(), view->CharacterWeapon());
    }
}

void LeadersWindowView::UpdateSkin(const std::string& skin, const std::string& weapon) {
    if (_characterPresenter) {
        _characterPresenter->UpdateSkin(skin, weapon);
    }
}

void LeadersWindowView::Show() {
    if (Engine::GameObject* window = _window.Get()) {
        window->SetActive(true);
    }
    if (_characterPresenter) {
        _characterPresenter->Show();
    }
}

void LeadersWindowView::Hide() {
    if (Engine::GameObject* window = _window.Get()) {
        window->SetActive(false);
    }
    if (_characterPresenter) {
        _characterPresenter->Hide();
    }
    // Goes back to the first panel, so the next opening starts there whichever tab was left open.
    SelectStartPanel();
}

bool LeadersWindowView::IsShown() const {
    Engine::GameObject* window = _window.Get();
    return window && window->activeSelf();
}

LeadersWindowPresenter* LeadersWindowPresenter::Instance() {
    return LeadersWindowInstance->Get();
}

void LeadersWindowPresenter::Awake() {
    // A second presenter leaves both registrations with the first one and only logs the clash.
    if (Instance()) {
        KLogger::LogError("Duplicate instance of LeadersWindowPresenter singleton!");
    } else {
        LeadersWindowInstance = this;
        Shell::ILeaderBoardsWindow::Current(this);
    }
    for (const LeaguePanelHolder& holder : _panelsList) {
        _panels.emplace_back(holder.Type, holder.Panel);
    }
    Initialize(GetComponent<ILeadersWindowView>(), GetComponent<ILeadersWindowModel>());
}

// The flag drops first, which turns pending model and rank callbacks into no-ops. The global slots
// are emptied only if they still hold this object, so destroying a duplicate does not unregister
// the live window.
void LeadersWindowPresenter::OnDestroy() {
    *_alive = false;
    if (Instance() == this) {
        LeadersWindowInstance = static_cast<LeadersWindowPresenter*>(nullptr);
    }
    if (Shell::ILeaderBoardsWindow::Current() == this) {
        Shell::ILeaderBoardsWindow::Current(nullptr);
    }
    _panels.clear();
}

// Returns null for a type without a panel and for a panel that has been destroyed, so callers test
// the result.
LeadersPanelPresenter* LeadersWindowPresenter::Panel(TopType type) const {
    for (const auto& [panelType, panel] : _panels) {
        if (panelType == type) {
            return panel.Get();
        }
    }
    return nullptr;
}

void LeadersWindowPresenter::Initialize(ILeadersWindowView* view, ILeadersWindowModel* model) {
    _view = view;
    _model = model;
    if (_view) {
        _view->OnCloseButtonClicked() += [this, alive = _alive] {
            if (*alive) {
                Close();
            }
        };
    }
    if (!_model) {
        return;
    }
    // Wraps a handler so that it runs only while the presenter lives, and passes it the presenter
    // as its first argument. The copied shared flag stays readable after destruction, when this
    // itself must not be used.
    auto guard = [this, alive = _alive](auto action) {
        return [this, alive, action](auto&&... args) {
            if (*alive) {
                action(this, args...);
            }
        };
    };
    _model->OnServiceConnected() += guard([](LeadersWindowPresenter* self) {
        // Boards asked for before the connection may never have come, so an open window drops its
        // contents and asks again. A closed one does nothing, since Open makes the requests
        // itself.
        if (self->_opened) {
            for (const auto& entry : self->_panels) {
                if (LeadersPanelPresenter* panel = entry.second.Get()) {
                    panel->Clear();
                }
            }
            self->InitPanels();
        }
    });
    _model->OnGlobalFFATopReceived() += guard([](LeadersWindowPresenter* self, Top top) {
        if (LeadersPanelPresenter* panel = self->Panel(TopType::GlobalFFA)) {
            panel->UpdateData(top, false);
        }
    });
    _model->OnLocalFFATopReceived() += guard([](LeadersWindowPresenter* self, Top top) {
        if (LeadersPanelPresenter* panel = self->Panel(TopType::LocalFFA)) {
            panel->UpdateData(top, false);
        }
    });
    _model->OnLastLeagueTopReceived() += guard([](LeadersWindowPresenter* self, Top top) {
        if (LeadersPanelPresenter* panel = self->Panel(TopType::League)) {
            panel->UpdateData(top, true);
        }
    });
    _model->OnLeagueTopReceived() +=
        guard([](LeadersWindowPresenter* self, const LeagueTop& list, bool dayPassed,
                 const std::optional<std::string>& ids) { self->LeagueTopReceived(list, dayPassed, ids); });
    _model->OnFFAScoresPosted() += guard([](LeadersWindowPresenter* self) { self->OnNewScoresPosted.Invoke(); });
}

void LeadersWindowPresenter::Open() {
    _opened = true;
    if (_view) {
        // The window becomes active before the boards are asked for, because a panel that is
        // inactive when its rows arrive does not start measuring its edges.
        _view->Show();
    }
    InitPanels();
}

void LeadersWindowPresenter::Close() {
    // Cleared first, so that a connection made from now on does not reload boards nobody sees.
    _opened = false;
    if (_view) {
        _view->Hide();
    }
    for (const auto& entry : _panels) {
        if (LeadersPanelPresenter* panel = entry.second.Get()) {
            panel->Clear();
        }
    }
}

void LeadersWindowPresenter::InitPanels() {
    if (!_model) {
        return;
    }
    for (const auto& [type, ref] : _panels) {
        LeadersPanelPresenter* panel = ref.Get();
        if (!panel) {
            continue;
        }
        // The loading sign goes on before the request. If the board came back at once, UpdateData
        // would turn the sign off, and switching it on afterwards would leave it running over a
        // finished list.
        panel->Loading(true);
        panel->Init();
        switch (type) {
        case TopType::GlobalFFA:
            _model->GetGlobalFFATop();
            break;
        case TopType::LocalFFA:
            _model->GetLocalFFATop();
            break;
        case TopType::GlobalTeamBattle:
            _model->GetGlobalTeamBattleTop();
            break;
        case TopType::LocalTeamBattle:
            _model->GetLocalTeamBattleTop();
            break;
        case TopType::League:
            _model->GetLeagueTop();
            break;
        }
    }
}

// Drops null entries, which the row building would dereference, and keeps the first of several
// profiles with the same id, so a player cannot take two places. The ranks are asked for the
// reduced list only.
void LeadersWindowPresenter::LeagueTopReceived(const LeagueTop& profiles, bool dayPassed,
                                               const std::optional<std::string>& oldIds) {
    LeagueTop list;
    for (const auto& profile : profiles) {
        if (!profile) {
            continue;
        }
        const bool taken = std::any_of(list.begin(), list.end(), [&](const auto& kept) {
            return SameIdIgnoringCase(kept->UserId, profile->UserId);
        });
        if (!taken) {
            list.push_back(profile);
        }
    }
    _topSystemAccess->GetTopRanks(list, [this, alive = _alive, list, dayPassed, oldIds](const RankMap& ranks) {
        if (*alive) {
            BuildLeagueRows(list, ranks, dayPassed, oldIds);
        }
    });
}

void LeadersWindowPresenter::BuildLeagueRows(LeagueTop list, const RankMap& ranks, bool dayPassed,
                                             const std::optional<std::string>& oldIds) {
    std::sort(list.begin(), list.end(), ShortProfileCompare());
    std::optional<std::vector<std::string>> oldOrder;
    // A snapshot from the same server day is the base for the place changes. Otherwise today's
    // order is saved as the new base, and the rows get no change computed in this pass.
    if (!dayPassed && oldIds) {
        std::vector<std::string> ids;
        std::stringstream stream(*oldIds);
        for (std::string id; std::getline(stream, id, ',');) {
            ids.push_back(id);
        }
        oldOrder = std::move(ids);
    } else if (_model) {
        std::vector<std::string> ids;
        for (const auto& profile : list) {
            ids.push_back(profile->UserId);
        }
        _model->SaveLeagueTopList(ids);
    }
    LeaderRows rows;
    for (std::size_t i = 0; i < list.size(); ++i) {
        InfinityLeaderData& row = rows.emplace_back();
        row.Profile = list[i];
        row.UserId = list[i]->UserId;
        auto rank = ranks.find(row.UserId);
        row.TopRank = rank == ranks.end() ? -1 : rank->second;
        row.Scores = static_cast<std::int32_t>(list[i]->RealRating);
        if (oldOrder) {
            auto at = std::find(oldOrder->begin(), oldOrder->end(), row.UserId);
            const int oldIndex = at == oldOrder->end() ? -1 : static_cast<int>(at - oldOrder->begin());
            // A positive change is a climb. With the snapshot "a,b,c" and the order now c, a, b,
            // player c gets 2 - 0 = 2, a gets 0 - 1 = -1 and b gets 1 - 2 = -1. This has to happen
            // before generated players join, because the snapshot holds real ids only and their
            // places would shift.
            row.Delta = oldIndex - static_cast<int>(i);
        }
    }

    std::shared_ptr<ProfileModel> me = VT::Profile::Current();
    const auto& myLeague = me ? me->League().Value() : nullptr;
    const std::int32_t leagueNumber = myLeague ? myLeague->Number().Value() : 0;
    auto league = _registryDataAdapter ? _registryDataAdapter->GetLeagueServerData(leagueNumber) : nullptr;
    auto road = _registryDataAdapter ? _registryDataAdapter->TrophyRoadServerData() : nullptr;
    // Padding needs the data of the player's league and a league that is not the master one. The
    // size test also keeps the number of generated rows, taken by subtraction below, above zero.
    if (rows.size() < BoardSize && league && road && !road->IsMasterLeague(league->GUID)) {
        const auto [x, y] = league->GetRatingRange();
        std::int64_t maxRating = y;
        // The rating limit for generated players starts at the top of the league's range and falls
        // to the lowest real score strictly inside it. With a range of 1000 to 1500 and scores of
        // 1450, 1200 and 900 it becomes 1200; 900 is passed over because it is not above the
        // range's lower end.
        for (const InfinityLeaderData& row : rows) {
            if (row.Scores > x && row.Scores < maxRating) {
                maxRating = row.Scores;
            }
        }
        DataContainers::ProfileDataCreator creator(me ? me->RandomSeed : 0);
        auto generated =
            creator.GetProfilesData(static_cast<std::int32_t>(BoardSize - rows.size()), leagueNumber, maxRating);
        std::sort(generated.begin(), generated.end(), ProfileDataCompare());
        for (const auto& data : generated) {
            InfinityLeaderData& row = rows.emplace_back();
            // A generated row carries its own profile model and leaves Profile null, which is how
            // ShowLeader knows to pass it over.
            row.IsFakeProfile = true;
            row.FakeProfile = std::make_shared<ProfileModel>();
            row.FakeProfile->UpdateFrom(data);
            row.UserId = data.UserId;
            row.Scores = static_cast<std::int32_t>(data.RealRating);
        }
    }
    // Generated rows were appended after the real ones, so the whole board is sorted again to
    // place them by score.
    std::sort(rows.begin(), rows.end(), InfinityLeaderDataCompare());
    if (LeadersPanelPresenter* panel = Panel(TopType::League)) {
        // Clearing first discards the pinned rows and list items of the former board, so the new
        // rows are bound to fresh ones.
        panel->Clear();
        panel->UpdateData(std::move(rows));
    }
}

} // namespace VT::MainMenu
