/*
 * Plays each particle system found in the hierarchy, inactive objects included; as the search
 * already yields the children, each is started without its own.
 */
#include "match/presentation/arena-views/LavaWaves.h"

#include "engine/render/ParticleSystem.h"

namespace VT {

void LavaWaves::Play() {
    for (Engine::ParticleSystem* particles : GetComponentsInChildren<Engine::ParticleSystem>(true)) {
        particles->Play(false);
    }
}

} // namespace VT
