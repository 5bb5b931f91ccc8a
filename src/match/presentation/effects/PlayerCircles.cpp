/*
 * Gives each living avatar a coloured circle from a fixed pool and plays particle trails when a
 * player receives an impulse. BuildPlayerCircles makes the inactive circles; once a session
 * exists, PlayerCircles listens for created avatars, takes the next circle, chooses its sprite by
 * the viewer's relation to the avatar and ties its visibility to life and invisibility events.
 * LateUpdate then copies the model's pose to each circle and places the run dot of the local
 * avatar. PlayerTrail works on its own, choosing one of two particle systems by the text of the
 * impulse's reason.
 */
#include "match/presentation/effects/PlayerCircles.h"

#include "core/net/NetworkPeers.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "engine/tasks/WaitUntil.h"
#include "engine/ui/Image.h"
#include "match/arena/Movement.h"
#include "match/arena/PlayerForceController.h"
#include "match/combat/ModifiersBehaviour.h"
#include "match/combat/VisibilityController.h"
#include "match/session/GameSession.h"
#include "match/session/Player.h"
#include "match/session/PlayerController.h"
#include "match/session/SessionPlayers.h"
#include "match/session/Team.h"
#include "match/session/damage/DamageAgent.h"

#include <algorithm>
#include <cctype>

