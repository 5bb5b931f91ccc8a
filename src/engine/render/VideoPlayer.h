#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/reflect/HandlerList.h"

#include <memory>
#include <string>

namespace Engine {

class Texture;

// A video as the player knows it: a name and a length. Headless, so there are no frames to show.
struct VideoClip {
    std::string name;
    double length = 0.0; // seconds
};

enum class VideoSource { VideoClip = 0, Url = 1 };

// Plays a clip on the world's scaled clock: time() advances with each frame's delta from Play until the
// clip's length, where playing stops and loopPointReached is raised (once per play). No clip: Play does
// nothing.
//
// With the Url source it plays the address or file path in url() instead. Prepare loads it over the next
// frame: a file path (or a file:// address) that names no file fails with errorReceived, any other address
// is taken as a stream the platform opens. Once prepared, texture() is the target the frames go to; a URL's
// video has no known length and plays until Stop. Play on an unprepared URL prepares it first.
class VideoPlayer : public MonoBehaviour {
public:
    static constexpr int TextureWidth = 1280;
    static constexpr int TextureHeight = 720;

    const std::shared_ptr<VideoClip>& clip() const { return _clip; }
    // A new clip stops the one playing and starts from 0.
    void setClip(std::shared_ptr<VideoClip> clip);
    bool isPlaying() const { return _playing; }
    double time() const { return _time; }
    double length() const { return _clip ? _clip->length : 0.0; }

    VideoSource source() const { return _source; }
    // A new source or URL stops playback and drops what was prepared.
    void setSource(VideoSource source);
    const std::string& url() const { return _url; }
    void setUrl(std::string url);
    void Prepare();
    bool isPrepared() const { return _prepared; }
    // From Prepare until the video is prepared or has failed.
    bool isPreparing() const { return _preparing; }
    // Null until a URL is prepared.
    const std::shared_ptr<Texture>& texture() const { return _texture; }

    void Play();
    void Pause();
    // Stops and goes back to the start; a URL must be prepared again.
    void Stop();

    Event<void(VideoPlayer*)> loopPointReached;
    Event<void(VideoPlayer*)> prepareCompleted;
    Event<void(VideoPlayer*, const std::string&)> errorReceived;

protected:
    void Update() override;

private:
    void FinishPreparing();

    std::shared_ptr<VideoClip> _clip;
    VideoSource _source = VideoSource::VideoClip;
    std::string _url;
    std::shared_ptr<Texture> _texture;
    bool _preparing = false;
    bool _prepared = false;
    bool _playWhenPrepared = false;
    bool _playing = false;
    double _time = 0.0;
    // The play position and the world's time at the last Play: the position follows the world's clock
    // exactly, with no sum of rounded frame deltas.
    double _playedFrom = 0.0;
    double _startedAt = 0.0;
};

} // namespace Engine
