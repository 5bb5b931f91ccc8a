/*
 * Bakes animated characters into rest meshes and a texture of per-vertex displacements. Bake runs
 * three steps that hand data on through members: PrepareTexture counts vertices and frames,
 * PrepareMesh stores each rest pose and its lookup coordinates, and GenerateLookupTexture fills
 * the texels. The order matters, because the coordinates divide by the vertex total and the texels
 * are differences from the rest pose. Sample poses a character for both the mesh and the texture
 * steps.
 */
#include "core/scene/AnimationToTexture.h"

#include "core/util/KLogger.h"
#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/math/Color.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float SampleStep = 0.016F;

// Maps -extent..extent onto 0..1 with no movement at 0.5. A displacement of -1 with extent 2 gives
// -1 * 0.5 / 2 + 0.5 = 0.25, and decoding gives (0.25 - 0.5) * 2 * 2 = -1. An axis on which
// nothing moves has extent 0 and takes the middle value instead of dividing by zero.
float Encode(float displacement, float extent) {
    return extent == 0.0F ? 0.5F : displacement * 0.5F / extent + 0.5F;
}

} // namespace

Engine::Color AnimationToTexture::ConvertNumber(float x, int /*bits*/) {
    float parts[3] = {};
    for (float& part : parts) {
        if (x < 1.0F) {
            part = 0.0F;
        } else if (x > 254.0F) {
            part = 1.0F;
        } else {
            part = x / 256.0F;
            x -= 256.0F;
        }
    }
    return {parts[0], parts[1], parts[2], 1.0F};
}

void AnimationToTexture::Awake() {
    // A texture assigned beforehand skips the whole bake, so the meshes, rest poses and
    // normalizator must then already match it.
    if (!lookupTexture) {
        Bake();
    }
}

void AnimationToTexture::Bake() {
    PrepareTexture();
    PrepareMesh();
    GenerateLookupTexture(lookupTextureWidth, lookupTextureHeight);
}

// Widths add up across characters, while the height is that of the character with the most frames.
// Characters of 100 and 50 vertices with 30 + 20 and 40 frames need 150 x 50. A negative frame
// count is taken as 0, so it cannot shrink the sum.
void AnimationToTexture::PrepareTexture() {
    totalVertCount = 0;
    std::int32_t height = 0;
    for (const SMRForBake& entry : listOfSMRs) {
        if (const SkinnedMeshSource* smr = entry.smr.Get()) {
            totalVertCount += smr->SharedMeshVertexCount();
        }
        std::int32_t frames = 0;
        for (const AnimInfoForBake& animation : entry.animationInfos) {
            frames += std::max(animation.totalFrames, 0);
        }
        height = std::max(height, frames);
    }
    lookupTextureWidth = totalVertCount;
    lookupTextureHeight = height;
}

void AnimationToTexture::Sample(const SMRForBake& entry, const AnimInfoForBake* animation, int frame,
                                Engine::Mesh& mesh) {
    // Without an animator, an animation or a positive frame count, the character is baked in
    // whatever pose it holds; the last test also keeps the division below from having a zero
    // divisor.
    if (Engine::Animator* animator = entry.animator.Get(); animator && animation && animation->totalFrames > 0) {
        // The casts keep the fraction: frame 15 of 30 plays at 0.5. Frames run from 0 to
        // totalFrames - 1, so 1.0 is not reached.
        animator->Play(animation->name, 0, static_cast<float>(frame) / static_cast<float>(animation->totalFrames));
        animator->Update(SampleStep);
    }
    if (const SkinnedMeshSource* smr = entry.smr.Get()) {
        smr->BakeMesh(mesh);
    }
}

