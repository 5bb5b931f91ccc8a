// The short-profile list in a scroll view on the headless UI, its statuses asked of the test backend.

#include "WidgetsFixture.h"

#include "menu/shell/widgets/InfinityScrollViews.h"

#include "backend/client/ServiceManager.h"
#include "engine/http/HttpClient.h"
#include "engine/log/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "menu/services/ClanService.h"
#include "profile/model/ShortProfileModel.h"
#include "profile/service/PlayerService.h"
#include "profile/service/ProfileService.h"
#include "testbackend/TestBackend.h"
#include "testing/FramePump.h"

#include <gmock/gmock.h>

#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace VT::Testing {
namespace {

using DataContainers::PlayerStatus;
using Engine::Vector2;
using ::testing::ElementsAre;
using ::testing::UnorderedElementsAreArray;

// Counts its bindings by row index.
class CountingRow : public InfinityItemToShortProfileData {
public:
    // Null until a test sets it, so the bindings made while the list is first filled go uncounted.
    // The map belongs to the test and must live as long as rows can still be rebound.
    std::map<int, int>* reloads = nullptr;
    void Reload(List& list, int index, const InfinityShortProfileData* data) override {
        // The base class binds the row first; the count is only added on top, so the row behaves
        // as it would without it.
        InfinityItemToShortProfileData::Reload(list, index, data);
        if (reloads) {
            ++(*reloads)[index];
        }
    }
};

struct InfinityScrollViewsTest : WidgetsFixture {
    Engine::ScrollRect* scroll = nullptr;
    InfinityShortProfileScrollView* list = nullptr;

    InfinityScrollViewsTest() {
        Engine::GameObject& view = Element("Friends", {600, 500});
        scroll = view.AddComponent<Engine::ScrollRect>();
        scroll->setHorizontal(false);
        scroll->setContent(&static_cast<Engine::RectTransform&>(Element("Content", {0, 0}, &view.transform()).transform()));
        list = view.AddComponent<InfinityShortProfileScrollView>();
        // Five rows of 100 fill the 500 high view, and the pool of 8 leaves three more bound
        // beyond its edge.
        list->setRowSize(100);
        list->setPoolSize(8);
        list->setRowFactory([](Engine::RectTransform& content) -> Engine::GameObject& {
            Engine::GameObject& row = Engine::CreateUIObject("Row", &content);
            row.AddComponent<Engine::Image>();
            row.AddComponent<CountingRow>();
            return row;
        });
        driver.Frames();
        list->Init();
    }

