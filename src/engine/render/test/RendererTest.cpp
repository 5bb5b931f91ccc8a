/*
 * Exercises materials, meshes, renderer bounds, textures, lines and trails through their public
 * calls and reads the results back, with no drawn image compared. Objects are built inside each
 * test on a fresh fixture runtime, and the trail test is the one that advances frames. The active
 * render texture is static state shared by the tests, so those that set it leave it null at the
 * end. Refusals are checked through captured error logs whose counts add up from the start of the
 * capture, so a new failing call shifts the later expected numbers.
 */
#include "RenderFixture.h"

#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

#include <gmock/gmock.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Engine::Testing {
namespace {

using RendererTest = RenderFixture;

// Two renderers share one material. The first `material()` call on A makes a copy and puts it in
// A's own slot, so the 0.9 written there must leave the shared 0.2 alone, and B must still hold
// the shared object.
TEST_F(RendererTest, MaterialAccessMakesOneInstancePerRenderer) {
    auto shared = std::make_shared<Material>("UI/Beam", "Beam");
    shared->SetFloat("_Transparency", 0.2F);

    auto* a = GameObject::Create("A").AddComponent<MeshRenderer>();
    auto* b = GameObject::Create("B").AddComponent<MeshRenderer>();
    a->setSharedMaterial(shared);
    b->setSharedMaterial(shared);

    auto own = a->material();
    EXPECT_NE(own, shared);
    EXPECT_EQ(a->material(), own) << "the same instance on every access";
    EXPECT_EQ(own->name(), "Beam (Instance)");
    own->SetFloat("_Transparency", 0.9F);
    EXPECT_FLOAT_EQ(shared->GetFloat("_Transparency"), 0.2F);
    EXPECT_EQ(b->sharedMaterial(), shared);
    EXPECT_EQ(a->sharedMaterial(), own) << "the instance replaced the shared slot";

    // `setMaterial` hands over a material that already counts as A's own, unlike
    // `setSharedMaterial`, so the next `material()` must return the same pointer.
    auto given = std::make_shared<Material>();
    a->setMaterial(given);
    EXPECT_EQ(a->material(), given) << "a material set as the renderer's own is not copied again";
}

// A property is found by name and kind together: a name set as a colour answers `HasProperty` but
// not `HasFloat`, and a float that was never set reads as 0 instead of failing.
TEST_F(RendererTest, MaterialPropertiesByKindAndPropertyBlocks) {
    Material material;
    EXPECT_EQ(material.color(), Color::white);
    EXPECT_FALSE(material.HasProperty("_UnderlayColor"));
    material.SetColor("_UnderlayColor", Color::red);
    material.SetVector("_Offset", {1, 2, 3, 4});
    auto texture = std::make_shared<Texture2D>(4, 4);
    material.setMainTexture(texture);
    EXPECT_TRUE(material.HasProperty("_UnderlayColor"));
    EXPECT_FALSE(material.HasFloat("_UnderlayColor"));
    EXPECT_EQ(material.GetColor("_UnderlayColor"), Color::red);
    EXPECT_EQ(material.GetVector("_Offset"), Vector4(1, 2, 3, 4));
    EXPECT_EQ(material.mainTexture(), texture);
    EXPECT_FLOAT_EQ(material.GetFloat("_Missing"), 0.0F);

    auto* renderer = GameObject::Create("R").AddComponent<SpriteRenderer>();
    EXPECT_FALSE(renderer->HasPropertyBlock());
    MaterialPropertyBlock block;
    block.SetColor("_Color", Color::green);
    renderer->SetPropertyBlock(block);
    // Read back into a second block, so the green can come only from what the renderer stored.
    MaterialPropertyBlock read;
    renderer->GetPropertyBlock(read);
    EXPECT_EQ(read.GetColor("_Color"), Color::green);
    EXPECT_TRUE(renderer->HasPropertyBlock());
}

TEST_F(RendererTest, MeshRefusesInvalidGeometry) {
    LogCapture log;
    Mesh mesh;
    ASSERT_TRUE(mesh.SetVertices({{0, 0, 0}, {2, 0, 0}, {0, 4, -1}}));
    // Two indices make no whole triangle, 3 is one past the last of three vertices, and -1 lies
    // before the first. Each list is refused as a whole, so none of its indices may stay behind.
    EXPECT_FALSE(mesh.SetTriangles({0, 1}));
    EXPECT_FALSE(mesh.SetTriangles({0, 1, 3}));
    EXPECT_FALSE(mesh.SetTriangles({0, 1, -1}));
    EXPECT_TRUE(mesh.triangles().empty());
    ASSERT_TRUE(mesh.SetTriangles({0, 1, 2}));
    EXPECT_FALSE(mesh.SetVertices({{0, 0, 0}})) << "the triangles still use vertex 2";
    EXPECT_FALSE(mesh.SetColors({Color::red}));
    // Three refused triangle lists, the vertex list that would strand the triangles, and one
    // colour for three vertices make five.
    EXPECT_EQ(log.Count(LogLevel::Error), 5U);

    // The corners are taken per axis, so neither has to be a vertex: x spans 0 to 2, y 0 to 4 and
    // z -1 to 0.
    EXPECT_EQ(mesh.bounds().min(), Vector3(0, 0, -1));
    EXPECT_EQ(mesh.bounds().max(), Vector3(2, 4, 0));
    mesh.RecalculateNormals();
    ASSERT_EQ(mesh.normals().size(), 3U);
    // Vertex 0 is the origin, so the other two vertices are the edges themselves. Their cross
    // product is (0, 2, 8) before normalizing; taking them in the other order would flip the sign,
    // so this pins the winding too.
    EXPECT_EQ(mesh.normals()[0], Vector3::Cross({2, 0, 0}, {0, 4, -1}).normalized());
}

TEST_F(RendererTest, BoundsFollowTheTransform) {
    GameObject& go = GameObject::Create("Mesh");
    go.transform().setPosition({10, 0, 0});
    go.transform().setLocalScale({2, 2, 2});
    auto mesh = std::make_shared<Mesh>();
    ASSERT_TRUE(mesh->SetVertices({{-1, -1, -1}, {1, 1, 1}}));
    go.AddComponent<MeshFilter>()->setMesh(mesh);
    auto* renderer = go.AddComponent<MeshRenderer>();
    // The mesh spans -1 to 1 on each axis; scaled by 2 that is 4 across, centred on the object's
    // position.
    EXPECT_EQ(renderer->bounds().center, Vector3(10, 0, 0));
    EXPECT_EQ(renderer->bounds().size(), Vector3(4, 4, 4));

    auto* sprite = GameObject::Create("Sprite").AddComponent<SpriteRenderer>();
    // 200 x 100 pixels at 100 pixels per unit give 2 x 1 units, with no depth.
    sprite->setSprite(Sprite::Create("Icon", {200, 100}, 100.0F));
    EXPECT_EQ(sprite->bounds().size(), Vector3(2, 1, 0));
    sprite->setSize({6, 6});
    EXPECT_EQ(sprite->bounds().size(), Vector3(2, 1, 0)) << "the simple mode draws the sprite's own size";
    // The size set earlier was stored although the simple mode ignored it, so switching the mode
    // is enough to make it count.
    sprite->setDrawMode(SpriteDrawMode::Sliced);
    EXPECT_EQ(sprite->bounds().size(), Vector3(6, 6, 0));
    EXPECT_EQ(sprite->bounds().center, Vector3(0, 0, 0));

    auto* corner = GameObject::Create("Corner").AddComponent<SpriteRenderer>();
    // With the pivot at (0, 0) the 4 x 2 area runs from the object's position to (4, 2), which
    // puts its centre at (2, 1) and not on the object.
    corner->setSprite(Sprite::Create(std::make_shared<Texture2D>(100, 100), {0, 0, 100, 100}, {0, 0}, 100.0F));
    corner->setDrawMode(SpriteDrawMode::Tiled);
    corner->setSize({4, 2});
    EXPECT_EQ(corner->bounds().center, Vector3(2, 1, 0)) << "the sized area keeps the pivot at its corner";
}

TEST_F(RendererTest, TexturesAreSizedBuffers) {
    LogCapture log;
    Texture2D texture(3, 2);
    EXPECT_EQ(texture.GetPixels32().size(), 6U);
    // The last pixel of the 3 x 2 buffer, used below to show both that writes land and that reads
    // clamp to it.
    texture.SetPixel(2, 1, Color::blue);
    texture.SetPixel(5, 5, Color::red); // outside: ignored
    texture.SetPixel(3, 0, Color::red); // one past the row's end, not the next row's start
    texture.SetPixel(0, 2, Color::red);
    // In a buffer stored row by row, (3, 0) has the same index as (0, 1). A check on the index
    // alone would let that write through and turn this pixel red.
    EXPECT_EQ(texture.GetPixel(0, 1), Color::clear);
    EXPECT_EQ(texture.GetPixel(2, 1), Color::blue);
    EXPECT_EQ(texture.GetPixel(9, 9), Color::blue) << "reads clamp to the edge";
    EXPECT_FALSE(texture.SetPixels32(std::vector<Color32>(5)));
    Texture2D empty(0, 4);
    EXPECT_EQ(empty.width(), 0);
    // One error for five pixels offered to a six-pixel texture, one for the texture of zero width.
    EXPECT_EQ(log.Count(LogLevel::Error), 2U);

    RenderTexture target(4, 4);
    EXPECT_FALSE(target.IsCreated());
    ASSERT_TRUE(target.Create());
    target.Clear(Color::green);
    RenderTexture::setActive(&target);
    // The 2 x 2 block lands at x 1 to 2 and y 0 to 1. So (0, 0) stays clear, while (2, 1), blue
    // until now, turns green.
    texture.ReadPixels(Rect(0, 0, 2, 2), 1, 0);
    RenderTexture::setActive(nullptr);
    EXPECT_EQ(texture.GetPixel(0, 0), Color::clear);
    EXPECT_EQ(texture.GetPixel(1, 0), Color::green);
    EXPECT_EQ(texture.GetPixel(2, 1), Color::green);
    target.Release();
    EXPECT_FALSE(target.IsCreated());
    target.Clear(Color::red);
    EXPECT_EQ(target.GetPixel(0, 0), Color::clear) << "a released texture has nothing to clear";
    ASSERT_TRUE(target.Create());
    EXPECT_EQ(target.GetPixel(3, 3), Color::clear) << "created again, it starts transparent";
    target.Clear(Color::blue);
    ASSERT_TRUE(target.Create());
    EXPECT_EQ(target.GetPixel(3, 3), Color::blue) << "creating a created texture keeps its content";

    // Each colour format asked for gets the channel layout that can hold it.
    const struct {
        RenderTextureFormat format;
        GraphicsFormat layout;
    } formats[] = {
        {RenderTextureFormat::ARGB32, GraphicsFormat::R8G8B8A8_UNorm},
        {RenderTextureFormat::ARGBHalf, GraphicsFormat::R16G16B16A16_SFloat},
    };
    for (const auto& c : formats) {
        EXPECT_EQ(RenderTexture(2, 2, 24, c.format).graphicsFormat(), c.layout) << static_cast<int>(c.format);
    }
}

// Reads copy exactly the source rectangle, skip what lies outside the source and touch nothing else; the
// active target is forgotten only when that target goes away.
TEST_F(RendererTest, ReadPixelsCopiesOnlyTheSourceRectangle) {
    LogCapture log;
    RenderTexture source(4, 4);
    ASSERT_TRUE(source.Create());
    source.Clear(Color::green);
    // Copies from the green source into a target filled with red and spells the result out as
    // letters: 'g' was copied, 'r' was left alone, and '?' is any other colour, such as a clear
    // pixel written for a place outside the source.
    const auto read = [&](Rect rect, int destX, int destY) {
        Texture2D target(4, 4);
        EXPECT_TRUE(target.SetPixels32(std::vector<Color32>(16, Color32(Color::red))));
        RenderTexture::setActive(&source);
        target.ReadPixels(rect, destX, destY);
        RenderTexture::setActive(nullptr);
        std::string rows;
        for (int y = 0; y < 4; ++y) {
            for (int x = 0; x < 4; ++x) {
                rows += target.GetPixel(x, y) == Color::green ? 'g' : target.GetPixel(x, y) == Color::red ? 'r' : '?';
            }
            rows += y < 3 ? "/" : "";
        }
        return rows;
    };
    const struct {
        Rect rect;
        int destX;
        int destY;
        const char* rows; // bottom row first
    } cases[] = {
        {Rect(0, 0, 2, 2), 0, 0, "ggrr/ggrr/rrrr/rrrr"},
        {Rect(3, 0, 2, 1), 0, 0, "grrr/rrrr/rrrr/rrrr"}, // the column past the source's right edge is skipped
        {Rect(0, 3, 1, 2), 0, 0, "grrr/rrrr/rrrr/rrrr"}, // the row past its top is skipped
        {Rect(0, 0, 1, 1), 3, 3, "rrrr/rrrr/rrrr/rrrg"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(read(c.rect, c.destX, c.destY), c.rows) << c.rect.x << "," << c.rect.y << " " << c.rect.width << "x" << c.rect.height;
    }

    // The red pixel is the witness for the refused reads below: it must survive both.
    Texture2D untouched(2, 2);
    untouched.SetPixel(0, 0, Color::red);
    EXPECT_EQ(untouched.GetPixel(0, 0), Color::red) << "the first column and row are inside";
    RenderTexture unmade(2, 2);
    // The loop ends with `unmade` as the active target, and the check on another texture's end
    // relies on that.
    for (RenderTexture* active : {static_cast<RenderTexture*>(nullptr), &unmade}) {
        RenderTexture::setActive(active);
        untouched.ReadPixels(Rect(0, 0, 2, 2), 0, 0);
        EXPECT_EQ(untouched.GetPixel(0, 0), Color::red);
    }
    EXPECT_EQ(log.Count(LogLevel::Error), 2U) << "no target and a target never created are both refused";
    for (const auto& [w, h] : {std::pair{0, 2}, std::pair{2, 0}, std::pair{-1, 2}}) {
        EXPECT_FALSE(RenderTexture(w, h).Create()) << w << " x " << h;
    }
    // Each of the three sizes logs twice, once when constructed and once in `Create`: 2 + 3 * 2 =
    // 8.
    EXPECT_EQ(log.Count(LogLevel::Error), 8U) << "each refused size and each refused creation is logged";

    {
        RenderTexture other(2, 2);
    }
    EXPECT_EQ(RenderTexture::active(), &unmade) << "another texture's end keeps the active one";
    // The active target is a plain pointer, so the texture's destructor has to clear it or it
    // would dangle. This also leaves no active target for the next test.
    auto gone = std::make_unique<RenderTexture>(2, 2);
    RenderTexture::setActive(gone.get());
    gone.reset();
    EXPECT_EQ(RenderTexture::active(), nullptr);
}

TEST_F(RendererTest, LineRendererPointsColoursAndBounds) {
    GameObject& go = GameObject::Create("Line");
    go.transform().setPosition({5, 0, 0});
    auto* line = go.AddComponent<LineRenderer>();
    line->setPositionCount(2);
    line->SetPosition(0, {0, 0, 0});
    line->SetPosition(1, {0, 3, 0});
    LogCapture log;
    // Index 2 is one past the two positions. The point must not be stored either: it would raise
    // the x of the bounds checked below from 0 to 1.
    line->SetPosition(2, {1, 1, 1});
    EXPECT_TRUE(log.Contains(LogLevel::Error, "SetPosition"));
    line->setStartColor(Color(1, 0, 0, 0.5F));
    line->setEndColor(Color::blue);
    EXPECT_EQ(line->startColor(), Color(1, 0, 0, 0.5F));
    EXPECT_EQ(line->endColor(), Color::blue);
    EXPECT_EQ(line->bounds().max(), Vector3(0, 3, 0));
    // In world space the points ignore the object's position. Taken as local, the same points move
    // by its x of 5.
    line->setUseWorldSpace(false);
    EXPECT_EQ(line->bounds().max(), Vector3(5, 3, 0));
}

TEST_F(RendererTest, TrailRecordsMovementAndForgetsOldPoints) {
    GameObject& go = GameObject::Create("Trail");
    auto* trail = go.AddComponent<TrailRenderer>();
    // At 0.02 seconds a frame, a point lives for about five frames.
    trail->setTime(0.1F);
    trail->setMinVertexDistance(0.5F);
    Frames();
    EXPECT_EQ(trail->positionCount(), 1);
    go.transform().setPosition({0.2F, 0, 0});
    Frames();
    EXPECT_EQ(trail->positionCount(), 1) << "closer than the minimum vertex distance";
    // The distance counts from the last recorded point, still the origin, so 1 passes the minimum
    // of 0.5.
    go.transform().setPosition({1, 0, 0});
    Frames();
    EXPECT_EQ(trail->positionCount(), 2);
    EXPECT_EQ(trail->GetPosition(1), Vector3(1, 0, 0));
    // With emitting off no new point joins, and ten frames make 0.2 seconds, twice the trail time,
    // so both points expire.
    trail->setEmitting(false);
    Frames(10);
    EXPECT_EQ(trail->positionCount(), 0) << "points older than the trail time are gone";
}

} // namespace
} // namespace Engine::Testing
