#pragma once

namespace VT {

// Enters the client's authored mixing groups in the audio runtime ("vca:/music", which the storage check
// looks up). Runs once at start, before the first scene.
void RegisterClientAudioGroups();

} // namespace VT
