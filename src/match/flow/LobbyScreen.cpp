/*
 * Runs the screen a client sees before the battle, from the first wait for a session to the
 * switch-off of the lobby canvas. StartUp waits step by step for the session, the mode number and
 * the avatars, and fills the texts as they become known. Meanwhile Update polls the session,
 * redraws the seconds and hands each new state to OnStateChanged. PreStart starts the countdown,
 * whose end event calls PrepareGameplay; that announces the closed lobby and later launches the
 * coming cards. Later states just hide the canvas.
 */
#include "match/flow/LobbyScreen.h"

#include "app/GameplayScene.h"
#include "app/RemoteBattleTransitions.h"
#include "data/localization/Localization.h"
#include "data/records/GameModeType.h"
#include "data/records/ViewRecords.h"
#include "engine/core/GameObject.h"
#include "engine/core/Messages.h"
#include "engine/tasks/WaitUntil.h"
#include "engine/tasks/YieldInstruction.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "match/flow/HudSound.h"
#include "match/flow/HudText.h"
#include "match/hud/controls/ComingAbilityMover.h"
#include "match/session/AvatarsController.h"
#include "match/session/GameMode.h"
#include "match/session/LoadingViewGameplayRegistrator.h"
#include "match/spells/ACameraOperator.h"

#include <charconv>
#include <cmath>

