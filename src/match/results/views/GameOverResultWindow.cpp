/*
 * Fills, shows and closes the results window and handles the clicks on its player bars. Init hands
 * the match data to the views, makes the bars and asks the profile service about the other human
 * players; the reply comes back through ProfilesReceivedHandler and completes the bars that still
 * lack a profile. Show takes the game mode from the data view that Init filled, so Init has to
 * come first. A press on a statistic travels from its button through the bar's event to the
 * window, which opens the text pop-up. Menu features are reached through ResultsMenuHooks, whose
 * functions may be unset and are tested before use.
 */
#include "match/results/views/GameOverResultWindow.h"

#include "backend/client/ServiceManager.h"
#include "core/util/KLogger.h"
#include "core/util/StringExtensions.h"
#include "data/localization/Localization.h"
#include "data/records/GameModeType.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "match/results/ResultsMenuHooks.h"
#include "match/results/rewards/GameOverNewRewardsWindow.h"
#include "profile/model/Profile.h"
#include "profile/model/ProfileModel.h"
#include "profile/model/ShortProfileModel.h"
#include "profile/service/ProfileService.h"

#include <algorithm>

namespace VT {

// The result is kept even when no factory is set: an empty button is stored then, and a factory
// installed later is not picked up by this object.
ResultsMenuHooks::AddFriendButton& ResultAddFriendButton::Menu() {
    if (!_menu) {
        const auto& make = ResultsMenuHooks::Current().MakeAddFriendButton;
        _menu = make ? make(gameObject()) : ResultsMenuHooks::AddFriendButton{};
    }
    return *_menu;
}

void ResultAddFriendButton::SetEmptyProfile() {
    _look = Look::Empty;
    if (const auto& set = Menu().SetEmptyProfile) {
        set();
    }
}

// Builds an id from both parts, so nickname "Ann" in match "m7" gives "Ann@m7".
void ResultAddFriendButton::SetFakeProfile(const std::string& nickname, const std::string& matchId) {
    _look = Look::Fake;
    _userId = nickname + "@" + matchId;
    if (const auto& set = Menu().SetFakeProfile) {
        set(nickname, matchId);
    }
}

// A null profile still switches the look and clears the id, and the menu's function receives the
// null.
void ResultAddFriendButton::SetProfile(const std::shared_ptr<ShortProfileModel>& profile) {
    _look = Look::Profile;
    _userId = profile ? profile->UserId : std::string();
    if (const auto& set = Menu().SetProfile) {
        set(profile);
    }
}

// Changes only the look; the user id set by the earlier call stays.
void ResultAddFriendButton::SetInvited() {
    _look = Look::Invited;
    if (const auto& set = Menu().SetInvited) {
        set();
    }
}

bool GameOverPlayerBar::HasData() const {
    return _dataView && _dataView->Data() != nullptr;
}

void GameOverPlayerBar::SetDefaultState() {
    if (_content) {
        _content->SetActive(false);
    }
}

// Null data leaves the bar untouched, so its content is not activated. A null profile clears the
// stored one, which lets SetProfiles fill it in later.
void GameOverPlayerBar::SetData(std::shared_ptr<PlayerResultDataModel> data, const ProfileModel* profile) {
    if (!data) {
        return;
    }
    if (_dataView) {
        _dataView->SetPlayerResultData(data);
    }
    _profile = profile ? std::make_shared<ShortProfileModel>(ShortProfileModel::FromProfileModel(*profile)) : nullptr;
    // Another human player matches neither branch; that button waits for SetProfiles to give it a
    // look.
    if (ResultAddFriendButton* button = _playerAddFriendHandler.Get()) {
        if (data->Me || data->IsProfileRemoved) {
            button->SetEmptyProfile();
        } else if (data->IsBot) {
            button->SetFakeProfile(data->Nickname, data->MatchId);
        }
    }
    if (_content) {
        _content->SetActive(true);
    }
}

void GameOverPlayerBar::SetProfiles(const std::vector<std::shared_ptr<ShortProfileModel>>& profiles) {
    // A bar that already has a profile keeps it, so the local player's bar and bars filled by an
    // earlier reply are not overwritten.
    if (_profile || !HasData()) {
        return;
    }
    const std::string& userId = _dataView->Data()->UserId;
    const auto found = std::find_if(profiles.begin(), profiles.end(), [&](const auto& profile) {
        return profile && StringExtensions::strcmpic(profile->UserId, userId);
    });
    if (found == profiles.end()) {
        return;
    }
    _profile = *found;
    if (_playerAddFriendHandler) {
        _playerAddFriendHandler->SetProfile(_profile);
    }
}

// Needs the profile, so invitations passed before SetData or SetProfiles has supplied one change
// nothing.
void GameOverPlayerBar::SetInvites(const std::optional<std::vector<std::string>>& sentInvites) {
    if (!sentInvites || !_profile) {
        return;
    }
    if (std::find(sentInvites->begin(), sentInvites->end(), _profile->UserId) != sentInvites->end() &&
        _playerAddFriendHandler) {
        _playerAddFriendHandler->SetInvited();
    }
}

void GameOverPlayerBar::ProfileClicked() {
    const ResultsMenuHooks& hooks = ResultsMenuHooks::Current();
    // The checks run in order: a missing or hidden profile gives a toast, a missing profile window
    // ends the click silently, and the player's own profile gives another toast. Only then is the
    // profile opened.
    if (!_profile || !_profile->AllowsFindProfileInSearch) {
        ResultsMenuHooks::Toast("UI_POPUP_CANTSEEPROFILE", ResultsMenuHooks::ToastType::None, "GameOverPlayerBar");
        return;
    }
    if (!hooks.HasProfileWindow || !hooks.HasProfileWindow()) {
        return;
    }
    const Profile* current = Profile::Instance();
    const std::string myId = current && current->CurrentProfile() ? current->CurrentProfile()->UserId : std::string();
    if (StringExtensions::strcmpic(_profile->UserId, myId)) {
        ResultsMenuHooks::Toast("UI_PROFILE_HISTORY_WARNING_PROFILE", ResultsMenuHooks::ToastType::None,
                                "GameOverPlayerBar");
    } else if (hooks.OpenProfile) {
        hooks.OpenProfile(_profile->UserId);
    }
}

void GameOverPlayerBar::ShowStatInfoText(Engine::Vector3 position, const std::string& textKey) {
    OnStatBtnPressed.Invoke(position, textKey);
}

void PlayerBarStatButton::OnClick() {
    if (GameOverPlayerBar* bar = _playerBar.Get()) {
        // Sends the button's own position, so the pop-up appears at the statistic that was
        // pressed.
        bar->ShowStatInfoText(transform().position(), _textKey);
    }
}

void GameOverTextInfoView::Start() {
    Localization::OnLanguageChange().Subscribe({this, &GameOverTextInfoView::UpdateText});
    _subscribed = true;
}

void GameOverTextInfoView::OnDestroy() {
    // Unsubscribes only if Start got as far as subscribing.
    if (_subscribed) {
        Localization::OnLanguageChange().Unsubscribe({this, &GameOverTextInfoView::UpdateText});
    }
}

void GameOverTextInfoView::ShowInfo(Engine::Vector3 position, const std::string& textKey) {
    if (Engine::RectTransform* panel = _panelRectTransform.Get()) {
        panel->setPosition(position);
        // The fit runs on the panel alone. The arrow below gets the raw position, so it keeps
        // marking the pressed button when the panel is pushed left.
        FitRectangleIntoViewport(*panel);
        panel->setAnchoredPosition(panel->anchoredPosition() + _offset);
    }
    if (Engine::RectTransform* arrow = _arrow.Get()) {
        arrow->setPosition(position);
        arrow->setAnchoredPosition(arrow->anchoredPosition() + _offset);
    }
    if (Engine::CanvasGroup* group = _canvasGroup.Get()) {
        // Starting from zero makes the fade visible again when the pop-up is already open and
        // another statistic is pressed.
        group->setAlpha(0);
        Engine::Tweens::FadeTo(*group, 1, _appearanceTime);
        group->setBlocksRaycasts(true);
        group->setInteractable(true);
    }
    // Stored before UpdateText, which reads it, and kept so that a language change can translate
    // the shown text again.
    _currentTextKey = textKey;
    UpdateText();
}

void GameOverTextInfoView::Hide() {
    if (Engine::CanvasGroup* group = _canvasGroup.Get()) {
        Engine::Tweens::FadeTo(*group, 0, _appearanceTime);
        // Input is cut at once, not at the end of the fade, so a fading pop-up no longer catches
        // clicks.
        group->setBlocksRaycasts(false);
        group->setInteractable(false);
    }
}

void GameOverTextInfoView::UpdateText() {
    // The key is empty until the first ShowInfo, and a language change before that leaves the text
    // alone.
    if (_infoText && !_currentTextKey.empty()) {
        _infoText->setText(Localization::GetText(_currentTextKey));
    }
}

bool GameOverTextInfoView::FitRectangleIntoViewport(Engine::RectTransform& rectangle) {
    Engine::RectTransform* viewport = _viewport.Get();
    if (!viewport) {
        return true;
    }
    // Adds half the scaled width to the position, which takes the position as the rectangle's
    // middle. With a panel at x 900 and 300 wide, the right edge is 1050; a viewport at 500 and
    // 1000 wide ends at 1000, so the panel moves left by 50 to 850.
    const float right = rectangle.position().x + rectangle.sizeDelta().x * rectangle.lossyScale().x / 2;
    const float viewportRight = viewport->position().x + viewport->rect().width * viewport->lossyScale().x / 2;
    if (right > viewportRight) {
        Engine::Vector3 moved = rectangle.position();
        moved.x -= right - viewportRight;
        rectangle.setPosition(moved);
    }
    return true;
}

void GameOverResultWindow::Awake() {
    // The first window in the world stays the instance. A later one destroys itself and returns
    // before the hook, so the menu never hears of it.
    if (_instance->Get() && _instance->Get() != this) {
        KLogger::LogError("Duplicate GameOverResultWindow");
        Engine::Object::Destroy(&gameObject());
        return;
    }
    *_instance = this;
    if (const auto& opened = ResultsMenuHooks::Current().ResultWindowOpened) {
        opened(gameObject());
    }
}

void GameOverResultWindow::OnDestroy() {
    _rewardsWindow = nullptr;
    // A destroyed duplicate must not clear the reference to the window that is still in use.
    if (_instance->Get() == this) {
        *_instance = nullptr;
    }
}

GameOverNewRewardsWindow* GameOverResultWindow::RewardsWindow() const {
    return _rewardsWindow.Get();
}

void GameOverResultWindow::Init(std::shared_ptr<MatchResultDataModel> matchResultData,
                                GameOverNewRewardsWindow* rewardsWindow) {
    // Without data nothing is built and Initialized keeps its value.
    if (!matchResultData) {
        return;
    }
    _rewardsWindow = rewardsWindow;
    if (_matchResultDataView) {
        _matchResultDataView->SetMatchResultData(matchResultData);
    }
    std::shared_ptr<PlayerResultDataModel> mine;
    for (PlayerResultDataModel& line : matchResultData->PlayerResults) {
        if (line.Me) {
            // The pointer aims at the line but shares ownership of the whole match result, so the
            // line lives as long as a view holds it. PlayerResults must not be resized afterwards,
            // as that could move the lines.
            mine = std::shared_ptr<PlayerResultDataModel>(matchResultData, &line);
            break;
        }
    }
    if (_playerResultDataView) {
        // Stays null when no line is marked as the local player's, and the view is given that
        // null.
        _playerResultDataView->SetPlayerResultData(mine);
    }
    if (_superSpellsView) {
        _superSpellsView->SetData(matchResultData);
    }
    const bool team = GameModeType::IsTeamBattle(matchResultData->Mode);
    const std::string& barTemplate = team ? _teamPlayerBar : _ffaPlayerBar;
    Engine::Transform* holder = team ? _teamPlayerBarsHolder.Get() : _ffaPlayerBarsHolder.Get();
    std::vector<Engine::Ref<GameOverPlayerBar>> bars;
    for (int i = 0; i < BarCount; ++i) {
        Engine::GameObject* made = Engine::Object::Instantiate(barTemplate, holder);
        GameOverPlayerBar* bar = made ? made->GetComponent<GameOverPlayerBar>() : nullptr;
        if (bar) {
            bar->OnStatBtnPressed.Subscribe({this, &GameOverResultWindow::ShowStatInfoText});
        }
        // A bar that could not be made still takes its slot, so that the index keeps matching a
        // line's Order.
        bars.emplace_back(bar);
    }
    _playerBars = std::move(bars);
    const Profile* profile = Profile::Instance();
    const ProfileModel* current = profile ? profile->CurrentProfile().get() : nullptr;
    std::vector<std::string> asked;
    for (PlayerResultDataModel& line : matchResultData->PlayerResults) {
        // With six bars, Order 0 to 5 is accepted; 6 or -1 is logged and gets no bar, though a
        // human player's id is still requested below.
        if (line.Order < 0 || line.Order >= static_cast<std::int32_t>(_playerBars.size())) {
            KLogger::LogError("GameOverResultWindow skips player " + line.Nickname);
        } else if (GameOverPlayerBar* bar = _playerBars[static_cast<std::size_t>(line.Order)].Get()) {
            // Compares addresses, so the current profile goes to the one line found above even if
            // another is also marked Me.
            const bool isMine = mine && mine.get() == &line;
            bar->SetData(std::shared_ptr<PlayerResultDataModel>(matchResultData, &line), isMine ? current : nullptr);
        }
        if (!line.Me && !line.IsBot) {
            asked.push_back(line.UserId);
        }
    }
    // Asked only after the bars have their data, because SetProfiles matches the reply against the
    // user id in each bar.
    if (!asked.empty() && ServiceManager::Instance()) {
        if (ProfileService* service = ServiceManager::GetService<ProfileService>().Get()) {
            // The reply may arrive after the window is gone, so the callback holds a Ref and
            // checks it instead of capturing this.
            Engine::Ref<GameOverResultWindow> self(this);
            service->GetShortProfiles(asked, [self](bool success, const IProfileService::ShortProfileList& profiles) {
                if (GameOverResultWindow* window = self.Get()) {
                    window->ProfilesReceivedHandler(success, profiles);
                }
            });
        }
    }
    if (team && _playAgainButton) {
        _playAgainButton->SetActive(false);
    }
    Initialized = true;
}

void GameOverResultWindow::ProfilesReceivedHandler(
    bool, const std::optional<std::vector<std::shared_ptr<ShortProfileModel>>>& profiles) {
    // The presence of the list decides, not the success flag.
    if (!profiles) {
        return;
    }
    for (const auto& bar : _playerBars) {
        if (GameOverPlayerBar* live = bar.Get(); live && live->HasData()) {
            live->SetProfiles(*profiles);
        }
    }
}

void GameOverResultWindow::Show() {
    gameObject().SetActive(true);
    const auto match = _matchResultDataView ? _matchResultDataView->Data() : nullptr;
    // Without match data the free-for-all layout is chosen.
    const bool team = match && GameModeType::IsTeamBattle(match->Mode);
    if (Engine::GameObject* layout = team ? _teamBattleContent.Get() : _freeForAllContent.Get()) {
        layout->SetActive(true);
    }
    if (Engine::CanvasGroup* content = _contentCanvasGroup.Get()) {
        Engine::Ref<GameOverResultWindow> self(this);
        // From the first frame of the fade the window counts as open.
        content->setAlpha(std::max(content->alpha(), 0.001F));
        // OnShowed waits for the half-second fade to finish, while OnWindowShown below fires
        // within this call.
        Engine::Tweens::FadeTo(*content, 1, 0.5F)->OnComplete([self] {
            if (GameOverResultWindow* window = self.Get()) {
                window->OnShowed.Invoke();
            }
        });
    }
    OnWindowShown.Invoke();
}

void GameOverResultWindow::Close() {
    if (_buttonGroup) {
        _buttonGroup->setInteractable(false);
    }
    // Set to zero before the events, so a subscriber that asks IsOpened already gets false.
    if (_contentCanvasGroup) {
        _contentCanvasGroup->setAlpha(0);
    }
    OnHided.Invoke();
    OnWindowClosed.Invoke();
    // The rewards window goes too: GoBack can return to it only while this window exists.
    if (GameOverNewRewardsWindow* rewards = _rewardsWindow.Get()) {
        Engine::Object::Destroy(&rewards->gameObject());
    }
    Engine::Object::Destroy(&gameObject());
}

bool GameOverResultWindow::IsOpened() const {
    return _contentCanvasGroup && _contentCanvasGroup->alpha() > 0;
}

void GameOverResultWindow::SetBackground(std::shared_ptr<Engine::Sprite> sprite) {
    if (_background) {
        _background->setSprite(std::move(sprite));
    }
}

void GameOverResultWindow::BattleAgain() {
    // Disabled before the hook runs, so a second press cannot start another game.
    if (_buttonGroup) {
        _buttonGroup->setInteractable(false);
    }
    if (const auto& play = ResultsMenuHooks::Current().TryFFAPlay) {
        play();
    }
    Close();
}

// Does nothing without a rewards window. Otherwise it shows that window again, restarts its idle
// animations and removes a toast left over from this screen; this window itself is not closed
// here.
void GameOverResultWindow::GoBack() {
    GameOverNewRewardsWindow* rewards = _rewardsWindow.Get();
    if (!rewards) {
        return;
    }
    rewards->Show(false, true, true, true, "");
    rewards->ReplayIdleAnimations();
    if (const auto& dispose = ResultsMenuHooks::Current().DisposeToast) {
        dispose();
    }
}

void GameOverResultWindow::ShowStatInfoText(Engine::Vector3 position, std::string key) {
    if (_textInfoView) {
        _textInfoView->ShowInfo(position, key);
    }
}

} // namespace VT
