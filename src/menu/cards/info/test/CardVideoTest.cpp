/*
 * Tests card videos from the choice of a stream to the picture on screen. The first tests call the
 * helpers for streams, links and file names directly. CardVideoTest then runs CardInfoVideoHelper
 * against a local backend: a link is resolved to a stream address, the body is downloaded and the
 * file is kept under the card's id. CardVideoPlayerTest puts a player on top of that service and
 * checks when its image and video turn on and off. Answers arrive on later frames, so the tests
 * pump the runtime before they look.
 */
#include "menu/cards/info/CardVideo.h"

#include "backend/client/RootCertificatesLoader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/log/Log.h"
#include "engine/render/VideoPlayer.h"
#include "engine/resources/Paths.h"
#include "engine/time/Clock.h"
#include "engine/tls/CertificateStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiChild.h"
#include "testbackend/TestBackend.h"
#include "testing/FramePump.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace VT::MainMenu {
namespace {

using Quality = Sdk::VideoQuality;

// The two flags say that the stream has picture and no sound, the only kind ChooseStream accepts.
Sdk::MediaStream VideoOnly(Quality quality, std::string url) {
    return {std::move(url), quality, true, false};
}

// The request is a minimum: with 720 asked, 1080 will do but 480 gives nothing. The streams are in
// no set order, so the lowest that reaches the request wins over the first listed, and on a tie
// the last listed wins.
TEST(CardVideoStreamTest, ChoosesTheLowestVideoOnlyStreamThatReachesTheRequest) {
    struct Case {
        const char* name;
        std::vector<Sdk::MediaStream> streams;
        Quality request;
        std::optional<std::string> chosen;
    };
    const std::vector<Case> cases = {
        {"one below, on and above the request",
         {VideoOnly(Quality::Medium480, "480"), VideoOnly(Quality::High720, "720"),
          VideoOnly(Quality::High1080, "1080")},
         Quality::High720,
         "720"},
        {"only one above", {VideoOnly(Quality::High1080, "1080")}, Quality::High720, "1080"},
        {"only one below", {VideoOnly(Quality::Medium480, "480")}, Quality::High720, std::nullopt},
        {"listed highest first",
         {VideoOnly(Quality::High2160, "2160"), VideoOnly(Quality::High1080, "1080"),
          VideoOnly(Quality::High1440, "1440")},
         Quality::High720,
         "1080"},
        {"two of the same level: the last listed",
         {VideoOnly(Quality::High720, "first"), VideoOnly(Quality::High1080, "1080"),
          VideoOnly(Quality::High720, "second")},
         Quality::High720,
         "second"},
        {"a stream with sound is passed over",
         {{"muxed", Quality::High720, true, true}, VideoOnly(Quality::High1080, "1080")},
         Quality::High720,
         "1080"},
        {"a sound-only stream is passed over",
         {{"sound", Quality::High720, false, true}},
         Quality::Low144,
         std::nullopt},
    };
    for (const Case& c : cases) {
        const std::optional<Sdk::MediaStream> chosen = CardInfoVideoHelper::ChooseStream(c.streams, c.request);
        EXPECT_EQ(chosen ? std::optional<std::string>(chosen->Url) : std::nullopt, c.chosen) << c.name;
    }
}

// An id has exactly eleven characters; five or twelve are refused, not padded or cut. The host and
// the kind of path count too: the channel link carries eleven fitting characters and still gives
// nothing, while a link without a scheme is read.
TEST(CardVideoStreamTest, ReadsTheVideoIdOfTheSitesLinksOnly) {
    const std::vector<std::pair<std::string, std::optional<std::string>>> cases = {
        {"https://www.youtube.com/watch?v=dQw4w9WgXcQ", "dQw4w9WgXcQ"},
        {"https://www.youtube.com/watch?feature=share&v=dQw4w9WgXcQ&t=10", "dQw4w9WgXcQ"},
        {"https://youtu.be/dQw4w9WgXcQ?t=3", "dQw4w9WgXcQ"},
        {"youtube.com/embed/dQw4w9WgXcQ", "dQw4w9WgXcQ"},
        {"https://m.youtube.com/shorts/dQw4w9WgXcQ", "dQw4w9WgXcQ"},
        {"https://www.youtube.com/watch?v=short", std::nullopt},
        {"https://www.youtube.com/watch?v=dQw4w9WgXcQx", std::nullopt},
        {"https://www.youtube.com/channel/dQw4w9WgXcQ", std::nullopt},
        {"https://example.com/watch?v=dQw4w9WgXcQ", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [link, id] : cases) {
        EXPECT_EQ(Sdk::VideoSiteClient::ParseVideoId(link), id) << link;
    }
}

// Of the names made of dots, only the exact . and .. are refused, so ..x passes. A separator of
// either kind makes the name a path.
TEST(CardVideoStreamTest, OnlyAPlainFileNameNamesACachedVideo) {
    // The explicit length keeps the zero byte inside the last string; without it the text would
    // end at a and count as plain.
    const std::vector<std::pair<std::string, bool>> cases = {
        {"200002", true}, {"..x", true},  {"", false},     {".", false},
        {"..", false},    {"a/b", false}, {"a\\b", false}, {std::string("a\0b", 3), false},
    };
    for (const auto& [id, plain] : cases) {
        EXPECT_EQ(CardInfoVideoHelper::IsPlainFileName(id), plain) << id;
    }
}

constexpr const char* Link = "https://www.youtube.com/watch?v=abcdefghijk";
// Leads to the same video id as Link in another form, which lets one video be asked for under two
// cards.
constexpr const char* OtherLink = "https://youtu.be/abcdefghijk";

// The service on a menu object, its video-site client scripted to stream from the test backend.
struct CardVideoTest : ::testing::Test {
    Engine::Testing::TempDir data;
    TestBackend backend;
    std::shared_ptr<Engine::ManualClock> clock = std::make_shared<Engine::ManualClock>();
    std::unique_ptr<Engine::Runtime> runtime;
    Engine::LogCapture log;
    CardInfoVideoHelper* helper = nullptr;
    // Atomic, so that the route's handler may count on another thread than the test that reads it.
    std::atomic<int> fetches{0};
    // The route reads body and status at each request, so a test changes the next answer by
    // assigning them.
    std::string body = "frames of a card";
    int status = 200;

    // The order matters: the data path is set before the helper exists, because the helper makes
    // its Video folder there, and the backend is started before its addresses are scripted.
    void SetUp() override {
        Engine::Paths::SetPersistentDataPath(data.Path().string());
        ASSERT_TRUE(backend.Start());
        // Lets the client's TLS accept the certificate of the test backend.
        DefaultRootStore()->LoadFromFile(backend.CaStore());
        backend.Route("GET", "/videos/*", [this](const BackendRequest&) {
            ++fetches;
            return BackendResponse{status, {{"Content-Type", "video/mp4"}}, body};
        });
        // Only 480 and 720 are on offer for this id, so a request for 1080 has to fail.
        Sdk::VideoSiteClient::Script("abcdefghijk", {VideoOnly(Quality::Medium480, backend.Url("/videos/480")),
                                                     VideoOnly(Quality::High720, backend.Url("/videos/720"))});
        runtime = std::make_unique<Engine::Runtime>(clock);
        helper = Engine::GameObject::Create("Videos").AddComponent<CardInfoVideoHelper>();
    }

    // The runtime ends first, while the scripts and data path are still in place. Those two are
    // static and would otherwise carry over into the next test.
    void TearDown() override {
        runtime.reset();
        Sdk::VideoSiteClient::ClearScripts();
        Engine::Paths::SetPersistentDataPath({});
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            runtime->RunFrames(1, Testing::Dt);
        }
    }

    bool Until(const std::function<bool()>& done) {
        return Testing::RunFramesUntil(*runtime, [&] {
            Testing::AwaitPosted(*runtime);
            return done();
        });
    }

    std::filesystem::path Cached(const std::string& cardId) const { return data.Path() / "Video" / (cardId + ".mp4"); }

    static std::string Read(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    // Returns an empty value when the helper has not completed within the frames Until allows, so
    // callers check the result and need no flag of their own.
    std::optional<std::string> CachePath(const std::string& cardId, const std::string& link = Link) {
        std::optional<std::string> path;
        helper->GetVideoPlaybackPath(cardId, link, Quality::High720, [&](const std::string& got) { path = got; });
        Until([&] { return path.has_value(); });
        return path;
    }
};

TEST_F(CardVideoTest, ALinkIsResolvedOnceAndTheSecondCallCompletesAtOnce) {
    EXPECT_TRUE(std::filesystem::is_directory(data.Path() / "Video")) << "the service makes its folder";
    std::optional<std::string> first;
    helper->GetVideoUrl(Link, Quality::High720, [&](const std::string& url) { first = url; });
    EXPECT_FALSE(first) << "the client answers on a later frame";
    ASSERT_TRUE(Until([&] { return first.has_value(); }));
    EXPECT_EQ(*first, backend.Url("/videos/720"));
    std::optional<std::string> second;
    // A fresh choice for 144 would give the 480 stream, so getting the 720 address shows that the
    // stored one was used.
    helper->GetVideoUrl(Link, Quality::Low144, [&](const std::string& url) { second = url; });
    EXPECT_EQ(second, first) << "the stored address, whatever the quality asked";
    EXPECT_EQ(helper->Client().RequestCount(), 1U);
}

// Each case fails for its own reason: no id in the link, an error from the site, an id that was
// not scripted, and no stream high enough. The log texts differ, so one case's message cannot
// satisfy the next.
TEST_F(CardVideoTest, AFailedResolutionCompletesNothingAndIsLogged) {
    Sdk::VideoSiteClient::ScriptFailure("zzzzzzzzzzz", "network down");
    struct Case {
        std::string link;
        Quality quality;
        const char* logged;
    };
    const std::vector<Case> cases = {
        {"https://example.com/clip", Quality::High720, "No video id in the link"},
        {"https://youtu.be/zzzzzzzzzzz", Quality::High720, "network down"},
        {"https://youtu.be/unscripted0", Quality::High720, "unavailable"},
        {Link, Quality::High1080, "no video stream of 1080 lines or more"},
    };
    for (const Case& c : cases) {
        bool completed = false;
        helper->GetVideoUrl(c.link, c.quality, [&](const std::string&) { completed = true; });
        Frames(3);
        EXPECT_FALSE(completed) << c.link;
        EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, c.logged)) << c.link;
    }
}

