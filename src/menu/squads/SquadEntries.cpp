/*
 * Fills the squad window's member slots and friend lines. A presenter stores a profile in its
 * model, reads the display values back from it and passes them to its view. Button presses run the
 * other way: the view raises an event, and the presenter raises its own with the profile, id or
 * name attached. Presenters subscribe when they are set up and unsubscribe in OnDestroy, and the
 * views pass over widgets that are not there.
 */
#include "menu/squads/SquadEntries.h"

#include "data/records/CardServerData.h"
#include "data/registry/RegistryData.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextMarkup.h"
#include "menu/cards/views/CompactCardViews.h"
#include "menu/friends/ShortPlayerCard.h"
#include "menu/league/trophyroad/UILeagueIcon.h"
#include "menu/shell/BaseTweenAnimations.h"
#include "profile/model/CardModels.h"
#include "profile/model/Profile.h"
#include "profile/model/ProfileModel.h"
#include "profile/model/ShortProfileModel.h"
#include "profile/model/SquadPlayerProfileModel.h"

#include <cmath>
#include <utility>

namespace VT::MainMenuClasses::SquadsWindow {

// A reference without a live label is passed over, so a view can do without some of its labels.
void SetLabel(const Engine::Ref<Engine::Text>& label, const std::string& text) {
    if (Engine::Text* live = label.Get()) {
        live->setText(text);
    }
}

void SetShown(const Engine::Ref<Engine::GameObject>& object, bool shown) {
    if (Engine::GameObject* live = object.Get()) {
        live->SetActive(shown);
    }
}

namespace {

// Hides the button's whole object, whereas SetButtonInteractable leaves it visible and only stops
// it from responding.
void SetButtonShown(const Engine::Ref<Engine::Button>& button, bool shown) {
    if (Engine::Button* live = button.Get()) {
        live->gameObject().SetActive(shown);
    }
}

void SetButtonInteractable(const Engine::Ref<Engine::Button>& button, bool interactable) {
    if (Engine::Button* live = button.Get()) {
        live->setInteractable(interactable);
    }
}

// The view's button raises the event while both live.
template <class View> void Listen(const Engine::Ref<Engine::Button>& button, View* view, Engine::Event<void()>& event) {
    if (Engine::Button* live = button.Get()) {
        // The event is held by plain reference and has to belong to the view: the check on the
        // view is what keeps the listener from touching the event after the view is gone.
        live->onClick().AddListener([alive = Engine::Ref<View>(view), &event] {
            if (alive.Get()) {
                event.Invoke();
            }
        });
    }
}

// The member's card set at its active index; none when it has no such set.
const Models::CardSetModel* ActiveSet(const SquadPlayerProfileModel& profile) {
    const auto& sets = profile.ActiveCardsSet();
    const auto index = static_cast<std::size_t>(profile.ActiveSetIndex);
    // The sign is tested on the original number, because a negative one turns into a huge value
    // when cast. The range test comes before the access, and an empty entry also gives null.
    return profile.ActiveSetIndex >= 0 && index < sets.size() ? sets[index].get() : nullptr;
}

} // namespace

// Gives the average to one tenth, without a trailing ".0" or a leading zero: 24 over 8 is "3", 30
// over 8 is 3.75 and becomes "3.8", 4 over 8 is ".5". No ids, or an average that rounds to zero,
// give an empty text.
std::string AverageManaText(std::int32_t manaSum, std::size_t idCount) {
    if (idCount == 0) {
        return {};
    }
    const float average = static_cast<float>(manaSum) / static_cast<float>(idCount);
    // Halves go to the even tenth (26 over 8: 3.2).
    const auto tenths = static_cast<long long>(std::nearbyint(static_cast<double>(average) * 10.0));
    const long long whole = tenths / 10;
    const long long fraction = tenths % 10;
    std::string text = whole == 0 ? std::string() : std::to_string(whole);
    if (fraction != 0) {
        text += "." + std::to_string(fraction);
    }
    return text;
}

void SquadPlayerView::Start() {
    Listen(_kickPlayerButton, this, _onKickBtnPressed);
    Listen(_avatarButton, this, _onAvatarBtnPressed);
}

void SquadPlayerView::OnDestroy() {
    *_alive = false;
}

void SquadPlayerView::SetState(SquadPlayerState state) {
    switch (state) {
    case SquadPlayerState::Empty:
        // An offline member may have left the slot dimmed, so an empty slot is brought back to
        // full opacity. The other two states leave the connection look to SetPlayerStatus.
        SetConnected(true);
        SetEmpty(true);
        break;
    case SquadPlayerState::NotReady:
        SetEmpty(false);
        SetReady(false);
        break;
    case SquadPlayerState::Ready:
        SetEmpty(false);
        SetReady(true);
        break;
    }
}

// Offline and Unknown also withdraw the ready mark. The remaining statuses leave it as SetState
// last put it, so a status update does not undo a member's readiness.
void SquadPlayerView::SetPlayerStatus(PlayerStatus status) {
    switch (status) {
    case PlayerStatus::Offline:
        SetConnected(false);
        SetReady(false);
        break;
    case PlayerStatus::Unknown:
        SetConnected(true);
        SetReady(false);
        break;
    case PlayerStatus::Online:
    case PlayerStatus::Invited:
    case PlayerStatus::InSquad:
    case PlayerStatus::PlayingFFA:
    case PlayerStatus::PlayingTeam:
    case PlayerStatus::Searching:
        SetConnected(true);
        break;
    }
}

void SquadPlayerView::SetConnected(bool connected) {
    if (Engine::CanvasGroup* group = _playerViewCanvasGroup.Get()) {
        group->setAlpha(connected ? 1.0F : 0.6F);
    }
    // The event carries the opposite value: true means disconnected.
    _disconnectedContent.Invoke(!connected);
    // The two labels are switched together; if one is missing, the other is left alone as well.
    if (_readyText.Get() && _notReadyText.Get()) {
        _readyText->setEnabled(connected);
        _notReadyText->setEnabled(connected);
    }
}

void SquadPlayerView::SetEmpty(bool empty) {
    _emptyContent.Invoke(empty);
    _playerContent.Invoke(!empty);
}

void SquadPlayerView::SetReady(bool ready) {
    _readyContent.Invoke(ready);
    _notReadyContent.Invoke(!ready);
}

// Loading content and player content are shown in turn, so one call changes both. The flag is
// recorded even when there is no spinner to play.
void SquadPlayerView::SetLoadingAnimation(bool running) {
    _loadingContent.Invoke(running);
    _playerViewContent.Invoke(!running);
    _loadingAnimationRuns = running;
    if (Shell::LoadingAnimation* spinner = _loadingAnim.Get()) {
        spinner->Play(running);
    }
}

void SquadPlayerView::SetNickname(const std::string& nickname) {
    // A nickname is the player's own text: it never becomes markup.
    SetLabel(_playerNameText, Engine::TextMarkup::Escape(nickname));
}

void SquadPlayerView::SetNicknameColor(bool isPlayer) {
    if (Engine::Text* label = _playerNameText.Get()) {
        label->setColor(isPlayer ? _selfColor : _playerColor);
    }
}

void SquadPlayerView::SetLevel(const std::string& level) {
    SetLabel(_playerLevelText, level);
}

void SquadPlayerView::SetAvatar(std::shared_ptr<Engine::Sprite> avatar) {
    if (Engine::Image* image = _playerAvatarImage.Get()) {
        image->setSprite(std::move(avatar));
    }
}

void SquadPlayerView::SetRating(std::int64_t rating) {
    SetLabel(_playerRatingText, std::to_string(rating));
}

void SquadPlayerView::SetLeague(std::int32_t leagueNumber, std::int32_t stageId) {
    if (MainMenu::UILeagueIcon* icon = _leagueIcon.Get()) {
        icon->Init(leagueNumber, stageId);
    }
}

void SquadPlayerView::SetTopRank(std::int32_t rank) {
    // Kept in the view as well, so the rank is known even without a league icon.
    _topRank = rank;
    if (MainMenu::UILeagueIcon* icon = _leagueIcon.Get()) {
        icon->SetRank(rank);
    }
}

void SquadPlayerView::SetCardsData(const std::vector<std::string>& cardIds, const std::string& deckName) {
    if (SquadPlayerCardsView* cards = _playerCards.Get()) {
        cards->SetData(cardIds, deckName);
    }
}

// Returns the mana sum of the cards found, whether or not there is a view to show them: with ten
// ids and eight views, the last two still count. An unknown id adds nothing and leaves the view at
// its position untouched, as are the views beyond the last id.
std::int32_t ShowDeckCards(const std::vector<Engine::Ref<ProfileCardView>>& views,
                           const std::vector<std::string>& cardIds) {
    std::int32_t manaSum = 0;
    for (std::size_t i = 0; i < cardIds.size(); ++i) {
        const auto card = RegistryData::GetDataById<DataContainers::WeaponCardServerData>(cardIds[i]);
        if (!card) {
            continue;
        }
        if (ProfileCardView* view = i < views.size() ? views[i].Get() : nullptr) {
            view->Show();
            view->SetData(card);
        }
        manaSum += card->ManaCost();
    }
    return manaSum;
}

void SquadPlayerCardsView::SetData(const std::vector<std::string>& cardIds, const std::string& deckName) {
    // The sum is divided by the number of ids, not of cards found: two ids of which one is unknown
    // and the other costs 4 give "2".
    SetLabel(_avgManaCount, AverageManaText(ShowDeckCards(_cards, cardIds), cardIds.size()));
    // Escaped like the nickname, so tags in a deck name appear as text.
    SetLabel(_deckNameText, Engine::TextMarkup::Escape(deckName));
}

void SquadPlayerView::SetActiveKickBtn(bool active) {
    SetButtonShown(_kickPlayerButton, active);
}

// Deck and player details share the slot: showing one hides the other.
void SquadPlayerView::SetActiveDeck(bool showDeck) {
    SetShown(_deckView, showDeck);
    SetShown(_playerView, !showDeck);
}

void SquadPlayerPresenter::Awake() {
    View().OnKickBtnPressed().Subscribe({this, &SquadPlayerPresenter::KickPressed});
    View().OnAvatarBtnPressed().Subscribe({this, &SquadPlayerPresenter::AvatarPressed});
}

void SquadPlayerPresenter::OnDestroy() {
    // Uses the stored pointer and not View(), which would look for a view, or add one, while the
    // object is being destroyed.
    if (_view) {
        _view->OnKickBtnPressed().Unsubscribe({this, &SquadPlayerPresenter::KickPressed});
        _view->OnAvatarBtnPressed().Unsubscribe({this, &SquadPlayerPresenter::AvatarPressed});
    }
}

// Found on first use and then kept, so the presenter can be given data before its own Awake has
// run. If the object has no such view, one is added, and the result is therefore never null.
ISquadPlayerView& SquadPlayerPresenter::View() {
    if (!_view) {
        _view = GetComponent<SquadPlayerView>();
        if (!_view) {
            _view = gameObject().AddComponent<SquadPlayerView>();
        }
    }
    return *_view;
}

// Found or added on first use in the same way as the view.
Model::SquadsWindowClasses::ISquadPlayerModel& SquadPlayerPresenter::Model() {
    if (!_model) {
        auto* model = GetComponent<Model::SquadsWindowClasses::SquadPlayerModel>();
        _model = model ? model : gameObject().AddComponent<Model::SquadsWindowClasses::SquadPlayerModel>();
    }
    return *_model;
}

void SquadPlayerPresenter::KickPressed() {
    // The profile is read at the moment of the press, so listeners get the one the slot holds now,
    // not the one it held when they subscribed.
    OnKickBtnPressed.Invoke(Model().GetData());
}

void SquadPlayerPresenter::AvatarPressed() {
    OnAvatarBtnPressed.Invoke(Model().GetData());
}

void SquadPlayerPresenter::SetAwaitingProfileId(const std::string& id) {
    // The animation starts only on the step from no id to some id. Going from one awaited id to
    // another leaves it running, and an empty id does not stop it; that is left to SetData with a
    // profile.
    if (_awaitingProfileId.empty() && !id.empty()) {
        View().SetLoadingAnimation(true);
    }
    _awaitingProfileId = id;
}

// The model comes first because the values shown below are read back from it. A null profile is
// stored but changes nothing on screen; Clear is what makes the slot look empty.
void SquadPlayerPresenter::SetData(ShortProfilePtr profile) {
    Model().SetData(profile);
    if (!profile) {
        return;
    }
    View().SetLoadingAnimation(false);
    const std::string own = Model::SquadsWindowClasses::CurrentUserId();
    const bool isPlayer = profile->UserId == own;
    View().SetNicknameColor(isPlayer);
    // The label is the one a full squad colours by place: the place colour stays while the squad is full.
    if (_squadIsFull && FullSquadView()) {
        _fullSquadView->UpdateNicknameColor(_place);
    }
    View().SetNickname(Model().GetNickname());
    View().SetLevel(Model().GetLevel());
    View().SetAvatar(Model().GetAvatar());
    View().SetRating(Model().GetRating());
    View().SetLeague(Model().GetLeagueNumber(), Model().GetLeagueStageId());
    // The kick button is for the leader, and not on the leader's own slot.
    View().SetActiveKickBtn(!isPlayer && Model().GetCurrentIsLeader());
}

// Adds the deck, nickname and avatar from the squad profile. Level, rating, league and the end of
// the loading animation are left to SetData.
void SquadPlayerPresenter::SetShortProfileData(SquadProfilePtr profile) {
    Model().SetShortData(profile);
    if (!profile) {
        return;
    }
    if (const Models::CardSetModel* set = ActiveSet(*profile)) {
        // A set without a card list is treated as an empty one, which leaves the average mana text
        // blank.
        View().SetCardsData(set->Cards.value_or(std::vector<std::string>{}), set->Name);
    }
    View().SetNickname(Model().GetNickname());
    View().SetAvatar(Model().GetAvatar());
}

void SquadPlayerPresenter::SerAvatarId(std::int32_t avatarId) {
    Model().SetAvatarId(avatarId);
    // The sprite is read back from the model, so the id has to be stored there first.
    View().SetAvatar(Model().GetAvatar());
}

void SquadPlayerPresenter::SerNickname(const std::string& nickname) {
    Model().SetNickname(nickname);
    View().SetNickname(nickname);
}

std::vector<std::string> SquadPlayerPresenter::GetCards() const {
    // A const method cannot call Model(), which may add a component. A slot whose model has not
    // been created yet simply has no cards, as does one without squad data or without an active
    // set.
    const auto* model = _model;
    const SquadProfilePtr* cards = model ? &model->GetCardsData() : nullptr;
    if (!cards || !*cards) {
        return {};
    }
    const Models::CardSetModel* set = ActiveSet(**cards);
    return set ? set->Cards.value_or(std::vector<std::string>{}) : std::vector<std::string>{};
}

// Forgetting the awaited id lets the next one start the loading animation again. The model is
// emptied directly because SetData with null would return without changing the view.
void SquadPlayerPresenter::Clear() {
    _awaitingProfileId.clear();
    Model().SetData(nullptr);
    View().SetState(SquadPlayerState::Empty);
}

// This view is optional: none is added when it is missing, null is returned, and the next call
// looks again.
IFullSquadPlayerView* SquadPlayerPresenter::FullSquadView() {
    if (!_fullSquadView) {
        _fullSquadView = GetComponent<IFullSquadPlayerView>();
    }
    return _fullSquadView;
}

// Place and fullness are remembered even without a full-squad view, since SetData needs them to
// restore the place colour after it has set the nickname's colour.
void SquadPlayerPresenter::SetPosition(std::int32_t place, bool squadIsFull) {
    _place = place;
    _squadIsFull = squadIsFull;
    if (!FullSquadView()) {
        return;
    }
    if (squadIsFull) {
        _fullSquadView->UpdateAvatarFrame(place);
        _fullSquadView->UpdateLevelFrame(place);
        _fullSquadView->UpdateNicknameColor(place);
    } else {
        _fullSquadView->ResetAvatarFrame();
        _fullSquadView->ResetLevelFrame();
        _fullSquadView->ResetNicknameColor();
    }
}

namespace {

// A place without a colour gives null, and Paint then leaves the graphic as it is: with two
// colours, places 0 and 1 are painted and place 2 is not. The pointer leads into the list, so it
// is meant for use at once.
const Engine::Color* ColorOfPlace(const std::vector<Engine::Color>& colors, std::int32_t place) {
    return place >= 0 && static_cast<std::size_t>(place) < colors.size() ? &colors[static_cast<std::size_t>(place)]
                                                                         : nullptr;
}

template <class Graphic> void Paint(const Engine::Ref<Graphic>& graphic, const Engine::Color* color) {
    Graphic* live = graphic.Get();
    if (live && color) {
        live->setColor(*color);
    }
}

} // namespace

void FullSquadPlayerView::UpdateAvatarFrame(std::int32_t place) {
    for (const auto& frame : _frameImages) {
        Paint(frame, ColorOfPlace(_frameColors, place));
    }
}

void FullSquadPlayerView::UpdateLevelFrame(std::int32_t place) {
    // The level button takes its colour from the same list as the avatar frame, so the two match
    // for a given place. Nicknames have a list of their own.
    Paint(_levelButtonImage, ColorOfPlace(_frameColors, place));
}

void FullSquadPlayerView::UpdateNicknameColor(std::int32_t place) {
    Paint(_nicknameText, ColorOfPlace(_nicknameColors, place));
}

void FullSquadPlayerView::ResetAvatarFrame() {
    for (const auto& frame : _frameImages) {
        Paint(frame, &_defaultFrameColor);
    }
}

void FullSquadPlayerView::ResetLevelFrame() {
    Paint(_levelButtonImage, &_defaultFrameColor);
}

void FullSquadPlayerView::ResetNicknameColor() {
    Paint(_nicknameText, &_defaultNicknameColor);
}

void FriendView::Start() {
    Listen(_avatarButton, this, _onAvatarPressed);
    // The add and recommend buttons do not use Listen because a press also has to disable both of
    // them, which keeps a second tap from sending the request twice.
    if (Engine::Button* add = _addPlayerButton.Get()) {
        add->onClick().AddListener([self = Engine::Ref<FriendView>(this)] {
            if (FriendView* live = self.Get()) {
                // The event goes out before the buttons are disabled, so they end up disabled even
                // if a listener refreshed them meanwhile. A later SetPlayerStatus can enable them
                // again.
                live->_onAddBtnPressed.Invoke();
                live->SetButtonsInteractable(false);
            }
        });
    }
    if (Engine::Button* recommend = _recommendedPlayerButton.Get()) {
        recommend->onClick().AddListener([self = Engine::Ref<FriendView>(this)] {
            if (FriendView* live = self.Get()) {
                live->_onRecommendedBtnPressed.Invoke();
                live->SetButtonsInteractable(false);
            }
        });
    }
}

void FriendView::SetNickname(const std::string& nickname) {
    SetLabel(_playerNameText, Engine::TextMarkup::Escape(nickname));
}

void FriendView::SetLevel(const std::string& level) {
    SetLabel(_playerLevelText, level);
}

void FriendView::SetAvatar(std::shared_ptr<Engine::Sprite> avatar) {
    if (Engine::Image* image = _playerAvatarImage.Get()) {
        image->setSprite(std::move(avatar));
    }
}

void FriendView::SetRating(std::int64_t rating) {
    SetLabel(_playerRatingText, std::to_string(rating));
}

// A leader gets the add button and other members the recommend button, so the two are not shown
// together.
void FriendView::SetButtons(bool leader) {
    SetButtonShown(_addPlayerButton, leader);
    SetButtonShown(_recommendedPlayerButton, !leader);
}

void FriendView::HideButtons() {
    SetButtonShown(_addPlayerButton, false);
    SetButtonShown(_recommendedPlayerButton, false);
}

void FriendView::SetButtonsInteractable(bool value) {
    SetButtonInteractable(_addPlayerButton, value);
    SetButtonInteractable(_recommendedPlayerButton, value);
}

// Updates the status line first, then decides on the buttons. They are hidden when team battles
// are not allowed or the friend cannot be reached now; otherwise the one that fits the viewer's
// role is shown.
void FriendView::SetPlayerStatus(PlayerStatus status, const DateTime& lastSeen, bool teamBattlesAllowed, bool leader,
                                 bool inSquad) {
    if (MainMenu::Friend::Card::PlayerStatus* line = _statusView.Get()) {
        line->SetStatus(status, lastSeen);
    }
    // Offline, Unknown, Invited and both Playing statuses fall outside this list, so those friends
    // have no button.
    const bool available =
        status == PlayerStatus::Online || status == PlayerStatus::InSquad || status == PlayerStatus::Searching;
    if (!teamBattlesAllowed || !available) {
        HideButtons();
        return;
    }
    // A friend already in the squad keeps a visible button that does not respond. For others this
    // also enables again what a press had disabled.
    SetButtonsInteractable(!inSquad);
    SetButtons(leader);
}

void FriendPresenter::Awake() {
    // Skipped when Initialize has already been called from outside, which would otherwise
    // subscribe the handlers twice. If the view or the model is missing, the presenter stays
    // unconnected and its setters do nothing.
    if (!_view) {
        auto* view = GetComponent<FriendView>();
        auto* model = GetComponent<Model::SquadsWindowClasses::FriendModel>();
        if (view && model) {
            Initialize(*view, *model);
        }
    }
}

// Only the addresses are kept, so the view has to stay alive until OnDestroy has unsubscribed from
// it, and the model for as long as the presenter is used. Meant to be called once, as a second
// call would subscribe again.
void FriendPresenter::Initialize(IFriendView& view, Model::SquadsWindowClasses::IFriendModel& model) {
    _view = &view;
    _model = &model;
    _view->OnAvatarPressed().Subscribe({this, &FriendPresenter::AvatarPressed});
    _view->OnAddBtnPressed().Subscribe({this, &FriendPresenter::InvitePressed});
    _view->OnRecommendedBtnPressed().Subscribe({this, &FriendPresenter::RecommendedPressed});
}

void FriendPresenter::OnDestroy() {
    if (_view) {
        _view->OnAvatarPressed().Unsubscribe({this, &FriendPresenter::AvatarPressed});
        _view->OnAddBtnPressed().Unsubscribe({this, &FriendPresenter::InvitePressed});
        _view->OnRecommendedBtnPressed().Unsubscribe({this, &FriendPresenter::RecommendedPressed});
    }
}

const ShortProfilePtr& FriendPresenter::GetData() const {
    // Static, because the method returns a reference and needs an empty pointer that outlives the
    // call.
    static const ShortProfilePtr none;
    return _model ? _model->GetData() : none;
}

std::string FriendPresenter::ProfileId() const {
    const ShortProfilePtr& data = GetData();
    return data ? data->UserId : std::string();
}

std::string FriendPresenter::Nickname() const {
    return _model ? _model->GetNickname() : std::string();
}

std::int64_t FriendPresenter::Rating() const {
    return _model ? _model->GetRating() : 0;
}

void FriendPresenter::SetProfile(ShortProfilePtr profile, bool isNewItem) {
    if (!_model || !_view) {
        return;
    }
    _model->SetData(std::move(profile));
    _view->SetNickname(_model->GetNickname());
    _view->SetLevel(_model->GetLevel());
    _view->SetAvatar(_model->GetAvatar());
    _view->SetRating(_model->GetRating());
    // A new line starts without buttons; they appear when SetPlayerStatus finds the friend
    // available.
    if (isNewItem) {
        _view->HideButtons();
    }
}

void FriendPresenter::SetPlayerStatus(PlayerStatus status) {
    if (!_model || !_view) {
        return;
    }
    // Stored before the view is updated, so the model holds the new status when the other values
    // are read from it.
    _model->SetStatus(status);
    const ShortProfilePtr& data = _model->GetData();
    // Needs the feature unlocked, a profile, and a real rating of at least 300: 299 hides the
    // buttons and 300 can show them. The profile is tested before its rating is read.
    const bool teamBattles = _model->TeamBattleUnlocked() && data && data->RealRating >= 300;
    _view->SetPlayerStatus(status, _model->GetLastSeen(), teamBattles, _model->GetCurrentIsLeader(),
                           _model->PlayerInSquad());
}

void FriendPresenter::AvatarPressed() {
    OnAvatarPressed.Invoke(GetData());
}

void FriendPresenter::InvitePressed() {
    // An invitation needs no more than the id, which is empty when the line has no profile.
    OnInvitePressed.Invoke(ProfileId());
}

void FriendPresenter::RecommendedPressed() {
    // A recommendation also carries the name and rating, so its listener can present the friend
    // without looking up the profile.
    OnRecommendedPressed.Invoke(Nickname(), ProfileId(), Rating());
}

} // namespace VT::MainMenuClasses::SquadsWindow
