/*
 * Puts up to three squad members on the menu's podium figures, or the lone hero when there is no
 * squad. AddSquadPanel builds the objects at the end of the code, and the Construct methods then
 * receive their partners and subscribe. Squad, profile, status and matchmaking events reach
 * SquadPanelPresenter, which picks the slot whose awaited user id matches and hands the data on;
 * that slot's SquadCharacterPresenter updates its model, view and figure. The awaited id is the
 * key that ties late answers to a slot, so it must be set before profiles arrive. Partners may be
 * gone at any call, hence the null checks after Get().
 */
#include "menu/squads/SquadPanel.h"

#include "menu/squads/SquadUnit.h"

#include "app/Matchmaking.h"
#include "core/util/KLogger.h"
#include "data/localization/Localization.h"
#include "data/records/RecordsRegistryData.h"
#include "data/records/ViewRecords.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/tasks/WaitUntil.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextMarkup.h"
#include "engine/ui/UiChild.h"
#include "engine/ui/UiLayout.h"
#include "menu/customization/podium/Podium.h"
#include "menu/customization/podium/PodiumUnit.h"
#include "menu/league/play/PlayInterfaces.h"
#include "menu/shell/home/HomeScreenAnimation.h"
#include "menu/shell/home/MenuUnits.h"
#include "profile/facade/PlayerClientDataAdapter.h"
#include "profile/model/CustomizationModels.h"
#include "profile/model/Profile.h"
#include "profile/model/ShortProfileModel.h"
#include "profile/model/SquadPlayerProfileModel.h"

#include <algorithm>
#include <cctype>

