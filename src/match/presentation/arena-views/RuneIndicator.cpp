/*
 * Points the local player to the active rune while it is off screen. The visibility controller
 * tracks the rune and its view and switches the content; the position controller and the view both
 * read the rune from it, so all three must sit on one object. The position controller places the
 * content beside the avatar and turns the indicator toward the rune. The view fills the bar, picks
 * sprites by the capturer's side and switches the whole object off when the avatar dies or wins.
 */
#include "match/presentation/arena-views/RuneIndicator.h"

#include "core/net/NetworkPeers.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"
#include "engine/tasks/WaitUntil.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "match/arena/Rune.h"
#include "match/presentation/arena-views/RuneViews.h"
#include "match/session/MatchEventRecords.h"
#include "match/session/Player.h"
#include "match/session/PlayerController.h"
#include "match/session/PlayerParts.h"
#include "match/session/Team.h"

#include <cmath>
#include <string>

namespace VT {

namespace {

// Team::ByPlayer gives a net id rather than an object, so the registered teams are searched for
// it; null means that none matches.
const Team* TeamOfPlayer(std::uint32_t player) {
    const std::uint32_t team = Team::ByPlayer(player);
    for (const Engine::Ref<Team>& each : Team::Teams()) {
        if (const Team* found = each.Get(); found && found->netId() == team) {
            return found;
        }
    }
    return nullptr;
}

// Where the avatar is seen: its model, else the avatar itself.
const Engine::Transform& ModelOf(const Player& avatar) {
    if (const PlayerModelMover* mover = avatar.PlayerModelMover.Get()) {
        return mover->transform();
    }
    return avatar.transform();
}

} // namespace

// The visibility controller.

void RuneIndicatorVisibilityController::Start() {
    Follow(Rune::GetActiveRune());
}

// Does not drop an earlier subscription, so it is called only while no rune is held: from Start,
// and from Update when _activeRune is empty.
void RuneIndicatorVisibilityController::Follow(Rune* rune) {
    _activeRune = rune;
    if (rune) {
        rune->OnCaptured.Subscribe({this, &RuneIndicatorVisibilityController::RuneCaptured});
    }
}

// Lets go of the rune, which makes Update fetch the active one again on the next frame that has
// one.
void RuneIndicatorVisibilityController::RuneCaptured(bool /*sameTeam*/) {
    if (Rune* rune = _activeRune.Get()) {
        rune->OnCaptured.Unsubscribe({this, &RuneIndicatorVisibilityController::RuneCaptured});
    }
    _activeRune = nullptr;
}

Engine::Camera* RuneIndicatorVisibilityController::TheCamera() {
    if (!_camera) {
        _camera = Engine::Camera::main();
    }
    return _camera.Get();
}

// Viewport coordinates run from 0 to 1 across the screen, and the edges themselves count as
// outside: (0.5, 1.2) is not visible because of y. Without a camera the answer is false, so Update
// shows the content.
bool RuneIndicatorVisibilityController::IsVisible(const Engine::Vector3& point) {
    const Engine::Camera* camera = TheCamera();
    if (!camera) {
        return false;
    }
    const Engine::Vector3 viewport = camera->WorldToViewportPoint(point);
    return viewport.x > 0 && viewport.x < 1 && viewport.y > 0 && viewport.y < 1;
}

void RuneIndicatorVisibilityController::Update() {
    TheCamera();
    if (!Rune::HasActiveRune()) {
        return;
    }
    if (!_activeRune) {
        Follow(Rune::GetActiveRune());
    }
    Rune* rune = _activeRune.Get();
    if (!rune) {
        return;
    }
    // The view is looked up again only when the rune changes.
    if (rune->netId() != _runeNetId || !_runeView) {
        _runeNetId = rune->netId();
        _runeView = rune->GetComponentInChildren<RuneView>(true);
    }
    // The view's position is preferred, since it is what the player sees; the rune's own position
    // stands in while no view is found.
    const Engine::Vector3 at = _runeView ? _runeView->transform().position() : rune->transform().position();
    if (Engine::GameObject* content = _content.Get()) {
        content->SetActive(!IsVisible(at));
    }
}

void RuneIndicatorVisibilityController::OnDestroy() {
    if (Rune* rune = _activeRune.Get()) {
        rune->OnCaptured.Unsubscribe({this, &RuneIndicatorVisibilityController::RuneCaptured});
    }
}

// The position controller.

void RuneIndicatorPositionController::Start() {
    _runeIndicatorVisibilityController = GetComponent<RuneIndicatorVisibilityController>();
}

// Runs after the frame's Update calls, so it uses the rune chosen in this frame. With no rune or a
// dead avatar the content stays where it was.
void RuneIndicatorPositionController::LateUpdate() {
    const RuneIndicatorVisibilityController* visibility = _runeIndicatorVisibilityController.Get();
    const Rune* rune = visibility ? visibility->ActiveRune() : nullptr;
    const Player* my = Player::My();
    if (!rune || !my || !my->IsAlive()) {
        return;
    }
    if (!_camera) {
        _camera = Engine::Camera::main();
    }
    const Engine::Camera* camera = _camera.Get();
    Engine::RectTransform* canvas = _canvasTransform.Get();
    if (!camera || !canvas) {
        return;
    }
    const Engine::Vector3 model = ModelOf(*my).position();
    Engine::Vector3 towards = rune->transform().position() - model;
    // Height is dropped, so the direction lies in the ground plane; world x then becomes canvas x
    // and world z canvas y.
    towards.y = 0;
    towards = towards.normalized();
    Engine::Vector2 direction = Engine::Vector2{towards.x, towards.z}.normalized();
    const Engine::Vector3 viewport = camera->WorldToViewportPoint(model);
    const Engine::Rect area = canvas->rect();
    // Scales the viewport point to canvas units, measured from the lower left corner: (0.5, 0.5)
    // on a 1920 by 1080 canvas gives (960, 540). The content is then moved _unitOffset units from
    // there toward the rune.
    const Engine::Vector2 point{viewport.x * area.width, viewport.y * area.height};
    if (Engine::RectTransform* content = _content.Get()) {
        content->setAnchoredPosition(point + direction * _unitOffset);
    }
    if (Engine::RectTransform* indicator = _indicator.Get()) {
        // Direction (1, 0) gives 0 degrees and (0, 1) gives 90, so the unrotated indicator has to
        // point right.
        indicator->setLocalRotation(Engine::Quaternion::AngleAxis(
            std::atan2(direction.y, direction.x) * Engine::Mathf::Rad2Deg, Engine::Vector3::forward));
    }
}

// The view.

void RuneIndicatorView::Start() {
    // Without an active client the object switches itself off before anything is subscribed, so
    // OnDestroy finds _watched empty.
    if (!NetworkPeers::IsClientActive()) {
        gameObject().SetActive(false);
        return;
    }
    _runeIndicatorVisibilityController = GetComponent<RuneIndicatorVisibilityController>();
    StartCoroutine(WaitForAvatar());
}

Engine::Task<> RuneIndicatorView::WaitForAvatar() {
    Engine::WaitUntil avatar([] { return Player::My() != nullptr; });
    co_await avatar;
    Player* my = Player::My();
    if (!my) {
        co_return;
    }
    // Remembers whose events were subscribed to, so OnDestroy unsubscribes from that same player
    // whatever Player::My() returns by then.
    _watched = my;
    if (my->DamageAgent) {
        my->DamageAgent->OnDied.Subscribe({this, &RuneIndicatorView::OnDied});
    }
    my->OnPlayerWin.Subscribe({this, &RuneIndicatorView::Disable});
}

void RuneIndicatorView::OnDied(const Gameplay::Model::DeathData& /*data*/) {
    Disable();
}

void RuneIndicatorView::Disable() {
    gameObject().SetActive(false);
}

void RuneIndicatorView::SetSprites(bool ally) {
    if (Engine::Image* bar = _progressBar.Get()) {
        bar->setSprite(ally ? _allyBarSprite : _enemyBarSprite);
    }
    if (Engine::Image* highlight = _highlight.Get()) {
        highlight->setSprite(ally ? _allyHighlightSprite : _enemyHighlightSprite);
    }
}

// Without a rune, the content is hidden and the bar and highlight return to neutral. With one, the
// fill follows the rune's view, and the sprites change only once a capturer is known; until then
// they stay as they were.
void RuneIndicatorView::Update() {
    const RuneIndicatorVisibilityController* visibility = _runeIndicatorVisibilityController.Get();
    const Rune* rune = visibility ? visibility->ActiveRune() : nullptr;
    if (!rune) {
        if (Engine::GameObject* content = _content.Get(); content && content->activeSelf()) {
            content->SetActive(false);
        }
        if (Engine::Image* bar = _progressBar.Get()) {
            bar->setSprite(_neutralBarSprite);
            bar->setFillAmount(0);
        }
        if (Engine::Image* highlight = _highlight.Get()) {
            highlight->setSprite(_neutralHighlightSprite);
        }
        return;
    }
    if (Engine::Image* bar = _progressBar.Get()) {
        const RuneView* view = visibility->ActiveView();
        bar->setFillAmount(view ? view->GetCurrentFillAmount() : 0.0F);
    }
    const Player* capturer = Player::GetPlayerByNetID(rune->LastCapturedPlayer());
    // A spectator has no side of their own, so team1 gets the ally sprites and any other team the
    // enemy ones.
    if (PlayerController::Spectator()) {
        if (capturer) {
            const Team* team = TeamOfPlayer(capturer->netId());
            SetSprites(team && team->TeamId.Get() == "team1");
        }
        return;
    }
    const Player* my = Player::My();
    if (capturer && my) {
        const std::uint32_t team = Team::ByPlayer(my->netId());
        // The zero check keeps two players without a team from passing as allies, since their ids
        // would both be 0. The player's own capture counts as allied even without a team.
        SetSprites(capturer == my || (team != 0 && team == Team::ByPlayer(capturer->netId())));
    }
}

void RuneIndicatorView::OnDestroy() {
    if (Player* my = _watched.Get()) {
        if (my->DamageAgent) {
            my->DamageAgent->OnDied.Unsubscribe({this, &RuneIndicatorView::OnDied});
        }
        my->OnPlayerWin.Unsubscribe({this, &RuneIndicatorView::Disable});
    }
}

} // namespace VT