TEST_F(CardVideoTest, AVideoIsDownloadedOncePerCardIntoAFileNamedByTheCard) {
    const std::optional<std::string> path = CachePath("200002");
    ASSERT_TRUE(path);
    EXPECT_EQ(std::filesystem::path(*path), Cached("200002"));
    EXPECT_EQ(Read(Cached("200002")), body);
    EXPECT_FALSE(std::filesystem::exists(Cached("200002").string() + ".part"));
    EXPECT_EQ(fetches, 1);

    // Had the card been fetched again, this new answer would show in its file.
    body = "changed";
    EXPECT_EQ(CachePath("200002"), path) << "a cached card";
    EXPECT_EQ(fetches, 1) << "is not fetched again";
    EXPECT_EQ(Read(Cached("200002")), "frames of a card");

    // The cache goes by card and not by video, so the same video is fetched and stored again for
    // another card, this time with the changed body.
    EXPECT_EQ(CachePath("200003", OtherLink), Cached("200003").string()) << "another card with the same video";
    EXPECT_EQ(fetches, 2);
    EXPECT_EQ(Read(Cached("200003")), "changed");
}

TEST_F(CardVideoTest, AFailedDownloadWritesNothingAndCompletesNothing) {
    status = 404;
    bool completed = false;
    helper->GetVideoPlaybackPath("200002", Link, Quality::High720, [&](const std::string&) { completed = true; });
    ASSERT_TRUE(Until([&] { return log.Contains(Engine::LogLevel::Error, "Error while downloading Video: "); }));
    // Two more frames after the logged error, to catch a completion that came late.
    Frames(2);
    EXPECT_FALSE(completed);
    EXPECT_FALSE(std::filesystem::exists(Cached("200002")));
}