namespace VT::MainMenu::Squad {

namespace {

// Compares byte by byte, so "AB12" equals "ab12". The size test comes first because this form of
// std::equal reads as many characters from b as a has, which would run past the end of a shorter
// b.
bool SameIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // std::tolower is defined for unsigned char values and EOF; a plain char above 127
               // could arrive as a negative int, hence the casts.
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// The random choice outranks the stored id: with RandomSkin set, SkinId is ignored and the
// RandomSkinShown id is returned in its place. ShownWeapon follows the same rule, and both the
// player's own model and the members' models go through these two.
std::string ShownSkin(const Models::ProfileCustomizationModel& customization) {
    return customization.RandomSkin ? std::string(RandomSkinShown) : customization.SkinId;
}

std::string ShownWeapon(const Models::ProfileCustomizationModel& customization) {
    return customization.RandomWeapon ? std::string(RandomWeaponShown) : customization.WeaponId;
}

} // namespace

namespace Model {

// Keeps a plain pointer, so the adapter must outlive this model's use of it. The getters test it
// for null and answer with an empty string or false before this call.
void SquadPanelModel::Construct(IPlayerClientDataAdapter& playerClientDataAdapter) {
    _playerClientDataAdapter = &playerClientDataAdapter;
}

void SquadPanelModel::Start() {
    StartCoroutine(Subscribe());
}

// The player's fields exist once a profile is loaded.
Engine::Task<> SquadPanelModel::Subscribe() {
    // The condition tests the instance before asking it for the current profile, since either can
    // still be missing while the menu starts.
    Engine::WaitUntil profileLoaded(
        [] { return VT::Profile::Instance() && VT::Profile::Instance()->CurrentProfile(); });
    co_await profileLoaded;
    // Checked after the wait, not before it: several runs could be waiting at once, and the first
    // to get here sets _subscribed so the others leave without adding the handlers twice.
    if (!_playerClientDataAdapter || _subscribed) {
        co_return;
    }
    _subscribed = true;
    // The model the adapter reads now: the one to leave again, even once the profile is gone.
    _profile = VT::Profile::Instance()->CurrentProfile();
    _profile->Customization().OnChanged() += {this, &SquadPanelModel::CustomizationReplaced};
    _profile->AvatarId().OnChanged() += {this, &SquadPanelModel::AvatarIdChanged};
    _profile->Nickname().OnChanged() += {this, &SquadPanelModel::NicknameChanged};
    // Skin and weapon events belong to the customization object, not to the profile, so the
    // current object has to be followed separately. Nothing is raised for the values already
    // there; readers fetch those through the getters.
    Follow(_profile->Customization().Value());
}

// Undoes Subscribe on the stored _profile rather than on the current one, because the player's
// profile may have been replaced or dropped since. If the wait never finished there is nothing to
// undo.
void SquadPanelModel::OnDestroy() {
    if (!_subscribed) {
        return;
    }
    _subscribed = false;
    _profile->Customization().OnChanged() -= {this, &SquadPanelModel::CustomizationReplaced};
    _profile->AvatarId().OnChanged() -= {this, &SquadPanelModel::AvatarIdChanged};
    _profile->Nickname().OnChanged() -= {this, &SquadPanelModel::NicknameChanged};
    // Following null takes the handlers off the last customization object without adding new ones.
    Follow(nullptr);
    // Released last, since the removals above still go through this pointer.
    _profile.reset();
}

// Keeps the handlers on one customization object at a time. The old object is left before the new
// one is stored, so passing the same object again ends with one subscription instead of two, and
// null simply stops following.
void SquadPanelModel::Follow(const std::shared_ptr<Models::ProfileCustomizationModel>& customization) {
    if (_customization) {
        _customization->OnSkinIdChanged -= {this, &SquadPanelModel::SkinIdChanged};
        _customization->OnWeaponIdChanged -= {this, &SquadPanelModel::WeaponIdChanged};
    }
    _customization = customization;
    if (_customization) {
        _customization->OnSkinIdChanged += {this, &SquadPanelModel::SkinIdChanged};
        _customization->OnWeaponIdChanged += {this, &SquadPanelModel::WeaponIdChanged};
    }
}

// The old value is not needed, as Follow remembers the object it is attached to.
void SquadPanelModel::CustomizationReplaced(std::shared_ptr<Models::ProfileCustomizationModel> /*oldValue*/,
                                            std::shared_ptr<Models::ProfileCustomizationModel> newValue) {
    Follow(newValue);
}

// Forwards real changes only: a notification from "a" to "a" stops here and costs the podium no
// reload. The three handlers below filter in the same way.
void SquadPanelModel::SkinIdChanged(std::string oldValue, std::string newValue) {
    if (oldValue != newValue) {
        _onSkinIdChanged.Invoke(newValue);
    }
}

void SquadPanelModel::WeaponIdChanged(std::string oldValue, std::string newValue) {
    if (oldValue != newValue) {
        _onWeaponIdChanged.Invoke(newValue);
    }
}

void SquadPanelModel::AvatarIdChanged(std::int32_t oldValue, std::int32_t newValue) {
    if (oldValue != newValue) {
        _onAvatarChanged.Invoke(newValue);
    }
}

void SquadPanelModel::NicknameChanged(std::string oldValue, std::string newValue) {
    if (oldValue != newValue) {
        _onNicknameChanged.Invoke(newValue);
    }
}

// An empty result means that no adapter or customization is available, or that the profile names
// no skin. SoloMode treats these cases alike and leaves the figure as it is.
std::string SquadPanelModel::GetPlayerSkinId() {
    const auto customization = _playerClientDataAdapter ? _playerClientDataAdapter->Customization().Value() : nullptr;
    return customization ? ShownSkin(*customization) : std::string();
}

std::string SquadPanelModel::GetPlayerWeaponId() {
    const auto customization = _playerClientDataAdapter ? _playerClientDataAdapter->Customization().Value() : nullptr;
    return customization ? ShownWeapon(*customization) : std::string();
}

bool SquadPanelModel::IsCurrentPlayer(const std::string& userId) {
    return _playerClientDataAdapter && SameIgnoringCase(userId, _playerClientDataAdapter->UserId());
}

// The squad record wins over the short one when both are present, so the name shown does not
// depend on which arrived last. GetAvatar applies the same preference, while level, rating and
// league come from the short record alone.
std::string SquadCharacterModel::GetNickname() const {
    if (_squadPlayerdata) {
        return _squadPlayerdata->Nickname;
    }
    return _shortData ? _shortData->Nickname : std::string();
}

std::int32_t SquadCharacterModel::GetLevel() const {
    return _shortData ? _shortData->Level : 0;
}

std::shared_ptr<Engine::Sprite> SquadCharacterModel::GetAvatar() const {
    // This guard has to ensure that at least one record is present, because the return below reads
    // _shortData without a check when there is no squad record.
    if (!HasData()) {
        return nullptr;
    }
    const auto avatars = RecordsRegistryData::AvatarList();
    return avatars ? avatars->GetAvatar(_squadPlayerdata ? _squadPlayerdata->AvatarId : _shortData->AvatarId) : nullptr;
}

std::int64_t SquadCharacterModel::GetRating() const {
    return _shortData ? _shortData->RealRating : 0;
}

std::int32_t SquadCharacterModel::GetLeagueNumber() const {
    return _shortData ? _shortData->LeagueNumber : 0;
}

std::int32_t SquadCharacterModel::GetLeagueStageId() const {
    return _shortData ? _shortData->LeagueStageId : 0;
}

// Distinguishes two cases: nullopt means no squad record or customization has arrived, while an
// empty string means the record is there but names no skin. The presenter relies on this to tell a
// first skin from an unchanged one.
std::optional<std::string> SquadCharacterModel::GetSkinId() const {
    const auto customization = _squadPlayerdata ? _squadPlayerdata->Customization().Value() : nullptr;
    if (!customization) {
        return std::nullopt;
    }
    return ShownSkin(*customization);
}

std::optional<std::string> SquadCharacterModel::GetWeaponId() const {
    const auto customization = _squadPlayerdata ? _squadPlayerdata->Customization().Value() : nullptr;
    if (!customization) {
        return std::nullopt;
    }
    return ShownWeapon(*customization);
}

// Returns the slot to unoccupied. Index -1 makes SetSkin do nothing, and the empty awaited id
// keeps the slot out of status updates and match effects until a squad change fills it again.
void SquadCharacterModel::Clear() {
    _shortData.reset();
    _squadPlayerdata.reset();
    _index = -1;
    _awaitingProfileId.clear();
}

} // namespace Model

namespace View {

namespace {

void Activate(const Engine::Ref<Engine::CanvasGroup>& group, bool active) {
    if (Engine::CanvasGroup* live = group.Get()) {
        live->gameObject().SetActive(active);
    }
}

void SetLabel(const Engine::Ref<Engine::Text>& label, std::string text) {
    if (Engine::Text* live = label.Get()) {
        live->setText(std::move(text));
    }
}

// A tap on the button raises the event while its owner lives.
void Raise(const Engine::Ref<Engine::Button>& button, Engine::MonoBehaviour& owner, Engine::Event<void()>& event) {
    if (Engine::Button* live = button.Get()) {
        // The listener holds the event by reference, so the event must be a member of the owner,
        // as it is for both callers. The owner is checked before the event is touched, because the
        // button can outlive it and the reference would then dangle.
        live->onClick().AddListener([alive = Engine::Ref<Engine::MonoBehaviour>(&owner), &event] {
            if (alive.Get()) {
                event.Invoke();
            }
        });
    }
}

} // namespace

void SquadCharacterView::Start() {
    Raise(_button, *this, _onCharacterPressed);
}

void SquadCharacterView::Show() {
    SetShown(true);
}

void SquadCharacterView::Hide() {
    SetShown(false);
}

// The name plate and the status line are separate groups, so that SetStatusAlpha can dim the
// status without fading the name. They are shown and hidden together here.
void SquadCharacterView::SetShown(bool shown) {
    Activate(_content, shown);
    Activate(_statusContent, shown);
}

void SquadCharacterView::SetButtonInteractable(bool interactable) {
    if (Engine::Button* button = _button.Get()) {
        // Switches the whole object rather than a flag on the button. The figure viewer that
        // AddCharacter puts on the same object goes with it, so an empty slot neither takes taps
        // nor turns a figure.
        button->gameObject().SetActive(interactable);
    }
}

void SquadCharacterView::SetStatusAlpha(float alpha) {
    if (Engine::CanvasGroup* status = _statusContent.Get()) {
        status->setAlpha(alpha);
    }
}

void SquadCharacterView::SetNickname(const std::string& nickname) {
    // A nickname is the player's own text: it never becomes markup.
    SetLabel(_playerNameText, Engine::TextMarkup::Escape(nickname));
}

void SquadCharacterView::SetLevel(std::int32_t level) {
    // Levels are stored from zero and shown from one: 0 reads "1" and 9 reads "10". Widening
    // before the addition keeps the largest 32-bit level from overflowing, so 2147483647 reads
    // "2147483648".
    SetLabel(_playerLevelText, std::to_string(static_cast<std::int64_t>(level) + 1));
}

void SquadCharacterView::SetLeader(bool leader) {
    // The view does not know the leader mark itself; AddCharacter attaches a listener to this
    // event that switches the mark's object.
    _leaderContent.Invoke(leader);
}

void SquadCharacterView::SetStatusText(const std::string& text) {
    SetLabel(_statusText, text);
}

void SquadPanelView::Start() {
    Raise(_characterButton, *this, _onCharacterButtonPressed);
}

void SquadPanelView::OpenProfileWindow(const std::string& userId) {
    // OpenProfile is a callable set from outside the class. With none set, the tap is logged and
    // otherwise ignored.
    if (OpenProfile) {
        OpenProfile(userId);
    } else {
        KLogger::LogError("SquadPanelView: no profile window to open for a member");
    }
}

} // namespace View

namespace Presenter {

namespace {

constexpr const char* BuyAnimation = "Buy";
constexpr float OfflineStatusAlpha = 0.7F;
constexpr const char* UnknownStatusText = "Unknown";

} // namespace

// Starts the slot hidden, since no member is known yet; TryShow reveals it later. The press
// subscription made here is the one OnDestroy removes.
void SquadCharacterPresenter::Construct(View::ISquadCharacterView& view, Model::ISquadCharacterModel& model,
                                        Engine::Named<Podium::Presenter::IPodiumPresenter, "Squad"> podium) {
    _view = LiveFace<View::ISquadCharacterView>(&view);
    _model = LiveFace<Model::ISquadCharacterModel>(&model);
    _podium = LiveFace<Podium::Presenter::IPodiumPresenter>(&podium.Get());
    view.Hide();
    view.OnCharacterPressedEvent().Subscribe({this, &SquadCharacterPresenter::Pressed});
}

void SquadCharacterPresenter::OnDestroy() {
    if (View::ISquadCharacterView* view = _view.Get()) {
        view->OnCharacterPressedEvent().Unsubscribe({this, &SquadCharacterPresenter::Pressed});
    }
}

// Takes the short record, one half of a member's data. The nickname is read back from the model
// instead of from the argument, so a squad record that came earlier keeps its say over the name.
void SquadCharacterPresenter::SetData(std::shared_ptr<ShortProfileModel> data) {
    Model::ISquadCharacterModel* model = _model.Get();
    View::ISquadCharacterView* view = _view.Get();
    if (!model || !view) {
        return;
    }
    model->SetData(std::move(data));
    view->SetNickname(model->GetNickname());
    view->SetLevel(model->GetLevel());
    TryShow();
}

// Takes the squad record, the other half, which also carries what the member wears. The figure is
// reloaded only where the worn id differs from the previous one.
void SquadCharacterPresenter::SetData(std::shared_ptr<SquadPlayerProfileModel> data) {
    Model::ISquadCharacterModel* model = _model.Get();
    View::ISquadCharacterView* view = _view.Get();
    if (!model || !view) {
        return;
    }
    // Read before the model takes the new record, otherwise old and new would always be equal. For
    // a freshly cleared slot both are nullopt, so the first record always counts as a change; the
    // same skin sent again does not.
    const std::optional<std::string> skin = model->GetSkinId();
    const std::optional<std::string> weapon = model->GetWeaponId();
    model->SetData(std::move(data));
    view->SetNickname(model->GetNickname());
    TryShow();
    if (const std::optional<std::string> newSkin = model->GetSkinId(); newSkin && newSkin != skin) {
        SetSkin(*newSkin);
    }
    if (const std::optional<std::string> newWeapon = model->GetWeaponId(); newWeapon && newWeapon != weapon) {
        // Weapons take the same route as skins, since the podium's SetContent receives either kind
        // of id. Skin and weapon are compared separately, so a member who changes the weapon alone
        // causes one load, not two.
        SetSkin(*newWeapon);
    }
}

// The two records come through separate events in no fixed order, so both SetData overloads call
// this and whichever arrives second reveals the slot. A short record alone leaves the member
// hidden, with the name and level already filled in.
void SquadCharacterPresenter::TryShow() {
    Model::ISquadCharacterModel* model = _model.Get();
    View::ISquadCharacterView* view = _view.Get();
    if (model && view && model->GetShortData() && model->GetSquadPlayerData()) {
        view->SetButtonInteractable(true);
        view->Show();
    }
}

void SquadCharacterPresenter::SetSkin(const std::string& skinId) {
    Model::ISquadCharacterModel* model = _model.Get();
    Podium::Presenter::IPodiumPresenter* podium = _podium.Get();
    // The model's index chooses the figure, and -1 marks a slot without one. An empty id means
    // nothing was chosen, so the figure keeps its present look.
    if (model && podium && model->GetIndex() >= 0 && !skinId.empty()) {
        podium->SetContent(model->GetIndex(), skinId);
    }
}

void SquadCharacterPresenter::PlayAnimation() {
    Model::ISquadCharacterModel* model = _model.Get();
    if (Podium::Presenter::IPodiumPresenter* podium = _podium.Get(); podium && model) {
        podium->PlayAnimation(model->GetIndex(), BuyAnimation);
    }
}

void SquadCharacterPresenter::SetNickname(const std::string& nickname) {
    if (View::ISquadCharacterView* view = _view.Get()) {
        view->SetNickname(nickname);
    }
}

void SquadCharacterPresenter::SetLeader(bool leader) {
    if (View::ISquadCharacterView* view = _view.Get()) {
        view->SetLeader(leader);
    }
}

// Empties the slot in a fixed order: view, figure, then model. It may be called on a slot that is
// already empty, as SoloMode does for the whole panel.
void SquadCharacterPresenter::Clear() {
    Model::ISquadCharacterModel* model = _model.Get();
    if (View::ISquadCharacterView* view = _view.Get()) {
        view->SetButtonInteractable(false);
        view->Hide();
    }
    if (!model) {
        return;
    }
    // Must run before model->Clear(), which resets the index to -1 and drops the records HasData
    // asks about; afterwards the figure to hide could no longer be found.
    if (Podium::Presenter::IPodiumPresenter* podium = _podium.Get(); podium && model->HasData()) {
        podium->HideContent(model->GetIndex());
    }
    model->Clear();
}

void SquadCharacterPresenter::SetAwaitingProfileId(std::string userId) {
    if (Model::ISquadCharacterModel* model = _model.Get()) {
        model->SetAwaitingProfileId(std::move(userId));
    }
}

const std::string& SquadCharacterPresenter::GetAwaitingProfileId() const {
    // The method returns a reference, so the fallback needs storage that outlives the call; a
    // temporary string would dangle.
    static const std::string none;
    const Model::ISquadCharacterModel* model = _model.Get();
    return model ? model->GetAwaitingProfileId() : none;
}

void SquadCharacterPresenter::SetIndex(int index) {
    if (Model::ISquadCharacterModel* model = _model.Get()) {
        model->SetIndex(index);
    }
}

// Readiness and online status come from different events, so each is stored and the line is
// redrawn from both. Either setter may be called first.
void SquadCharacterPresenter::SetState(SquadCharacterState state) {
    _currentState = state;
    RefreshStatus();
}

void SquadCharacterPresenter::SetPlayerStatus(Model::PlayerStatus status) {
    _currentStatus = status;
    RefreshStatus();
}

void SquadCharacterPresenter::RefreshStatus() {
    View::ISquadCharacterView* view = _view.Get();
    if (!view) {
        return;
    }
    // Status outranks readiness: a member who is Ready but Offline shows the offline text at 0.7
    // alpha. Ready or unready is shown only for the remaining statuses, and each branch sets the
    // alpha so that an earlier dimming does not stick.
    switch (_currentStatus) {
    case Model::PlayerStatus::Offline:
        view->SetStatusAlpha(OfflineStatusAlpha);
        view->SetStatusText(Localization::GetText("UI_SOCIAL_FRIENDS_STATUS_OFFLINE"));
        return;
    case Model::PlayerStatus::Unknown:
        view->SetStatusAlpha(1.0F);
        view->SetStatusText(UnknownStatusText);
        return;
    default:
        view->SetStatusAlpha(1.0F);
        view->SetStatusText(Localization::GetText(
            _currentState == SquadCharacterState::Ready ? "UI_BATTLE_TEAM_TXT_READY" : "UI_BATTLE_TEAM_TXT_UNREADY"));
    }
}

void SquadCharacterPresenter::Pressed() {
    const Model::ISquadCharacterModel* model = _model.Get();
    // The user id is taken from the short record, so a press before that record has arrived raises
    // nothing.
    if (model && model->GetShortData()) {
        _onCharacterPressed.Invoke(model->GetShortData()->UserId);
    }
}

void SquadPanelPresenter::Construct(
    Model::ISquadPanelModel& model, View::ISquadPanelView& view,
    Engine::Named<ISquadCharacterPresenter, "SquadCharacterPresenter_0"> squadCharacter_0,
    Engine::Named<ISquadCharacterPresenter, "SquadCharacterPresenter_1"> squadCharacter_1,
    Engine::Named<ISquadCharacterPresenter, "SquadCharacterPresenter_2"> squadCharacter_2,
    ISquadManagerPresenter& manager, Engine::Named<Podium::Presenter::IPodiumPresenter, "Squad"> podium,
    IGameModePopupPresenter& gameModePresenter,
    VT::Shell::ICustomizationWindowPresenter& customizationWindowPresenter) {
    // A second call would subscribe every handler again and each event would then be handled
    // twice.
    if (_constructed) {
        return;
    }
    _model = LiveFace<Model::ISquadPanelModel>(&model);
    _view = LiveFace<View::ISquadPanelView>(&view);
    _squadCharacter_0 = LiveFace<ISquadCharacterPresenter>(&squadCharacter_0.Get());
    _squadCharacter_1 = LiveFace<ISquadCharacterPresenter>(&squadCharacter_1.Get());
    _squadCharacter_2 = LiveFace<ISquadCharacterPresenter>(&squadCharacter_2.Get());
    _manager = LiveFace<ISquadManagerPresenter>(&manager);
    _podium = LiveFace<Podium::Presenter::IPodiumPresenter>(&podium.Get());
    _gameModePresenter = LiveFace<IGameModePopupPresenter>(&gameModePresenter);
    _customizationWindowPresenter = LiveFace<VT::Shell::ICustomizationWindowPresenter>(&customizationWindowPresenter);
    // Not an argument like the others: whatever _pendingMatchmaking holds at this moment is taken,
    // so it has to be set before construction. Without one, Listen skips the matchmaking handlers
    // and the panel works without search effects.
    _matchmakingSystem = LiveFace<IMatchmakingSystem>(_pendingMatchmaking);
    // Position i of the squad stands on figure i; figure 0, presenter 1's, is also the solo hero's.
    _squadCharacters = {_squadCharacter_1, _squadCharacter_0, _squadCharacter_2};
    Listen(true);
    _constructed = true;
}

// Subscribes every handler, or with `on` false removes them all.
void SquadPanelPresenter::Listen(bool on) {
    using P = SquadPanelPresenter;
    // One list serves both directions, so a handler added here cannot be forgotten on removal. The
    // method type is deduced for each event, and partners that are already gone are passed over.
    const auto hook = [this, on](auto& event, auto method) {
        if (on) {
            event.Subscribe({this, method});
        } else {
            event.Unsubscribe({this, method});
        }
    };
    for (const auto& slot : _squadCharacters) {
        if (ISquadCharacterPresenter* live = slot.Get()) {
            hook(live->OnCharacterPressedEvent(), &P::CharacterPressed);
        }
    }
    if (IMatchmakingSystem* matchmaking = _matchmakingSystem.Get()) {
        hook(matchmaking->OnStateChanged(), &P::MatchmakingStateChanged);
    }
    if (ISquadManagerPresenter* manager = _manager.Get()) {
        hook(manager->OnCurrentSquadChangedEvent(), &P::SquadChanged);
        hook(manager->OnPlayersShortProfileReceivedEvent(), &P::ShortProfilesReceived);
        hook(manager->OnPlayersProfileReceivedEvent(), &P::ProfilesReceived);
        hook(manager->OnPlayersStatusReceivedEvent(), &P::StatusReceived);
    }
    if (Model::ISquadPanelModel* model = _model.Get()) {
        hook(model->OnSkinIdChanged(), &P::OwnSkinChanged);
        // Weapon changes share the skin handler, because both end in the podium's SetContent with
        // an id.
        hook(model->OnWeaponIdChanged(), &P::OwnSkinChanged);
        hook(model->OnNicknameChanged(), &P::OwnNicknameChanged);
    }
    if (View::ISquadPanelView* view = _view.Get()) {
        hook(view->OnCharacterButtonPressedEvent(), &P::OpenCustomizationWindow);
    }
}

void SquadPanelPresenter::OnDestroy() {
    if (_constructed) {
        // Cleared first, and tested above, so that handlers are removed only if Construct added
        // them and only once.
        _constructed = false;
        Listen(false);
    }
}

void SquadPanelPresenter::Start() {
    StartCoroutine(StartUp());
}

// Waits in turn for the profile holder, a loaded profile and the squad object before the first
// display, because SoloMode reads the player's skin and weapon.
Engine::Task<> SquadPanelPresenter::StartUp() {
    Engine::WaitUntil profileExists([] { return VT::Profile::Instance() != nullptr; });
    co_await profileExists;
    Engine::WaitUntil profileLoaded(
        [] { return VT::Profile::Instance() && VT::Profile::Instance()->CurrentProfile(); });
    co_await profileLoaded;
    Engine::WaitUntil squadExists([] { return VT::Squad::Instance() != nullptr; });
    co_await squadExists;
    // A squad the manager already reported keeps its slots.
    if (!_isSquad) {
        SoloMode();
    }
}

// Shows the player's own hero alone. It clears the slots too, awaited ids included, so a caller
// with a squad of one must fill its slot after this call, as SquadChanged does.
void SquadPanelPresenter::SoloMode() {
    for (const auto& slot : _squadCharacters) {
        if (ISquadCharacterPresenter* live = slot.Get()) {
            live->Clear();
        }
    }
    if (View::ISquadPanelView* view = _view.Get()) {
        // One tap area covers the hero here; with several members it is switched off so that each
        // member's own button gets the taps.
        view->SetActiveCharacterButton(true);
    }
    Podium::Presenter::IPodiumPresenter* podium = _podium.Get();
    Model::ISquadPanelModel* model = _model.Get();
    if (!podium || !model) {
        return;
    }
    podium->SetContentMode(Podium::Presenter::ContentMode::CHARACTER_SOLO);
    // A profile without a chosen skin names none: the figure keeps what it wears.
    for (const std::string& id : {model->GetPlayerSkinId(), model->GetPlayerWeaponId()}) {
        if (!id.empty()) {
            podium->SetContent(id, false);
        }
    }
    podium->SetAngle({0.0F, 0.0F, 0.0F});
}

void SquadPanelPresenter::SquadMode() {
    if (View::ISquadPanelView* view = _view.Get()) {
        view->SetActiveCharacterButton(false);
    }
    if (Podium::Presenter::IPodiumPresenter* podium = _podium.Get()) {
        podium->SetContentMode(Podium::Presenter::ContentMode::CHARACTER_SQUAD);
        podium->SetAngle({0.0F, 0.0F, 0.0F});
    }
}

// Rebuilds the slots from the new squad alone and ignores the old one. Names and skins are not
// part of it: they follow through the profile events, matched by the awaited ids set here.
void SquadPanelPresenter::SquadChanged(const SquadModel* /*oldSquad*/, const SquadModel* newSquad) {
    if (!newSquad) {
        _isSquad = false;
        SoloMode();
        return;
    }
    _isSquad = true;
    const std::size_t players = newSquad->Players.size();
    // A squad of one still sets _isSquad but is displayed like a solo player. The mode is chosen
    // before the loop because SoloMode clears the slots that the loop then fills.
    if (players > 1) {
        SquadMode();
    } else {
        SoloMode();
    }
    // Runs over the slots, not the players. With two members, positions 0 and 1 are filled and
    // position 2 is cleared; members beyond the number of slots are not shown.
    for (std::size_t i = 0; i < _squadCharacters.size(); ++i) {
        ISquadCharacterPresenter* slot = _squadCharacters[i].Get();
        if (!slot) {
            continue;
        }
        if (i >= players) {
            slot->Clear();
            slot->SetState(SquadCharacterState::Empty);
            continue;
        }
        const std::string& id = newSquad->Players[i];
        const bool ready = std::any_of(newSquad->ReadyPlayers.begin(), newSquad->ReadyPlayers.end(),
                                       [&id](const std::string& readyId) { return SameIgnoringCase(readyId, id); });
        // The emptiness test keeps a squad without a leader from marking a member whose id is
        // empty too.
        const bool leader = !newSquad->LeaderId.empty() && SameIgnoringCase(newSquad->LeaderId, id);
        // The index must be in place before the member's records arrive, since SetSkin refuses a
        // slot whose index is still -1.
        slot->SetIndex(static_cast<int>(i));
        slot->SetAwaitingProfileId(id);
        slot->SetLeader(leader);
        slot->SetState(ready ? SquadCharacterState::Ready : SquadCharacterState::NotReady);
    }
}

// Answers are matched by user id, not by their order in the list, so partial or reordered lists
// work and a profile nobody awaits any more, such as that of a member who has left, is dropped.
// ProfilesReceived does the same for squad records.
void SquadPanelPresenter::ShortProfilesReceived(const Model::ShortProfiles& profiles) {
    for (const auto& profile : profiles) {
        if (!profile) {
            continue;
        }
        for (const auto& slot : _squadCharacters) {
            ISquadCharacterPresenter* live = slot.Get();
            if (live && SameIgnoringCase(live->GetAwaitingProfileId(), profile->UserId)) {
                live->SetData(profile);
            }
        }
    }
}

void SquadPanelPresenter::ProfilesReceived(const Model::SquadProfiles& profiles) {
    for (const auto& profile : profiles) {
        if (!profile) {
            continue;
        }
        for (const auto& slot : _squadCharacters) {
            ISquadCharacterPresenter* live = slot.Get();
            if (live && SameIgnoringCase(live->GetAwaitingProfileId(), profile->UserId)) {
                live->SetData(profile);
            }
        }
    }
}

void SquadPanelPresenter::StatusReceived(Model::PlayerStatus status, const std::string& userId) {
    for (const auto& slot : _squadCharacters) {
        ISquadCharacterPresenter* live = slot.Get();
        // Cleared slots await an empty id, which would match an event that carries an empty user
        // id; the extra test keeps them out.
        if (live && !live->GetAwaitingProfileId().empty() && SameIgnoringCase(live->GetAwaitingProfileId(), userId)) {
            live->SetPlayerStatus(status);
        }
    }
}

bool SquadPanelPresenter::InTeamMode() {
    IGameModePopupPresenter* modes = _gameModePresenter.Get();
    return modes && modes->CurrentGameMode() == GameModes::TeamBattle;
}

// Finds the slot in which the player stands, by awaited id, so it works before any profile has
// arrived. Null means the player has no slot, as after the squad is gone.
ISquadCharacterPresenter* SquadPanelPresenter::PlayerSlot() {
    Model::ISquadPanelModel* model = _model.Get();
    if (!model) {
        return nullptr;
    }
    for (const auto& slot : _squadCharacters) {
        ISquadCharacterPresenter* live = slot.Get();
        if (live && model->IsCurrentPlayer(live->GetAwaitingProfileId())) {
            return live;
        }
    }
    return nullptr;
}

void SquadPanelPresenter::OwnSkinChanged(const std::string& skinId) {
    // The slot is looked up in team mode only. In another mode, or in team mode without a slot of
    // one's own, the change goes to the solo hero through the branch below.
    if (ISquadCharacterPresenter* own = InTeamMode() ? PlayerSlot() : nullptr) {
        own->SetSkin(skinId);
    } else if (Podium::Presenter::IPodiumPresenter* podium = _podium.Get()) {
        podium->SetContent(skinId, true);
    }
}

void SquadPanelPresenter::OwnNicknameChanged(const std::string& nickname) {
    if (ISquadCharacterPresenter* own = PlayerSlot()) {
        own->SetNickname(nickname);
    }
}

void SquadPanelPresenter::CharacterPressed(const std::string& userId) {
    if (userId.empty()) {
        return;
    }
    Model::ISquadPanelModel* model = _model.Get();
    // A tap on oneself opens customization, and a tap on another member opens that member's
    // profile.
    if (model && model->IsCurrentPlayer(userId)) {
        OpenCustomizationWindow();
    } else if (View::ISquadPanelView* view = _view.Get()) {
        view->OpenProfileWindow(userId);
    }
}

void SquadPanelPresenter::OpenCustomizationWindow() {
    if (VT::Shell::ICustomizationWindowPresenter* window = _customizationWindowPresenter.Get()) {
        window->Open();
    }
}

// Reacts to two states, Preparing and Placing, and ignores the rest. In team mode the effects go
// to the members' figures, otherwise to the single hero.
void SquadPanelPresenter::MatchmakingStateChanged(MatchmakingState /*oldState*/, MatchmakingState newState) {
    Podium::Presenter::IPodiumPresenter* podium = _podium.Get();
    if (!podium) {
        return;
    }
    if (newState == MatchmakingState::Preparing) {
        if (InTeamMode()) {
            // Run as a coroutine because the search may be reported before the squad itself is
            // known.
            StartCoroutine(PlayMatchSearchStartedOnSquad());
        } else {
            podium->PlayMatchSearchStarted();
        }
    } else if (newState == MatchmakingState::Placing) {
        if (!InTeamMode()) {
            podium->PlayMatchFoundParticle();
            return;
        }
        for (std::size_t i = 0; i < _squadCharacters.size(); ++i) {
            ISquadCharacterPresenter* slot = _squadCharacters[i].Get();
            // A position whose slot awaits nobody has no member on its figure and gets no effect.
            // For two members the effect plays on figures 0 and 1.
            if (slot && !slot->GetAwaitingProfileId().empty()) {
                podium->PlayMatchFoundParticle(static_cast<int>(i));
            }
        }
    }
}

Engine::Task<> SquadPanelPresenter::PlayMatchSearchStartedOnSquad() {
    Engine::WaitUntil inSquad([this] { return _isSquad; });
    co_await inSquad;
    // Fetched after the wait rather than before it, as the podium may have been destroyed in the
    // meantime.
    Podium::Presenter::IPodiumPresenter* podium = _podium.Get();
    if (!podium) {
        co_return;
    }
    for (std::size_t i = 0; i < _squadCharacters.size(); ++i) {
        ISquadCharacterPresenter* slot = _squadCharacters[i].Get();
        if (slot && !slot->GetAwaitingProfileId().empty()) {
            podium->PlayMatchSearchStarted(static_cast<int>(i));
        }
    }
}

} // namespace Presenter

} // namespace VT::MainMenu::Squad

