/*
 * Keeps the current one-shot player for each world and plays sounds at a position, either handing
 * them straight to the audio system or, with a duration, through an instance that a coroutine
 * ends.
 */
#include "match/spells/PresentationStandIns.h"

#include "core/lifetime/ResetUtility.h"
#include "engine/audio/AudioSystem.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/tasks/YieldInstruction.h"

namespace VT {

Engine::PerWorld<Engine::Ref<AOneShotPlayer>> AOneShotPlayer::_instance =
    ResetUtility::Register<AOneShotPlayer, Engine::Ref<AOneShotPlayer>>("Instance");

VT_DESCRIBE(AOneShotPlayer) {
    t.Field<&AOneShotPlayer::_instance>("Instance").Private();
}

void AOneShotPlayer::PlayAt(const std::string& soundId, Engine::Vector3 position, float duration) {
    if (duration <= 0) {
        Engine::AudioSystem::PlayOneShot(soundId, position);
        return;
    }
    Engine::EventInstance instance;
    if (Engine::AudioSystem::CreateInstance(soundId, instance) != Engine::AudioResult::Ok) {
        return;
    }
    instance.Set3DAttributes(position);
    instance.Start();
    StartCoroutine(StopAfter(duration, instance));
}

// The instance is taken by value because the coroutine outlives PlayAt's local; with a duration of
// 2.5 the fade-out begins after 2.5 seconds.
Engine::Task<> AOneShotPlayer::StopAfter(float duration, Engine::EventInstance instance) {
    co_await Engine::WaitForSeconds(duration);
    instance.Stop(Engine::StopMode::AllowFadeout);
    instance.Release();
}

} // namespace VT
