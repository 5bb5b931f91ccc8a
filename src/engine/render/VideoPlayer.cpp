/*
 * Plays by arithmetic on the world clock rather than by decoding anything: Play records a position
 * and a start time, and Update derives the current position from them. A URL first passes through
 * Prepare, whose work is done by the next Update, and a Play requested meanwhile is remembered
 * until then. Stop resets all of this state, and every setter calls it before changing its value.
 */
#include "engine/render/VideoPlayer.h"

#include "engine/render/Texture.h"
#include "engine/time/Time.h"

#include <filesystem>
#include <string_view>
#include <system_error>
#include <utility>

namespace Engine {

namespace {

// The local file an address names, or empty for an address the platform streams.
std::string LocalPath(std::string_view url) {
    constexpr std::string_view fileScheme = "file://";
    if (url.starts_with(fileScheme)) {
        return std::string(url.substr(fileScheme.size()));
    }
    return url.find("://") == std::string_view::npos ? std::string(url) : std::string();
}

} // namespace

void VideoPlayer::setClip(std::shared_ptr<VideoClip> clip) {
    Stop();
    _clip = std::move(clip);
}

void VideoPlayer::setSource(VideoSource source) {
    Stop();
    _source = source;
}

void VideoPlayer::setUrl(std::string url) {
    Stop();
    _url = std::move(url);
}

void VideoPlayer::Prepare() {
    if (_source != VideoSource::Url || _prepared) {
        return;
    }
    _preparing = true;
}

void VideoPlayer::FinishPreparing() {
    _preparing = false;
    const std::string path = LocalPath(_url);
    std::error_code error;
    // The error_code overload returns false on a file system error instead of throwing.
    if (_url.empty() || (!path.empty() && !std::filesystem::is_regular_file(path, error))) {
        // Cleared before the event, so a handler that calls Play again keeps its new request.
        _playWhenPrepared = false;
        errorReceived.Invoke(this, _url.empty() ? std::string("no URL to play") : "cannot open " + _url);
        return;
    }
    _prepared = true;
    _texture = std::make_shared<RenderTexture>(TextureWidth, TextureHeight);
    prepareCompleted.Invoke(this);
    // Tested after the event, because a handler that calls Stop also cancels the pending play.
    if (_playWhenPrepared) {
        _playWhenPrepared = false;
        Play();
    }
}

void VideoPlayer::Play() {
    if (_source == VideoSource::Url) {
        if (!_prepared) {
            _playWhenPrepared = true;
            Prepare();
            return;
        }
        _playedFrom = _time;
        _startedAt = Time::timeAsDouble();
        _playing = true;
        return;
    }
    if (!_clip) {
        return;
    }
    // Playing a finished clip starts it over; a clip paused midway goes on from where it was.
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
    _preparing = false;
    _prepared = false;
    _playWhenPrepared = false;
    _texture.reset();
}

void VideoPlayer::Update() {
    if (_preparing) {
        FinishPreparing();
        return;
    }
    if (!_playing) {
        return;
    }
    // Paused at 3 s and resumed at world time 10, the position at world time 12 is 3 + (12 - 10) =
    // 5.
    _time = _playedFrom + (Time::timeAsDouble() - _startedAt);
    if (_source == VideoSource::Url) {
        return;
    }
    if (!_clip) {
        return;
    }
    if (_time >= _clip->length) {
        _time = _clip->length;
        // Already stopped when the event is raised, so a handler can call Play to loop the clip.
        _playing = false;
        loopPointReached.Invoke(this);
    }
}

} // namespace Engine