void AnimationToTexture::PrepareMesh() {
    int offset = 0;
    for (SMRForBake& entry : listOfSMRs) {
        SkinnedMeshSource* smr = entry.smr.Get();
        if (!smr) {
            VT::KLogger::LogError("[AnimationToTexture] an entry has no skinned mesh to bake");
            continue;
        }
        // With neither output component given, a new object receives the filter here and the
        // renderer further down.
        if (!entry.meshFilter && !entry.meshRenderer) {
            Engine::GameObject& baked = Engine::GameObject::Create(smr->name() + "_baked");
            entry.meshFilter = baked.AddComponent<Engine::MeshFilter>();
        }
        if (!entry.meshFilter) {
            // A renderer without a filter: the filter goes beside it.
            entry.meshFilter = entry.meshRenderer->gameObject().AddComponent<Engine::MeshFilter>();
        }
        if (!entry.meshRenderer) {
            entry.meshRenderer = entry.meshFilter->gameObject().AddComponent<Engine::MeshRenderer>();
        }
        if (Engine::Animator* animator = entry.animator.Get()) {
            animator->setSpeed(0.0F);
            animator->setUpdateMode(Engine::AnimatorUpdateMode::UnscaledTime);
        }
        // Each entry needs a mesh of its own, since its filter keeps it as the static output.
        auto mesh = std::make_shared<Engine::Mesh>();
        Sample(entry, entry.animationInfos.empty() ? nullptr : &entry.animationInfos.front(), 0, *mesh);
        entry.meshFilter->setMesh(mesh);

        const int count = mesh->vertexCount();
        // At least 1, so that a lone vertex does not divide by zero. With 5 vertices the divisor
        // is 4: column 2 gets 0.5 and the last column 1.0.
        const float last = static_cast<float>(std::max(totalVertCount - 1, 1));
        entry.lookupUV.resize(static_cast<std::size_t>(count));
        for (int j = 0; j < count; ++j) {
            entry.lookupUV[static_cast<std::size_t>(j)] = {static_cast<float>(offset + j) / last, 1.0F};
        }
        entry.originVertexPos = mesh->vertices();
        // Must advance in step with the column in FillTexture, or a vertex would look up another
        // vertex's displacement.
        offset += count;
    }
}

void AnimationToTexture::GenerateLookupTexture(std::int32_t width, std::int32_t height) {
    // An empty bake leaves the previous texture in place.
    if (width <= 0 || height <= 0) {
        VT::KLogger::LogErrorFormat("[AnimationToTexture] nothing to bake into a {0} x {1} texture", width, height);
        return;
    }
    std::shared_ptr<Engine::Texture2D> texture = lookupTexture;
    // A texture of the right size is refilled in place, so its other holders see the new bake too.
    if (!texture || texture->width() != width || texture->height() != height) {
        texture = std::make_shared<Engine::Texture2D>(width, height);
    }
    FillTexture(*texture);
    texture->Apply();
    // A new texture replaces the previous one, which goes with its last holder.
    lookupTexture = std::move(texture);
}

void AnimationToTexture::FillTexture(Engine::Texture2D& texture) {
    // Grey encodes zero displacement, so the rows below a character's last frame read as the rest
    // pose.
    const Engine::Color grey{0.5F, 0.5F, 0.5F, 1.0F};
    for (int y = 0; y < texture.height(); ++y) {
        for (int x = 0; x < texture.width(); ++x) {
            texture.SetPixel(x, y, grey);
        }
    }

    // Each pose once per pass: the extents first, then the texels.
    auto forEachPose = [this](auto&& visit) {
        Engine::Mesh pose;
        int column = 0;
        for (const SMRForBake& entry : listOfSMRs) {
            int row = 0;
            for (const AnimInfoForBake& animation : entry.animationInfos) {
                for (int frame = 0; frame < animation.totalFrames; ++frame) {
                    Sample(entry, &animation, frame, pose);
                    // Rows continue across animations: after one of 30 frames, frame 5 of the next
                    // lands on row 35.
                    visit(entry, pose.vertices(), column, row + frame);
                }
                row += std::max(animation.totalFrames, 0);
            }
            column += static_cast<int>(entry.originVertexPos.size());
        }
    };

    // Cleared first, or a larger extent from an earlier bake would survive the max and squeeze the
    // new values towards grey.
    normalizator = {};
    forEachPose([this](const SMRForBake& entry, const std::vector<Engine::Vector3>& vertices, int, int) {
        // The shorter length guards against a pose whose vertex count differs from the rest pose.
        // An entry with an empty rest pose contributes nothing, even though the shared pose mesh
        // may still hold the previous character.
        const std::size_t count = std::min(vertices.size(), entry.originVertexPos.size());
        for (std::size_t k = 0; k < count; ++k) {
            const Engine::Vector3 d = vertices[k] - entry.originVertexPos[k];
            normalizator.x = std::max(normalizator.x, std::fabs(d.x));
            normalizator.y = std::max(normalizator.y, std::fabs(d.y));
            normalizator.z = std::max(normalizator.z, std::fabs(d.z));
        }
    });
    // A second pass is needed because every texel is divided by the final extents, which are known
    // only after all poses have been seen.
    forEachPose(
        [this, &texture](const SMRForBake& entry, const std::vector<Engine::Vector3>& vertices, int column, int row) {
            const std::size_t count = std::min(vertices.size(), entry.originVertexPos.size());
            for (std::size_t k = 0; k < count; ++k) {
                const Engine::Vector3 d = vertices[k] - entry.originVertexPos[k];
                texture.SetPixel(
                    column + static_cast<int>(k), row,
                    {Encode(d.x, normalizator.x), Encode(d.y, normalizator.y), Encode(d.z, normalizator.z), 1.0F});
            }
        });
}