namespace VT {
namespace {

// Circles are handed out by a rising index and not returned, so this limits the avatars served
// over the component's life, not those present at one time.
constexpr int PoolSize = 12;

Engine::Transform* ModelOf(Player& player) {
    return player.PlayerModelMover ? &player.PlayerModelMover->transform() : &player.transform();
}

} // namespace

void BuildPlayerCircles() {
    Engine::GameObject& root = Engine::GameObject::Create("PlayerCircles");
    auto* circles = root.AddComponent<PlayerCircles>();
    circles->White = Engine::Sprite::Create("CircleWhite", {128.0F, 128.0F});
    circles->Red = Engine::Sprite::Create("CircleRed", {128.0F, 128.0F});
    circles->Blue = Engine::Sprite::Create("CircleBlue", {128.0F, 128.0F});
    for (int i = 0; i < PoolSize; ++i) {
        Engine::GameObject& circle = Engine::GameObject::Create("Circle");
        circle.transform().SetParent(&root.transform(), false);
        // Child order matters: OnPlayerCreated reads the look as child 0 and the dot as child 1.
        Engine::GameObject& look = Engine::GameObject::Create("Look");
        look.transform().SetParent(&circle.transform(), false);
        look.AddComponent<Engine::Image>();
        Engine::GameObject& dot = Engine::GameObject::Create("Dot");
        dot.transform().SetParent(&circle.transform(), false);
        // This offset sets how far the run dot travels, as OnPlayerCreated measures the distance
        // from it: 0.6 at unit scale.
        dot.transform().setLocalPosition({0.0F, 0.0F, 0.6F});
        circle.SetActive(false);
        circles->Circles.emplace_back(&circle);
    }
}

void PlayerCircles::Start() {
    StartCoroutine(WaitForSession());
}

Engine::Task<> PlayerCircles::WaitForSession() {
    Engine::WaitUntil session([] { return GameSession::Instance() != nullptr; });
    co_await session;
    SessionAvatar::OnPlayerCreated().Subscribe({this, &PlayerCircles::OnPlayerCreated});
    // Destruction can come while the coroutine still waits; the flag keeps OnDestroy from removing
    // a handler that was never added.
    _subscribed = true;
}

void PlayerCircles::OnDestroy() {
    if (_subscribed) {
        SessionAvatar::OnPlayerCreated().Unsubscribe({this, &PlayerCircles::OnPlayerCreated});
    }
}

Engine::GameObject* PlayerCircles::CircleOf(const VT::Player& player) const {
    for (const CirclePair& pair : _circles) {
        if (pair.Player.Get() == &player && pair.CircleTransform) {
            return &pair.CircleTransform->gameObject();
        }
    }
    return nullptr;
}

void PlayerCircles::SetCircle(std::uint32_t netId, bool active) {
    for (const CirclePair& pair : _circles) {
        // The pair can outlive its avatar or circle, so both references are tested before use.
        if (pair.Player && pair.Player->AsNetId() == netId && pair.CircleTransform) {
            pair.CircleTransform->gameObject().SetActive(active);
        }
    }
}

void PlayerCircles::OnPlayerCreated(SessionAvatar* avatar) {
    auto* player = dynamic_cast<Player*>(avatar);
    auto* agent = player ? dynamic_cast<Gameplay::Model::DamageAgent*>(player->DamageAgent.Get()) : nullptr;
    // These checks come before a circle is taken, so an avatar that is already dead or has no
    // damage agent uses up none of the pool.
    if (!NetworkPeers::IsClientActive() || !agent || !agent->IsAlive()) {
        return;
    }
    // A pool used up gives no more circles.
    if (_currentCircle >= static_cast<int>(Circles.size())) {
        return;
    }
    // The index moves on even if this circle has been destroyed, so a lost circle costs one slot
    // and the next avatar gets the following one.
    Engine::GameObject* circle = Circles[static_cast<std::size_t>(_currentCircle++)].Get();
    if (!circle) {
        return;
    }
    const std::uint32_t netId = player->AsNetId();
    // The lambdas below are not unsubscribed in OnDestroy, and the agent may outlive this
    // component. They therefore hold a reference they can test instead of a bare this.
    Engine::Ref<PlayerCircles> self = this;
    const auto off = [self](const Gameplay::Model::DeathData& data) {
        if (self) {
            self->SetCircle(data.TargetId, false);
        }
    };
    const auto on = [self](std::uint32_t id) {
        if (self) {
            self->SetCircle(id, true);
        }
    };
    agent->OnDied.Subscribe(off);
    agent->OnKnockDown.Subscribe(off);
    agent->OnDuelResurrect.Subscribe(on);
    agent->OnInitialized.Subscribe(on);
    circle->SetActive(true);
    _circles.push_back({ModelOf(*player), &circle->transform(), player});

    Engine::Transform* look = circle->transform().GetChild(0);
    Engine::Transform* dot = circle->transform().GetChild(1);
    auto* image = look ? look->GetComponent<Engine::Image>() : nullptr;
    std::shared_ptr<Engine::Sprite> sprite;
    bool useDot = false;
    // A spectator has no side of their own, so the first player's team stands in for it: that team
    // is blue and the others are red. With no first player, all are red. This case comes first,
    // ahead of the comparisons with the local player.
    if (PlayerController::Spectator()) {
        GameSession* session = GameSession::Instance();
        const SessionAvatar* first = session ? session->SessionPlayers().FirstPlayer() : nullptr;
        sprite = first && Team::Same(player, first) ? Blue : Red;
    } else if (player == Player::My()) {
        sprite = White;
        useDot = true;
    } else if (const PlayerController* controller = PlayerController::My();
               controller && controller->Role() == PlayerControllerRole::Viewer) {
        // A viewer's colours follow the parity of the team index and not any relation: indices 0
        // and 2 are blue, 1 and 3 are red.
        sprite = Team::GetPlayerTeamIndex(player) % 2 == 0 ? Blue : Red;
    } else if (Player::IsPlayerMyOk()) {
        // For an ordinary player blue means friendly and red hostile. If there is no usable local
        // player to compare with, the circle falls back to white.
        sprite = Gameplay::Model::DamageAgent::IsFriendly(netId, Player::My()->AsNetId()) ? Blue : Red;
    } else {
        sprite = White;
    }
    if (image) {
        image->setSprite(sprite);
    }
    if (dot) {
        dot->gameObject().SetActive(useDot);
        // Only the local avatar's circle fills these fields, so LateUpdate has a single dot to
        // move and returns early until they are set.
        if (useDot) {
            _dot = dot;
            _dotCircle = &circle->transform();
            // Measured between world positions, so any scale on the circle is already included.
            _dotDistance = (dot->position() - circle->transform().position()).magnitude();
            _myMovement = player->GetComponent<Movement>();
        }
    }
    if (auto* modifiers = dynamic_cast<Gameplay::Model::ModifiersBehaviour*>(player->ModifiersBehaviour.Get());
        modifiers && modifiers->VisibilityController) {
        Gameplay::Model::VisibilityController::State& invisible =
            modifiers->VisibilityController->Item(Gameplay::Model::VisibilityController::Invisible);
        // The visibility state may outlive the circle, so its handlers also hold a reference that
        // is tested on each call.
        Engine::Ref<Engine::GameObject> ring = circle;
        invisible.OnEnter.Subscribe([ring] {
            if (ring) {
                ring->SetActive(false);
            }
        });
        invisible.OnExit.Subscribe([ring] {
            if (ring) {
                ring->SetActive(true);
            }
        });
    }
}

void PlayerCircles::LateUpdate() {
    // Copying in LateUpdate, after the frame's Update calls, keeps a circle from lagging behind a
    // model moved in them. Pairs whose model or circle is gone are skipped but stay in the list.
    for (const CirclePair& pair : _circles) {
        if (pair.Links && pair.CircleTransform) {
            pair.CircleTransform->setPosition(pair.Links->position());
            pair.CircleTransform->setRotation(pair.Links->rotation());
        }
    }
    // The run dot: shown while the avatar runs, where it runs to.
    Engine::Transform* dot = _dot.Get();
    const Engine::Transform* circle = _dotCircle.Get();
    const Movement* movement = _myMovement.Get();
    if (!dot || !circle || !movement) {
        return;
    }
    Engine::Vector3 direction = movement->MovingDirectionUnnormalized;
    // Height is dropped so that vertical movement alone neither shows the dot nor lifts it off the
    // circle's level.
    direction.y = 0.0F;
    const bool running = direction.sqrMagnitude() > 0.0F;
    dot->gameObject().SetActive(running);
    // The direction is not normalized, so its length scales the offset: with a distance of 0.6,
    // (1, 0, 0) puts the dot 0.6 away and (0.5, 0, 0) puts it 0.3 away. This must follow the loop
    // above, since the dot is a child of the circle and moves along with it.
    dot->setPosition(circle->position() + direction * _dotDistance);
}

PlayerTrail::Type PlayerTrail::TypeOf(std::string_view reason) {
    std::string lower(reason);
    // The reason is lowered first so that the search ignores case: "PyroBlast" gives Fire, while a
    // reason with neither word gives Simple. The unsigned char parameter matters because tolower
    // is undefined for negative values other than EOF.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower.find("fire") != std::string::npos || lower.find("pyro") != std::string::npos ? Type::Fire
                                                                                              : Type::Simple;
}

// Call this once per trail: each call adds a subscription, and OnDestroy removes only the one on
// the controller stored last.
void PlayerTrail::SetPlayer(VT::Player& player) {
    _movement = player.GetComponent<Movement>();
    _forceController = player.GetComponent<PlayerForceController>();
    if (PlayerForceController* force = _forceController.Get()) {
        force->OnImpulse.Subscribe({this, &PlayerTrail::OnImpulse});
    }
    // Both systems stay off until an impulse of their own type arrives.
    for (Engine::ParticleSystem* system : {FireTrail.Get(), Trail.Get()}) {
        if (system) {
            system->gameObject().SetActive(false);
        }
    }
    if (Engine::ParticleSystem* trail = Trail.Get()) {
        // The particle cap applies to the simple trail only; the fire trail keeps its own setting.
        trail->main().maxParticles = TrailParticles;
    }
}

void PlayerTrail::OnImpulse(Engine::Vector3 /*force*/, const std::string& reason) {
    Engine::ParticleSystem* system = TypeOf(reason) == Type::Fire ? FireTrail.Get() : Trail.Get();
    if (system) {
        // SetPlayer switched this object off, so it has to be active again before Play. Nothing
        // here turns it off afterwards, and later impulses just play it again.
        system->gameObject().SetActive(true);
        system->Play();
    }
}

void PlayerTrail::OnDestroy() {
    // The force controller can be destroyed before the trail, in which case there is nothing left
    // to unsubscribe from.
    if (PlayerForceController* force = _forceController.Get()) {
        force->OnImpulse.Unsubscribe({this, &PlayerTrail::OnImpulse});
    }
}

} // namespace VT