    // The id repeats the index, p0 for row 0 and p42 for row 42, so a test can tell from a row's
    // index alone which player it must show.
    static std::vector<InfinityShortProfileData> Profiles(int count) {
        std::vector<InfinityShortProfileData> data(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i) {
            data[static_cast<std::size_t>(i)].Profile = std::make_shared<ShortProfileModel>();
            data[static_cast<std::size_t>(i)].Profile->UserId = "p" + std::to_string(i);
        }
        return data;
    }
    // Every live row: its object's name, and the user id it shows, by row index.
    std::map<int, std::pair<std::string, std::string>> Shown() const {
        std::map<int, std::pair<std::string, std::string>> shown;
        for (const auto& row : list->rows()) {
            // A negative index marks a pooled row that is bound to nothing at the moment. Such a
            // row may still carry an old name or id, so it is left out.
            if (row.index >= 0) {
                auto* item = row.gameObject->GetComponent<InfinityItemToShortProfileData>();
                shown[row.index] = {row.gameObject->name(), item->UserId()};
            }
        }
        return shown;
    }
};

TEST(InfinityShortProfileData, TheCopyLeavesThePlaceAtZero) {
    InfinityShortProfileData record;
    record.Profile = std::make_shared<ShortProfileModel>();
    record.FacebookData = Sdk::UserData{"fb1", "Ann"};
    record.PlayerStatus = PlayerStatus::InSquad;
    record.IsFriendGiftSent = true;
    record.Index = 4;
    record.IsInvited = true;
    record.IsLoadingItem = true;
    record.Interactable = false;
    record.IsDuplicate = true;
    record.RealPlace = 7;
    const InfinityShortProfileData copy(record);
    // The copy shares the same Profile object, since the pointers themselves compare equal, and
    // takes over each of the other fields set above. Only RealPlace, 7 in the record, comes back
    // as 0.
    EXPECT_EQ(copy.RealPlace, 0);
    EXPECT_EQ(copy.Profile, record.Profile);
    EXPECT_EQ(copy.FacebookData, record.FacebookData);
    EXPECT_EQ(copy.PlayerStatus, PlayerStatus::InSquad);
    EXPECT_TRUE(copy.IsFriendGiftSent && copy.IsInvited && copy.IsLoadingItem && copy.IsDuplicate);
    EXPECT_FALSE(copy.Interactable);
    EXPECT_EQ(copy.Index, 4);
}

TEST_F(InfinityScrollViewsTest, RowsAreNamedAfterTheirIndexAndAnswerForTheirPlayers) {
    list->SetupData(Profiles(3));
    EXPECT_THAT(Shown(), ElementsAre(std::pair{0, std::pair{std::string("item_0"), std::string("p0")}},
                                     std::pair{1, std::pair{std::string("item_1"), std::string("p1")}},
                                     std::pair{2, std::pair{std::string("item_2"), std::string("p2")}}));
    EXPECT_THAT(list->GetVisiblePlayerIds(), ElementsAre("p0", "p1", "p2"));

    // A row index past the data binds the row with no record.
    list->SetRowCount(4);
    ASSERT_NE(list->RowObject(3), nullptr);
    EXPECT_FALSE(list->RowObject(3)->GetComponent<InfinityItemToShortProfileData>()->Record().has_value());
    EXPECT_THAT(list->GetVisiblePlayerIds(), ElementsAre("p0", "p1", "p2")) << "bounded by the data";
}

TEST_F(InfinityScrollViewsTest, ReloadingByIdRebindsOnlyThatRow) {
    list->SetupData(Profiles(5));
    std::map<int, int> reloads;
    // The counters are attached after SetupData, so only what the Reload calls below do is
    // counted.
    for (const auto& row : list->rows()) {
        row.gameObject->GetComponent<CountingRow>()->reloads = &reloads;
    }
    list->Reload("p2", {});
    // An id that no record carries rebinds nothing and is not an error. The map therefore ends
    // with the single entry for row 2, counted once.
    list->Reload("nobody", {});
    EXPECT_THAT(reloads, ElementsAre(std::pair{2, 1}));
    EXPECT_EQ(list->RowObject(2)->name(), "item_2");
}

// Runs on the plain fixture because it builds its own list of clans and needs no friends list
// beside it.
TEST_F(WidgetsFixture, TheClanListsVisibleIdsAreTheShownClansGuids) {
    Engine::GameObject& view = Element("Clans", {600, 300});
    auto* scroll = view.AddComponent<Engine::ScrollRect>();
    scroll->setContent(&static_cast<Engine::RectTransform&>(Element("Content", {0, 0}, &view.transform()).transform()));
    auto* clans = view.AddComponent<InfinityClanInfoScrollView>();
    // Three rows of 100 fill the 300 high view exactly, so all three clans are on screen and the
    // pool of 5 is not used up.
    clans->setRowSize(100);
    clans->setPoolSize(5);
    clans->setRowFactory([](Engine::RectTransform& content) -> Engine::GameObject& {
        Engine::GameObject& row = Engine::CreateUIObject("Row", &content);
        row.AddComponent<InfinityClanInfoItem>();
        return row;
    });
    ASSERT_TRUE(clans->Init());
    std::vector<std::shared_ptr<Models::ClanInfoModel>> data;
    for (const char* guid : {"c1", "c2", "c3"}) {
        data.push_back(std::make_shared<Models::ClanInfoModel>());
        data.back()->GUID = guid;
    }
    clans->Setup(data);
    EXPECT_THAT(clans->GetVisibleCellPlayerIds(), ElementsAre("c1", "c2", "c3"));
    EXPECT_EQ(clans->RowObject(1)->GetComponent<InfinityClanInfoItem>()->Index(), 1);
    EXPECT_EQ(clans->RowObject(1)->name(), "item_1");
}

// End to end: 100 friends dragged with inertia, then the statuses of the rows on screen.
struct InfinityListBackendTest : InfinityScrollViewsTest {
    Engine::LogCapture log;
    TestBackend backend;
    std::shared_ptr<Engine::HttpClient> http;
    // Guards queries, which the route handler fills while the test body reads it; the handler need
    // not run on the test's thread.
    std::mutex asked;
    std::vector<std::string> queries;

