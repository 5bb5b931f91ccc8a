/*
 * Reads video ids out of links and answers stream listings from one table shared by the process.
 * The scripting calls fill the table; GetStreams copies the entry for its id and posts the copy to
 * the main thread's queue, so a later script does not change an answer already posted. A lock
 * guards the table, while parsing touches no shared state.
 */
#include "sdk/video/VideoSite.h"

#include <map>
#include <mutex>
#include <utility>

namespace Sdk {

namespace {

struct Scripts {
    std::mutex Lock;
    std::map<std::string, MediaStreamsResult> Answers;
};

Scripts& TheScripts() {
    // Built on first use, which the language makes safe when several threads arrive at once.
    static Scripts scripts;
    return scripts;
}

constexpr std::size_t IdLength = 11;

bool IsIdCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
}

// The id at the start of the text, ended by the text's end or a separator of the link's parts.
std::optional<std::string> IdAt(std::string_view text) {
    if (text.size() < IdLength) {
        return std::nullopt;
    }
    for (std::size_t i = 0; i < IdLength; ++i) {
        if (!IsIdCharacter(text[i])) {
            return std::nullopt;
        }
    }
    // The twelfth character decides: "abcdefghijk&t=5" gives "abcdefghijk", but "abcdefghijkl"
    // gives none, because a longer word is not cut down to an id.
    if (text.size() > IdLength && text[IdLength] != '&' && text[IdLength] != '?' && text[IdLength] != '#' &&
        text[IdLength] != '/') {
        return std::nullopt;
    }
    return std::string(text.substr(0, IdLength));
}

} // namespace

VideoSiteClient::VideoSiteClient(std::shared_ptr<Engine::MainThreadQueue> mainThread)
    : _mainThread(std::move(mainThread)) {}

std::optional<std::string> VideoSiteClient::ParseVideoId(std::string_view link) {
    for (std::string_view scheme : {"https://", "http://"}) {
        if (link.starts_with(scheme)) {
            link.remove_prefix(scheme.size());
            break;
        }
    }
    for (std::string_view host : {"www.", "m."}) {
        if (link.starts_with(host)) {
            link.remove_prefix(host.size());
            break;
        }
    }
    if (link.starts_with("youtu.be/")) {
        return IdAt(link.substr(9));
    }
    if (!link.starts_with("youtube.com/")) {
        return std::nullopt;
    }
    link.remove_prefix(12);
    for (std::string_view path : {"embed/", "shorts/", "v/"}) {
        if (link.starts_with(path)) {
            return IdAt(link.substr(path.size()));
        }
    }
    if (!link.starts_with("watch?")) {
        return std::nullopt;
    }
    link.remove_prefix(6);
    // The v parameter, wherever it stands in the query.
    while (!link.empty()) {
        const std::size_t end = link.find('&');
        const std::string_view parameter = link.substr(0, end);
        if (parameter.starts_with("v=")) {
            // For "t=5&v=abcdefghijk&x=1" the first round drops "t=5&" and the second passes
            // "abcdefghijk&x=1" on. The first v parameter settles the result, even when its id is
            // malformed.
            return IdAt(link.substr(2));
        }
        // The last parameter has no '&' after it. Without this stop, npos + 1 would wrap to 0,
        // nothing would be removed and the loop would not end.
        if (end == std::string_view::npos) {
            break;
        }
        link.remove_prefix(end + 1);
    }
    return std::nullopt;
}

void VideoSiteClient::GetStreams(const std::string& videoId, std::function<void(const MediaStreamsResult&)> onDone) {
    ++_requests;
    MediaStreamsResult answer;
    {
        Scripts& scripts = TheScripts();
        std::lock_guard lock(scripts.Lock);
        const auto found = scripts.Answers.find(videoId);
        if (found == scripts.Answers.end()) {
            answer.Error = "Video '" + videoId + "' is unavailable";
        } else {
            answer = found->second;
        }
    }
    // The task holds its own answer and callback and nothing of the client, so it can run after
    // the client is gone.
    _mainThread->Post([answer = std::move(answer), onDone = std::move(onDone)] { onDone(answer); });
}

void VideoSiteClient::Script(const std::string& videoId, std::vector<MediaStream> streams) {
    Scripts& scripts = TheScripts();
    std::lock_guard lock(scripts.Lock);
    // Replaces any earlier answer for the id, a failure included. An empty list still counts as
    // success, because Error stays unset.
    scripts.Answers[videoId] = MediaStreamsResult{std::nullopt, std::move(streams)};
}

void VideoSiteClient::ScriptFailure(const std::string& videoId, std::string error) {
    Scripts& scripts = TheScripts();
    std::lock_guard lock(scripts.Lock);
    scripts.Answers[videoId] = MediaStreamsResult{std::move(error), {}};
}

void VideoSiteClient::ClearScripts() {
    Scripts& scripts = TheScripts();
    std::lock_guard lock(scripts.Lock);
    scripts.Answers.clear();
}

} // namespace Sdk
