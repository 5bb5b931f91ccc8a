/*
 * Runs a capture point on the server and draws its ring on clients. In a server frame
 * Point::Update refreshes the list of avatars in the radius, stops if the point is empty or
 * disputed, and otherwise lets Capture move the clock for the team inside; a completed capture
 * earns a rune for the avatar first in the list. ScorePoint::Update then copies the model into the
 * Progress and TeamId sync vars. On a client the Progress hook sets ProgressView, which the fill
 * follows in small steps.
 */
#include "match/session/ScorePoint.h"

#include "core/util/CollectionExtensions.h"
#include "engine/animation/Animator.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Vector2.h"
#include "engine/time/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "match/session/GameSession.h"
#include "match/session/Player.h"
#include "match/session/PlayerController.h"
#include "match/session/PlayerParts.h"
#include "match/session/SessionAvatar.h"
#include "match/session/SessionPlayers.h"
#include "match/session/Team.h"

#include <algorithm>
#include <string>

namespace VT {

VT_NETWORK_DESCRIBE(ScorePoint, Engine::NetworkBehaviour) {
    t.SyncVar("Progress", &ScorePoint::Progress).Hook(&ScorePoint::SetProgressView);
    t.SyncVar("TeamId", &ScorePoint::TeamId);
}

namespace {

float FlatDistance(const Engine::Vector3& a, const Engine::Vector3& b) {
    return Engine::Vector2::Distance({a.x, a.z}, {b.x, b.z});
}

} // namespace

// Leaving erases and entering appends, so front() stays the earliest arrival still inside.
// Destroyed avatars are dropped first, even without a session, so later code does not follow a
// dead Ref.
void ScorePoint::Point::RefreshPlayers() {
    std::erase_if(_players, [](const Engine::Ref<SessionAvatar>& player) { return !player; });
    GameSession* session = GameSession::Instance();
    if (!session) {
        return;
    }
    const ISessionPlayers::Avatars& all = session->SessionPlayers().AllPlayers();
    // Room for everyone at once, taken when the match grows, not as they step in.
    if (_players.capacity() < all.size()) {
        _players.reserve(all.size());
    }
    for (SessionAvatar* player : all) {
        const auto listed = std::find_if(_players.begin(), _players.end(),
                                         [player](const Engine::Ref<SessionAvatar>& in) { return in.Get() == player; });
        if (Inside(player->transform().position())) {
            if (listed == _players.end()) {
                _players.emplace_back(player);
            }
        } else if (listed != _players.end()) {
            _players.erase(listed);
        }
    }
}

// An empty point counts as contested, which freezes the clock where it stands and lets Update take
// front() without a check of its own.
bool ScorePoint::Point::Contested() const {
    if (_players.empty()) {
        return true;
    }
    const std::uint32_t first = _players.front()->AsNetId();
    return !std::all_of(_players.begin(), _players.end(), [first](const Engine::Ref<SessionAvatar>& player) {
        return Team::Same(first, player->AsNetId());
    });
}

void ScorePoint::Point::Update(float dt) {
    RefreshPlayers();
    if (Contested()) {
        return;
    }
    SessionAvatar& first = *_players.front();
    if (Capture(static_cast<std::int32_t>(Team::ByPlayer(first.AsNetId())), dt)) {
        AwardRune(first);
    }
}

bool ScorePoint::Point::Inside(const Engine::Vector3& player) const {
    return FlatDistance(player, Position) < Radius;
}

// With a duration of 10, a new team drains the full clock from 10 to below 0, becomes CurrentTeam
// at 0, then fills it back to 10 and gets true: about 20 seconds in all.
bool ScorePoint::Point::Capture(std::int32_t team, float dt) {
    // Without this exit a holder standing on its full point would complete a capture, and earn a
    // rune, every frame.
    if (CurrentTeam == team && Engine::Mathf::Approximately(Progress(), 1)) {
        return false;
    }
    if (CurrentTeam == team) {
        _captureTime += dt;
    } else {
        _captureTime -= dt;
        if (_captureTime < 0) {
            CurrentTeam = team;
            _captureTime = 0;
        }
    }
    if (_captureTime >= _captureDuration) {
        _captureTime = _captureDuration;
        return true;
    }
    return false;
}

// Shuffles a copy, since RuneModifiers is constexpr, and awards the front id. An avatar without a
// modifiers behaviour gets nothing.
void ScorePoint::Point::AwardRune(SessionAvatar& player) {
    std::array<std::string_view, 3> ids = RuneModifiers;
    ArrayExtensions::Shuffle(ids);
    Player* avatar = player.AsPlayer();
    AModifiersBehaviour* modifiers = avatar ? avatar->ModifiersBehaviour.Get() : nullptr;
    if (modifiers) {
        const std::string id(ids.front());
        modifiers->AddModifierOnServer(id, 0, player.AsNetId(), id);
    }
}

void ScorePoint::Start() {
    // Read once, so the capture area stays here even if the transform moves later.
    Model.Position = transform().position();
    if (Engine::Image* ring = _radiusImage.Get()) {
        if (auto* rect = ring->GetComponent<Engine::RectTransform>()) {
            rect->setSizeDelta({2 * Model.Radius, 2 * Model.Radius});
        }
    }
    if (Engine::Animator* appear = AppearAnimator.Get()) {
        appear->setSpeed(1);
    }
}

void ScorePoint::Update() {
    if (isServer()) {
        Model.Update(Engine::Time::deltaTime());
        Progress = Model.Progress();
        TeamId = Model.CurrentTeam;
    }
    if (!isClient()) {
        return;
    }
    if (Engine::Image* fill = _radiusFillImage.Get()) {
        // The step is per frame, not per second: going from 1 to 0 takes about 67 frames at
        // whatever frame rate.
        fill->setFillAmount(Engine::Mathf::MoveTowards(fill->fillAmount(), ProgressView, FillStep));
        fill->setColor(FillColor());
    }
}

void ScorePoint::SetProgressView(float value) {
    ProgressView = value;
    // A hook takes the layer's store: without this a client's copy keeps the spawn value for good.
    Progress = value;
}

// While a team holds the point, a viewer without an avatar matches no side and sees the enemy
// colour.
Engine::Color ScorePoint::FillColor() const {
    if (PlayerController::Spectator() || TeamId.Get() == -1) {
        return Engine::Color::white;
    }
    const SessionAvatar* my = SessionAvatar::My();
    const bool ally = my && static_cast<std::int32_t>(Team::ByPlayer(my->AsNetId())) == TeamId.Get();
    return ally ? _allyColor : _enemyColor;
}

} // namespace VT
