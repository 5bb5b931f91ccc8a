// The closing zone's generated meshes at 60 frames a second, and the zone's views as the battle scene builds
// them on a client and leaves them off the dedicated server.
#include "match/presentation/arena-views/BushesVertexAnimation.h"
#include "match/presentation/arena-views/LavaWaves.h"
#include "match/presentation/arena-views/MaterialFadeTweneer.h"
#include "match/presentation/arena-views/RingHexSystemView.h"
#include "match/presentation/arena-views/RingMeshGenerators.h"
#include "match/presentation/arena-views/RuneIndicator.h"
#include "match/presentation/arena-views/RuneViews.h"

#include "testing/match/scene/SceneMatch.h"

#include "data/records/ArenaRecords.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioEmitter.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/QualitySettings.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ParticleSystemRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/testing/WorldHarness.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "match/arena/BaseLava.h"
#include "match/arena/Bushes.h"
#include "match/arena/LavaChecker.h"
#include "match/arena/LavaFlowingController.h"
#include "match/arena/LevelConfigurator.h"
#include "match/arena/RingHexSystemModel.h"
#include "match/arena/Rune.h"
#include "match/scene/ArenaContent.h"
#include "match/scene/ArenaViews.h"
#include "match/session/GameSession.h"
#include "match/session/MatchEventRecords.h"
#include "match/session/Player.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace VT {
namespace {

using Engine::Vector3;

constexpr float MeshNear = 1e-4F;

// Each test gets a fresh world with one running server, and objects are made and read inside
// world->Run. The harness keeps its default frame length, so the counts given to Step below are
// sixtieths of a second.
struct RingMeshTest : ::testing::Test {
    std::unique_ptr<Engine::Testing::WorldHarness> harness;
    Engine::Testing::Peer* world = nullptr;

