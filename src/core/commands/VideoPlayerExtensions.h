#pragma once

#include "engine/render/VideoPlayer.h"
#include "engine/tasks/Task.h"

// Waits on videos the way the menus wait on everything else: in scaled game time.
class VideoPlayerExtensions {
public:
    // Waits the length of the player's clip in seconds (no clip: no wait) and ends.
    static Engine::Task<> WaitForComplete(const Engine::VideoPlayer& player);
};