// The cap includes its own value: the 16 byte body passes at 16 and is dropped at 15, with neither
// a finished nor a partial file left behind.
TEST_F(CardVideoTest, ABodyOverTheCapIsDroppedAndOneAtTheCapIsKept) {
    helper->_maxVideoBytes = body.size();
    EXPECT_TRUE(CachePath("at"));
    EXPECT_EQ(Read(Cached("at")), body);

    helper->_maxVideoBytes = body.size() - 1;
    bool completed = false;
    helper->GetVideoPlaybackPath("over", Link, Quality::High720, [&](const std::string&) { completed = true; });
    ASSERT_TRUE(Until([&] { return log.Contains(Engine::LogLevel::Error, "over the limit"); }));
    Frames(2);
    EXPECT_FALSE(completed);
    EXPECT_FALSE(std::filesystem::exists(Cached("over")));
    EXPECT_FALSE(std::filesystem::exists(Cached("over").string() + ".part"));
}

// Completion does not prove that the file exists: a failed write is logged, and the caller still
// gets the path it would have had.
TEST_F(CardVideoTest, AFailedWriteIsLoggedAndStillCompletesWithThePath) {
    // A file where the folder should be.
    std::filesystem::remove_all(data.Path() / "Video");
    std::ofstream(data.Path() / "Video") << "not a folder";
    EXPECT_EQ(CachePath("200002"), Cached("200002").string());
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "Error while saving Video File: "));
}

// The id becomes part of a path, so it is checked before the link is resolved: the client sees no
// request and the backend no fetch.
TEST_F(CardVideoTest, ACardIdThatIsNoPlainFileNameNamesNoFile) {
    for (const std::string id : {"", "..", "../escape", "sub/dir"}) {
        bool completed = false;
        helper->GetVideoPlaybackPath(id, Link, Quality::High720, [&](const std::string&) { completed = true; });
        Frames(3);
        EXPECT_FALSE(completed) << id;
        EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "names no video file")) << id;
    }
    EXPECT_EQ(helper->Client().RequestCount(), 0U);
    // Where ../escape would land if it were joined to the Video folder.
    EXPECT_FALSE(std::filesystem::exists(data.Path() / "escape.mp4"));
    EXPECT_EQ(fetches, 0);
}

