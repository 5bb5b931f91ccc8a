// The aim previews' shapes and the cone's geometry.
#include "match/hud/controls/ArrowControllerBase.h"

#include <gtest/gtest.h>

namespace VT::Hud {
namespace {

using Behavior = ArrowControllerBase::Behavior;
using Shape = ArrowControllerBase::Shape;

TEST(AimPreviewTest, EachBehaviourShowsItsShapeWithItsAimVolume) {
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
        EXPECT_EQ(ArrowControllerBase::AimVolumeOf(c.Of, 2, 8), c.Volume) << static_cast<int>(c.Of);
    }
}

TEST(AimPreviewTest, TheConeTapersToItsWaistAndRunsFullWidthToItsTip) {
    // Minimum width 0.5, maximum 7, length 10: the waist stands at 7.2 m.
    const auto v = ArrowControllerBase::ConeVertices(0.5F, 7, 10);
    const Engine::Vector3 expected[] = {{-0.25F, 0, 0},   {0, 0, 0},        {0.25F, 0, 0},
                                        {-3.5F, 0, 7.2F}, {-3.4F, 0, 7.2F}, {3.4F, 0, 7.2F},
                                        {3.5F, 0, 7.2F},  {-3.5F, 0, 10},   {3.5F, 0, 10}};
    for (std::size_t i = 0; i < v.size(); ++i) {
        EXPECT_NEAR(v[i].x, expected[i].x, 1e-5F) << i;
        EXPECT_FLOAT_EQ(v[i].y, 0) << i;
        EXPECT_NEAR(v[i].z, expected[i].z, 1e-5F) << i;
    }
}

} // namespace
} // namespace VT::Hud
