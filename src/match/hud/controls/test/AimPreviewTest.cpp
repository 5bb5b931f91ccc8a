// The aim previews' shapes and the cone's geometry.
#include "match/hud/controls/ArrowControllerBase.h"

#include "data/records/CardServerData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/time/Clock.h"
#include "match/hud/controls/ConicImage.h"

#include <gtest/gtest.h>

#include <memory>

namespace VT::Hud {
namespace {

using Behavior = ArrowControllerBase::Behavior;
using Shape = ArrowControllerBase::Shape;

TEST(AimPreviewTest, EachBehaviourShowsItsShapeWithItsAimVolume) {
    // Volume is optional because some behaviours have no aim volume. The comparison below checks
    // that too: an empty optional equals only another empty one, so a returned 0 would fail.
    struct Case {
        Behavior Of;
        Shape Shows;
        std::optional<float> Volume;
    };
    // A card of radius 2 and reach 8.
    const Case cases[] = {
        {Behavior::Direction, Shape::Arrow, std::nullopt}, {Behavior::Around, Shape::Circle, 2.0F},
        {Behavior::Self, Shape::Self, std::nullopt},       {Behavior::Conic, Shape::Cone, 8.0F},
        {Behavior::Unit, Shape::ConeAndCircle, 8.0F},      {Behavior::AoE, Shape::Area, std::nullopt},
        {Behavior::Needles, Shape::Needles, std::nullopt}, {Behavior::Shield, Shape::Rectangle, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ArrowControllerBase::ShapeOf(c.Of), c.Shows) << static_cast<int>(c.Of);
        // The card's radius and reach go in as 2 and 8, two different numbers, so the result shows
        // which one was used: Around takes the radius, Conic and Unit the reach.
        EXPECT_EQ(ArrowControllerBase::AimVolumeOf(c.Of, 2, 8), c.Volume) << static_cast<int>(c.Of);
    }
}

TEST(AimPreviewTest, TheConeTapersToItsWaistAndRunsFullWidthToItsTip) {
    // Minimum width 0.5, maximum 7, length 10: the waist stands at 7.2 m.
    const auto v = ArrowControllerBase::ConeVertices(0.5F, 7, 10);
    // The order matters, since the mesh's triangles refer to these vertices by index: 0 to 2 are
    // the near edge, 3 to 6 the waist, 7 and 8 the tip. Widths are halved about x = 0, so 0.5
    // gives 0.25 and 7 gives 3.5, and the waist lies at 0.72 of the length.
    const Engine::Vector3 expected[] = {{-0.25F, 0, 0},   {0, 0, 0},        {0.25F, 0, 0},
                                        {-3.5F, 0, 7.2F}, {-3.4F, 0, 7.2F}, {3.4F, 0, 7.2F},
                                        {3.5F, 0, 7.2F},  {-3.5F, 0, 10},   {3.5F, 0, 10}};
    for (std::size_t i = 0; i < v.size(); ++i) {
        EXPECT_NEAR(v[i].x, expected[i].x, 1e-5F) << i;
        EXPECT_FLOAT_EQ(v[i].y, 0) << i;
        EXPECT_NEAR(v[i].z, expected[i].z, 1e-5F) << i;
    }
}

TEST(AimPreviewTest, TheConeMeshIsMadeOnceWithItsNineVerticesAndFiveTrianglesAndSharedWithTheBlindSpot) {
    Engine::Runtime runtime{std::make_shared<Engine::ManualClock>()};
    Engine::GameObject& object = Engine::GameObject::Create("Cone");
    auto* filter = object.AddComponent<Engine::MeshFilter>();
    auto* blindSpot = Engine::GameObject::Create("BlindSpot").AddComponent<Engine::MeshFilter>();
    auto* cone = object.AddComponent<ConicImage>();
    // Set before Init, after which this filter must hold the cone's own mesh, the same pointer and
    // not a copy.
    cone->_blindSpot = blindSpot;
    // A card without a conic module takes the module's default widths, 0.5 and 2.
    const DataContainers::WeaponCardServerData card;
    cone->Init(card, 10);
    const std::shared_ptr<Engine::Mesh> mesh = cone->mesh();
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(filter->mesh(), mesh);
    EXPECT_EQ(blindSpot->mesh(), mesh);
    // With widths 0.5 and 2 the near edge runs from -0.25 to 0.25 and the tip from -1 to 1 at z =
    // 10.
    const auto expected = ArrowControllerBase::ConeVertices(0.5F, 2, 10);
    ASSERT_EQ(mesh->vertices().size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(Engine::Vector3::Distance(mesh->vertices()[i], expected[i]), 0, 1e-5F) << i;
    }
    // The first three triangles join the near edge to the inner waist vertices 4 and 5. The last
    // two, 3-8-6 and 3-7-8, make the full-width rectangle from the outer waist vertices 3 and 6 to
    // the tip.
    EXPECT_EQ(mesh->triangles(), (std::vector<int>{0, 4, 1, 1, 4, 5, 1, 5, 2, 3, 8, 6, 3, 7, 8}));
    ASSERT_EQ(mesh->uv().size(), 9U);
    EXPECT_FLOAT_EQ(mesh->uv()[4].x, 0.014F);
    EXPECT_FLOAT_EQ(mesh->uv()[4].y, 0.78F);
    // A longer card reshapes the same mesh.
    cone->Init(card, 20);
    // Both filters hold this pointer, so reshaping the mesh in place reaches the blind spot
    // without handing it out again.
    EXPECT_EQ(cone->mesh(), mesh);
    EXPECT_NEAR(mesh->vertices()[8].z, 20, 1e-5F);
    EXPECT_NEAR(mesh->vertices()[3].z, 0.72F * 20, 1e-5F);
}

} // namespace
} // namespace VT::Hud