namespace VT {

void MatchStartCountdown::Start() {
    if (_locationNameCanvasGroup) {
        _locationNameCanvasGroup->setAlpha(1);
    }
    if (_startTimerCanvasGroup) {
        _startTimerCanvasGroup->setAlpha(0);
    }
}

void MatchStartCountdown::StartCountdown() {
    StartCoroutine(Countdown());
}

void MatchStartCountdown::CallCountdownEnd() {
    StartCoroutine(CountdownEnd());
}

// Plays 0.6 seconds of cross-fade, one 0.6-second beat per list entry, then the ending. With three
// images the end event comes about 0.6 + 3 * 0.6 = 2.4 seconds after the start. An empty reference
// still takes its beat, so the timing holds.
Engine::Task<> MatchStartCountdown::Countdown() {
    if (_locationNameCanvasGroup) {
        Engine::Tweens::FadeTo(*_locationNameCanvasGroup, 0, 0.5F);
    }
    if (_startTimerCanvasGroup) {
        Engine::Tweens::FadeTo(*_startTimerCanvasGroup, 1, 0.5F)->SetDelay(0.4F);
    }
    co_await Engine::WaitForSeconds(0.6);
    HudSound::PlayOneShot(CountdownSound);
    for (std::size_t i = 0; i < _counter.size(); ++i) {
        if (i >= 1 && _counter[i - 1]) {
            Engine::Tweens::FadeTo(*_counter[i - 1], 0, 0.15F);
        }
        if (Engine::Image* image = _counter[i].Get()) {
            image->transform().setLocalScale({5, 5, 1});
            image->setEnabled(true);
            Engine::Tweens::ScaleTo(image->transform(), 1, 0.6F)->SetEase(Engine::Ease::OutBack);
        }
        co_await Engine::WaitForSeconds(0.6);
    }
    co_await CountdownEnd();
}

Engine::Task<> MatchStartCountdown::CountdownEnd() {
    // Raised before the glow, so the battle's preparation overlaps the 0.9 seconds of closing
    // effects.
    OnCountdownEnd.Invoke();
    if (_glowImage) {
        _glowImage->setEnabled(true);
        Engine::Tweens::ScaleTo(_glowImage->transform(), 60, 0.6F)->SetEase(Engine::Ease::InSine);
    }
    if (_fullGlowImage) {
        Engine::Tweens::FadeTo(*_fullGlowImage, 1, 0.6F)->SetEase(Engine::Ease::InSine);
    }
    co_await Engine::WaitForSeconds(0.6);
    // The full glow has just reached full alpha, so the content goes while the glow is strongest;
    // the canvas stays until the glow has faded again.
    if (_allContentObject) {
        _allContentObject->SetActive(false);
    }
    if (_fullGlowImage) {
        Engine::Tweens::FadeTo(*_fullGlowImage, 0, 0.3F);
    }
    co_await Engine::WaitForSeconds(0.3);
    if (_canvas) {
        _canvas->SetActive(false);
    }
}

void LobbyScreen::Start() {
    StartCoroutine(StartUp());
}

Engine::Task<> LobbyScreen::StartUp() {
    for (const auto& holder : {_ffaPlayerHolderCanvasGroup, _teamBattlePlayerHolderCanvasGroup}) {
        if (holder) {
            holder->setAlpha(0);
        }
    }
    if (_startMatchTimerText) {
        _startMatchTimerText->setText(HudText::Format(Localization::GetText("LDSCR_TXT_SUBHEADER"), ""));
    }
    if (_canvas) {
        _canvas->SetActive(true);
    }
    Engine::WaitUntil session([] { return GameSession::Instance() != nullptr; });
    co_await session;
    // A session that disappears also ends this wait, or the coroutine would hang; hence the null
    // test after it.
    Engine::WaitUntil modeSent(
        [] { return !GameSession::Instance() || GameSession::Instance()->IsGameModeTypeSend.Get(); });
    co_await modeSent;
    GameSession* current = GameSession::Instance();
    if (!current) {
        co_return;
    }
    const std::int32_t localMode = current->LocalGameModeType.Get();
    if (GameModeType::IsDuel(localMode)) {
        gameObject().SetActive(false);
        co_return;
    }
    // Without a remembered map or a record for it, the screen keeps the background and the name it
    // was built with.
    if (const std::optional<std::string> map = LobbyMapRemember::GetMapOnce(); map && _loadingViewData) {
        if (const DataContainers::ScenesLoadingBG* bg = _loadingViewData->GetSceneLoadingBG(*map)) {
            if (_background) {
                _background->setSprite(bg->Background);
            }
            if (_locationName) {
                _locationName->setText(Localization::GetText(bg->FriendlyLocationName));
            }
        }
    }
    // Nothing else tells the lobby the mode: the client writes the mode number it was sent.
    Lobby::GameMode(std::to_string(localMode));
    SetGameModeText(Lobby::GameMode());
    // A client returning to a running match skips the rest of the lobby. The flag is cleared on
    // use, so it does not skip a later one.
    if (ReadyToRemoteBattle::Reconnect && current->State.Get() >= GameSessionState::InProgress) {
        ReadyToRemoteBattle::Reconnect = false;
        if (_canvas) {
            _canvas->SetActive(false);
        }
        co_return;
    }
    Engine::WaitUntil ready([] {
        const GameSession* s = GameSession::Instance();
        return s && s->GetGameMode() && AvatarsController::Instance();
    });
    co_await ready;
    co_await Engine::WaitForSeconds(0.1);
    if (GameSession* again = GameSession::Instance(); again && again->GetGameMode()) {
        _gameModeType = again->GetGameMode()->Type();
    }
    // Modes other than Team use the free-for-all holder.
    _playerHolderCanvasGroup =
        _gameModeType == GameModeType::Team ? _teamBattlePlayerHolderCanvasGroup : _ffaPlayerHolderCanvasGroup;
    LobbyLoaded.Invoke();
    // For whoever follows the search to the match start on this object (analytics on a client).
    gameObject().SendMessage("ReportEvent", Engine::Any(std::string("PlayerInLobby")),
                             Engine::SendMessageOptions::DontRequireReceiver);
    co_await Engine::WaitForSeconds(1.5);
    if (Engine::CanvasGroup* holder = _playerHolderCanvasGroup.Get()) {
        if (auto* rect = dynamic_cast<Engine::RectTransform*>(&holder->transform())) {
            Engine::Tweens::AnchorPosTo(*rect, {0, 1}, 1);
        }
        Engine::Tweens::FadeTo(*holder, 1, 0.8F);
    }
}

void LobbyScreen::Update() {
    const GameSession* session = GameSession::Instance();
    if (!session) {
        return;
    }
    const GameSessionState state = session->State.Get();
    if (state == GameSessionState::Created && session->RemainCreatedDuration.Get() > 0) {
        // The shown time includes the prestart phase: with 2.7 seconds left in Created and a
        // _prestartTime of 4, the sum 6.7 is cut to 6.
        UpdateTimerText(static_cast<int>(std::trunc(session->RemainCreatedDuration.Get() + _prestartTime)));
    }
    // _oldState starts as Created, so a client that first sees a later state still gets one change
    // here and reacts to it.
    if (state != _oldState) {
        OnStateChanged(state);
        _oldState = state;
    }
}

void LobbyScreen::UpdateTimerText(int seconds) {
    if (seconds == _startMatchTimer) {
        return;
    }
    _startMatchTimer = seconds;
    if (_startMatchTimerText) {
        _startMatchTimerText->setText(
            HudText::Format(Localization::GetText("LDSCR_TXT_SUBHEADER"), std::to_string(seconds)));
    }
}

void LobbyScreen::OnStateChanged(GameSessionState state) {
    if (state == GameSessionState::Created) {
        return;
    }
    if (state == GameSessionState::PreStart) {
        if (_countdown) {
            _countdown->OnCountdownEnd.Subscribe({this, &LobbyScreen::PrepareGameplay});
            _countdown->StartCountdown();
        }
        return;
    }
    StartCoroutine(HideCanvasLater());
}

Engine::Task<> LobbyScreen::HideCanvasLater() {
    co_await Engine::WaitForSeconds(1);
    if (_canvas) {
        _canvas->SetActive(false);
    }
}

void LobbyScreen::SetGameModeText(const std::string& text) {
    if (!_gameModeText) {
        return;
    }
    int number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    // The whole text has to be a number: "3" gives the training mode, while "3x3" parses as 3 but
    // stops before the end and is shown as it stands. Numbers outside 0 to 3 are shown unchanged
    // too.
    const bool whole = !text.empty() && error == std::errc() && end == text.data() + text.size();
    std::string shown = text;
    if (whole) {
        switch (number) {
        case 0:
            shown = Localization::GetText("LDSCR_TXT_DMMODE");
            break;
        case 1:
            shown = Localization::GetText("LDSCR_TXT_3X3MODE");
            break;
        case 2:
            shown = Localization::GetText("LDSCR_TXT_TUTORIALMODE");
            break;
        case 3:
            shown = Localization::GetText("LDSCR_TXT_TRAININGMODE");
            break;
        default:
            break;
        }
    }
    _gameModeText->setText(shown);
}

// Reached through the countdown's end event. Listeners hear that the lobby is closed before the
// camera starts to follow and before the cards' delay begins.
void LobbyScreen::PrepareGameplay() {
    OnLobbyClosed.Invoke();
    gameObject().SendMessage("ReportEvent", Engine::Any(std::string("StartMatch")),
                             Engine::SendMessageOptions::DontRequireReceiver);
    HudSound::PlayStart();
    if (ACameraOperator* camera = ACameraOperator::Instance()) {
        camera->Follow(true);
    }
    StartCoroutine(LaunchComingAbilities());
}

Engine::Task<> LobbyScreen::LaunchComingAbilities() {
    co_await Engine::WaitForSeconds(_launchComingAbilityDelay);
    // With the default pause of 2 this gives 2.25 seconds; the movers and the event's listeners
    // get the same value.
    const float delay = _comingAbilityDelay + 0.25F;
    // A copy: a flight that lands may make or free a mover.
    const std::vector<Engine::Ref<Hud::ComingAbilityMover>> movers = Hud::ComingAbilityMover::ComingAbilityMovers();
    for (const Engine::Ref<Hud::ComingAbilityMover>& mover : movers) {
        if (Hud::ComingAbilityMover* live = mover.Get()) {
            live->StartTweening(delay);
        }
    }
    OnLaunchComingAbilities.Invoke(delay);
}

void LobbyAnimationEvents::TurnOffObjects() {
    for (const auto& object : _objectsToTurnOff) {
        if (object) {
            object->SetActive(false);
        }
    }
}

void LobbyAnimationEvents::PlayCountdownSounds() {
    HudSound::PlayOneShot(MatchStartCountdown::CountdownSound);
}

} // namespace VT
