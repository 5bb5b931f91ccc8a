/*
 * Checks how BundleLoader finds a bundle's version, downloads it, verifies its CRC and caches it
 * on disk. A test gives the test backend a bundle, hands the loader its version list, calls Load
 * and runs frames until the answer is in; the callbacks leave their trail in events and completed.
 * Replacing the loader over the same cache folder stands for a later run of the program, since
 * only the files carry over.
 */
#include "app/BundleLoader.h"

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/http/HttpClient.h"
#include "engine/log/Log.h"
#include "engine/time/Clock.h"
#include "testbackend/BundleRoutes.h"
#include "testbackend/TestBackend.h"
#include "testing/FramePump.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace VT {
namespace {

// The CRC is a decimal string; left empty, the download is accepted unchecked.
DataContainers::PairBundleIdVersion Entry(std::string id, std::uint32_t version, std::string crc = {}) {
    DataContainers::PairBundleIdVersion entry;
    entry.BundleId = std::move(id);
    entry.Version = version;
    entry.CRC = std::move(crc);
    return entry;
}

// A loader whose content host is the test backend, with the endpoint folder "endpoint".
struct BundleLoaderTest : ::testing::Test {
    Engine::LogCapture log;
    Engine::Runtime runtime{std::make_shared<Engine::ManualClock>()};
    TestBackend backend;
    std::unique_ptr<BundleRoutes> bundles;
    // Owned by its game object. MakeLoader points this at a new loader but does not destroy the
    // old one, so a test that starts a new run destroys it first.
    BundleLoader* loader = nullptr;
    std::vector<std::string> events;
    std::shared_ptr<const AssetBundle> completed;

    Engine::Testing::TempDir cache;

    void SetUp() override {
        ASSERT_TRUE(backend.Start());
        bundles = std::make_unique<BundleRoutes>(backend, "/endpoint/Bundles/");
        MakeLoader();
    }
    // A loader as a fresh run makes it, over the same cache folder.
    void MakeLoader() {
        loader = Engine::GameObject::Create("Bundles").AddComponent<BundleLoader>();
        // The client is given the backend's own certificate store, because the loader's addresses
        // are https.
        loader->Client = std::make_shared<Engine::HttpClient>(
            runtime.Loop().MainThread(), std::make_shared<Engine::CertificateStore>(backend.CaStore()));
        loader->ContentHost = backend.Host();
        loader->DefaultEndpoint = "endpoint";
        loader->CacheFolder = cache.Path().string();
    }

