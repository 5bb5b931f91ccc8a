#include "engine/render/VideoPlayer.h"

#include "engine/time/Time.h"

#include <utility>

namespace Engine {

void VideoPlayer::setClip(std::shared_ptr<VideoClip> clip) {
    Stop();
    _clip = std::move(clip);
}

void VideoPlayer::Play() {
    if (!_clip) {
        return;
    }
    if (_time >= _clip->length) {
        _time = 0.0;
    }
    _playedFrom = _time;
    _startedAt = Time::timeAsDouble();
    _playing = true;
}

void VideoPlayer::Pause() {
    _playing = false;
}

void VideoPlayer::Stop() {
    _playing = false;
    _time = 0.0;
}

void VideoPlayer::Update() {
    if (!_playing || !_clip) {
        return;
    }
    _time = _playedFrom + (Time::timeAsDouble() - _startedAt);
    if (_time >= _clip->length) {
        _time = _clip->length;
        _playing = false;
        loopPointReached.Invoke(this);
    }
}

} // namespace Engine
