/*
 * Turns a rune's state and events into what a client sees and hears. RuneView finds its rune among
 * its parents in Awake and subscribes there; the events set off one-time effects such as the
 * explosion and the sounds, while Update polls the capture progress for the fill, its colour and
 * the charge pose. The image's own fill amount is the memory of where the circle's animation
 * stands: it is read back, advanced and written again. RuneAnimation works apart from RuneView and
 * takes just the spawn time from the rune's data. Destruction has to unsubscribe, because the
 * rune's events hold delegates to the view.
 */
#include "match/presentation/arena-views/RuneViews.h"

#include "core/net/NetworkPeers.h"
#include "data/records/ArenaRecords.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioEmitter.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ParticleSystemRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/tasks/WaitUntil.h"
#include "engine/tasks/YieldInstruction.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "match/arena/Rune.h"
#include "match/presentation/audio/PlayerAudio.h"
#include "match/session/Player.h"
#include "match/session/PlayerController.h"
#include "match/session/Team.h"

#include <algorithm>
#include <cmath>

namespace VT {

namespace {

// Looks up the player's team by net id, then scans the team list for the object with that id. The
// result is empty when no live team object matches, so two players without a team compare equal
// and a caller has to rule out the empty id itself.
std::string TeamIdOf(std::uint32_t player) {
    const std::uint32_t team = Team::ByPlayer(player);
    for (const Engine::Ref<Team>& each : Team::Teams()) {
        if (const Team* found = each.Get(); found && found->netId() == team) {
            return found->TeamId.Get();
        }
    }
    return {};
}

} // namespace

void RuneExplosionView::Set(const RuneExplosionVisual& visual) {
    for (std::size_t i = 0; i < Exp.size(); ++i) {
        // Both arrays hold seven entries, so one index serves the renderer and its material; an
        // unassigned renderer is skipped without shifting the materials of the others.
        if (Engine::ParticleSystemRenderer* renderer = Exp[i].Get()) {
            renderer->setSharedMaterial(visual.Exp[i]);
            if (i >= 3) {
                renderer->setTrailMaterial(visual.Trail);
            }
        }
    }
    if (Engine::ParticleSystem* wave = Wave.Get()) {
        wave->colorOverLifetime().color = visual.Gradient;
    }
}

float RuneView::NextFill(float shown, float playersTime, float captureTime, float deltaTime) {
    // Keeps the divisions below away from zero; CaptureTime() gives 0 for a view without a rune or
    // without its data.
    if (captureTime <= 0) {
        return 0;
    }
    // The lead grows with the square of the progress: at 2 s of 4 it is 2 × 0.5 × 0.03 = 0.03 s, a
    // target of 2.03 s, and at 4 s of 4 it is 0.12 s, a target of 4.12 s.
    const float target = playersTime + playersTime * (playersTime / captureTime * Lead);
    const float current = shown * captureTime;
    // When the fill stands above its target the difference is negative and the floor of 1 wins, so
    // it falls at one second of capture per second; MoveTowards keeps either direction from
    // overshooting.
    const float step = Engine::Mathf::Max(1.0F, (target - current) * 10.0F) * deltaTime;
    return Engine::Mathf::MoveTowards(current, target, step) / captureTime;
}

float RuneView::CaptureTime() const {
    const Rune* rune = _rune.Get();
    return rune && rune->RuneSystemData ? rune->RuneSystemData->CaptureTime : 0.0F;
}

// Computes the next fill without storing it. The animation advances when Update writes the result
// to the image, from which the next call reads it back.
float RuneView::GetFillAmount() const {
    const Rune* rune = _rune.Get();
    return rune ? NextFill(GetCurrentFillAmount(), rune->PlayersTime.Get(), CaptureTime(), Engine::Time::deltaTime())
                : 0.0F;
}

float RuneView::GetCurrentFillAmount() const {
    const Engine::Image* fill = _radiusFillImage.Get();
    return fill ? fill->fillAmount() : 0.0F;
}

void RuneView::Subscribe(bool on) {
    Rune* rune = _rune.Get();
    if (!rune || on == _subscribed) {
        return;
    }
    // The flag changes after the rune is known to exist, so a call without a rune leaves the state
    // as it was and a repeated call cannot register the handlers twice.
    _subscribed = on;
    if (on) {
        rune->OnAppeared.Subscribe({this, &RuneView::OnAppear});
        rune->OnCaptured.Subscribe({this, &RuneView::OnCaptured});
        rune->OnCaptureByPlayer.Subscribe({this, &RuneView::OnCaptureByPlayer});
        rune->OnStartCapturing.Subscribe({this, &RuneView::PlayStartCapturingSound});
    } else {
        // A delegate is matched by its object and method, so this list has to mirror the one
        // above; a pair missing here would leave the rune calling a destroyed view.
        rune->OnAppeared.Unsubscribe({this, &RuneView::OnAppear});
        rune->OnCaptured.Unsubscribe({this, &RuneView::OnCaptured});
        rune->OnCaptureByPlayer.Unsubscribe({this, &RuneView::OnCaptureByPlayer});
        rune->OnStartCapturing.Unsubscribe({this, &RuneView::PlayStartCapturingSound});
    }
}

void RuneView::Awake() {
    // The view wakes when its rune starts, just before the rune tells that it appeared.
    if (!_rune) {
        _rune = GetComponentInParent<Rune>();
    }
    Subscribe(true);
}

void RuneView::Start() {
    StartCoroutine(WaitForCamera());
}

Engine::Task<> RuneView::WaitForCamera() {
    Engine::WaitUntil cameraExists([] { return Engine::Camera::main() != nullptr; });
    // The main camera may appear later than the view, and the canvas needs it, so everything below
    // waits and reads the references afresh after the wait.
    co_await cameraExists;
    if (Engine::Canvas* canvas = _canvas.Get()) {
        canvas->setWorldCamera(Engine::Camera::main());
    }
    const Rune* rune = _rune.Get();
    const float captureTime = CaptureTime();
    if (Engine::Image* fill = _radiusFillImage.Get(); fill && rune && captureTime > 0) {
        // Jumps straight to the stored progress, without the lead, so that a circle first shown
        // during a capture need not climb to it: 1 s of 4 gives 0.25.
        fill->setFillAmount(rune->PlayersTime.Get() / captureTime);
    }
}

void RuneView::OnAppear() {
    const Rune* rune = _rune.Get();
    const float distance = rune && rune->RuneSystemData ? rune->RuneSystemData->TargetDistance : 0.0F;
    if (Engine::Image* circle = _radiusImage.Get()) {
        // The distance is a radius and the size a full width, hence the factor: a distance of 3
        // gives a 6 by 6 circle.
        circle->rectTransform()->setSizeDelta({2 * distance, 2 * distance});
    }
    if (Engine::Animator* animator = _appearAnimator.Get()) {
        animator->setSpeed(1);
    }
    PlayAppearSound();
}

void RuneView::Update() {
    const Rune* rune = _rune.Get();
    if (!rune || !rune->Started.Get() || !NetworkPeers::IsClientActive()) {
        return;
    }
    Engine::Image* fill = _radiusFillImage.Get();
    if (!fill) {
        return;
    }
    fill->setFillAmount(GetFillAmount());
    const Player* capturer = Player::GetPlayerByNetID(rune->LastCapturedPlayer());
    // With no capturer to be found the branch is skipped and the fill keeps its last colour.
    if (capturer) {
        const Player* my = Player::My();
        if (PlayerController::Spectator() || capturer == my) {
            // The last test matters in a match without teams: there both ids are empty and equal,
            // and without it an opponent would be drawn in the ally's colour.
            fill->setColor(_whiteColor);
        } else if (my && TeamIdOf(my->netId()) == TeamIdOf(capturer->netId()) && !TeamIdOf(my->netId()).empty()) {
            fill->setColor(_blueColor);
        } else {
            fill->setColor(_redColor);
        }
    }
    const float captureTime = CaptureTime();
    Engine::Animator* animator = _appearAnimator.Get();
    if (!rune->PlayersBuffer().empty() && animator && animator->isActiveAndEnabled() && captureTime > 0) {
        // Restarting the state each frame at the progress as its normalized time lets the capture,
        // not the clock, set the pose: 1 s of 4 plays from 0.25.
        animator->Play(ChargeState, -1, rune->PlayersTime.Get() / captureTime);
    }
}

void RuneView::SetVisual(std::size_t index) {
    // An index without a visual is ignored and the explosion keeps the materials it already has.
    if (RuneExplosionView* explosion = _runeExplosionView.Get(); explosion && index < _visuals.size()) {
        explosion->Set(_visuals[index]);
    }
}

void RuneView::OnCaptured(bool byAlly) {
    if (!NetworkPeers::IsClientActive()) {
        return;
    }
    const Rune* rune = _rune.Get();
    if (RuneExplosionView* explosion = _runeExplosionView.Get()) {
        // The sign is tested before the cast, since -1 would become a huge unsigned index.
        if (rune && rune->Index.Get() >= 0) {
            SetVisual(static_cast<std::size_t>(rune->Index.Get()));
        }
        // Activated after its materials are set, so that the bursts start in the rune's own look.
        explosion->gameObject().SetActive(true);
    }
    if (Engine::Image* circle = _radiusImage.Get()) {
        circle->gameObject().SetActive(false);
    }
    PlayOnCapturedSound(byAlly);
}

void RuneView::OnCaptureByPlayer(std::uint32_t player) {
    if (Player* capturer = Player::GetPlayerByNetID(player)) {
        if (auto* audio = capturer->GetComponent<PlayerAudio>()) {
            audio->OnRuneCollected();
        }
    }
}

void RuneView::OnDestroy() {
    // Comes first so that no rune event can reach the view once its sounds are released.
    Subscribe(false);
    if (Engine::AudioEmitter* loop = _loopCaptureSound.Get()) {
        loop->Stop();
    }
    _onAppearSound.Release();
    _onCaptured.Release();
    _onStartCaptureSound.Release();
    _onStopCaptureSound.Release();
}

void RuneView::PlayAppearSound() {
    if (!_onAppearSound.EventPath.empty()) {
        _onAppearSound.PlayOneShot(transform().position());
    }
}

void RuneView::PlayOnCapturedSound(bool /*capturedByAlly*/) {
    if (Engine::AudioEmitter* loop = _loopCaptureSound.Get()) {
        loop->Stop();
    }
    if (!_onCaptured.EventPath.empty()) {
        _onCaptured.PlayOneShot(transform().position());
    }
}

void RuneView::PlayStartCapturingSound(bool isCapturing) {
    // Acts on changes alone: a repeated report of the same state plays nothing, so the start and
    // stop sounds are heard once per change.
    if (isCapturing == _isCapturing) {
        return;
    }
    Engine::AudioEmitter* loop = _loopCaptureSound.Get();
    if (isCapturing) {
        if (loop && !loop->IsPlaying()) {
            if (!_onStartCaptureSound.EventPath.empty()) {
                _onStartCaptureSound.PlayOneShot(transform().position());
            }
            if (!loop->eventPath().empty()) {
                loop->Stop();
                loop->Play();
            }
        }
    } else {
        if (!_onStopCaptureSound.EventPath.empty()) {
            _onStopCaptureSound.PlayOneShot(transform().position());
        }
        if (loop && !loop->eventPath().empty()) {
            // The cue lets the loop run on past its sustain point to its own ending, where Stop()
            // is kept for a finished capture or a destroyed view.
            loop->instance().TriggerCue();
        }
    }
    _isCapturing = isCapturing;
}

void RuneAnimation::Start() {
    for (Engine::Renderer* renderer : GetComponents<Engine::Renderer>()) {
        _renderers.emplace_back(renderer);
    }
    _rune = GetComponentInParent<Rune>();
    // Saved before the first Update scales the model; every pulse is computed from this value, so
    // rounding and earlier pulses do not add up.
    _localScale = transform().localScale();
    // Set before the coroutine's first wait, or the model would show at its material's alpha until
    // the next frame.
    SetAlpha(0);
    StartCoroutine(FadeIn());
}

void RuneAnimation::SetAlpha(float alpha) {
    for (const Engine::Ref<Engine::Renderer>& each : _renderers) {
        Engine::Renderer* renderer = each.Get();
        if (!renderer) {
            continue;
        }
        if (const std::shared_ptr<Engine::Material> material = renderer->material()) {
            Engine::Color color = material->color();
            color.a = alpha;
            material->setColor(color);
        }
    }
}

Engine::Task<> RuneAnimation::FadeIn() {
    const Rune* rune = _rune.Get();
    const float spawnTime = rune && rune->RuneSystemData ? rune->RuneSystemData->SpawnTime : 0.0F;
    float elapsed = 0;
    // A spawn time of 0 skips the loop, and with it the division, and the model is opaque at once.
    // With 2 s, 0.5 s elapsed gives an alpha of 0.25; the cap covers a last frame that runs past
    // the end.
    while (elapsed < spawnTime) {
        co_await Engine::NextFrame();
        elapsed += Engine::Time::deltaTime();
        SetAlpha(Engine::Mathf::Min(elapsed / spawnTime, 1.0F));
    }
    SetAlpha(1);
}

void RuneAnimation::Update() {
    // The absolute value makes two pulses of each cosine period: with a multiplier of 2 one comes
    // every π / 2, about 1.57 s. At 0 the model has its own scale, at 1 the scale times
    // ScaleMultiplier.
    const float pulse = std::fabs(std::cos(Engine::Time::time() * TimeMultiplier));
    transform().setLocalScale(Engine::Vector3::Lerp(_localScale, _localScale * ScaleMultiplier, pulse));
    transform().Rotate(Engine::Vector3::forward, RotationSpeed * Engine::Time::deltaTime());
}

} // namespace VT
