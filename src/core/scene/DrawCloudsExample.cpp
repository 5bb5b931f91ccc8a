/*
 * Computes the cloud layers' transforms once at start, from the object's position, rotation and
 * scale, so later moves do not shift them.
 */
#include "core/scene/DrawCloudsExample.h"

#include "engine/core/Transform.h"
#include "engine/render/Material.h"

void DrawCloudsExample::Start() {
    Engine::Transform& self = transform();
    if (cloudMaterial) {
        cloudMaterial->SetFloat("_midYValue", self.position().y);
        cloudMaterial->SetFloat("_cloudHeight", cloudHeight);
    }
    matrices.clear();
    if (horizontalStackSize <= 0) {
        return;
    }
    const float stack = static_cast<float>(horizontalStackSize);
    // Half a layer's share of cloudHeight. With 20 layers and height 1 the step is 0.025, so the
    // layers run from 0.25 above the object to 0.225 below it.
    offset = cloudHeight / stack * 0.5F;
    const Engine::Vector3 top = self.position() + self.up() * (offset * stack * 0.5F);
    matrices.reserve(static_cast<std::size_t>(horizontalStackSize));
    for (std::int32_t i = 0; i < horizontalStackSize; ++i) {
        matrices.push_back(Engine::Matrix4x4::TRS(top - self.up() * (offset * static_cast<float>(i)), self.rotation(),
                                                  self.localScale()));
    }
}