namespace VT::MainMenu {

namespace {

using Squad::Model::SquadCharacterModel;
using Squad::Model::SquadPanelModel;
using Squad::Presenter::SquadCharacterPresenter;
using Squad::Presenter::SquadPanelPresenter;
using Squad::View::SquadCharacterView;
using Squad::View::SquadPanelView;

// Builds a tap area as large as its parent. The area under the hero and the ones under each member
// are made this way.
Engine::Button& PanelTapArea(Engine::GameObject& parent, const std::string& name) {
    Engine::GameObject& area = Engine::StretchOverParent(Engine::CreateUIChild(parent, name));
    // Invisible, yet it takes the taps and swipes over the hero.
    area.AddComponent<Engine::Image>()->setColor({1.0F, 1.0F, 1.0F, 0.0F});
    return *area.AddComponent<Engine::Button>();
}

Engine::Text& PanelLabel(Engine::GameObject& parent, const std::string& name) {
    return *Engine::CreateUIChild(parent, name).AddComponent<Engine::Text>();
}

// One member's place: the tap area that also turns the member's figure, the name plate and the status line.
SquadCharacterPresenter& AddCharacter(Engine::GameObject& panel, int presenterId, int figure) {
    Engine::GameObject& slot = Engine::CreateUIChild(panel, "SquadCharacterPresenter_" + std::to_string(presenterId));
    slot.AddComponent<SquadCharacterModel>();
    auto* view = slot.AddComponent<SquadCharacterView>();
    Engine::Button& button = PanelTapArea(slot, "Button");
    // The figure number belongs to the button's object, so dragging over a member's area turns
    // that member and no other.
    Podium::AddSquadSlotViewer(button.gameObject(), figure);
    view->_button = &button;
    Engine::GameObject& plate = Engine::CreateUIChild(slot, "Content");
    view->_content = plate.AddComponent<Engine::CanvasGroup>();
    view->_playerNameText = &PanelLabel(plate, "Nickname");
    view->_playerLevelText = &PanelLabel(plate, "Level");
    Engine::GameObject& leader = Engine::CreateUIChild(plate, "Leader");
    // Holds the mark through a Ref and checks it on use, so an event raised after the mark is
    // destroyed does nothing.
    view->_leaderContent.AddListener([mark = Engine::Ref<Engine::GameObject>(&leader)](bool shown) {
        if (Engine::GameObject* live = mark.Get()) {
            live->SetActive(shown);
        }
    });
    Engine::GameObject& status = Engine::CreateUIChild(slot, "Status");
    view->_statusContent = status.AddComponent<Engine::CanvasGroup>();
    view->_statusText = &PanelLabel(status, "Text");
    return *slot.AddComponent<SquadCharacterPresenter>();
}

// Several podium stages can live under the canvas, so the object's name decides. The result is
// null if none is called "Squad".
Podium::Presenter::PodiumPresenter* SquadStage(Engine::GameObject& menuCanvas) {
    for (auto* stage : menuCanvas.GetComponentsInChildren<Podium::Presenter::PodiumPresenter>(true)) {
        if (stage->gameObject().name() == "Squad") {
            return stage;
        }
    }
    return nullptr;
}

} // namespace

void AddSquadPanel(Engine::GameObject& menuCanvas) {
    auto* manager = menuCanvas.GetComponentInChildren<Squad::Presenter::SquadManagerPresenter>(true);
    auto* installer = manager ? manager->gameObject().GetComponent<Squad::Installer::SquadUnitInstaller>() : nullptr;
    auto* home = menuCanvas.GetComponentInChildren<VT::Shell::HomeScreenAnimationView>(true);
    Engine::Transform* holder = home ? home->_playerHolder.Get() : nullptr;
    // Everything required is checked before the first object is created, so a failure leaves the
    // menu without the panel rather than with half of one. Matchmaking is not among the
    // requirements.
    if (!installer || !SquadStage(menuCanvas) || !holder) {
        KLogger::LogError("AddSquadPanel: no squad unit, squad stage or home screen hero; no squad panel");
        return;
    }
    // The menu's container injects the panel's parts through the squad unit's bindings.
    Engine::GameObject& panel = Engine::StretchOverParent(Engine::CreateUIChild(holder->gameObject(), "SquadPanel"));
    panel.AddComponent<SquadPanelModel>();
    auto* view = panel.AddComponent<SquadPanelView>();
    Engine::Button& solo = PanelTapArea(panel, "CharacterButton");
    view->_characterButton = &solo;
    // Carries out SetActiveCharacterButton from the two display modes: the view raises the event
    // and this listener switches the solo tap area.
    view->_onChangeSetActive.AddListener([area = Engine::Ref<Engine::GameObject>(&solo.gameObject())](bool shown) {
        if (Engine::GameObject* live = area.Get()) {
            live->SetActive(shown);
        }
    });
    // The squad's first player, on presenter 1, stands on figure 0, the solo hero's.
    constexpr std::array<int, 3> FigureOfPresenter{1, 0, 2};
    // The presenter number and the figure differ for the first two: presenter 0 stands on figure
    // 1, presenter 1 on figure 0 and presenter 2 on figure 2. This table must agree with the order
    // of _squadCharacters in SquadPanelPresenter::Construct, where position i means figure i;
    // changing one alone would make a tap area turn the wrong member's figure.
    installer->_squadCharacterPresenter_0 = &AddCharacter(panel, 0, FigureOfPresenter[0]);
    installer->_squadCharacterPresenter_1 = &AddCharacter(panel, 1, FigureOfPresenter[1]);
    installer->_squadCharacterPresenter_2 = &AddCharacter(panel, 2, FigureOfPresenter[2]);
    auto* presenter = panel.AddComponent<SquadPanelPresenter>();
    if (auto* matchmaking = menuCanvas.GetComponentInChildren<IMatchmakingSystem>(true)) {
        // Handed over directly, since matchmaking is not among the arguments of Construct, and
        // done while the panel is still being built so that it is there when Construct picks it
        // up.
        presenter->SetMatchmakingSystem(*matchmaking);
    }
    installer->_squadPanelPresenter = presenter;
}

} // namespace VT::MainMenu
