#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/reflect/HandlerList.h"

#include <memory>
#include <string>

namespace Engine {

// A video as the player knows it: a name and a length. Headless, so there are no frames to show.
struct VideoClip {
    std::string name;
    double length = 0.0; // seconds
};

// Plays a clip on the world's scaled clock: time() advances with each frame's delta from Play until the
// clip's length, where playing stops and loopPointReached is raised (once per play). No clip: Play does
// nothing.
class VideoPlayer : public MonoBehaviour {
public:
    const std::shared_ptr<VideoClip>& clip() const { return _clip; }
    // A new clip stops the one playing and starts from 0.
    void setClip(std::shared_ptr<VideoClip> clip);
    bool isPlaying() const { return _playing; }
    double time() const { return _time; }
    double length() const { return _clip ? _clip->length : 0.0; }

    void Play();
    void Pause();
    // Stops and goes back to the start.
    void Stop();

    Event<void(VideoPlayer*)> loopPointReached;

protected:
    void Update() override;

private:
    std::shared_ptr<VideoClip> _clip;
    bool _playing = false;
    double _time = 0.0;
    // The play position and the world's time at the last Play: the position follows the world's clock
    // exactly, with no sum of rounded frame deltas.
    double _playedFrom = 0.0;
    double _startedAt = 0.0;
};

} // namespace Engine
