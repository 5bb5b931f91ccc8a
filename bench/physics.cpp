// The match server's physics on an arena: a floor, a ring of walls and pillars, 10 avatars steered by
// MovePosition and 50 projectiles flying with trigger boxes; the cost of one step and of each query kind.
#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsCallbacks.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/time/Clock.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <memory>
#include <vector>

namespace {

using namespace Engine;

// A layer number from which WallMask takes its single bit; masked queries see the walls and
// pillars, but not the floor, which is on layer 0.
constexpr int WallLayer = 19;
constexpr int WallMask = 1 << WallLayer;
// The rim boxes are centred one unit further out, at 27, and are 1 thick, so their inner faces
// stand at 26.5.
constexpr float ArenaRadius = 26.0F;

// Gives each projectile's trigger box a receiver, so that delivering trigger entries belongs to
// the cost of a step.
class HitCounter final : public MonoBehaviour, public ITriggerCallbacks {
public:
    int hits = 0;
    void OnTriggerEnter(Collider&) override { ++hits; }
};

// Member order matters here: the runtime is built from the clock and the physics world from the
// runtime's loop, and members are initialised in the order they are declared.
struct Arena {
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    Runtime runtime{clock};
    PhysicsWorld physics{runtime.Loop()};
    // Plain pointers to components made in the constructor; nothing here deletes them, and an
    // index into these vectors is the body's number for From() and Launch().
    std::vector<Rigidbody*> avatars;
    std::vector<Rigidbody*> projectiles;
    int step = 0;

    Arena() {
        // One unit high and centred at -0.5, so the floor's top lies at y = 0.
        Box({0, -0.5F, 0}, {60, 1, 60}, 0);
        for (int i = 0; i < 24; ++i) { // the rim
            const float a = static_cast<float>(i) * 15.0F;
            GameObject& wall = Box(Ring(a, ArenaRadius + 1, 1.5F), {7, 3, 1}, WallLayer);
            // Ring() measures its angle from x towards z, while yaw turns from z towards x; 90 - a
            // therefore points the box's thin z side outwards and its 7-unit side along the rim.
            wall.transform().setRotation(Quaternion::Euler(0, 90 - a, 0));
        }
        // Pillars stand at radius 12 every 30 degrees and low walls at radius 18 halfway between
        // them: for i = 2, at 60 and 75 degrees.
        for (int i = 0; i < 12; ++i) { // pillars and low walls inside
            GameObject& pillar = GameObject::Create("Pillar");
            pillar.setLayer(WallLayer);
            pillar.transform().setPosition(Ring(static_cast<float>(i) * 30.0F, 12, 0));
            auto* capsule = pillar.AddComponent<CapsuleCollider>();
            capsule->setCenter({0, 1.5F, 0});
            capsule->setHeight(3);
            capsule->setRadius(0.8F);
            Box(Ring(static_cast<float>(i) * 30.0F + 15.0F, 18, 0.5F), {3, 1, 0.6F}, WallLayer);
        }
        for (int i = 0; i < 10; ++i) {
            GameObject& avatar = GameObject::Create("Avatar");
            avatar.transform().setPosition(Ring(static_cast<float>(i) * 36.0F, 8, 0));
            auto* capsule = avatar.AddComponent<CapsuleCollider>();
            capsule->setCenter({0, 1, 0});
            auto* body = avatar.AddComponent<Rigidbody>();
            body->setUseGravity(false);
            body->setSleepThreshold(0);
            // Height and tilt are frozen, which leaves an avatar movement in the floor's plane and
            // turning about y.
            body->setConstraints(RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezeRotationX |
                                 RigidbodyConstraints::FreezeRotationZ);
            avatars.push_back(body);
        }
        for (int i = 0; i < 50; ++i) {
            GameObject& projectile = GameObject::Create("Projectile");
            auto* box = projectile.AddComponent<BoxCollider>();
            box->setSize({0.5F, 0.5F, 1});
            box->setIsTrigger(true);
            auto* body = projectile.AddComponent<Rigidbody>();
            body->setUseGravity(false);
            body->setSleepThreshold(0);
            projectile.AddComponent<HitCounter>();
            projectiles.push_back(body);
            // Launch() looks the body up by index, so it must come after the push_back.
            Launch(i);
        }
        runtime.RunFrames(2, 0.02);
    }

    // A point on a circle around the y axis: Ring(90, 8, 0) is about (0, 0, 8). With radius 1 it
    // serves as a direction, and with a speed as radius it is a velocity.
    static Vector3 Ring(float degrees, float radius, float height) {
        const float r = degrees * Mathf::Deg2Rad;
        return {std::cos(r) * radius, height, std::sin(r) * radius};
    }

    // Adds a collider but no Rigidbody; the object is returned so that the caller can turn it.
    static GameObject& Box(const Vector3& position, const Vector3& size, int layer) {
        GameObject& go = GameObject::Create("Box");
        go.setLayer(layer);
        go.transform().setPosition(position);
        go.AddComponent<BoxCollider>()->setSize(size);
        return go;
    }

    // Puts a projectile back at radius 3, flying outwards at 20 units a second. The step number
    // shifts the angle between launches: i = 10 at step 5 gives 475 % 360 = 115 degrees.
    void Launch(int i) {
        Rigidbody& body = *projectiles[static_cast<std::size_t>(i)];
        const float a = static_cast<float>((i * 47 + step) % 360);
        body.setPosition(Ring(a, 3, 1));
        body.setRotation(Quaternion::Euler(0, 90 - a, 0));
        body.setVelocity(Ring(a, 20, 0));
    }