    // Resets completed, so a bundle from an earlier load cannot satisfy a check. The events are
    // kept, and a test that compares them exactly clears them itself.
    void Load(const std::string& id) {
        completed = nullptr;
        loader->LoadAssetBundle(
            id, [this](const std::map<std::string, std::string>&) { events.push_back("started"); },
            [this](float fraction, float bytes) {
                events.push_back("progress " + std::to_string(static_cast<int>(fraction * 100)) + " " +
                                 std::to_string(static_cast<int>(bytes)));
            },
            [this](const std::shared_ptr<const AssetBundle>& bundle) {
                events.push_back("completed");
                completed = bundle;
            });
    }
    // Frames until the backend answered count requests and the client's answers came in.
    void Settle() {
        // Nothing is in flight before the request goes out either, so the request count has to be
        // checked as well. A load served from the cache sends no request, and the wait then runs
        // to its limit.
        Testing::RunFramesUntil(
            runtime, [this] { return loader->Client->InFlight() == 0 && backend.RequestCount() > 0; }, 20, 0.02);
        // Another 0.4 s of frames lets the loader act on the finished answer.
        runtime.RunFrames(20, 0.02);
    }
    bool Logged(const std::string& text) const { return log.Contains(text); }
};

TEST_F(BundleLoaderTest, AnIdMatchesItsEntryIgnoringCaseAndIsKeptUnderTheIdAskedFor) {
    bundles->SetBundle("Androidheroes_12", "hero bytes");
    // The entry is written HEROES and the load asks for heroes: the address and the kept bundle
    // both use the spelling asked for.
    loader->BundleVersions(std::vector{Entry("HEROES", 12, std::to_string(BundleLoader::Crc32("hero bytes")))});
    EXPECT_EQ(loader->AssetBundleURL(), "https://" + backend.Host() + "/endpoint/Bundles/Android");
    // The delay of 0.3 s is longer than the report interval, so at least one report of zero
    // progress comes before the bytes.
    backend.InjectFault("GET", "/endpoint/Bundles/Androidheroes_12", BackendFault{.DelaySeconds = 0.3});
    Load("heroes");
    Settle();
    ASSERT_NE(completed, nullptr);
    EXPECT_EQ(completed->Bytes, "hero bytes");
    EXPECT_EQ(completed->Url, loader->AssetBundleURL() + "heroes_12");
    EXPECT_EQ(loader->Loaded("heroes"), completed);
    ASSERT_GE(events.size(), 3U);
    EXPECT_EQ(events.front(), "started");
    EXPECT_EQ(events[1], "progress 0 0") << "reported every 0.1 s while the download runs";
    EXPECT_EQ(events[events.size() - 2], "progress 100 10");
    EXPECT_EQ(events.back(), "completed");
    const auto requests = backend.Requests();
    ASSERT_FALSE(requests.empty());
    // The number of requests is left open, but each must be for this one file.
    for (const auto& request : requests) {
        EXPECT_EQ(request.Path, "/endpoint/Bundles/Androidheroes_12");
    }

    // Loaded before: answered at once, without a request.
    backend.ClearRequests();
    events.clear();
    Load("heroes");
    // No frame runs between the call and this check, so the callback came from within the load
    // itself, with no start or progress.
    EXPECT_EQ(events, std::vector<std::string>{"completed"});
    EXPECT_EQ(backend.RequestCount(), 0U);
}

TEST_F(BundleLoaderTest, ADownloadUnderWayReportsItsFractionAndBytesEveryTenthOfASecond) {
    const std::string bytes(1000, 'm');
    bundles->SetBundle("Androidmaps_4", bytes);
    loader->BundleVersions(std::vector{Entry("maps", 4)});
    // The backend stops after 250 of the 1000 bytes, which fixes the reported progress at 25
    // percent until the body is released.
    backend.InjectFault("GET", "/endpoint/Bundles/Androidmaps_4", BackendFault{.HoldBodyAfter = 250});
    Load("maps");
    const auto reported = [this](const std::string& event) {
        return std::find(events.begin(), events.end(), event) != events.end();
    };
    ASSERT_TRUE(Testing::RunFramesUntil(
        runtime, [&] { return reported("progress 25 250"); }, 20, 0.02))
        << "a quarter of the bundle is there";
    const std::size_t before = events.size();
    // Ten frames of 0.02 s make 0.2 s, hence exactly two more reports.
    runtime.RunFrames(10, 0.02);
    EXPECT_EQ(events.size(), before + 2) << "one report each 0.1 s while the rest is held";
    EXPECT_EQ(events.back(), "progress 25 250");
    EXPECT_EQ(completed, nullptr);

    backend.ReleaseHeldBodies();
    ASSERT_TRUE(Testing::RunFramesUntil(
        runtime, [&] { return completed != nullptr; }, 20, 0.02));
    EXPECT_EQ(completed->Bytes, bytes);
    EXPECT_EQ(events.front(), "started");
    EXPECT_EQ(events[events.size() - 2], "progress 100 1000");
}

TEST_F(BundleLoaderTest, AFailedOrMismatchingDownloadIsLoggedAndNeitherHandedOnNorKept) {
    bundles->SetBundle("Androidmaps_3", "map bytes");
    // The CRC 12345 is not that of the map bytes, and no bundle is set for the second id, so the
    // backend answers it with 404.
    loader->BundleVersions(std::vector{Entry("maps", 3, "12345"), Entry("missing", 1)});
    Load("maps");
    Settle();
    EXPECT_EQ(completed, nullptr);
    EXPECT_EQ(loader->Loaded("maps"), nullptr);
    EXPECT_TRUE(Logged("does not match its CRC 12345"));

    events.clear();
    backend.ClearRequests();
    Load("missing");
    Settle();
    EXPECT_EQ(completed, nullptr);
    EXPECT_EQ(loader->Loaded("missing"), nullptr);
    EXPECT_TRUE(Logged("failed to download: HTTP 404"));
    EXPECT_TRUE(std::find(events.begin(), events.end(), "completed") == events.end());

    // An entry without a CRC is taken as it comes.
    loader->BundleVersions(std::vector{Entry("maps", 3)});
    // The mismatching bytes were not kept, so this load has to download them again.
    Load("maps");
    Settle();
    ASSERT_NE(completed, nullptr);
    EXPECT_EQ(completed->Bytes, "map bytes");
}

// The first load runs before any versions are set, the second with an empty list. Both end without
// a callback or a request.
TEST_F(BundleLoaderTest, AnIdMissingFromTheVersionsLogsNoBundle) {
    Load("heroes");
    runtime.RunFrames(2, 0.02);
    EXPECT_TRUE(Logged(std::string(BundleLoader::NoBundleLog)));
    loader->BundleVersions(std::vector<DataContainers::PairBundleIdVersion>{});
    Load("heroes");
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(backend.RequestCount(), 0U);
}

TEST_F(BundleLoaderTest, ALaterRunLoadsACachedVersionWithoutARequestAndDownloadsANewOne) {
    bundles->SetBundle("Androidheroes_12", "hero bytes");
    bundles->SetBundle("Androidheroes_13", "new hero bytes");
    const auto versions = std::vector{Entry("HEROES", 12, std::to_string(BundleLoader::Crc32("hero bytes")))};
    loader->BundleVersions(versions);
    Load("heroes");
    Settle();
    ASSERT_NE(completed, nullptr);
    EXPECT_TRUE(std::filesystem::exists(loader->CachePath("heroes", 12)));

    // Destroying the loader drops the bundles it holds in memory, so the next one can only find
    // the file.
    Engine::Object::DestroyImmediate(&loader->gameObject());
    MakeLoader();
    loader->BundleVersions(versions);
    backend.ClearRequests();
    events.clear();
    Load("heroes");
    Settle();
    ASSERT_NE(completed, nullptr);
    EXPECT_EQ(completed->Bytes, "hero bytes");
    EXPECT_EQ(events, std::vector<std::string>{"completed"});
    EXPECT_EQ(backend.RequestCount(), 0U) << "served from the cache";

    // A corrupted cache file fails its CRC and is downloaded again.
    std::ofstream(loader->CachePath("heroes", 12), std::ios::binary | std::ios::trunc) << "garbage";
    Engine::Object::DestroyImmediate(&loader->gameObject());
    MakeLoader();
    loader->BundleVersions(versions);
    Load("heroes");
    Settle();
    ASSERT_NE(completed, nullptr);
    EXPECT_EQ(completed->Bytes, "hero bytes");
    // The count was cleared before the cached load and stayed at zero there, so these requests
    // belong to the repeated download.
    EXPECT_GT(backend.RequestCount(), 0U);

    // A new version is not the cached one; without caching nothing is written.
    Engine::Object::DestroyImmediate(&loader->gameObject());
    MakeLoader();
    // Set before the load, because it decides whether the downloaded bytes are written to the
    // folder.
    loader->IsCached = false;
    loader->BundleVersions(std::vector{Entry("heroes", 13)});
    Load("heroes");
    Settle();
    ASSERT_NE(completed, nullptr);
    EXPECT_EQ(completed->Bytes, "new hero bytes");
    EXPECT_FALSE(std::filesystem::exists(loader->CachePath("heroes", 13)));
}

TEST_F(BundleLoaderTest, TheCacheFileOfAnyIdStaysInTheCacheFolder) {
    // Parent steps, an absolute path and a backslash must all end up within a plain file name, so
    // that the file's parent is the cache folder itself.
    for (const char* id : {"../../etc/passwd", "/abs", "a\\b", "heroes"}) {
        EXPECT_EQ(std::filesystem::path(loader->CachePath(id, 1)).parent_path(), cache.Path()) << id;
    }
    EXPECT_EQ(loader->CachePath("heroes", 1), loader->CachePath("HEROES", 1)) << "ids match without regard to case";
}

// CRC-32 has a published check value for these nine digits. For empty input the initial value and
// the final inversion cancel out to 0.
TEST(BundleLoaderCrcTest, TheStandardCheckValue) {
    EXPECT_EQ(BundleLoader::Crc32("123456789"), 0xCBF43926U);
    EXPECT_EQ(BundleLoader::Crc32(""), 0U);
}

} // namespace
} // namespace VT
