#include "core/scene/AnimationToTexture.h"

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/time/Clock.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// A character of `count` vertices in a row along x. Playing "Walk" lifts the even vertices by twice the
// state's normalised time; "Jump" moves every vertex along z by it.
class RowSkin : public SkinnedMeshSource {
public:
    RowSkin(int count, Engine::Animator* animator) : _count(count), _animator(animator) {}
    int SharedMeshVertexCount() const override { return _count; }
    void BakeMesh(Engine::Mesh& mesh) const override {
        const Engine::AnimatorStateInfo state = _animator->GetCurrentAnimatorStateInfo(0);
        std::vector<Engine::Vector3> vertices;
        for (int k = 0; k < _count; ++k) {
            Engine::Vector3 vertex{static_cast<float>(k), 0.0F, 0.0F};
            if (state.IsName("Walk") && k % 2 == 0) {
                vertex.y = state.normalizedTime * 2.0F;
            } else if (state.IsName("Jump")) {
                vertex.z = state.normalizedTime;
            }
            vertices.push_back(vertex);
        }
        mesh.SetVertices(std::move(vertices));
    }

private:
    int _count;
    Engine::Animator* _animator;
};

struct AnimationToTextureTest : ::testing::Test {
    Engine::Runtime runtime{std::make_shared<Engine::ManualClock>()};
    std::shared_ptr<Engine::AnimatorController> controller = [] {
        auto made = std::make_shared<Engine::AnimatorController>("Hero");
        auto& layer = made->AddLayer("Base");
        layer.AddState("Idle");
        layer.AddState("Walk");
        layer.AddState("Jump");
        return made;
    }();

    AnimationToTexture::SMRForBake Character(const char* name, int vertices,
                                             std::vector<AnimationToTexture::AnimInfoForBake> animations) {
        Engine::GameObject& object = Engine::GameObject::Create(name);
        auto* animator = object.AddComponent<Engine::Animator>();
        animator->setRuntimeAnimatorController(controller);
        AnimationToTexture::SMRForBake entry;
        entry.smr = object.AddComponent<RowSkin>(vertices, animator);
        entry.animator = animator;
        entry.animationInfos = std::move(animations);
        return entry;
    }

    // Bakes on waking, as in a scene.
    AnimationToTexture& Bake(std::vector<AnimationToTexture::SMRForBake> entries) {
        Engine::GameObject& object = Engine::GameObject::Create("Baker");
        object.SetActive(false);
        auto* baker = object.AddComponent<AnimationToTexture>();
        baker->listOfSMRs = std::move(entries);
        object.SetActive(true);
        return *baker;
    }

    static void ExpectTexel(const Engine::Texture2D& texture, int x, int y, const Engine::Color& expected) {
        const Engine::Color actual = texture.GetPixel(x, y);
        EXPECT_NEAR(actual.r, expected.r, 1.0F / 255.0F) << x << "," << y;
        EXPECT_NEAR(actual.g, expected.g, 1.0F / 255.0F) << x << "," << y;
        EXPECT_NEAR(actual.b, expected.b, 1.0F / 255.0F) << x << "," << y;
        EXPECT_NEAR(actual.a, expected.a, 1.0F / 255.0F) << x << "," << y;
    }
};

TEST_F(AnimationToTextureTest, OneCharacterGivesOneColumnPerVertexAndOneRowPerFrame) {
    AnimationToTexture& baker = Bake({Character("Hero", 500, {{"Walk", 10}})});
    ASSERT_NE(baker.lookupTexture, nullptr);
    EXPECT_EQ(baker.lookupTexture->width(), 500);
    EXPECT_EQ(baker.lookupTexture->height(), 10);
    EXPECT_NEAR(baker.normalizator.y, 1.8F, 1e-5F);
    EXPECT_EQ(baker.normalizator.x, 0.0F);

    const Engine::Color grey{0.5F, 0.5F, 0.5F, 1.0F};
    ExpectTexel(*baker.lookupTexture, 1, 9, grey);                     // a vertex that never moves
    ExpectTexel(*baker.lookupTexture, 0, 0, grey);                     // the rest pose itself
    ExpectTexel(*baker.lookupTexture, 0, 9, {0.5F, 1.0F, 0.5F, 1.0F}); // the largest lift
    ExpectTexel(*baker.lookupTexture, 0, 5, {0.5F, 0.5F + 1.0F * 0.5F / 1.8F, 0.5F, 1.0F});

    // The static copy of the rest pose.
    const auto& entry = baker.listOfSMRs.front();
    ASSERT_TRUE(entry.meshFilter);
    EXPECT_EQ(entry.meshFilter->gameObject().name(), "Hero_baked");
    EXPECT_TRUE(entry.meshRenderer);
    EXPECT_EQ(entry.meshFilter->mesh()->vertexCount(), 500);
}

TEST_F(AnimationToTextureTest, CharactersSitSideBySideAndEachVertexKnowsItsColumn) {
    AnimationToTexture& baker = Bake({Character("A", 300, {{"Walk", 4}}), Character("B", 200, {{"Walk", 4}})});
    ASSERT_NE(baker.lookupTexture, nullptr);
    EXPECT_EQ(baker.lookupTexture->width(), 500);
    const auto& second = baker.listOfSMRs[1];
    ASSERT_EQ(second.lookupUV.size(), 200u);
    EXPECT_FLOAT_EQ(second.lookupUV.front().x, 300.0F / 499.0F);
    EXPECT_FLOAT_EQ(second.lookupUV.back().x, 1.0F);
    EXPECT_EQ(second.lookupUV.back().y, 1.0F);
    ExpectTexel(*baker.lookupTexture, 300, 3, {0.5F, 1.0F, 0.5F, 1.0F}); // B's first vertex, lifted
    ExpectTexel(*baker.lookupTexture, 301, 3, {0.5F, 0.5F, 0.5F, 1.0F});
}

TEST_F(AnimationToTextureTest, AnimationsOfOneCharacterFollowEachOtherDownTheRows) {
    AnimationToTexture& baker = Bake({Character("Hero", 4, {{"Walk", 10}, {"Jump", 5}})});
    ASSERT_NE(baker.lookupTexture, nullptr);
    EXPECT_EQ(baker.lookupTexture->height(), 15);
    // Rows 10 to 14 hold the jump: every vertex moves along z there, not in the walk's rows.
    ExpectTexel(*baker.lookupTexture, 1, 14, {0.5F, 0.5F, 0.5F + 0.8F * 0.5F / baker.normalizator.z, 1.0F});
    ExpectTexel(*baker.lookupTexture, 1, 9, {0.5F, 0.5F, 0.5F, 1.0F});
}

TEST_F(AnimationToTextureTest, NothingToBakeGivesNoTexture) {
    AnimationToTexture& baker = Bake({});
    EXPECT_EQ(baker.lookupTexture, nullptr);
    EXPECT_EQ(AnimationToTexture::ConvertNumber(300.0F, 8), Engine::Color(1.0F, 1.0F, 1.0F, 1.0F));
}

} // namespace
