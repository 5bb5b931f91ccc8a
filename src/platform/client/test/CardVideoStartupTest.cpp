/*
 * Plays a card's video through the card window of a started client. A scripted video site gives
 * out two stream addresses on the test backend, the player downloads the video into the data
 * folder and plays that file. The test runs the same play, check and hide steps twice, so the
 * second pass finds the file already on disk. A counter in the backend's route records each
 * download across both passes.
 */
#include "data/records/CardServerData.h"
#include "data/registry/RegistryData.h"
#include "engine/core/GameObject.h"
#include "engine/render/VideoPlayer.h"
#include "engine/ui/Image.h"
#include "menu/cards/info/CardInfoWindow.h"
#include "menu/cards/info/CardVideo.h"
#include "profile/model/Profile.h"
#include "sdk/video/VideoSite.h"
#include "testing/client/ClientStartupFixture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace VT {
namespace {

constexpr const char* VideoLink = "https://www.youtube.com/watch?v=cardvideo01";

// The client as its executable starts it; the video site's stand-in streams the card's video from the test backend.
struct CardVideoStartupTest : Testing::ClientStartupFixture {
    CardVideoStartupTest() : ClientStartupFixture("player-1") {}

    // Atomic, so the route handler's increment and the test's read stay correct even when they run
    // on different threads.
    std::atomic<int> fetches{0};

    void SetUp() override {
        ClientStartupFixture::SetUp();
        WriteAsset("DataContainers/Server/Cards/c1", "WeaponCardServerData", R"("Id": "c1", "Rarity": 0)");
        // The wildcard covers both scripted streams, so the count is right whichever quality the
        // player picks.
        backend.Route("GET", "/streams/*", [this](const BackendRequest&) {
            ++fetches;
            return BackendResponse{200, {{"Content-Type", "video/mp4"}}, "the card's frames"};
        });
        // The script's key is the id at the end of VideoLink; a different id there would leave the
        // link without streams.
        Sdk::VideoSiteClient::Script("cardvideo01", {{backend.Url("/streams/1080"), Sdk::VideoQuality::High1080},
                                                     {backend.Url("/streams/720"), Sdk::VideoQuality::High720}});
    }

    void TearDown() override {
        Sdk::VideoSiteClient::ClearScripts();
        ClientStartupFixture::TearDown();
    }
};

TEST_F(CardVideoStartupTest, TheCardWindowsPlayerDownloadsTheCardsVideoOnceAndPlaysItWhileTheWindowIsOpen) {
    Launch();
    ASSERT_NE(MainMenu::CardInfoVideoHelper::Instance(), nullptr) << "the menu holds the video service";
    MainMenu::CardInfoWindow* window = MainMenu::CardInfoWindow::Instance();
    ASSERT_NE(window, nullptr);
    // The window has not been opened yet, so the search has to include inactive children.
    auto* player = window->gameObject().GetComponentInChildren<MainMenu::CardInfoVideoPlayer>(true);
    ASSERT_NE(player, nullptr) << "the card window holds a video player";
    Engine::VideoPlayer* video = player->_videoPlayer.Get();
    Engine::RawImage* image = player->_rawImage.Get();
    ASSERT_NE(video, nullptr);
    ASSERT_NE(image, nullptr);
    const std::filesystem::path file = data.Path() / "Video" / "c1.mp4";

    window->OpenWindow(Profile::Current(), RegistryData::GetDataById<DataContainers::CardServerData>("c1"), false,
                       false);
    runtime->RunFrames(5, 0.02);
    ASSERT_TRUE(player->gameObject().activeInHierarchy());
    for (int opening = 0; opening < 2; ++opening) {
        player->Play("c1", VideoLink);
        ASSERT_TRUE(Until([&] { return video->isPlaying(); })) << opening;
        EXPECT_EQ(video->url(), file.string());
        EXPECT_TRUE(image->enabled());
        EXPECT_EQ(image->texture(), video->texture());
        std::ifstream in(file, std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "the card's frames");
        // Still 1 in the second pass: a fresh download there would make it 2.
        EXPECT_EQ(fetches, 1) << "the cached file is not fetched again";

        window->HideWindow(true);
        runtime->RunFrames(2, 0.02);
        EXPECT_FALSE(video->isPlaying()) << "a closed window's video stops";
        EXPECT_FALSE(image->enabled());
        // Opened again so that the next pass starts, like the first, with an open window.
        window->OpenWindow(Profile::Current(), RegistryData::GetDataById<DataContainers::CardServerData>("c1"), false,
                           false);
        runtime->RunFrames(5, 0.02);
    }
}

} // namespace
} // namespace VT
