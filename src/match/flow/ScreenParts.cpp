/*
 * Three independent behaviours for the whole screen, driven by coroutines and observers. One waits
 * for the game mode and reveals the exit button objects in training. Another measures its rect,
 * works out letterbox bars and a camera offset, then slides the bars in after the match starts and
 * out at game over; Initialize has to run before the bars are shown, because it parks them at
 * their start positions. The last ties the device's sleep timeout to the matchmaking state and
 * moves its subscription when the application instance changes.
 */
#include "match/flow/ScreenParts.h"

#include "app/Application.h"
#include "app/Matchmaking.h"
#include "data/records/GameModeType.h"
#include "engine/render/Screen.h"
#include "engine/tasks/WaitUntil.h"
#include "engine/tasks/YieldInstruction.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "match/presentation/camera/CameraOperator.h"
#include "match/session/GameMode.h"
#include "match/session/GameSession.h"
#include "profile/model/Profile.h"
#include "profile/model/ProfileModel.h"

#include <algorithm>
#include <cmath>

namespace VT {

void ExitButtonController::Start() {
    StartCoroutine(ShowInTraining());
}

// Waits for the mode as well as the session, since the mode's type decides the outcome. In other
// modes the objects keep the active state they already had.
Engine::Task<> ExitButtonController::ShowInTraining() {
    Engine::WaitUntil mode([] { return GameSession::Instance() && GameSession::Instance()->GetGameMode(); });
    co_await mode;
    if (GameSession::Instance()->GetGameMode()->Type() != GameModeType::Training) {
        co_return;
    }
    for (const auto& object : _buttonObjects) {
        if (object) {
            object->SetActive(true);
        }
    }
}

void ScreenLimitter::Start() {
    *_instance = this;
    _rectTransform = dynamic_cast<Engine::RectTransform*>(&transform());
    StartCoroutine(Run());
}

void ScreenLimitter::OnDestroy() {
    // Clears the shared pointer if it still names this object, so a newer instance that has
    // replaced it stays registered.
    if (_instance->Get() == this) {
        *_instance = nullptr;
    }
    StopAllCoroutines();
}

// The order matters: measure, wait for a state past PreStart, wait two more seconds, show, then
// hide at game over. The rect is measured once, so a later resize is not picked up here.
Engine::Task<> ScreenLimitter::Run() {
    Engine::WaitUntil session([] { return GameSession::Instance() != nullptr; });
    co_await session;
    co_await Engine::WaitForNextFrame();
    Initialize();
    Engine::WaitUntil started(
        [] { return GameSession::Instance() && GameSession::Instance()->State.Get() > GameSessionState::PreStart; });
    co_await started;
    co_await Engine::WaitForSeconds(2);
    ShowLimitters();
    // An unset window never satisfies this, and the bars then stay up until the object is
    // destroyed.
    Engine::WaitUntil gameOver([this] { return _gameOverWindow && _gameOverWindow->activeInHierarchy(); });
    co_await gameOver;
    HideLimitters();
}

ScreenLimitter::CameraType ScreenLimitter::SettingView() {
    GlobalSettings* settings = GlobalSettings::Instance();
    return settings ? settings->CameraSetting().CameraViewType() : CameraType::FullScreen;
}

float ScreenLimitter::Height() const {
    return _rectTransform ? _rectTransform->rect().height : 0.0F;
}

void ScreenLimitter::DefaultValue() {
    if (!_isIPad) {
        return;
    }
    _cameraViewType = CameraType::Wide;
    if (GlobalSettings* settings = GlobalSettings::Instance()) {
        settings->CameraSetting().CameraViewType(CameraType::Wide);
    }
}

void ScreenLimitter::Initialize() {
    _cameraViewType = SettingView();
    const float width = _rectTransform ? _rectTransform->rect().width : 0.0F;
    const float height = Height();
    if (width <= 0 || height <= 0) {
        return;
    }
    // Cut to two decimals to match the ratio constants: 1920x1080 gives 1.7777, then 1.77, which
    // is not below RATIO_16_9, while 2048x1536 gives 1.33 and is.
    const float aspect = std::trunc(width / height * 100.0F) / 100.0F;
    if (aspect < RATIO_16_9) {
        _isIPad = true;
        OnIPad.Invoke();
    }
    const Profile* profile = Profile::Instance();
    // A first run takes the default view, which changes something on narrow screens alone.
    // Otherwise the setting is read again, so a change made by an OnIPad listener counts.
    if (profile && profile->CurrentProfile() && profile->CurrentProfile()->IsFirstRun()) {
        DefaultValue();
    } else {
        _cameraViewType = SettingView();
    }
    std::shared_ptr<Engine::Sprite> sprite;
    Engine::Vector3 offset;
    float lower = 0;
    const float upper = _cameraViewType == CameraType::UltraWide ? RATIO_19_9 : RATIO_16_9;
    if (_cameraViewType == CameraType::UltraWide) {
        // Half of the height left over by a 19.5:9 picture, as a fraction of the screen: 1920x1080
        // keeps 886 of 1080, so each bar takes about 97, or 0.09.
        _limitterHeight = (height - width / 19.5F * 9.0F) * 0.5F / height;
        sprite = _isIPad ? _borderIPadUltrawideSprite : _borderIPhoneUltrawideSprite;
        offset = _isIPad ? _IPadUltrawideCameraOffset : _IPhoneUltrawideCameraOffset;
        lower = _isIPad ? RATIO_4_3 : RATIO_16_9;
    } else if (_cameraViewType == CameraType::Wide && _isIPad) {
        _limitterHeight = (height - width / 16.0F * 9.0F) * 0.5F / height;
        sprite = _borderIPadWideSprite;
        offset = _IPadWideCameraOffset;
        lower = RATIO_4_3;
    } else {
        return;
    }
    // The camera gets no offset at the upper aspect and all of it at the lower one. Wide view at
    // aspect 1.5: (1.77 - 1.5) / (1.77 - 1.33) is about 0.61, so 61% applies.
    const float t = std::clamp(std::fabs((upper - aspect) / (upper - lower)), 0.0F, 1.0F);
    _stillOffset = Engine::Vector3::Lerp(Engine::Vector3{0, 0, 0}, offset, t);
    if (CameraOperator* camera = CameraOperator::Instance()) {
        camera->StillOffset = _stillOffset;
    }
    const float bar = _limitterHeight * height;
    // Parks the top bar one bar height up and the bottom bar one down, both transparent.
    // ShowLimitters later brings them to y 0.
    for (const auto& [image, y] : {std::pair{_topLimitter, bar}, std::pair{_botLimitter, -bar}}) {
        if (!image) {
            continue;
        }
        image->setSprite(sprite);
        auto* rect = dynamic_cast<Engine::RectTransform*>(&image->transform());
        if (rect) {
            const float barWidth = _botLimitter
                                       ? dynamic_cast<Engine::RectTransform&>(_botLimitter->transform()).sizeDelta().x
                                       : rect->sizeDelta().x;
            rect->setSizeDelta({barWidth, bar});
            rect->setAnchoredPosition({0, y});
        }
        Engine::Color color = image->color();
        color.a = 0;
        image->setColor(color);
    }
}

void ScreenLimitter::ShowLimitters() {
    for (const auto& image : {_topLimitter, _botLimitter}) {
        if (!image) {
            continue;
        }
        if (auto* rect = dynamic_cast<Engine::RectTransform*>(&image->transform())) {
            Engine::Tweens::AnchorPosTo(*rect, {rect->anchoredPosition().x, 0}, 0.5F);
        }
        Engine::Tweens::FadeTo(*image, 1, 0.5F);
    }
}

void ScreenLimitter::HideLimitters() {
    // Recomputed from the current height, which gives the same parking distance as Initialize
    // while the rect keeps its size.
    const float bar = _limitterHeight * Height();
    for (const auto& [image, y] : {std::pair{_topLimitter, bar}, std::pair{_botLimitter, -bar}}) {
        if (!image) {
            continue;
        }
        if (auto* rect = dynamic_cast<Engine::RectTransform*>(&image->transform())) {
            Engine::Tweens::AnchorPosTo(*rect, {rect->anchoredPosition().x, y}, 2);
        }
        Engine::Tweens::FadeTo(*image, 0, 2);
    }
}

void ScreenDimmingController::Start() {
    _started = true;
    Engine::Screen::setSleepTimeout(Engine::SleepTimeout::SystemSetting);
    ApplicationSingleton::InstanceObservation()
        .Subscribe({this, &ScreenDimmingController::ApplicationInstanceHandler})
        .Flush({this, &ScreenDimmingController::ApplicationInstanceHandler});
}

void ScreenDimmingController::OnDestroy() {
    if (!_started) {
        return;
    }
    ApplicationSingleton::InstanceObservation()
        .Unsubscribe({this, &ScreenDimmingController::ApplicationInstanceHandler})
        .Fake({this, &ScreenDimmingController::ApplicationInstanceHandler}, nullptr);
}

// Moves the state subscription from the old instance's matchmaking to the new one's. Either
// instance or its matchmaking may be null, and that side is then skipped.
void ScreenDimmingController::ApplicationInstanceHandler(Singleton<ApplicationSingleton>* /*sender*/,
                                                         ApplicationSingleton* oldInstance,
                                                         ApplicationSingleton* newInstance) {
    if (Matchmaking* matchmaking = oldInstance ? oldInstance->Matchmaking() : nullptr) {
        matchmaking->StateObservation()
            .Unsubscribe({this, &ScreenDimmingController::MatchmakingStateHandler})
            .Fake({this, &ScreenDimmingController::MatchmakingStateHandler}, MatchmakingState::None);
    }
    if (Matchmaking* matchmaking = newInstance ? newInstance->Matchmaking() : nullptr) {
        matchmaking->StateObservation()
            .Subscribe({this, &ScreenDimmingController::MatchmakingStateHandler})
            .Flush({this, &ScreenDimmingController::MatchmakingStateHandler});
    }
}

void ScreenDimmingController::MatchmakingStateHandler(Matchmaking* /*sender*/, MatchmakingState /*oldState*/,
                                                      MatchmakingState newState) {
    // Any state other than None keeps the screen awake.
    Engine::Screen::setSleepTimeout(newState == MatchmakingState::None ? Engine::SleepTimeout::SystemSetting
                                                                       : Engine::SleepTimeout::NeverSleep);
}

} // namespace VT