    // What the match does in a physics step, then the step itself.
    void Step() {
        ++step;
        for (std::size_t i = 0; i < avatars.size(); ++i) {
            // Avatars circle 36 degrees apart, half a degree a step, while their radius swings
            // between 2 and 14, across the pillars at 12. At step 100 avatar 1 is sent to 86
            // degrees, radius about 13.
            const float a = static_cast<float>(step) * 0.5F + static_cast<float>(i) * 36.0F;
            avatars[i]->MovePosition(Ring(a, 8 + 6 * std::sin(static_cast<float>(step) * 0.01F), 0));
        }
        for (std::size_t i = 0; i < projectiles.size(); ++i) {
            const Vector3 p = projectiles[i]->position();
            // Squared lengths spare a square root. The limit of 24 is inside the rim, and at 0.4
            // units a step a projectile needs about 53 steps from radius 3 to pass it.
            if (p.x * p.x + p.z * p.z > 24.0F * 24.0F) {
                Launch(static_cast<int>(i));
            }
        }
        physics.Simulate(0.02F);
    }

    // The added unit of height matches the centre of the avatar's capsule, so queries start inside
    // the avatar itself.
    Vector3 From(int i) const { return avatars[static_cast<std::size_t>(i % 10)]->position() + Vector3{0, 1, 0}; }
    // 37 shares no factor with 360, so successive queries spread over the whole-degree headings: i
    // = 1 gives 37, i = 10 gives 10.
    static Vector3 Direction(int i) { return Ring(static_cast<float>(i * 37 % 360), 1, 0); }
};

void BM_Step(benchmark::State& state) {
    // Built before the timed loop, so the set-up is not measured.
    Arena arena;
    for (auto _ : state) {
        arena.Step();
    }
    state.SetItemsProcessed(state.iterations());
}

// Times one query against an arena that no longer moves; only the running index changes the origin
// and direction from call to call.
template <class Query> void RunQuery(benchmark::State& state, Query query) {
    Arena arena;
    // Twenty steps turn the avatars by 10 degrees, to a radius near 9.2, and carry the projectiles
    // about 8 units out from their launch ring.
    for (int i = 0; i < 20; ++i) {
        arena.Step();
    }
    int i = 0;
    for (auto _ : state) {
        // Consumes the result, so that the compiler cannot drop the query as unused.
        benchmark::DoNotOptimize(query(arena, i++));
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_Raycast(benchmark::State& state) {
    RunQuery(state, [](Arena& a, int i) {
        RaycastHit hit;
        // From radius 9.2 the rim is about 17 units away outwards but nearly 36 across the centre,
        // so a reach of 30 leaves room for misses.
        return a.physics.Raycast(a.From(i), Arena::Direction(i), hit, 30, WallMask);
    });
}

void BM_RaycastAll(benchmark::State& state) {
    RunQuery(state, [](Arena& a, int i) {
        return a.physics.RaycastAll(a.From(i), Arena::Direction(i), 30, PhysicsWorld::AllLayers).size();
    });
}

void BM_SphereCast(benchmark::State& state) {
    RunQuery(state, [](Arena& a, int i) {
        RaycastHit hit;
        return a.physics.SphereCast(a.From(i), 0.6F, Arena::Direction(i), hit, 20, WallMask);
    });
}

void BM_SphereCastNonAlloc(benchmark::State& state) {
    RunQuery(state, [](Arena& a, int i) {
        std::array<RaycastHit, 4> hits;
        // The cast starts at height 6, clear of the 3-unit walls, and the mask leaves out the
        // floor. The array of four bounds the hits that can be stored.
        return a.physics.SphereCastNonAlloc(a.From(i) + Vector3{0, 5, 0}, 0.6F, Vector3::down, hits, 10, WallMask);
    });
}

void BM_BoxCast(benchmark::State& state) {
    RunQuery(state, [](Arena& a, int i) {
        RaycastHit hit;
        // The box has no depth in z and keeps the identity rotation whatever the heading, so at
        // heading 0, along x, it sweeps edge-on.
        return a.physics.BoxCast(a.From(i), {0.5F, 0.5F, 0}, Arena::Direction(i), hit, Quaternion::identity, 15);
    });
}

void BM_OverlapSphere(benchmark::State& state) {
    RunQuery(state, [](Arena& a, int i) { return a.physics.OverlapSphere(a.From(i), 4).size(); });
}

void BM_CheckSphere(benchmark::State& state) {
    RunQuery(state, [](Arena& a, int i) {
        // Walks a spiral of centres instead of using the avatars: i = 30 tests 30 degrees at
        // radius 5. The largest radius, 24, plus the sphere's 4 reaches the rim.
        return a.physics.CheckSphere(Arena::Ring(static_cast<float>(i % 360), static_cast<float>(i % 25), 1), 4,
                                     WallMask);
    });
}

BENCHMARK(BM_Step)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Raycast)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RaycastAll)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SphereCast)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SphereCastNonAlloc)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BoxCast)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OverlapSphere)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CheckSphere)->Unit(benchmark::kMicrosecond);

} // namespace