// Only the registered service clears the slot: destroying the duplicate leaves it as it was,
// destroying the first sets it to null.
TEST_F(CardVideoTest, ASecondServiceLogsAndTheFirstStaysRegistered) {
    Engine::GameObject& second = Engine::GameObject::Create("Second");
    second.AddComponent<CardInfoVideoHelper>();
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "Duplicate instance of CardInfoVideoHelper singleton!"));
    EXPECT_EQ(CardInfoVideoHelper::Instance(), helper);
    Engine::Object::DestroyImmediate(&second);
    EXPECT_EQ(CardInfoVideoHelper::Instance(), helper) << "the duplicate leaves the slot alone";
    Engine::Object::DestroyImmediate(&helper->gameObject());
    EXPECT_EQ(CardInfoVideoHelper::Instance(), nullptr);
}

// The player on an object of its own, with its image and the engine's video player.
struct CardVideoPlayerTest : CardVideoTest {
    CardInfoVideoPlayer* player = nullptr;
    Engine::RawImage* image = nullptr;
    Engine::VideoPlayer* video = nullptr;

    void SetUp() override {
        CardVideoTest::SetUp();
        Engine::GameObject& object = Engine::GameObject::Create("Player");
        image = object.AddComponent<Engine::RawImage>();
        // Starts off, so that finding the image enabled later shows that playback turned it on.
        image->setEnabled(false);
        video = object.AddComponent<Engine::VideoPlayer>();
        player = object.AddComponent<CardInfoVideoPlayer>();
        player->_rawImage = image;
        player->_videoPlayer = video;
    }
};

TEST_F(CardVideoPlayerTest, PlaysTheCachedFileOrTheStreamOnceTheVideoIsPrepared) {
    struct Case {
        CardInfoVideoPlayer::PlaybackType type;
        std::string url;
    };
    const std::vector<Case> cases = {
        {CardInfoVideoPlayer::PlaybackType::File, Cached("200002").string()},
        {CardInfoVideoPlayer::PlaybackType::Url, backend.Url("/videos/720")},
    };
    // Stop at the end of a round clears image and texture, so the second case starts as dark as
    // the first. The stream type plays the address itself, so the fetch count stays at the one
    // made for the file.
    for (const Case& c : cases) {
        player->_type = c.type;
        player->Play("200002", Link);
        ASSERT_TRUE(Until([&] { return video->isPlaying(); })) << c.url;
        EXPECT_EQ(video->url(), c.url);
        EXPECT_EQ(video->source(), Engine::VideoSource::Url);
        EXPECT_TRUE(image->enabled());
        ASSERT_NE(image->texture(), nullptr);
        EXPECT_EQ(image->texture(), video->texture());

        player->Stop();
        EXPECT_FALSE(video->isPlaying());
        EXPECT_FALSE(image->enabled());
        EXPECT_EQ(image->texture(), nullptr);
    }
    EXPECT_EQ(fetches, 1) << "only the file type downloads";
}

// The download belongs to the helper on another object and goes on; only playback depends on the
// player being active. The video's address stays empty, so playback was not even begun.
TEST_F(CardVideoPlayerTest, AnInactivePlayerDownloadsButDoesNotPlay) {
    player->gameObject().SetActive(false);
    player->Play("200002", Link);
    ASSERT_TRUE(Until([&] { return std::filesystem::exists(Cached("200002")); }));
    Frames(5);
    EXPECT_FALSE(video->isPlaying());
    EXPECT_FALSE(image->enabled());
    EXPECT_TRUE(video->url().empty());
}

// Stop is not called here: turning the object off has to do the same by itself.
TEST_F(CardVideoPlayerTest, DeactivatingThePlayerStopsItsVideo) {
    player->_type = CardInfoVideoPlayer::PlaybackType::Url;
    player->Play("200002", Link);
    ASSERT_TRUE(Until([&] { return video->isPlaying(); }));
    player->gameObject().SetActive(false);
    EXPECT_FALSE(video->isPlaying());
    EXPECT_FALSE(image->enabled());
}

// PlayVideoFromFile does not go through the service, so the bad path reaches the video player,
// whose error event names the file.
TEST_F(CardVideoPlayerTest, AMissingFileFailsInTheVideoPlayerAndShowsNothing) {
    std::string error;
    video->errorReceived += [&](Engine::VideoPlayer*, const std::string& text) { error = text; };
    player->PlayVideoFromFile((data.Path() / "Video" / "missing.mp4").string());
    Frames(5);
    EXPECT_NE(error.find("missing.mp4"), std::string::npos);
    EXPECT_FALSE(video->isPlaying());
    EXPECT_FALSE(image->enabled());
}

} // namespace
} // namespace VT::MainMenu