    void SetUp() override {
        ASSERT_TRUE(backend.Start());
        // Answers any status request with "online". The whole _id.in value becomes one JSON key,
        // so the reply only fits a request for a single id: p7 gives {"p7": "online"}, while two
        // joined ids would come back as one unknown player.
        backend.Route("GET", "/statuses/v1/", [this](const BackendRequest& request) {
            const std::string ids = request.QueryParameter("_id.in").value_or("");
            {
                std::lock_guard lock(asked);
                queries.push_back(ids);
            }
            return JsonReply(200, "{\"" + ids + "\": \"online\"}");
        });
        // The factories have to be in place before the ServiceManager below is created and asked
        // for its services.
        InstallProfileServiceFactories();
        // Replies are handed over on the main thread's loop, so they reach the rows only while the
        // test runs frames. The backend's own CA store is what its certificate is checked against.
        http = std::make_shared<Engine::HttpClient>(runtime.Loop().MainThread(),
                                                    std::make_shared<Engine::CertificateStore>(backend.CaStore()));
        BackendSettings settings;
        settings.Client = http;
        settings.ApplicationVersion = "2.0.0";
        settings.CurrentUserId = [] { return std::string("me"); };
        Engine::GameObject::Create("Services").AddComponent<ServiceManager>(settings)->SetDefaultEndpoint(
            backend.Host());
    }
    void TearDown() override {
        // The factories are held statically by ServiceManager and would otherwise carry over into
        // the next test.
        ServiceManager::SetServiceFactory(ServiceSlot::Profile, nullptr);
        ServiceManager::SetServiceFactory(ServiceSlot::Player, nullptr);
    }
};

TEST_F(InfinityListBackendTest, ADragWithInertiaRebindsRowsAndMissingStatusesComeFromTheBackend) {
    list->SetupData(Profiles(100));
    EXPECT_EQ(Shown().begin()->first, 0);
    const Vector2 start = Engine::PointerDriver::ScreenPointOf(scroll->gameObject());
    driver.Press(start);
    // Six moves of 60 pull the content up by 360, a little over three and a half rows. Moving in
    // steps, not in one jump, gives the scroll view a speed to coast with.
    for (int step = 1; step <= 6; ++step) {
        driver.MoveTo(start + Vector2{0, 60.0F * static_cast<float>(step)});
    }
    driver.Release();
    // Taken at the moment of release, so that any later growth of the first index comes from
    // inertia and not from the drag.
    const int released = Shown().begin()->first;
    driver.Frames(60);
    const auto shown = Shown();
    EXPECT_GT(shown.begin()->first, released) << "the list coasts on after the release";
    // The whole pool is bound once the list is away from its start. GetVisiblePlayerIds is held to
    // these eight rows, not just to the five that fit the view.
    ASSERT_EQ(shown.size(), 8U);
    std::vector<std::string> visible;
    for (const auto& [index, row] : shown) {
        // Rows are reused as the list moves, so each must have taken both the name and the player
        // of its new index.
        EXPECT_EQ(row.first, "item_" + std::to_string(index));
        EXPECT_EQ(row.second, "p" + std::to_string(index));
        visible.push_back(row.second);
    }
    EXPECT_THAT(list->GetVisiblePlayerIds(), UnorderedElementsAreArray(visible));

    // The first two shown rows have their statuses; the others are asked, one id each.
    const std::string known0 = visible[0];
    const std::string known1 = visible[1];
    list->SetStatuses({{known0, PlayerStatus::PlayingFFA}, {known1, PlayerStatus::Offline}});
    // Looks a row up by player and not by position. Unknown also stands for a player that no bound
    // row shows, so the wait below cannot end on a missing row.
    auto status = [&](const std::string& id) {
        for (const auto& row : list->rows()) {
            auto* item = row.gameObject->GetComponent<InfinityItemToShortProfileData>();
            if (row.index >= 0 && item->UserId() == id) {
                return item->Status();
            }
        }
        return PlayerStatus::Unknown;
    };
    EXPECT_EQ(status(known0), PlayerStatus::PlayingFFA);
    EXPECT_EQ(status(known1), PlayerStatus::Offline);
    // The six remaining rows turn Online one by one as their replies come in, so frames are run
    // until the last has changed.
    ASSERT_TRUE(RunFramesUntil(runtime, [&] {
        for (std::size_t i = 2; i < visible.size(); ++i) {
            if (status(visible[i]) != PlayerStatus::Online) {
                return false;
            }
        }
        return true;
    }));
    std::lock_guard lock(asked);
    // Compares the full list of requests in any order: a repeated id, a joined query or a request
    // for one of the two known players would each fail here.
    EXPECT_THAT(queries, UnorderedElementsAreArray(std::vector<std::string>(visible.begin() + 2, visible.end())));
}

} // namespace
} // namespace VT::Testing
