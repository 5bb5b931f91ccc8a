/*
 * Registers the music, sound and ambient paths from GlobalAudioSettings with the audio system as
 * VCAs, one call for each path.
 */
#include "app/ClientAudio.h"

#include "app/settings/GlobalSettings.h"
#include "engine/audio/AudioSystem.h"

#include <string>

namespace VT {

void RegisterClientAudioGroups() {
    for (std::string_view path :
         {GlobalAudioSettings::MUSIC_PATH, GlobalAudioSettings::SOUND_PATH, GlobalAudioSettings::AMBIENT_PATH}) {
        Engine::AudioSystem::RegisterVca(std::string(path));
    }
}

} // namespace VT
