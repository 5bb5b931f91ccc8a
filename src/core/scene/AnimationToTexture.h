#pragma once

#include "engine/core/Component.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Engine {
class Animator;
class Mesh;
class MeshFilter;
class MeshRenderer;
class Texture2D;
} // namespace Engine

// A skinned character as the bake sees it: the vertex count of its rest mesh and its current pose. The
// engine's animator is headless and skins nothing, so the character's own component poses the mesh.
class SkinnedMeshSource : public Engine::Behaviour {
public:
    virtual int SharedMeshVertexCount() const = 0;
    // Writes the current pose (the vertex positions, in the character's local space) into the mesh.
    virtual void BakeMesh(Engine::Mesh& mesh) const = 0;

protected:
    SkinnedMeshSource() = default;
};

// Turns skinned, animated characters into static meshes plus one lookup texture that holds every vertex's
// displacement for every baked frame of the listed animations: column = the vertex (characters side by
// side in list order), row = the frame (a character's animations one after another from row 0). A texel
// holds d * 0.5 / normalizator + 0.5 per axis, so a displacement is (colour - 0.5) * 2 * normalizator.
// It bakes when it wakes without a texture.
class AnimationToTexture : public Engine::MonoBehaviour {
public:
    struct AnimInfoForBake {
        // The animator state to play.
        std::string name;
        std::int32_t totalFrames = 0;
        float rcpTotalFrames() const { return 1.0F / static_cast<float>(totalFrames); }
    };

    struct SMRForBake {
        Engine::Ref<SkinnedMeshSource> smr;
        Engine::Ref<Engine::Animator> animator;
        std::vector<AnimInfoForBake> animationInfos;
        // The static output; made when missing.
        Engine::Ref<Engine::MeshFilter> meshFilter;
        Engine::Ref<Engine::MeshRenderer> meshRenderer;
        // The rest pose: frame 0 of the first animation.
        std::vector<Engine::Vector3> originVertexPos;
        std::int32_t listOfanimationInfosCount = 0;
        // Each vertex's texture column as a coordinate, (column / (totalVertCount - 1), 1): the second
        // texture-coordinate channel of the baked mesh, which the engine's meshes do not have.
        std::vector<Engine::Vector2> lookupUV;
    };

    std::vector<SMRForBake> listOfSMRs;
    std::int32_t listOfSMRsCount = 0;
    std::shared_ptr<Engine::Texture2D> lookupTexture;
    std::int32_t lookupTextureWidth = 128;
    std::int32_t lookupTextureHeight = 128;
    // The largest absolute displacement per axis, found by the bake.
    Engine::Vector3 normalizator;
    std::int32_t totalFrames = 0;

    void Bake();
    void PrepareTexture();
    void PrepareMesh();
    void GenerateLookupTexture(std::int32_t width, std::int32_t height);

    // Helpers of the replaying material; the bake uses none of them.
    static Engine::Color ColorRGB(int r, int g, int b) {
        return {static_cast<float>(r) / 255.0F, static_cast<float>(g) / 255.0F, static_cast<float>(b) / 255.0F, 0.0F};
    }
    static Engine::Color ConvertNumber(float x, int bits);
    void Preview() {}

protected:
    void Awake() override;

private:
    // Plays the state at frame / totalFrames, advances the animator by 0.016 s and poses the mesh.
    static void Sample(const SMRForBake& entry, const AnimInfoForBake* animation, int frame, Engine::Mesh& mesh);
    void FillTexture(Engine::Texture2D& texture);

    std::int32_t totalVertCount = 0;
};
