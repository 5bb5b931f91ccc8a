/*
 * Checks the camera's geometry against values that can be worked out by hand: projection to
 * viewport and screen, rays, frustum tests and the choice of the main camera. Viewport points run
 * from 0 to 1 with the depth in z, and screen points are in pixels of a 1920 x 1080 screen unless
 * a target texture replaces it. Most cases place the camera at z = -10 looking along +z, so a
 * point at z = 0 has a depth of 10.
 */
#include "RenderFixture.h"

#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

#include <gmock/gmock.h>

#include <cmath>

namespace Engine::Testing {
namespace {

using CameraTest = RenderFixture;

constexpr float kTol = 1e-3F;

void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = kTol) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// With the default identity rotation the camera looks along +z, which the hand-computed depths
// rely on.
Camera& MakeCamera(const Vector3& position, const Quaternion& rotation = Quaternion::identity) {
    GameObject& go = GameObject::Create("Camera");
    go.transform().setPosition(position);
    go.transform().setRotation(rotation);
    return *go.AddComponent<Camera>();
}

TEST_F(CameraTest, PerspectiveProjectsKnownPointsToViewportAndScreen) {
    Camera& camera = MakeCamera({0, 0, -10});
    // 90 degrees: at distance d the view is 2d high and 2d * aspect wide.
    camera.setFieldOfView(90.0F);
    const float aspect = 1920.0F / 1080.0F;
    EXPECT_NEAR(camera.aspect(), aspect, 1e-5F);

    // At a depth of 10 the view reaches 10 up and 10 * aspect sideways, so the points below lie at
    // its centre, top edge, lower-left corner and right edge.
    ExpectNear(camera.WorldToViewportPoint({0, 0, 0}), {0.5F, 0.5F, 10.0F});
    ExpectNear(camera.WorldToViewportPoint({0, 10, 0}), {0.5F, 1.0F, 10.0F});
    ExpectNear(camera.WorldToViewportPoint({-10 * aspect, -10, 0}), {0.0F, 0.0F, 10.0F});
    ExpectNear(camera.WorldToScreenPoint({10 * aspect, 0, 0}), {1920.0F, 540.0F, 10.0F}, 0.05F);
    // A point behind the camera has a negative depth.
    EXPECT_LT(camera.WorldToViewportPoint({0, 0, -20}).z, 0.0F);
}

TEST_F(CameraTest, ViewportAndScreenPointsRoundTripThroughTheWorld) {
    Camera& camera = MakeCamera({3, 5, -7}, Quaternion::Euler(30, 45, 0));
    camera.setFieldOfView(50.0F);
    // A rect narrower than the screen makes the viewport and screen mappings differ, so an error
    // in either conversion shows.
    camera.setRect({0.25F, 0.0F, 0.5F, 1.0F});
    for (const Vector3 viewport : {Vector3{0.5F, 0.5F, 4}, Vector3{0.1F, 0.9F, 12}, Vector3{1, 0, 1}}) {
        const Vector3 world = camera.ViewportToWorldPoint(viewport);
        ExpectNear(camera.WorldToViewportPoint(world), viewport);
        const Vector3 screen = camera.ViewportToScreenPoint(viewport);
        // The looser tolerance leaves room for the rounding of one more conversion.
        ExpectNear(camera.ScreenToWorldPoint(screen), world, 1e-2F);
    }
    // The camera rect maps the viewport onto the middle half of the screen.
    ExpectNear(camera.ViewportToScreenPoint({0, 0, 0}), {480, 0, 0});
    // Left edge 0.25 * 1920 = 480, right edge (0.25 + 0.5) * 1920 = 1440; the full height stays
    // 1080.
    ExpectNear(camera.ViewportToScreenPoint({1, 1, 0}), {1440, 1080, 0});
}

TEST_F(CameraTest, OrthographicSizeIsHalfTheViewHeight) {
    Camera& camera = MakeCamera({0, 0, -10});
    camera.setOrthographic(true);
    camera.setOrthographicSize(4.0F);
    camera.setAspect(2.0F);
    // Size 4 puts the top edge at y = 4, and an aspect of 2 puts the side edges at x = -8 and 8.
    // Distance does not change the scale: the point at z = 5 is still on the corner, at depth 15.
    ExpectNear(camera.WorldToViewportPoint({0, 4, 0}), {0.5F, 1.0F, 10.0F});
    ExpectNear(camera.WorldToViewportPoint({-8, -4, 5}), {0.0F, 0.0F, 15.0F});
    // Orthographic rays are parallel, so the viewport position moves the origin and leaves the
    // direction alone.
    const Ray ray = camera.ViewportPointToRay({1, 1, 0});
    ExpectNear(ray.direction(), Vector3::forward);
    ExpectNear(ray.origin(), {8, 4, -10 + camera.nearClipPlane()});
}

TEST_F(CameraTest, ScreenRaysStartOnTheNearPlaneAndPassThroughThePoint) {
    Camera& camera = MakeCamera({0, 2, -10});
    const Vector3 target{1.5F, 2.5F, 0.0F};
    const Ray ray = camera.ScreenPointToRay(camera.WorldToScreenPoint(target));
    // Walking along the ray by the distance from its origin to the target must end at the target,
    // which holds only if the direction is right.
    EXPECT_NEAR(Vector3::Distance(ray.GetPoint(Vector3::Distance(ray.origin(), target)), target), 0.0F, 1e-2F);
    EXPECT_NEAR(camera.WorldToViewportPoint(ray.origin()).z, camera.nearClipPlane(), kTol);
}

TEST_F(CameraTest, TargetTextureSetsThePixelRect) {
    Camera& camera = MakeCamera({0, 0, 0});
    auto texture = std::make_shared<RenderTexture>(256, 128);
    camera.setTargetTexture(texture);
    EXPECT_EQ(camera.pixelWidth(), 256);
    EXPECT_EQ(camera.pixelHeight(), 128);
    // The aspect now comes from the texture: 256 / 128 = 2.
    EXPECT_FLOAT_EQ(camera.aspect(), 2.0F);
    // Clear does nothing on a render texture before Create, so without this step the pixel below
    // would read transparent black.
    ASSERT_TRUE(texture->Create());
    camera.setBackgroundColor(Color::red);
    camera.Render();
    EXPECT_EQ(Color32(texture->GetPixel(10, 10)), Color32(255, 0, 0, 255));
}

TEST_F(CameraTest, FrustumVisibilityOfRendererBounds) {
    Camera& camera = MakeCamera({0, 0, -10});
    camera.setFarClipPlane(100.0F);
    struct Case {
        Vector3 center;
        Vector3 size;
        bool visible;
    };
    // With the camera at z = -10, the far plane lies at z = 90. The box 250 wide spans x from -25
    // to 225 and so crosses the view, though its centre is outside.
    const Case cases[] = {
        {{0, 0, 0}, {1, 1, 1}, true},      // straight ahead
        {{0, 0, -20}, {1, 1, 1}, false},   // behind
        {{0, 0, 200}, {1, 1, 1}, false},   // beyond the far plane
        {{100, 0, 0}, {1, 1, 1}, false},   // off to the side
        {{100, 0, 0}, {250, 1, 1}, true},  // off to the side but reaching in
        {{0, 0, -9.8F}, {0, 0, 0}, false}, // in front of the near plane
    };
    for (const Case& c : cases) {
        EXPECT_EQ(camera.IsVisible(Bounds(c.center, c.size)), c.visible) << c.center.x << " " << c.center.z;
    }
}

TEST_F(CameraTest, RendererVisibilityHonoursEnabledAndCullingMask) {
    Camera& camera = MakeCamera({0, 0, -10});
    GameObject& go = GameObject::Create("Box");
    auto* filter = go.AddComponent<MeshFilter>();
    auto mesh = std::make_shared<Mesh>();
    // The triangle surrounds the origin, in front of the camera, so the renderer starts out
    // visible and each later step can take away one condition.
    ASSERT_TRUE(mesh->SetVertices({{-1, -1, 0}, {1, -1, 0}, {0, 1, 0}}));
    filter->setMesh(mesh);
    auto* renderer = go.AddComponent<MeshRenderer>();
    EXPECT_TRUE(renderer->isVisible());

    go.setLayer(5);
    // All layers but 5, then only layer 5: the same object disappears and comes back without
    // moving.
    camera.setCullingMask(~(1 << 5));
    EXPECT_FALSE(renderer->isVisible());
    camera.setCullingMask(1 << 5);
    EXPECT_TRUE(renderer->isVisible());

    renderer->setEnabled(false);
    EXPECT_FALSE(renderer->isVisible());
    renderer->setEnabled(true);
    go.transform().setPosition({0, 0, -50});
    EXPECT_FALSE(renderer->isVisible());
    // The object goes back into view, so the disabled camera is the one reason left for it to be
    // invisible.
    camera.setEnabled(false);
    go.transform().setPosition({0, 0, 0});
    EXPECT_FALSE(renderer->isVisible());
}

TEST_F(CameraTest, MainIsTheFirstEnabledCameraTaggedMainCamera) {
    Camera& other = MakeCamera({0, 0, 0});
    // An enabled camera without the tag is not taken as a fallback.
    EXPECT_EQ(Camera::main(), nullptr);
    Camera& first = MakeCamera({0, 0, 0});
    first.gameObject().setTag("MainCamera");
    Camera& second = MakeCamera({0, 0, 0});
    second.gameObject().setTag("MainCamera");
    EXPECT_EQ(Camera::main(), &first);
    // Deactivating the object takes its camera out of both lookups: main() moves on to the next
    // tagged one and allCameras() skips it.
    first.gameObject().SetActive(false);
    EXPECT_EQ(Camera::main(), &second);
    EXPECT_THAT(Camera::allCameras(), ::testing::ElementsAre(&other, &second));
}

} // namespace
} // namespace Engine::Testing
