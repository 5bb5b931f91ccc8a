/*
 * Checks the geometric queries on boxes, rectangles, planes and rays, mostly at their borders,
 * where a wrong comparison would show. Bounds counts its faces as inside, while Rect leaves out
 * its maximum edges. Ray queries return whether there is a hit and write a signed distance through
 * an out parameter, which the tests check on misses too.
 */
#include "engine/math/Bounds.h"
#include "engine/math/Plane.h"
#include "engine/math/Ray.h"
#include "engine/math/Rect.h"

#include <gtest/gtest.h>

namespace Engine {
namespace {

TEST(BoundsTest, EncapsulateContainsAndIntersects) {
    // The second argument is the full size, so a size of 2 reaches 1 to each side of the centre.
    Bounds b{Vector3::zero, {2, 2, 2}};
    EXPECT_TRUE(b.min().Equals({-1, -1, -1}));
    EXPECT_TRUE(b.Contains({1, 1, 1})); // faces are inside
    EXPECT_FALSE(b.Contains({1.001F, 0, 0}));

    // Growing to a point moves only the sides it lies beyond: x now runs from -1 to 3, which
    // shifts the centre to 1.
    b.Encapsulate(Vector3{3, 0, 0});
    EXPECT_TRUE(b.min().Equals({-1, -1, -1}));
    EXPECT_TRUE(b.max().Equals({3, 1, 1}));
    EXPECT_TRUE(b.center.Equals({1, 0, 0}));
    // This box spans y from 4.5 to 5.5, so only the upper y side moves.
    b.Encapsulate(Bounds{{0, 5, 0}, {1, 1, 1}});
    EXPECT_TRUE(b.max().Equals({3, 5.5F, 1}));

    const Bounds unit{Vector3::zero, Vector3::one};
    EXPECT_TRUE(unit.Intersects(Bounds{{1, 0, 0}, Vector3::one})); // touching
    EXPECT_FALSE(unit.Intersects(Bounds{{1.01F, 0, 0}, Vector3::one}));
    EXPECT_TRUE(unit.Intersects(Bounds{Vector3::zero, {0.1F, 0.1F, 0.1F}})); // nested
}

TEST(BoundsTest, ClosestPoint) {
    const Bounds b{Vector3::zero, {2, 2, 2}};
    EXPECT_TRUE(b.ClosestPoint({0.5F, -0.2F, 0.1F}).Equals({0.5F, -0.2F, 0.1F}));
    // Each coordinate is clamped to the box on its own; 0.5 is already inside and stays.
    EXPECT_TRUE(b.ClosestPoint({5, 0.5F, -7}).Equals({1, 0.5F, -1}));
    EXPECT_FLOAT_EQ(b.SqrDistance({4, 0, 0}), 9.0F);
}

TEST(BoundsTest, IntersectRay) {
    const Bounds b{Vector3::zero, {2, 2, 2}};
    struct Case {
        Vector3 origin;
        Vector3 direction;
        bool hit;
        float distance;
    };
    // Distances are lengths, not multiples of the given direction: from (-3, -3) along (1, 1) the
    // box is entered at (-1, -1), 2 * sqrt(2) = 2.828 away. A start inside gives a negative entry
    // distance but still counts as a hit.
    const Case cases[] = {
        {{-5, 0, 0}, {1, 0, 0}, true, 4.0F},        {{-5, 0, 0}, {-1, 0, 0}, false, 0.0F}, // box behind
        {{-5, 3, 0}, {1, 0, 0}, false, 0.0F},                                              // passes above
        {{-5, 1, 0}, {1, 0, 0}, true, 4.0F}, // grazes the top face, parallel to it
        {{0, 0, 0}, {0, 0, 1}, true, -1.0F}, // starts inside: entry lies behind
        {{-3, -3, 0}, {1, 1, 0}, true, 2.8284271F}, {{0, 0, 0}, {0, 0, 0}, true, 0.0F}, // zero direction inside
        {{0, 5, 0}, {0, 0, 0}, false, 0.0F},                                            // zero direction outside
    };
    for (const Case& c : cases) {
        // An odd starting value proves that a miss writes 0 and does not leave the variable alone.
        float distance = 123.0F;
        EXPECT_EQ(b.IntersectRay(Ray{c.origin, c.direction}, distance), c.hit)
            << c.origin.x << "," << c.origin.y << " dir " << c.direction.x << "," << c.direction.y;
        EXPECT_NEAR(distance, c.distance, 1e-5F);
    }
}

TEST(RectTest, ContainsExcludesTheMaxEdges) {
    // Position then size, so x runs from 1 to 5 and y from 2 to 5. Leaving out the maximum edges
    // means a point on the border of two adjoining rectangles belongs to one of them.
    const Rect r{1, 2, 4, 3};
    EXPECT_TRUE(r.center().Equals({3, 3.5F}));
    EXPECT_TRUE(r.Contains(Vector2{1, 2}));
    EXPECT_FALSE(r.Contains(Vector2{5, 3}));
    EXPECT_FALSE(r.Contains(Vector2{3, 5}));
    // The z component plays no part.
    EXPECT_TRUE(r.Contains(Vector3{4.99F, 4.99F, 100}));

    // Negative sizes put the maximum below the minimum: x goes from 5 to 1 and y from 5 to 2. Such
    // a rectangle contains nothing unless the extra argument is true.
    const Rect inverted{5, 5, -4, -3};
    EXPECT_FALSE(inverted.Contains(Vector2{3, 3}));
    EXPECT_TRUE(inverted.Contains(Vector2{3, 3}, true));
}

TEST(RectTest, OverlapsAndEdges) {
    const Rect a{0, 0, 2, 2};
    EXPECT_TRUE(a.Overlaps({1, 1, 2, 2}));
    EXPECT_FALSE(a.Overlaps({2, 0, 2, 2})); // shared edge
    EXPECT_FALSE(a.Overlaps({3, 1, -2, 2}));
    EXPECT_TRUE(a.Overlaps({3, 1, -2, 2}, true));

    Rect r = Rect::MinMaxRect(0, 0, 10, 10);
    // Moving one edge keeps the opposite one: the right edge stays at 10, so the width shrinks to
    // 6. setCenter keeps the size and moves the position instead.
    r.setXMin(4);
    EXPECT_EQ(r, Rect(4, 0, 6, 10));
    r.setYMax(3);
    EXPECT_EQ(r, Rect(4, 0, 6, 3));
    r.setCenter({0, 0});
    EXPECT_EQ(r, Rect(-3, -1.5F, 6, 3));
}

TEST(PlaneTest, DistanceSideAndRaycast) {
    const Plane ground{Vector3::up, Vector3{0, 2, 0}};
    EXPECT_FLOAT_EQ(ground.GetDistanceToPoint({5, 5, 5}), 3.0F);
    EXPECT_FALSE(ground.GetSide({0, 1, 0}));
    EXPECT_TRUE(ground.ClosestPointOnPlane({3, 7, 1}).Equals({3, 2, 1}));

    float enter = 0;
    // The direction has length 2, yet the result is 8 and not 4, so it measures distance in world
    // units.
    EXPECT_TRUE(ground.Raycast(Ray{{0, 10, 0}, {0, -2, 0}}, enter));
    EXPECT_FLOAT_EQ(enter, 8.0F);
    EXPECT_FALSE(ground.Raycast(Ray{{0, 10, 0}, {1, 0, 0}}, enter)); // parallel
    EXPECT_EQ(enter, 0.0F);
    EXPECT_FALSE(ground.Raycast(Ray{{0, 10, 0}, {0, 1, 0}}, enter)); // plane behind
    // False together with a negative distance means the plane lies behind the origin; a parallel
    // ray gives false with 0. The return value alone decides whether there is a hit.
    EXPECT_FLOAT_EQ(enter, -8.0F);

    // The point order fixes which way the normal faces: forward cross right is up, and swapping
    // the last two points would flip it.
    const Plane fromPoints{Vector3::zero, Vector3::forward, Vector3::right};
    EXPECT_TRUE(fromPoints.normal == Vector3::up);
}

} // namespace
} // namespace Engine
