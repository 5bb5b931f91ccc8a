#pragma once

namespace VT {

// Enters the client's authored mixing groups in the audio runtime: the three the audio settings drive
// ("vca:/music", which the storage check also looks up, "vca:/sound" and "vca:/ambient"). Runs once at start, before
// the first scene.
void RegisterClientAudioGroups();

} // namespace VT
