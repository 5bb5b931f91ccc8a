#include "app/ClientAudio.h"

#include "app/StartupGates.h"
#include "engine/audio/AudioSystem.h"

#include <string>

namespace VT {

void RegisterClientAudioGroups() {
    Engine::AudioSystem::RegisterVca(std::string(PermissionAsker::MusicGroup));
}

} // namespace VT
