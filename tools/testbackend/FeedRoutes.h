#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace VT {

class TestBackend;

// The backend's global gifts, news and leaderboards on a TestBackend. Requests that act for a player name
// it in "X-Profile-Id". Thread-safe.
//   GET    /gifts/global/v1/           the global gifts set (a JSON array); DELETE /gifts/global/v1/<id> takes one
//   GET    /news/v1                    the news set (a JSON array)
//   POST   /top/v1/<board>             {"country","scores"}: the player's score on that board
//   GET    /top/v1/<board>[/<country>] {"rank":<the player's place>,"top":[{"userId","scores","delta":0}...]},
//                                      best first, optionally "offset" and "limit"
//   GET    /top/v1/<board>/rank        the player's zero-based place (404 without a score)
//   GET    /top/v1/<board>/ranks?playerIds=a,b  {"<id>":<place>} for the players with a score
//   GET    /leaderboard/v1             the league board set (a JSON array of profiles)
class FeedRoutes {
public:
    explicit FeedRoutes(TestBackend& backend);
    ~FeedRoutes();
    FeedRoutes(const FeedRoutes&) = delete;
    FeedRoutes& operator=(const FeedRoutes&) = delete;

    void SetGlobalGifts(std::string json);
    std::string GlobalGifts() const;
    void SetNews(std::string json);
    // The news pictures, served under PicturesPath by name (letter case counts, the query is ignored), and the
    // video thumbnails under "/vi/<video id>/0.jpg"; one with no picture answers 404.
    static constexpr const char* PicturesPath = "/news/pictures/";
    void SetPicture(const std::string& name, std::string bytes);
    void SetVideoThumbnail(const std::string& videoId, std::string bytes);
    void SetLeagueBoard(std::string json);
    // The player's score on the board, as a post of it would leave it.
    void SetScore(const std::string& board, const std::string& userId, const std::string& country, std::int64_t scores);

private:
    struct State;
    std::shared_ptr<State> _state;
};

} // namespace VT
