/*
 * Serves global gifts, news, pictures and score boards from memory. The setters store whole JSON
 * documents or picture bytes that the GET handlers send back, while scores are kept as rows and
 * ranked anew for each request. A posted score and one set directly go through the same
 * State::Post, so both obey the same rules. Handlers and setters share one state and take its lock
 * before touching it; the State methods take no lock themselves.
 */
#include "testbackend/FeedRoutes.h"

#include "testbackend/StateRoutes.h"
#include "testbackend/TestBackend.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <map>
#include <mutex>
#include <sstream>
#include <string_view>
#include <vector>

namespace VT {

using Json = nlohmann::ordered_json;

// Boards holds rows in the order they were posted, unsorted. Pictures is keyed by the full decoded
// request path, so news pictures and video thumbnails share one map.
struct FeedRoutes::State {
    struct Score {
        std::string Player;
        std::string Country;
        std::int64_t Scores = 0;
    };
    mutable std::mutex Lock;
    Json Gifts = Json::array();
    Json News = Json::array();
    Json League = Json::array();
    std::map<std::string, std::vector<Score>> Boards;
    std::map<std::string, std::string> Pictures;

    // Under the lock: best first, the earlier post first among equals.
    std::vector<Score> Board(const std::string& board, const std::string& country) const {
        std::vector<Score> rows;
        // An unknown board gives no rows instead of being created; an empty country means no
        // filter.
        if (const auto found = Boards.find(board); found != Boards.end()) {
            for (const Score& score : found->second) {
                if (country.empty() || score.Country == country) {
                    rows.push_back(score);
                }
            }
        }
        // The sort must be stable: the rows come in posting order, and that order decides between
        // equal scores.
        std::stable_sort(rows.begin(), rows.end(), [](const Score& a, const Score& b) { return a.Scores > b.Scores; });
        return rows;
    }
    // Under the lock: the player's one score on the board, replacing any before.
    void Post(const std::string& board, const std::string& player, const std::string& country, std::int64_t scores) {
        auto& rows = Boards[board];
        // Dropping the old row and appending the new one also renews the player's turn among
        // equals: if A and B both have 50 and A posts 50 again, B is ahead. A lower score replaces
        // a higher one as well.
        std::erase_if(rows, [&](const Score& score) { return score.Player == player; });
        rows.push_back({player, country, scores});
    }
    // The zero-based index in rows already ranked by Board, or -1 for a player without a row.
    // Filtered rows give the place within that country.
    static int Place(const std::vector<Score>& rows, const std::string& player) {
        const auto found =
            std::find_if(rows.begin(), rows.end(), [&](const Score& score) { return score.Player == player; });
        return found == rows.end() ? -1 : static_cast<int>(found - rows.begin());
    }
};

namespace {

// The decoded segments after "/top/v1/".
std::vector<std::string> Segments(const std::string& path) {
    std::vector<std::string> segments;
    std::string_view rest = std::string_view(path).substr(std::string_view("/top/v1/").size());
    while (!rest.empty()) {
        const std::size_t slash = rest.find('/');
        // Decoding after the split keeps an encoded slash inside its segment: "a%2Fb/US" gives
        // "a/b" and "US". A trailing slash adds no empty segment.
        segments.push_back(PercentDecode(rest.substr(0, slash)));
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
    }
    return segments;
}

} // namespace

FeedRoutes::FeedRoutes(TestBackend& backend) : _state(std::make_shared<State>()) {
    std::weak_ptr<State> weak = _state;
    RouteToState<State>(backend, weak, "GET", "/gifts/global/v1/", [](State& state, const BackendRequest&) {
        std::lock_guard lock(state.Lock);
        return JsonReply(200, state.Gifts.dump());
    });
    RouteToState<State>(backend, weak, "DELETE", "/gifts/global/v1/*", [](State& state, const BackendRequest& request) {
        const std::string id =
            PercentDecode(std::string_view(request.Path).substr(std::string_view("/gifts/global/v1/").size()));
        std::lock_guard lock(state.Lock);
        const auto before = state.Gifts.size();
        Json kept = Json::array();
        // Rebuilds the array without the matching gift; entries that are not objects are kept. If
        // the size has not shrunk, no gift had that id and the answer is 404.
        for (const Json& gift : state.Gifts) {
            if (!(gift.is_object() && gift.value("id", "") == id)) {
                kept.push_back(gift);
            }
        }
        state.Gifts = std::move(kept);
        return JsonReply(state.Gifts.size() < before ? 200 : 404);
    });
    RouteToState<State>(backend, weak, "GET", "/news/v1", [](State& state, const BackendRequest&) {
        std::lock_guard lock(state.Lock);
        return JsonReply(200, state.News.dump());
    });
    // Both prefixes can use the same handler because the stored keys include the prefix.
    for (const char* prefix : {PicturesPath, "/vi/"}) {
        RouteToState<State>(backend, weak, "GET", std::string(prefix) + "*", [](State& state, const BackendRequest& request) {
            std::lock_guard lock(state.Lock);
            const auto found = state.Pictures.find(PercentDecode(request.Path));
            if (found == state.Pictures.end()) {
                return BackendResponse{404, {}, ""};
            }
            return BackendResponse{200, {{"Content-Type", "application/octet-stream"}}, found->second};
        });
    }
    RouteToState<State>(backend, weak, "GET", "/leaderboard/v1", [](State& state, const BackendRequest&) {
        std::lock_guard lock(state.Lock);
        return JsonReply(200, state.League.dump());
    });
    RouteToState<State>(backend, weak, "POST", "/top/v1/*", [](State& state, const BackendRequest& request) {
        const std::optional<std::string> player = request.Header("X-Profile-Id");
        const std::vector<std::string> segments = Segments(request.Path);
        const Json body = Json::parse(request.Body, nullptr, false);
        // Broken JSON parses to a discarded value, which is_object turns down, so it gets the same
        // 400 as a missing player or score.
        if (!player || segments.size() != 1 || !body.is_object() || !body.contains("scores")) {
            return JsonReply(400);
        }
        std::lock_guard lock(state.Lock);
        state.Post(segments[0], *player, body.value("country", ""), body["scores"].get<std::int64_t>());
        return JsonReply(200);
    });
    RouteToState<State>(backend, weak, "GET", "/top/v1/*", [](State& state, const BackendRequest& request) {
        const std::vector<std::string> segments = Segments(request.Path);
        const std::string player = request.Header("X-Profile-Id").value_or("");
        if (segments.empty() || segments.size() > 2) {
            return JsonReply(404);
        }
        std::lock_guard lock(state.Lock);
        // "rank" and "ranks" are tested before the second segment is taken for a country, so
        // neither can name one.
        if (segments.size() == 2 && segments[1] == "rank") {
            const int place = State::Place(state.Board(segments[0], {}), player);
            return place < 0 ? JsonReply(404) : JsonReply(200, std::to_string(place));
        }
        if (segments.size() == 2 && segments[1] == "ranks") {
            // The board is ranked once and reused for each id asked about; ids without a score are
            // left out of the answer.
            const auto rows = state.Board(segments[0], {});
            Json ranks = Json::object();
            std::stringstream ids(request.QueryParameter("playerIds").value_or(""));
            for (std::string id; std::getline(ids, id, ',');) {
                if (const int place = State::Place(rows, id); place >= 0) {
                    ranks[id] = place;
                }
            }
            return JsonReply(200, ranks.dump());
        }
        // With a country, both the list and the caller's rank below count only that country's
        // rows.
        const auto rows = state.Board(segments[0], segments.size() == 2 ? segments[1] : std::string());
        const std::size_t offset = std::stoul(request.QueryParameter("offset").value_or("0"));
        const std::size_t limit = std::stoul(request.QueryParameter("limit").value_or("100"));
        Json top = Json::array();
        // An offset past the end gives an empty list. With 5 rows, offset 3 and limit 10, the last
        // 2 rows are sent.
        for (std::size_t i = offset; i < rows.size() && top.size() < limit; ++i) {
            top.push_back({{"userId", rows[i].Player}, {"scores", rows[i].Scores}, {"delta", 0}});
        }
        // The rank is looked up in all the rows, not just the page sent, and is -1 for a player
        // without a score.
        return JsonReply(200, Json{{"rank", State::Place(rows, player)}, {"top", std::move(top)}}.dump());
    });
}

FeedRoutes::~FeedRoutes() = default;

void FeedRoutes::SetGlobalGifts(std::string json) {
    std::lock_guard lock(_state->Lock);
    // Parsing throws on malformed JSON before the assignment, so the previous gifts stay in place.
    _state->Gifts = Json::parse(json);
}

// Reflects the deletions made through the route, so it shows which gifts are still unclaimed.
std::string FeedRoutes::GlobalGifts() const {
    std::lock_guard lock(_state->Lock);
    return _state->Gifts.dump();
}

void FeedRoutes::SetNews(std::string json) {
    std::lock_guard lock(_state->Lock);
    _state->News = Json::parse(json);
}

void FeedRoutes::SetPicture(const std::string& name, std::string bytes) {
    std::lock_guard lock(_state->Lock);
    // The name is stored in decoded form, because the handler decodes the path before the lookup:
    // "a b.png" is found by a request for "a%20b.png".
    _state->Pictures[PicturesPath + name] = std::move(bytes);
}

void FeedRoutes::SetVideoThumbnail(const std::string& videoId, std::string bytes) {
    std::lock_guard lock(_state->Lock);
    _state->Pictures["/vi/" + videoId + "/0.jpg"] = std::move(bytes);
}

void FeedRoutes::SetLeagueBoard(std::string json) {
    std::lock_guard lock(_state->Lock);
    _state->League = Json::parse(json);
}

void FeedRoutes::SetScore(const std::string& board, const std::string& userId, const std::string& country,
                          std::int64_t scores) {
    std::lock_guard lock(_state->Lock);
    _state->Post(board, userId, country, scores);
}

} // namespace VT