    void SetUp() override {
        harness = std::make_unique<Engine::Testing::WorldHarness>();
        world = &harness->StartServer();
    }
    // A generator on its own object, woken once it knows its filter.
    template <class Generator> Generator* Make(const std::function<void(Generator&)>& configure = {}) {
        return world->Run([&] {
            Engine::GameObject& object = Engine::GameObject::Create("Ring");
            // Components added to an active object wake at once, and the generator would then
            // build before its filter and the values from configure are in place. Activating the
            // finished object wakes it with everything set.
            object.SetActive(false);
            auto* filter = object.AddComponent<Engine::MeshFilter>();
            object.AddComponent<Engine::MeshRenderer>();
            auto* generator = object.AddComponent<Generator>();
            generator->_meshFilters = {filter};
            if (configure) {
                configure(*generator);
            }
            object.SetActive(true);
            return generator;
        });
    }
    static bool Renders(RingMeshGenerator& generator) {
        return generator.GetComponent<Engine::MeshRenderer>()->enabled();
    }
};

// The default ring has 36 slices and one column of vertices more than that, with an inner and an
// outer vertex in each: 37 × 2 = 74. Two triangles per slice make 36 × 6 = 216 indices. Even
// indices lie on the inner edge and odd ones on the outer, starting at angle 0 on the z axis, so
// 72 is the inner vertex of the closing column and repeats the place of vertex 0.
TEST_F(RingMeshTest, TheDefaultAnnulusHasItsSeamPairAndFacesUp) {
    auto* ring = Make<LavaMeshGenerator>();
    world->Run([&] {
        const Engine::Mesh& mesh = *ring->Mesh();
        ASSERT_EQ(mesh.vertexCount(), 74);
        ASSERT_EQ(mesh.triangles().size(), 216U);
        EXPECT_EQ(ring->GetComponent<Engine::MeshFilter>()->mesh(), ring->Mesh());
        EXPECT_LT((mesh.vertices()[0] - Vector3{0, 0, 23.1F}).magnitude(), MeshNear);
        EXPECT_LT((mesh.vertices()[72] - Vector3{0, 0, 23.1F}).magnitude(), MeshNear) << "the seam's own pair";
        EXPECT_NEAR(mesh.uv()[1].x, 0.5F, MeshNear);
        EXPECT_NEAR(mesh.uv()[1].y, 1.0F, MeshNear);
        for (const Vector3& normal : mesh.normals()) {
            EXPECT_EQ(normal, Vector3::up);
        }
        // Slice 9 of 36 is a quarter turn: inner and outer vertex on the x axis.
        EXPECT_LT((mesh.vertices()[18] - Vector3{23.1F, 0, 0}).magnitude(), 1e-3F);
        // The first slice's quad is split along the edge from 1 to 2, both halves wound alike; the
        // order decides which side of the ring is visible.
        const std::vector<int> first(mesh.triangles().begin(), mesh.triangles().begin() + 6);
        EXPECT_EQ(first, (std::vector<int>{0, 1, 2, 2, 1, 3}));
    });
}

// Twelve slices need 13 × 2 = 26 vertices and 12 × 6 = 72 indices. The allocation counter tells a
// rebuild into the existing arrays from one that replaced them, which the mesh alone would not
// show.
TEST_F(RingMeshTest, ASliceCountChangeReallocatesOnceAndTheSameCountReusesTheArrays) {
    auto* ring = Make<RingMeshGenerator>();
    world->Run([&] {
        const int before = ring->Allocations();
        ring->Slices(12);
        EXPECT_EQ(ring->Mesh()->vertexCount(), 26);
        EXPECT_EQ(ring->Mesh()->triangles().size(), 72U);
        EXPECT_EQ(ring->Allocations(), before + 1);
        ring->Slices(12);
        EXPECT_EQ(ring->Allocations(), before + 1);
        ring->Slices(0);
        EXPECT_EQ(ring->Mesh()->vertexCount(), 26) << "no slices builds nothing and keeps the last mesh";
    });
}

// Emptying the mesh by hand turns it into a probe: it stays empty unless the call rebuilds it.
// ChangeRadiuses takes the outer radius first, so (9, 5) repeats the configured values, (9, 6)
// changes the inner edge, seen at vertex 0, and (10, 6) the outer one, seen at vertex 1.
TEST_F(RingMeshTest, ChangeRadiusesRebuildsOnlyWhenARadiusChanges) {
    auto* ring = Make<RingMeshGenerator>([](RingMeshGenerator& g) {
        g._radius = 5;
        g._bigRadius = 9;
    });
    world->Run([&] {
        ring->Mesh()->Clear();
        ring->ChangeRadiuses(9, 5);
        EXPECT_EQ(ring->Mesh()->vertexCount(), 0) << "the same radii do not rebuild";
        ring->ChangeRadiuses(9, 6);
        ASSERT_EQ(ring->Mesh()->vertexCount(), 74);
        EXPECT_NEAR(ring->Mesh()->vertices()[0].z, 6.0F, MeshNear);
        ring->Mesh()->Clear();
        ring->ChangeRadiuses(10, 6);
        EXPECT_NEAR(ring->Mesh()->vertices()[1].z, 10.0F, MeshNear);
    });
}

TEST_F(RingMeshTest, AGeneratorWithoutFiltersBuildsNothing) {
    world->Run([] {
        // Built without Make, which would supply a filter. Changing the radius asks for a rebuild,
        // and that has to leave both the mesh and the collider's shape null.
        Engine::GameObject& object = Engine::GameObject::Create("Bare");
        auto* collider = object.AddComponent<Engine::MeshCollider>();
        auto* ring = object.AddComponent<RingMeshGenerator>();
        ring->_collider = collider;
        ring->Radius(3);
        EXPECT_EQ(ring->Mesh(), nullptr);
        EXPECT_EQ(collider->sharedMesh(), nullptr) << "no mesh, no shape";
    });
}

// Whether a ray straight down at this distance from the ring's centre meets its collider.
bool ShapeBelow(float distance) {
    // The ray starts 5 above the ring's plane and is 10 long, so it crosses the plane half-way.
    // Triggers are included, so the result does not depend on whether the collider is one.
    return Engine::Physics::Raycast({distance, 5, 0}, Vector3::down, 10, Engine::Physics::AllLayers,
                                    Engine::QueryTriggerInteraction::Collide);
}

// The probes lie on the x axis, where the ring has a vertex pair, so the edges there are at the
// exact radii; between vertices the straight segments run slightly inside the circle. The distance
// 10.5 is met with an inner radius of 10 and missed with 12, which fails if the old shape is still
// in the physics world.
TEST_F(RingMeshTest, TheCollidersShapeIsEveryRebuiltMeshSoRaysMeetOnlyTheCurrentBand) {
    Engine::MeshCollider* collider = nullptr;
    auto* ring = Make<LavaMeshGenerator>([&](LavaMeshGenerator& g) {
        g._radius = 10;
        g._bigRadius = 20;
        collider = g.gameObject().AddComponent<Engine::MeshCollider>();
        g._collider = collider;
    });
    struct Case {
        float inner;
        float at;
        bool met;
    };
    // Each row rebuilds the ring with its inner radius; a probe just inside and just outside its edge.
    const Case cases[] = {{10, 9.5F, false}, {10, 10.5F, true}, {10, 19.5F, true}, {10, 20.5F, false},
                          {4, 4.5F, true},   {4, 3.5F, false},  {12, 10.5F, false}, {0, 0.5F, true}};
    std::shared_ptr<const Engine::PhysicsMesh> last;
    for (const Case& row : cases) {
        world->Run([&] {
            // Radius() rebuilds even when given the value it already has: the first four rows all
            // pass 10, and each has to produce a shape of its own. ChangeRadiuses, by contrast,
            // skips equal values.
            ring->Radius(row.inner);
            const std::shared_ptr<const Engine::PhysicsMesh> shape = collider->sharedMesh();
            ASSERT_NE(shape, nullptr);
            // Holding the previous shape in last keeps it alive, so a new one cannot get the same
            // address by chance and the comparison of pointers is meaningful.
            EXPECT_NE(shape, last) << "each rebuild gives a new shape";
            last = shape;
            EXPECT_EQ(shape->vertices, ring->Mesh()->vertices());
            EXPECT_EQ(shape->triangles, ring->Mesh()->triangles());
            EXPECT_EQ(ShapeBelow(row.at), row.met) << "inner " << row.inner << ", probe at " << row.at;
        });
    }
}

// A warning band with its fade of the given length, hidden until its first warning.
NextLavaPositionMeshGenerator* Band(RingMeshTest& test, std::vector<float> radiuses, float fadeDuration = 0.25F) {
    return test.Make<NextLavaPositionMeshGenerator>([&](NextLavaPositionMeshGenerator& g) {
        g._radiuses = radiuses;
        auto* renderer = g.GetComponent<Engine::MeshRenderer>();
        // Each band gets its own material, so the fade of one cannot show in another band of the
        // same test.
        renderer->setSharedMaterial(std::make_shared<Engine::Material>("Default", "Band"));
        renderer->sharedMaterial()->SetColor("_MainColor", Engine::Color::red);
        renderer->setEnabled(false);
        auto* fade = g.gameObject().AddComponent<MaterialFadeTweneer>();
        fade->Duration = fadeDuration;
        // Renderer and fade are both switched off while the object is still inactive, so waking it
        // neither draws the band nor starts a fade; that is left to Beware.
        fade->setEnabled(false);
    });
}

float BandAlpha(NextLavaPositionMeshGenerator& band) {
    // Read from the fade's own material instance, which is the one it writes; the shared material
    // would not show the fade.
    return band.GetComponent<MaterialFadeTweneer>()->MaterialInstance()->GetColor("_MainColor").a;
}

// Ring i covers the radii at i and i + 1, whichever way the list runs. Ring 2 of (30, 20, 12, 6)
// takes 12 and 6 and has to swap them for an inner 6 and outer 12; ring 1 of (6, 12, 20, 30) takes
// 12 and 20 as they come.
TEST_F(RingMeshTest, AWarningFadesInTheRingsBandSmallerInsideAndItsFadeHidesItWhenDone) {
    struct Case {
        std::vector<float> Radiuses;
        std::int32_t Ring;
        float Inner;
        float Outer;
    };
    for (const Case& c : {Case{{30, 20, 12, 6}, 2, 6, 12}, Case{{6, 12, 20, 30}, 1, 12, 20}}) {
        auto* band = Band(*this, c.Radiuses);
        world->Run([&] {
            EXPECT_EQ(band->Mesh(), nullptr) << "nothing before the first warning";
            EXPECT_FALSE(Renders(*band));
            EXPECT_FALSE(band->Shown());
            band->Beware(c.Ring);
            EXPECT_FLOAT_EQ(band->Radius(), c.Inner);
            EXPECT_FLOAT_EQ(band->BigRadius(), c.Outer);
            EXPECT_TRUE(Renders(*band));
            EXPECT_TRUE(band->Shown());
            // The band's UVs run along it: u by segment, v 0 inside and 1 outside.
            EXPECT_NEAR(band->Mesh()->uv()[2].x, 1.0F / 36.0F, MeshNear);
            EXPECT_EQ(band->Mesh()->uv()[3].y, 1.0F);
            EXPECT_EQ(band->Mesh()->uv()[72].x, 1.0F);
        });
        // Nine frames are 0.15 s of a 0.25 s fade; the wide bounds on the alpha leave the exact
        // easing open. Nine more make 0.3 s, past its end.
        harness->Step(9);
        world->Run([&] {
            EXPECT_TRUE(Renders(*band));
            EXPECT_GT(BandAlpha(*band), 0.3F);
            EXPECT_LT(BandAlpha(*band), 0.9F) << "half-way through its fade";
        });
        harness->Step(9);
        world->Run([&] {
            EXPECT_FALSE(Renders(*band)) << "the fade's end hides the band, before the shrink ends";
            EXPECT_FALSE(band->Shown());
            EXPECT_EQ(BandAlpha(*band), 0.0F);
        });
    }
    // Ring 1 of two radii would need a third one for its other edge, so no mesh may be built.
    auto* band = Band(*this, {3, 2});
    world->Run([&] {
        band->Beware(1);
        EXPECT_EQ(band->Mesh(), nullptr) << "a ring without its band is refused";
    });
}

// The fade is set to 2 s so that it cannot be what hides the band here. After 18 frames, 0.3 s,
// the 0.4 s delay still runs and the band must show; after 12 more, 0.5 s in all, it must be
// hidden with its alpha at 0, although the fade alone would have 1.5 s to go.
TEST_F(RingMeshTest, ALongFadeIsCutAtTheShrinksEndButNeverSoonerThanItsDelay) {
    auto* band = Band(*this, {30, 20, 12, 6}, 2.0F);
    world->Run([&] { band->Beware(0); });
    harness->Step(18);
    EXPECT_TRUE(world->Run([&] { return Renders(*band); })) << "never hidden by the warning sooner than 0.4 s";
    harness->Step(12);
    world->Run([&] {
        EXPECT_FALSE(Renders(*band)) << "no shrink runs here: hidden once the delay is over";
        EXPECT_EQ(BandAlpha(*band), 0.0F);
        band->Beware(1);
        EXPECT_TRUE(Renders(*band)) << "the next warning fades it in again";
    });
}

// Three parts are three circles and so two bands. A column stores three vertices per band, inner,
// outer and centre: 5 columns × 2 × 3 = 30. Each quad is cut into four triangles that meet at its
// centre, so 4 slices × 2 bands × 12 indices make 96.
TEST_F(RingMeshTest, TheRimFansEachQuadAroundItsCentre) {
    auto* rim = Make<OstrelMeshGenerator>([](OstrelMeshGenerator& g) {
        g._parts = 3;
        g._slices = 4;
        g._radius = 10;
        g._bigRadius = 14;
        g._heightCurve = Engine::AnimationCurve::Linear(0, 0, 1, 2);
    });
    world->Run([&] {
        const Engine::Mesh& mesh = *rim->Mesh();
        ASSERT_EQ(mesh.vertexCount(), 30);
        ASSERT_EQ(mesh.triangles().size(), 96U);
        // Slice 0 runs from angle 0 (0, 1) to a quarter turn (1, 0); band 0 from radius 10 to 12, height 0 to 1.
        const float m = (10.0F + 12.0F) * 0.25F;
        // The centre is the mean of the quad's four corners. Two of them lie on the z axis at 10
        // and 12 and two on the x axis, so x and z are both (10 + 12) / 4 = 5.5, and the height is
        // the mean of 0 and 1.
        EXPECT_LT((mesh.vertices()[2] - Vector3{m * 1.0F, 0.5F, m * 1.0F}).magnitude(), MeshNear);
        EXPECT_LT((mesh.vertices()[4] - Vector3{0, 2, 14}).magnitude(), MeshNear) << "band 1's outer edge";
        const std::vector<int> fan(mesh.triangles().begin(), mesh.triangles().begin() + 12);
        // Vertices 0, 1 and 2 belong to the first column and 6 and 7 to the next, whose numbering
        // starts six later. Centre 2 is in all four triangles.
        EXPECT_EQ(fan, (std::vector<int>{0, 2, 6, 0, 1, 2, 6, 2, 7, 2, 1, 7}));
        EXPECT_EQ(mesh.vertices()[29], Vector3::zero) << "the last column's centre is never used";
        // The last column closes the rim at angle 0 again, on slice 0's edges.
        EXPECT_LT((mesh.vertices()[24] - mesh.vertices()[0]).magnitude(), MeshNear);
        EXPECT_LT((mesh.vertices()[28] - Vector3{0, 2, 14}).magnitude(), MeshNear);
    });
}

// A rim takes its high-quality slice count only where it may and the device runs above the lowest quality.
TEST_F(RingMeshTest, ARimTakesItsHighQualitySlicesOnlyWhenAllowedAndAboveTheLowestQuality) {
    struct Case {
        bool changeable;
        int quality;
        std::int32_t slices;
    };
    for (const Case& c : {Case{true, 0, 8}, Case{true, 1, 36}, Case{true, 2, 36}, Case{false, 1, 8}}) {
        // Set before the rim is made, so that the level is already in force when it wakes. The
        // last row has a quality that would allow 36 slices and shows that the flag alone holds it
        // at 8.
        world->Run([&] { Engine::QualitySettings::SetQualityLevel(c.quality); });
        auto* rim = Make<OstrelMeshGenerator>([&](OstrelMeshGenerator& g) {
            g._slices = 8;
            g._highQualitySlices = 36;
            g._qualityChangeable = c.changeable;
            g._radius = 10;
            g._bigRadius = 14;
        });
        EXPECT_EQ(world->Run([&] { return rim->Slices(); }), c.slices)
            << "changeable " << c.changeable << ", quality " << c.quality;
    }
}

// By default the rim has a single band: 37 columns × 3 vertices = 111 and 36 × 4 × 3 = 432
// indices. The mesh is built in full even when both radii are equal; it is the renderer that goes
// off, and it has to come back once there is width again.
TEST_F(RingMeshTest, AFlatRimTurnsItsRenderersOffUntilItHasWidth) {
    auto* rim = Make<OstrelMeshGenerator>([](OstrelMeshGenerator& g) {
        g._radius = 8;
        g._bigRadius = 8;
    });
    world->Run([&] {
        EXPECT_EQ(rim->Mesh()->vertexCount(), 111);
        EXPECT_EQ(rim->Mesh()->triangles().size(), 432U);
        EXPECT_FALSE(Renders(*rim));
        EXPECT_FALSE(rim->active);
        rim->ChangeRadiuses(9, 8);
        EXPECT_TRUE(Renders(*rim));
        rim->ChangeRadiuses(8, 8);
        EXPECT_FALSE(Renders(*rim));
    });
}

// The expected value is (damage radius - distance) / level radius, never below 0: (10 - 4) / 20 =
// 0.3. At 12 the point lies outside the radius, and at 10 exactly on its edge, so both give 0. The
// centre of a zone as wide as the level gives 1.
TEST(RingHexSystemViewDepth, TheZoneParameterIsTheDepthInsideOverTheLevelRadius) {
    struct Case {
        float Distance;
        float Damage;
        float Level;
        float Expected;
    };
    for (const Case& c :
         {Case{4, 10, 20, 0.3F}, Case{12, 10, 20, 0}, Case{10, 10, 20, 0}, Case{4, 0, 20, 0}, Case{0, 20, 20, 1}}) {
        EXPECT_NEAR(RingHexSystemView::DepthInZone(c.Distance, c.Damage, c.Level), c.Expected, 1e-6F)
            << c.Distance << " from the centre, damage radius " << c.Damage;
    }
}

// A full server and client built from the battle scene, at 0.05 s a frame, so 20 steps are one
// second. The tests using it each name a port of their own; a new one needs a port that is still
// free, or two servers could claim the same.
struct ZoneViewsMatch : ::testing::Test, SceneMatchTest::SceneMatch {
    ZoneViewsMatch() : SceneMatch(0.05) {}
};

TEST_F(ZoneViewsMatch, AClientsZoneCarriesItsSoundAndMeshesAndTheServersNone) {
    SceneMatchTest::ScenePeer& server = Server({"local", "-g", "FFA", "-m", "hex_castle_ready", "-p", "9497"});
    SceneMatchTest::ScenePeer& client = Client("u1", 9497);
    ASSERT_TRUE(server.Started && client.Started);
    // A started client does not have its avatar and the zone at once, so the test steps until both
    // exist, for 1200 frames or 60 s at most.
    ASSERT_TRUE(StepUntil(
        [&] { return client.World->Run([] { return Player::My() != nullptr && LavaChecker::Instance() != nullptr; }); },
        1200));
    Step(2);
    server.World->Run([] {
        const LavaChecker* zone = LavaChecker::Instance();
        // The zone itself has to exist on the server, or the two checks for missing views would
        // prove nothing. The search passes true so that inactive children count as well.
        ASSERT_NE(zone, nullptr);
        EXPECT_EQ(zone->GetComponent<RingHexSystemView>(), nullptr);
        EXPECT_EQ(zone->GetComponentInChildren<RingMeshGenerator>(true), nullptr);
    });
    client.World->Run([] {
        const LavaChecker* zone = LavaChecker::Instance();
        EXPECT_NE(zone->GetComponent<RingHexSystemView>(), nullptr);
        const auto* lava = zone->GetComponentInChildren<LavaMeshGenerator>(true);
        ASSERT_NE(lava, nullptr);
        ASSERT_NE(lava->Mesh(), nullptr);
        EXPECT_EQ(lava->Mesh()->vertexCount(), 74);
        // The radius is compared with the curve at the zone's present height, so the check does
        // not depend on how far the zone has moved since the match began.
        const float height = zone->GetComponent<BaseLava>()->Position();
        EXPECT_NEAR(lava->Radius(), zone->_heightToRadius.Evaluate(height), 1e-4F)
            << "the lava starts at the zone's edge";
        const auto* rim = zone->GetComponentInChildren<OstrelMeshGenerator>(true);
        ASSERT_NE(rim, nullptr);
        EXPECT_NEAR(rim->BigRadius() - rim->Radius(), MatchScene::ZoneRimWidth, 1e-4F);
        const auto* band = zone->GetComponentInChildren<NextLavaPositionMeshGenerator>(true);
        ASSERT_NE(band, nullptr);
        EXPECT_FALSE(band->Shown());
    });
}

// The model's fall events are invoked by hand on the client, so no ring has to fall: the first
// starts the sound and the waves, the second passes the sound's cue. The sound then plays out its
// ending, which is why the last check comes 60 frames, 3 s, later.
TEST_F(ZoneViewsMatch,
       TheZoneSoundPlaysWithThePlayersDepthAndTheLavaSurgesWhileARingFallsAndTheSoundPassesItsCueAtTheEnd) {
    SceneMatchTest::ScenePeer& server = Server({"local", "-g", "FFA", "-m", "hex_castle_ready", "-p", "9498"});
    SceneMatchTest::ScenePeer& client = Client("u1", 9498);
    ASSERT_TRUE(server.Started && client.Started);
    ASSERT_TRUE(StepUntil(
        [&] { return client.World->Run([] { return Player::My() != nullptr && LavaChecker::Instance() != nullptr; }); },
        1200));
    Step(2);
    client.World->Run([] {
        LavaChecker* zone = LavaChecker::Instance();
        auto* emitter = zone->GetComponent<Engine::AudioEmitter>();
        ASSERT_NE(emitter, nullptr);
        ASSERT_FALSE(emitter->eventPath().empty()) << "the level's zone sound";
        EXPECT_FALSE(emitter->IsPlaying());
        const auto* waves = zone->GetComponentInChildren<LavaWaves>(true);
        ASSERT_NE(waves, nullptr);
        EXPECT_FALSE(waves->GetComponent<Engine::ParticleSystem>()->isPlaying());
        zone->GetComponent<RingHexSystemModel>()->OnPlayZoneFall.Invoke();
        EXPECT_TRUE(emitter->IsPlaying());
        EXPECT_TRUE(waves->GetComponent<Engine::ParticleSystem>()->isPlaying()) << "the lava surges with the fall";
        const LevelConfigurator* level = LevelConfigurator::Instance();
        Vector3 offset = Player::My()->transform().position() - level->LevelOffset;
        // The depth is measured on the ground from the level's centre; leaving the height in would
        // lengthen the offset and make the expected depth too small.
        offset.y = 0;
        // A value that the depth does not take, so a parameter that was never written could not
        // pass for a real 0.
        float depth = -1;
        EXPECT_EQ(emitter->instance().GetParameter(RingHexSystemView::DistanceParameter, depth),
                  Engine::AudioResult::Ok);
        EXPECT_NEAR(depth, RingHexSystemView::DepthInZone(offset.magnitude(), zone->Radius(), level->Radius), 1e-5F);
        zone->GetComponent<RingHexSystemModel>()->OnStopZoneFall.Invoke();
        Engine::PlaybackState state = Engine::PlaybackState::Stopped;
        emitter->instance().GetPlaybackState(state);
        EXPECT_NE(state, Engine::PlaybackState::Sustaining) << "the cue is passed";
    });
    Step(60);
    EXPECT_FALSE(client.World->Run([] {
        return LavaChecker::Instance()->GetComponent<Engine::AudioEmitter>()->IsPlaying();
    })) << "the sound ends by itself after its cue";
}

// From 0.25 the circle shows 1 s, is 1.03 s short and moves at 10.3 s per second. From 0.5 it is
// 0.03 s short, ten times which is under the floor of 1, so it moves one frame's length. From
// 0.5074 the gap is smaller than that step and the fill lands on the target. From 0.6, or 2.4 s,
// it falls by one frame's length, and a capture time of 0 gives 0.
TEST(RuneFill, TheFillLeadsTheProgressAndCatchesUpAtLeastOneSecondPerSecond) {
    constexpr float Frame = 1.0F / 60.0F;
    struct Case {
        float Shown;
        float PlayersTime;
        float CaptureTime;
        float Expected;
    };
    // Target 2 + 2 × (2 / 4 × 0.03) = 2.03 s of capture (0.5075).
    for (const Case& c : {Case{0.25F, 2, 4, (1.0F + 10.3F * Frame) / 4.0F}, Case{0.5F, 2, 4, (2.0F + Frame) / 4.0F},
                          Case{0.5074F, 2, 4, 0.5075F}, Case{0.6F, 2, 4, (2.4F - Frame) / 4.0F}, Case{0.3F, 0, 0, 0}}) {
        EXPECT_NEAR(RuneView::NextFill(c.Shown, c.PlayersTime, c.CaptureTime, Frame), c.Expected, 1e-5F)
            << "from " << c.Shown;
    }
    // Feeds each result back as the shown fill, as the view does with its image. In 600 frames, 10
    // s, it has to settle on the target without once passing it.
    float fill = 0;
    for (int i = 0; i < 600; ++i) {
        fill = RuneView::NextFill(fill, 2, 4, Frame);
        ASSERT_LE(fill, 0.5075F + 1e-6F) << "never past the target";
    }
    EXPECT_NEAR(fill, 0.5075F, 1e-5F);
}

TEST_F(ZoneViewsMatch, AClientsRuneShowsItsCircleExplosionAndCaptureSoundsAndTheServersNone) {
    SceneMatchTest::ScenePeer& server = Server({"local", "-g", "FFA", "-m", "hex_castle_ready", "-p", "9499"});
    SceneMatchTest::ScenePeer& client = Client("u1", 9499);
    ASSERT_TRUE(server.Started && client.Started);
    ASSERT_TRUE(StepUntil([&] { return client.World->Run([] { return Player::My() != nullptr; }); }, 1200));
    server.World->Run([] {
        Engine::GameObject* rune = Engine::Object::Instantiate(MatchScene::RuneTemplate);
        ASSERT_NE(rune, nullptr);
        // The template is instantiated in the server's world as well, so the view is looked for on
        // a rune of the same kind as the client's.
        EXPECT_EQ(rune->GetComponentInChildren<RuneView>(true), nullptr);
    });
    RuneView* view = nullptr;
    Rune* rune = nullptr;
    client.World->Run([&] {
        Engine::GameObject* object = Engine::Object::Instantiate(MatchScene::RuneTemplate);
        rune = object->GetComponent<Rune>();
        view = object->GetComponentInChildren<RuneView>(true);
        ASSERT_NE(view, nullptr);
        EXPECT_FALSE(view->gameObject().activeSelf()) << "hidden until the rune starts";
        // Waking the view makes it subscribe to the rune, so this has to come before any of the
        // events invoked below; otherwise they would go unheard.
        view->gameObject().SetActive(true);
    });
    ASSERT_NE(view, nullptr);
    Step(1);
    // Counts the one-shot sounds recorded under a path, read inside the client's world.
    const auto count = [&](const char* path) {
        return client.World->Run(
            [path] { return Engine::AudioSystem::Recorder().Count(Engine::AudioRecord::Kind::OneShot, path); });
    };
    client.World->Run([&] {
        rune->OnAppeared.Invoke();
        const float distance = rune->RuneSystemData ? rune->RuneSystemData->TargetDistance : 0.0F;
        EXPECT_EQ(view->_radiusImage->rectTransform()->sizeDelta(), (Engine::Vector2{2 * distance, 2 * distance}));
        // Three reports of the same state stand for a capture reported again and again; only the
        // first is a change, so one start sound is expected.
        for (int i = 0; i < 3; ++i) {
            rune->OnStartCapturing.Invoke(true);
        }
        EXPECT_TRUE(view->_loopCaptureSound->IsPlaying());
    });
    EXPECT_EQ(count(MatchScene::RuneAppearSound), 1);
    EXPECT_EQ(count(MatchScene::RuneStartCaptureSound), 1) << "the loop starts once for a whole capture";
    client.World->Run([&] {
        // The second report repeats the state and must add no second stop sound.
        rune->OnStartCapturing.Invoke(false);
        rune->OnStartCapturing.Invoke(false);
    });
    EXPECT_EQ(count(MatchScene::RuneStopCaptureSound), 1);
    client.World->Run([&] {
        // Capture has to stop the loop by itself, show the explosion and take the circle away.
        // Among the explosion's renderers, number 6 is one that takes the trail material and
        // number 0 one that does not.
        rune->OnCaptured.Invoke(true);
        EXPECT_TRUE(view->_runeExplosionView->gameObject().activeSelf());
        EXPECT_FALSE(view->_radiusImage->gameObject().activeSelf());
        const std::size_t index = static_cast<std::size_t>(std::max(rune->Index.Get(), 0));
        EXPECT_EQ(view->_runeExplosionView->Exp[6]->trailMaterial(), view->_visuals[index].Trail)
            << "the explosion wears its rune type's visuals";
        EXPECT_EQ(view->_runeExplosionView->Exp[0]->trailMaterial(), nullptr) << "the first three leave no trail";
        EXPECT_FALSE(view->_loopCaptureSound->IsPlaying());
    });
    EXPECT_EQ(count(MatchScene::RuneCapturedSound), 1);
}

// One 0.05 s frame of a one-second charge state.
constexpr float ChargeNear = 0.06F;

TEST_F(ZoneViewsMatch, AClientsRuneWaitsForItsAppearanceAndScrubsItsChargeByTheProgressOfWhoeverStandsInIt) {
    SceneMatchTest::ScenePeer& server = Server({"local", "-g", "FFA", "-m", "hex_castle_ready", "-p", "9511"});
    SceneMatchTest::ScenePeer& client = Client("u1", 9511);
    ASSERT_TRUE(server.Started && client.Started);
    ASSERT_TRUE(StepUntil([&] { return client.World->Run([] { return Player::My() != nullptr; }); }, 1200));
    RuneView* view = nullptr;
    Rune* rune = nullptr;
    client.World->Run([&] {
        Engine::GameObject* object = Engine::Object::Instantiate(MatchScene::RuneTemplate);
        rune = object->GetComponent<Rune>();
        view = object->GetComponentInChildren<RuneView>(true);
        ASSERT_NE(view, nullptr);
        view->gameObject().SetActive(true);
        ASSERT_NE(view->_appearAnimator.Get(), nullptr);
        // The speed of 0 comes with the template; the view raises it to 1 on OnAppeared, so
        // without that event the animation would stay frozen.
        EXPECT_EQ(view->_appearAnimator->speed(), 0.0F) << "the appear animation waits for the appearance";
        rune->OnAppeared.Invoke();
        EXPECT_EQ(view->_appearAnimator->speed(), 1.0F);
    });
    ASSERT_NE(view, nullptr);
    Step(2);
    float captureTime = 0;
    client.World->Run([&] {
        ASSERT_NE(rune->RuneSystemData, nullptr);
        captureTime = rune->RuneSystemData->CaptureTime;
        // Putting the rune on the avatar lets the rune find the player itself. The view scrubs the
        // charge while the rune's player buffer has someone in it, so the progress alone would not
        // be enough.
        rune->transform().setPosition(Player::My()->transform().position());
        rune->Started = true;
        rune->PlayersTime = captureTime / 4;
    });
    ASSERT_GT(captureTime, 0.0F);
    ASSERT_TRUE(StepUntil([&] { return client.World->Run([&] { return !rune->PlayersBuffer().empty(); }); }, 20))
        << "the local avatar stands in the rune";
    // The view may have updated before the buffer filled within that step; one more frame makes
    // sure that it has scrubbed the charge.
    Step(1);
    client.World->Run([&] {
        const Engine::AnimatorStateInfo state = view->_appearAnimator->GetCurrentAnimatorStateInfo(0);
        EXPECT_TRUE(state.IsName(RuneView::ChargeState));
        // Scrubbed to the progress, then played on for the frame.
        EXPECT_NEAR(state.normalizedTime, 0.25F, ChargeNear);
        // A jump from a quarter to three quarters in one 0.05 s frame is far more than playback
        // could cover, so reaching 0.75 proves that the progress sets the pose.
        rune->PlayersTime = captureTime * 3 / 4;
    });
    Step(1);
    client.World->Run([&] {
        EXPECT_NEAR(view->_appearAnimator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.75F, ChargeNear)
            << "the charge follows the progress";
    });
}

// Two objects are watched: the content, switched with the rune's place on the screen, and the
// indicator that holds everything, which goes off with the avatar's death. Checking the second is
// what shows that a later rune cannot bring the pointer back.
TEST_F(ZoneViewsMatch, TheRuneIndicatorShowsAnOffScreenRuneUntilTheLocalAvatarDiesAndNeverAgain) {
    SceneMatchTest::ScenePeer& server = Server({"local", "-g", "FFA", "-m", "hex_castle_ready", "-p", "9513"});
    SceneMatchTest::ScenePeer& client = Client("u1", 9513);
    ASSERT_TRUE(server.Started && client.Started);
    ASSERT_TRUE(StepUntil([&] { return client.World->Run([] { return Player::My() != nullptr; }); }, 1200));
    Step(2);
    server.World->Run([] { EXPECT_EQ(Engine::GameObject::Find(MatchScene::RuneIndicatorName), nullptr); });
    Engine::GameObject* indicator = nullptr;
    RuneIndicatorVisibilityController* visibility = nullptr;
    Engine::GameObject* content = nullptr;
    Rune* rune = nullptr;
    client.World->Run([&] {
        indicator = Engine::GameObject::Find(MatchScene::RuneIndicatorName);
        ASSERT_NE(indicator, nullptr);
        visibility = indicator->GetComponent<RuneIndicatorVisibilityController>();
        ASSERT_NE(visibility, nullptr);
        content = visibility->_content.Get();
        const Engine::Camera* camera = Engine::Camera::main();
        ASSERT_NE(camera, nullptr);
        // Viewport coordinates run from 0 to 1 across the screen, with the depth in front of the
        // camera as the third: 1.0 is the right edge and 0.99 lies just inside it.
        EXPECT_FALSE(visibility->IsVisible(camera->ViewportToWorldPoint({1.0F, 0.5F, 10.0F})))
            << "a point on the screen's edge is off screen";
        EXPECT_TRUE(visibility->IsVisible(camera->ViewportToWorldPoint({0.99F, 0.5F, 10.0F})));
        Engine::GameObject* object = Engine::Object::Instantiate(MatchScene::RuneTemplate);
        rune = object->GetComponent<Rune>();
        // An x of 3 is two screen widths past the right edge, at a depth in front of the camera,
        // so it is the side and not the depth that puts the rune off screen.
        rune->transform().setPosition(camera->ViewportToWorldPoint({3.0F, 0.5F, 10.0F}));
        rune->Started = true;
    });
    ASSERT_NE(rune, nullptr);
    Step(2);
    client.World->Run([&] {
        EXPECT_EQ(visibility->ActiveRune(), rune);
        EXPECT_TRUE(content->activeSelf()) << "the rune off the screen's side is pointed at";
        const Engine::Camera* camera = Engine::Camera::main();
        rune->transform().setPosition(camera->ViewportToWorldPoint({0.5F, 0.5F, 10.0F}));
    });
    Step(1);
    client.World->Run([&] {
        EXPECT_FALSE(content->activeSelf()) << "a rune on screen needs no pointer";
        Player::My()->DamageAgent->OnDied.Invoke(Gameplay::Model::DeathData{});
        EXPECT_FALSE(indicator->activeSelf());
        // Ends the first rune before another one starts, so that the second is the one the
        // indicator would follow. It stands off screen, where a living avatar would get a pointer
        // to it.
        rune->OnCaptured.Invoke(false);
        Engine::GameObject* next = Engine::Object::Instantiate(MatchScene::RuneTemplate);
        const Engine::Camera* camera = Engine::Camera::main();
        next->transform().setPosition(camera->ViewportToWorldPoint({3.0F, 0.5F, 10.0F}));
        next->GetComponent<Rune>()->Started = true;
    });
    Step(2);
    client.World->Run([&] { EXPECT_FALSE(indicator->activeSelf()) << "hidden for the rest of the match"; });
}

// The blend is read from the renderer's property block: 0 while the bush sways and 1 at rest. The
// step counts close in on the active time from both sides.
TEST_F(RingMeshTest, ABushSwaysUntilActiveTimeAfterItsLastDisturbance) {
    BushesVertexAnimation* bush = world->Run([] {
        Engine::GameObject& object = Engine::GameObject::Create("Bush");
        object.AddComponent<Engine::MeshRenderer>();
        return object.AddComponent<BushesVertexAnimation>();
    });
    const auto blend = [&] {
        return world->Run([&] {
            Engine::MaterialPropertyBlock block;
            bush->GetComponent<Engine::MeshRenderer>()->GetPropertyBlock(block);
            return block.GetFloat(BushesVertexAnimation::_animationBlend);
        });
    };
    world->Run([&] { bush->SetActive(true); });
    EXPECT_EQ(blend(), 0.0F);
    harness->Step(18);
    world->Run([&] { bush->SetActive(true); });
    // This makes 0.75 s since the first disturbance but 0.45 s since the second, so a timer that
    // the second call did not restart would have run out already. Four more frames bring it to
    // about 0.52 s, when the swaying has to be over.
    harness->Step(27);
    EXPECT_EQ(blend(), 0.0F) << "0.45 s after the second disturbance it still sways";
    harness->Step(4);
    EXPECT_EQ(blend(), 1.0F);
    EXPECT_FALSE(world->Run([&] { return bush->Swaying(); }));
}

TEST_F(ZoneViewsMatch, AClientsBushesSwayWhenAPlayerWalksInAndTheServersHaveNoFoliage) {
    SceneMatchTest::ScenePeer& server = Server({"local", "-g", "FFA", "-m", "hex_castle_ready", "-p", "9500"});
    SceneMatchTest::ScenePeer& client = Client("u1", 9500);
    ASSERT_TRUE(server.Started && client.Started);
    ASSERT_TRUE(StepUntil([&] { return client.World->Run([] { return Player::My() != nullptr; }); }, 1200));
    EXPECT_TRUE(
        server.World->Run([] { return Engine::Object::FindObjectsOfType<BushesVertexAnimation>(true).empty(); }));
    // Starts from an arena bush and searches its children, so the foliage found is sure to have a
    // Bushes parent for the event below.
    BushesVertexAnimation* sway = client.World->Run([] {
        Bushes* bush = Engine::Object::FindObjectOfType<Bushes>();
        return bush ? bush->GetComponentInChildren<BushesVertexAnimation>() : nullptr;
    });
    ASSERT_NE(sway, nullptr) << "the arena has bushes";
    client.World->Run([&] {
        // Raising the bush's own event stands in for walking in and tests the link from the bush
        // to its foliage without moving an avatar.
        sway->GetComponentInParent<Bushes>()->OnPlayerEnter.Invoke();
        EXPECT_TRUE(sway->Swaying());
    });
}

TEST_F(ZoneViewsMatch, ARingFallMovesTheFlowLayerAndAClientBlendsTheSurfaceAfterItsDelay) {
    SceneMatchTest::ScenePeer& server = Server({"local", "-g", "FFA", "-m", "hex_castle_ready", "-p", "9501"});
    SceneMatchTest::ScenePeer& client = Client("u1", 9501);
    ASSERT_TRUE(server.Started && client.Started);
    ASSERT_TRUE(StepUntil(
        [&] { return client.World->Run([] { return Player::My() != nullptr && LavaChecker::Instance() != nullptr; }); },
        1200));
    Step(60);
    const auto flow = [](SceneMatchTest::ScenePeer& peer) {
        return peer.World->Run([] { return LavaChecker::Instance()->GetComponent<LavaFlowingController>(); });
    };
    LavaFlowingController* clients = flow(client);
    ASSERT_NE(clients, nullptr);
    ASSERT_NE(clients->_lavaFlowingPlane.Get(), nullptr);
    EXPECT_EQ(flow(server)->_lavaFlowingPlane.Get(), nullptr) << "the server has no surface";
    client.World->Run([&] {
        // Called directly on the client, where it must change nothing. This comes before the
        // server's ring fall, so that the index seen later can only have come from the server.
        clients->ChangeLavaFlowing(2, 4);
        EXPECT_EQ(clients->_lavaLayerIndex.Get(), 0) << "only the server moves the layer";
    });
    server.World->Run([] { LavaChecker::Instance()->GetComponent<RingHexSystemModel>()->OnGroundFall.Invoke(0, 4); });
    // The layer goes from 0 to 1 on the client within 40 frames, 2 s; the blend's delay is
    // measured from here.
    ASSERT_TRUE(StepUntil([&] { return client.World->Run([&] { return clients->_lavaLayerIndex.Get() == 1; }); }, 40));
    const auto surface = [&] { return client.World->Run([&] { return clients->_lavaFlowingPlane->material(); }); };
    // After 1.5 s the surface must not have the new texture yet, and 12 frames later, at 2.1 s, it
    // must, so the delay lies between the two. The switch value is still low then, as the blend
    // has just begun.
    Step(30);
    EXPECT_NE(surface()->GetTexture(LavaFlowingController::ToTexture), clients->_lavaDistortAlphaTextures[1])
        << "the blend waits its delay";
    Step(12);
    EXPECT_EQ(surface()->GetTexture(LavaFlowingController::FromTexture), clients->_lavaDistortAlphaTextures[0]);
    EXPECT_EQ(surface()->GetTexture(LavaFlowingController::ToTexture), clients->_lavaDistortAlphaTextures[1]);
    const float early = surface()->GetFloat(LavaFlowingController::SwitchProperty);
    EXPECT_LT(early, 0.3F);
    // These 2.5 s outlast the 2 s blend, so the switch has to be close to its end.
    Step(50);
    EXPECT_GT(surface()->GetFloat(LavaFlowingController::SwitchProperty), 0.9F) << "blended over its 2 s";
}

TEST_F(ZoneViewsMatch, TheZoneSoundStopsWhenTheMatchEndsWhileARingStillFalls) {
    SceneMatchTest::ScenePeer& server = Server({"local", "-g", "FFA", "-m", "hex_castle_ready", "-p", "9502"});
    SceneMatchTest::ScenePeer& client = Client("u1", 9502);
    ASSERT_TRUE(server.Started && client.Started);
    ASSERT_TRUE(StepUntil(
        [&] { return client.World->Run([] { return Player::My() != nullptr && LavaChecker::Instance() != nullptr; }); },
        1200));
    Step(2);
    const auto playing = [&] {
        return client.World->Run([] {
            // Starts as Stopped, so a state that could not be read does not count as Sustaining
            // and the first check below would fail.
            Engine::PlaybackState state = Engine::PlaybackState::Stopped;
            LavaChecker::Instance()->GetComponent<Engine::AudioEmitter>()->instance().GetPlaybackState(state);
            return state;
        });
    };
    client.World->Run([] { LavaChecker::Instance()->GetComponent<RingHexSystemModel>()->OnPlayZoneFall.Invoke(); });
    // Gives the sound 1.25 s to pass its opening and reach the point where it is held.
    Step(25);
    EXPECT_EQ(playing(), Engine::PlaybackState::Sustaining) << "held while the ring falls";
    // No stop event is raised, so the ring counts as falling still and the match state is the only
    // thing that can release the sound.
    client.World->Run([] { GameSession::Instance()->State = GameSessionState::PreFinished; });
    Step(1);
    EXPECT_NE(playing(), Engine::PlaybackState::Sustaining);
}

TEST_F(ZoneViewsMatch, TheServersWarningShowsAClientTheBandBetweenTheRingsStageRadii) {
    SceneMatchTest::ScenePeer& server = Server({"local", "-g", "FFA", "-m", "hex_castle_ready", "-p", "9503"});
    SceneMatchTest::ScenePeer& client = Client("u1", 9503);
    ASSERT_TRUE(server.Started && client.Started);
    ASSERT_TRUE(StepUntil(
        [&] { return client.World->Run([] { return Player::My() != nullptr && LavaChecker::Instance() != nullptr; }); },
        1200));
    Step(2);
    // Raised on the server and checked on the client, so the test covers the warning's way across
    // the network as well as the band; two frames are allowed for it.
    server.World->Run(
        [] { LavaChecker::Instance()->GetComponent<RingHexSystemModel>()->EventBewareTheApocalypse.Raise(1); });
    Step(2);
    client.World->Run([] {
        const LavaChecker* zone = LavaChecker::Instance();
        auto* band = zone->GetComponentInChildren<NextLavaPositionMeshGenerator>(true);
        ASSERT_TRUE(band->Shown());
        const std::vector<float>& heights = zone->GetComponent<RingHexSystemModel>()->StageProgress();
        ASSERT_GE(heights.size(), 3U);
        // Ring 1 lies between the heights of stages 1 and 2, turned into radii by the zone's
        // curve. The smaller is taken as the inner edge, so the test does not rely on which way
        // the curve runs.
        const float a = zone->_heightToRadius.Evaluate(heights[1]);
        const float b = zone->_heightToRadius.Evaluate(heights[2]);
        EXPECT_NEAR(band->Radius(), std::min(a, b), 1e-4F);
        EXPECT_NEAR(band->BigRadius(), std::max(a, b), 1e-4F);
        // The radii are taken from the stages once: the last ring, which has no band after it, stays refused.
        band->Beware(static_cast<std::int32_t>(heights.size()) - 1);
        EXPECT_EQ(band->_radiuses.size(), heights.size());
        EXPECT_NEAR(band->Radius(), std::min(a, b), 1e-4F) << "a refused warning leaves the band as it was";
    });
}

} // namespace
} // namespace VT
