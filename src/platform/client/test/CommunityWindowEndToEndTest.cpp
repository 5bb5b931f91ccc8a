// The community window in the client as its executable starts it, against the test backend: the hub's news
// button opens the news of the backend, fixed ones as pages and common ones in the list, merged by id into
// what an earlier opening built; the common cards that come into view are reported watched once and kept in
// the preferences; the close button records the newest news as seen and clears the badge, which the poll of
// the backend raises again for every news newer than the last seen; a pressed card reports and opens by its type.
#include "core/scene/HyperlinksOpener.h"
#include "core/scene/JpegImage.h"
#include "core/util/DateTime.h"
#include "core/util/TimeUtils.h"
#include "data/balance/BalanceRecords.h"
#include "data/balance/BalanceRegistryData.h"
#include "data/localization/Localization.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/render/Screen.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/resources/PlayerPrefs.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "menu/cards/collection/CardSelection.h"
#include "menu/cards/collection/DeckCopying.h"
#include "menu/cards/info/CardInfoWindow.h"
#include "menu/cards/views/ItemDataView.h"
#include "menu/profile/CommunityWindow.h"
#include "menu/profile/NewsCarousel.h"
#include "menu/profile/NewsContentCache.h"
#include "menu/profile/NewsWindow.h"
#include "menu/shell/MenuNotificationSystem.h"
#include "menu/shell/WarningWindow.h"
#include "menu/shell/widgets/ScrollRectEx.h"
#include "platform/client/ClientPlatform.h"
#include "profile/model/Profile.h"
#include "profile/model/ProfileModel.h"
#include "testbackend/FeedRoutes.h"
#include "testing/client/ClientStartupFixture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace VT {
namespace {

using MainMenu::CommunityWindowModel;
using MainMenu::CommunityWindowPresenter;
using MainMenu::CommunityWindowView;
using MainMenu::InfinityNewsScrollView;
using MainMenu::NewsItemPresenter;
using Testing::Me;

// Unix milliseconds of the day's hours, as the backend writes publication dates.
constexpr long long Day = 1700000000000;
// Hour 0 is the last seen date of the profile in SetUp, 2023-11-14 22:13:20 UTC, and hour 1 gives
// 1700003600000, which the tests meet again in seconds as 1700003600. The LL factor makes the
// product 64 bits wide.
std::string At(int hour) {
    return std::to_string(Day + hour * 3600000LL);
}

// One record in the backend's shape. Tests add the optional fields, such as link, content or
// crossId, to the returned object. The end date of hour 100 lies after each publication hour the
// tests use.
nlohmann::json News(const std::string& id, int hour, const std::string& category = "Common",
                    const std::string& type = "Banner") {
    return {{"id", id},        {"title", "Title " + id},      {"category", category}, {"type", type},
            {"theme", "News"}, {"publicationDate", At(hour)}, {"endDate", At(100)},   {"content", ""}};
}

// One OnReadNewsPost event. The defaulted equality compares whole records, so a report with the
// right action and a wrong date still fails. The value is the link for a follow and -1 for a watch
// or a read.
struct Report {
    std::string action, newsId, publicationDate, endDate, value;
    bool operator==(const Report&) const = default;
};

// The player last saw the news of hour 0.
struct CommunityWindowEndToEndTest : Testing::ClientStartupFixture {
    CommunityWindowEndToEndTest() : ClientStartupFixture(Me) {}

    // Serves the news, pictures and thumbnails through the backend's routes, so it is made after
    // the base class has set up and can be refilled between two openings.
    std::unique_ptr<FeedRoutes> feed;
    // The subscribed handlers hold a copy of this pointer and of newsBadges, not the fixture, so
    // an event that fires while the client is torn down still finds its target.
    std::shared_ptr<std::vector<Report>> reports = std::make_shared<std::vector<Report>>();
    // The number of news badges present now, not of those raised so far: an added one counts up
    // and a removed one counts down.
    std::shared_ptr<int> newsBadges = std::make_shared<int>(0);
    // Addresses handed to the platform's opener, which SetUp replaces so that no browser starts.
    std::vector<std::string> opened;

    // The order matters. The feed, the profile and the assets are in place before the client
    // starts, and the subscriptions come after the main menu was reached, because they need the
    // live presenter and notification system.
    void SetUp() override {
        ClientStartupFixture::SetUp();
        feed = std::make_unique<FeedRoutes>(backend);
        // The records are deliberately out of date order and c1 appears twice, at hours 2 and 5.
        // Sorting and merging by id both have work to do: five records make two fixed and two
        // common cards.
        feed->SetNews(nlohmann::json::array(
                          {News("f1", 1, "Fixed"), News("c1", 2), News("f2", 3, "Fixed"), News("c2", 4), News("c1", 5)})
                          .dump());
        profiles->SetDocument(R"({"UserId": "player-1", "Nickname": "One", "Tutorial_Big_State": 3,
                                  "LastNewsPublicationDateTime": "2023-11-14T22:13:20.000Z"})",
                              3);
        // The game's own social pages, in the data the client starts on.
        std::ifstream social(std::string(VT_SOURCE_DIR) +
                             "/resources/DataContainers/Server/Social/SocialNetworksData.json");
        // A fatal failure in SetUp keeps the test body from running, so a missing source file does
        // not turn into a puzzling failure later.
        ASSERT_TRUE(social.good());
        // The empty braces are the end-of-stream iterator, so the whole file is copied.
        resources.Write("DataContainers/Server/Social/SocialNetworksData.json",
                        std::string(std::istreambuf_iterator<char>(social), {}));
        // Six spell cards costing 1..6 mana, for the posts' decks.
        for (int i = 1; i <= 6; ++i) {
            // The costs 1 to 6 average 3.5, the figure the test of the deck block expects.
            const std::string id = "c" + std::to_string(i);
            WriteAsset("DataContainers/Server/Cards/" + id, "WeaponCardServerData",
                       R"("Id": ")" + id + R"(", "Rarity": 0, "ManaCost": )" + std::to_string(i));
        }
        // Patch notes and esports have entries here. The plain News theme is left out on purpose,
        // and the theme test uses it for the case without an entry.
        WriteAsset("DataContainers/Application/View/NewsViewResources", "NewsViewResources",
                   R"("themes": [{"Key": 1, "TextId": "THEME_PATCH", "Color": {"a": 1, "r": 1, "g": 0, "b": 0}},)"
                   R"({"Key": 2, "TextId": "THEME_ESPORTS", "Color": {"a": 1, "r": 0, "g": 0, "b": 1}}])");
        // Called after the common assets are written and before the client starts, so a derived
        // suite can replace one at the same path, as NewsPostBlocksTest does with c1 and c2.
        MoreData();
        Install();
        Consent();
        CreateClientFirstScene();
        ASSERT_TRUE(Until(InTheMainMenu)) << "the start-up did not reach the main menu";
        Play(0.5);
        Platform::PlatformUrlOpener = [this](const std::string& url) { opened.push_back(url); };
        Presenter().OnReadNewsPost.Subscribe([reports = reports](const std::string& action, const std::string& id,
                                                                 const std::string& date, const std::string& end,
                                                                 const std::string& value) {
            reports->push_back({action, id, date, end, value});
        });
        Shell::IMenuNotificationSystem* badges = Shell::MenuNotificationSystem::Instance();
        ASSERT_NE(badges, nullptr);
        // The system carries other kinds of notification too; they add 0 and leave the count
        // alone.
        badges->OnElementAdded().Subscribe([count = newsBadges](std::shared_ptr<const Shell::MenuNotification> n) {
            *count += n->Key == Shell::MenuNotificationKey::NEWS ? 1 : 0;
        });
        badges->OnElementRemoved().Subscribe([count = newsBadges](std::shared_ptr<const Shell::MenuNotification> n) {
            *count -= n->Key == Shell::MenuNotificationKey::NEWS ? 1 : 0;
        });
        badges->Flush();
    }
    // Data a suite adds before the client starts.
    virtual void MoreData() {}
    void TearDown() override {
        // The opener is global and its lambda captures this fixture, so it is cleared before the
        // fixture goes.
        Platform::PlatformUrlOpener = nullptr;
        ClientStartupFixture::TearDown();
    }

    // These accessors look their component up at each call and dereference it unchecked, so they
    // can be used once SetUp has reached the main menu and while the window lives.
    static CommunityWindowPresenter& Presenter() { return *CommunityWindowPresenter::Instance(); }
    static CommunityWindowView& View() { return *Presenter().gameObject().GetComponent<CommunityWindowView>(); }
    static CommunityWindowModel& Model() { return *Presenter().gameObject().GetComponent<CommunityWindowModel>(); }
    static InfinityNewsScrollView& List() {
        return *Presenter().gameObject().GetComponentInChildren<InfinityNewsScrollView>(true);
    }
    static MainMenu::FixedNewsController& Carousel() {
        return *Presenter().gameObject().GetComponentInChildren<MainMenu::FixedNewsController>(true);
    }
    static MainMenu::FixedNewsIndicator& Markers() {
        return *Presenter().gameObject().GetComponentInChildren<MainMenu::FixedNewsIndicator>(true);
    }
    // Id and title together tell a kept record from one replaced under the same id: c1:Title c1
    // against c1:Changed.
    static std::vector<std::string> Ids(const MainMenu::NewsItems& news) {
        std::vector<std::string> ids;
        for (const auto& item : news) {
            ids.push_back(item->Id + ":" + item->Title);
        }
        return ids;
    }
    // Each entry is the id and the card's place among its siblings. The list order need not be the
    // shown order: f2@1 followed by f3@0 means that f3 stands first on screen although f2 comes
    // first in the list.
    static std::vector<std::string> FixedCards() {
        std::vector<std::string> ids;
        for (const auto& card : View().FixedNews()) {
            ids.push_back(card->GetNewsId() + "@" + std::to_string(card->transform().GetSiblingIndex()));
        }
        return ids;
    }
    // The window's own fetches and the badge poll use the same route, so tests compare with a
    // count taken beforehand instead of a fixed number.
    std::size_t NewsRequests() const {
        const auto requests = backend.Requests();
        return static_cast<std::size_t>(std::count_if(requests.begin(), requests.end(), [](const auto& request) {
            return request.Method == "GET" && request.Path == "/news/v1";
        }));
    }
    // The hub's news button, until the news came.
    void OpenFromHub() {
        // Taken before the tap, so that the wait below recognises the request this opening sends
        // and does not settle for the answer of an earlier one.
        const std::size_t before = NewsRequests();
        ASSERT_TRUE(Testing::Tap("NewsButton"));
        ASSERT_TRUE(View().Opened());
        ASSERT_TRUE(Until([&] { return NewsRequests() > before && Model().IsNewsGetted(); }, 10));
        // A little more play lets the cards be built and laid out before a test reads them.
        Play(0.1);
    }
    // Keeps the order of the reports, so a test can also check that the newest card was reported
    // first.
    static std::vector<Report> Watches(const std::vector<Report>& all) {
        std::vector<Report> watches;
        std::copy_if(all.begin(), all.end(), std::back_inserter(watches),
                     [](const Report& report) { return report.action == "watch"; });
        return watches;
    }
    static DateTime LastSeen() { return Profile::Instance()->CurrentProfile()->LastNewsPublicationDateTime; }
};

TEST_F(CommunityWindowEndToEndTest, TheNewsButtonShowsFixedPagesAndCommonCardsNewestFirstMergedByIdAcrossOpenings) {
    OpenFromHub();
    EXPECT_EQ(Ids(Presenter().GetFixedNews()), (std::vector<std::string>{"f2:Title f2", "f1:Title f1"}));
    // c1 ranks behind c2 because its first record, of hour 2, is the one kept. Had the second, of
    // hour 5, won, c1 would stand before c2 with its hour 4.
    EXPECT_EQ(Ids(Presenter().GetCommonNews()), (std::vector<std::string>{"c2:Title c2", "c1:Title c1"}))
        << "one card per id";
    EXPECT_EQ(FixedCards(), (std::vector<std::string>{"f2@0", "f1@1"}));
    EXPECT_EQ(Carousel().PagesCount(), 2);
    EXPECT_EQ(Markers().Markers().size(), 2U);
    EXPECT_EQ(List().rowCount(), 2);
    // The unmerged fetch still holds both c1 records: five here against four cards.
    EXPECT_EQ(Presenter().GetNews().size(), 5U) << "the fetch as it came, for the post reader";

    // Between the openings c2 and f1 vanish, c1 is retitled, c3 and f3 come.
    View().CancelButtonClicked();
    EXPECT_FALSE(View().Opened());
    // Id and date stay the same and the title changes, so the test can see whether the merge
    // replaces a record or keeps it by its id.
    auto retitled = News("c1", 2);
    retitled["title"] = "Changed";
    feed->SetNews(
        nlohmann::json::array({retitled, News("f2", 3, "Fixed"), News("c3", 6), News("f3", 7, "Fixed")}).dump());
    OpenFromHub();
    EXPECT_EQ(Ids(Presenter().GetCommonNews()), (std::vector<std::string>{"c3:Title c3", "c1:Title c1"}))
        << "the record already shown stays as it was";
    EXPECT_EQ(Ids(Presenter().GetFixedNews()), (std::vector<std::string>{"f3:Title f3", "f2:Title f2"}));
    EXPECT_EQ(FixedCards(), (std::vector<std::string>{"f2@1", "f3@0"})) << "f1's card is gone, f2's kept";
}

TEST_F(CommunityWindowEndToEndTest, NoNewsShowsTheStubAndAFailedFetchKeepsTheLastLists) {
    feed->SetNews("[]");
    OpenFromHub();
    // Looked up once and used through the later openings, since closing the window does not
    // rebuild it.
    const auto* stub = Presenter().gameObject().transform().Find("Window/Stub");
    ASSERT_NE(stub, nullptr);
    // Stub and content are switched by the alpha of their canvas groups: with no news the stub is
    // at 1 and the content at 0.
    EXPECT_EQ(stub->gameObject().GetComponent<Engine::CanvasGroup>()->alpha(), 1.0F);
    EXPECT_EQ(Presenter()
                  .gameObject()
                  .transform()
                  .Find("Window/Content")
                  ->gameObject()
                  .GetComponent<Engine::CanvasGroup>()
                  ->alpha(),
              0.0F);
    View().CancelButtonClicked();

    // Common news alone, or fixed news alone, is news.
    for (const char* category : {"Common", "Fixed"}) {
        SCOPED_TRACE(category);
        // The second pass sends the same c1 as fixed news, so the common list has nothing left and
        // a fixed page alone has to hide the stub.
        feed->SetNews(nlohmann::json::array({News("c1", 2, category)}).dump());
        OpenFromHub();
        EXPECT_EQ(stub->gameObject().GetComponent<Engine::CanvasGroup>()->alpha(), 0.0F);
        View().CancelButtonClicked();
    }
    // A good fetch first puts c1 into the list. The route is then replaced by one that answers
    // 500, so the c1 seen after the last opening can have come from the earlier one alone.
    feed->SetNews(nlohmann::json::array({News("c1", 2)}).dump());
    OpenFromHub();
    View().CancelButtonClicked();
    backend.Route("GET", "/news/v1", [](const BackendRequest&) { return BackendResponse{500, {}, "{}"}; });
    OpenFromHub();
    EXPECT_EQ(Ids(Presenter().GetCommonNews()), (std::vector<std::string>{"c1:Title c1"}));
}

TEST_F(CommunityWindowEndToEndTest, CommonCardsInViewAreReportedWatchedOnceAndRememberedOnlyByTheCloseButton) {
    auto crossed = News("c2", 4);
    crossed["crossId"] = "x2";
    crossed["language"] = "en";
    feed->SetNews(nlohmann::json::array({News("f1", 1, "Fixed"), News("c1", 2), crossed}).dump());
    // The preferences are shared by the process, so the test begins by dropping viewed ids that
    // may have been stored before.
    Engine::PlayerPrefs::DeleteKey(CommunityWindowModel::VIEWED_NEWS_KEY);
    OpenFromHub();
    Play(0.5);
    // Newest first: c2 of hour 4, then c1 of hour 2. c1 has no cross id and is reported under its
    // own.
    EXPECT_EQ(Watches(*reports),
              (std::vector<Report>{{"watch", "x2_en", At(4), At(100), "-1"}, {"watch", "c1", At(2), At(100), "-1"}}))
        << "a fixed news is never watched; the report names the item's cross id and language";

    // The registry's hide keeps nothing: the next opening reports them again.
    Presenter().HideWindow();
    EXPECT_EQ(Engine::PlayerPrefs::GetString(CommunityWindowModel::VIEWED_NEWS_KEY), "");
    // Emptied so that the next count covers this opening alone; the two expected reports are the
    // same cards once more.
    reports->clear();
    OpenFromHub();
    Play(0.5);
    EXPECT_EQ(Watches(*reports).size(), 2U);

    View().CancelButtonClicked();
    // The stored ids are the records' own, newest first: c2 is kept as c2 although it was reported
    // as x2_en.
    EXPECT_EQ(Engine::PlayerPrefs::GetString(CommunityWindowModel::VIEWED_NEWS_KEY), "c2,c1");
    reports->clear();
    OpenFromHub();
    Play(0.5);
    EXPECT_TRUE(Watches(*reports).empty()) << "the stored ids are not reported again";
}

TEST_F(CommunityWindowEndToEndTest, TheCloseButtonRecordsTheFirstFetchedDateWhenLaterAndClearsTheBadge) {
    // Every one of the five is newer than the last seen: the poll raises their badges.
    Play(60.0);
    // Badges go by record and not by id, so the c1 that comes twice raises two of the five.
    EXPECT_TRUE(Until([this] { return *newsBadges == 5; }, 10)) << *newsBadges;
    OpenFromHub();
    View().CancelButtonClicked();
    EXPECT_EQ(*newsBadges, 0);
    // The first in the backend's order (f1, hour 1), not the newest.
    const DateTime first = TimeUtils::UnixSecondsToUtc(1700003600);
    // The profile is updated some time after the click, so the date is polled. In seconds it is
    // 1700000000 plus the 3600 of one hour.
    EXPECT_TRUE(Until([&] { return LastSeen() == first; }, 10));
    EXPECT_EQ(Model().LastPublicationDate(), first);

    // A first record of the stored date itself writes nothing.
    feed->SetNews(nlohmann::json::array({News("c1", 1), News("c9", 9)}).dump());
    OpenFromHub();
    // Only the first record is compared: c1 at hour 1 equals the stored date, so there is no
    // update, even though c9 at hour 9 follows it.
    EXPECT_FALSE(Model().UpdateLastPublicationDate());
    View().CancelButtonClicked();
    Play(0.5);
    EXPECT_EQ(LastSeen(), first);
}

TEST_F(CommunityWindowEndToEndTest, ThePollKeepsOneNewsBadgePerNewsNewerThanTheLastSeenEveryMinute) {
    // c0 is of the last seen date itself: not newer.
    feed->SetNews(nlohmann::json::array({News("c0", 0), News("c1", 1), News("c2", 2), News("c3", 3)}).dump());
    // Start-up requests are already in this number, so the checks below count only what the poll
    // adds.
    const std::size_t before = NewsRequests();
    Play(59.0);
    EXPECT_EQ(NewsRequests(), before) << "not before the minute";
    // Of the four records the three of hours 1 to 3 are newer than hour 0 and get a badge.
    EXPECT_TRUE(Until([&] { return NewsRequests() == before + 1 && *newsBadges == 3; }, 10)) << *newsBadges;
    // The next poll falls a minute after that answer, which is where a minute's play would end: the frame's rounding
    // put it on either side, or left its request on the wire. A second each side of the minute holds however long
    // the start-up ran.
    Play(59.0);
    EXPECT_EQ(NewsRequests(), before + 1) << "not before the next minute";
    Play(2.0);
    EXPECT_EQ(NewsRequests(), before + 2);
    EXPECT_EQ(*newsBadges, 3) << "the count is replaced, not added to";
}

TEST_F(CommunityWindowEndToEndTest, APressedCardRecordsItsDateClearsItsMarkAndReportsAndOpensByItsType) {
    // One external post has a link and the other has none. Both end in the same state when
    // pressed, but just the first has something to report and open.
    auto external = News("c3", 3, "Common", "External");
    external["link"] = "https://example.com/post";
    auto unlinked = News("c4", 4, "Common", "External");
    feed->SetNews(
        nlohmann::json::array({News("c0", 0), News("c1", 1), News("c2", 2, "Common", "Internal"), external, unlinked})
            .dump());
    OpenFromHub();
    auto card = [](int index) -> NewsItemPresenter& {
        return *List().RowObject(index)->GetComponent<NewsItemPresenter>();
    };
    // Newest first: c4, c3, c2, c1, c0; only a card later than the last seen is new.
    ASSERT_EQ(card(3).GetNewsId(), "c1");
    EXPECT_TRUE(card(3).IsNewPost());
    EXPECT_FALSE(card(4).IsNewPost());
    reports->clear();
    // What one press should do, by type: a plain banner closes, an internal post is reported as
    // read, an external one with a link is followed and opened, and one without a link does
    // neither.
    const struct {
        int index;
        MainMenu::NewsItemPresenterState state;
        std::vector<Report> reported;
        std::vector<std::string> opened;
    } cases[] = {
        {3, MainMenu::NewsItemPresenterState::Closed, {}, {}},
        {2, MainMenu::NewsItemPresenterState::InternalOpened, {{"read", "c2", At(2), At(100), "-1"}}, {}},
        {1,
         MainMenu::NewsItemPresenterState::ExternalOpened,
         {{"follow", "c3", At(3), At(100), "https://example.com/post"}},
         {"https://example.com/post"}},
        {0, MainMenu::NewsItemPresenterState::ExternalOpened, {}, {}},
    };
    // The rows are pressed from the oldest to the newest, c1 to c4, so each press records a later
    // date than the one before. Going back in time is checked separately after the loop.
    for (const auto& each : cases) {
        SCOPED_TRACE(each.index);
        // Both lists are emptied for each case, so an expected empty list means that this press
        // added nothing.
        reports->clear();
        opened.clear();
        EXPECT_EQ(card(each.index).Open(), each.state);
        EXPECT_FALSE(card(each.index).IsNewPost());
        EXPECT_EQ(*reports, each.reported);
        EXPECT_EQ(opened, each.opened);
    }
    // Pressing an older card than the last seen moves the date back to it.
    card(0).Open();
    // After c4 has recorded hour 4, c1 records hour 1, which is the 1700003600 awaited below. A
    // card writes its own date without comparing, whereas the close button moves the date forward
    // only.
    card(3).Open();
    EXPECT_TRUE(Until([] { return LastSeen() == TimeUtils::UnixSecondsToUtc(1700003600); }, 10));
}

TEST_F(CommunityWindowEndToEndTest, ACardShowsItsThemeInItsColourItsAgeAndTheMarkOfWhatAPressOpens) {
    // The theme and the type are set apart from each other: the theme decides caption and colour,
    // the type decides which mark shows.
    auto patch = News("c1", 1, "Common", "Internal");
    patch["theme"] = "PatchNotes";
    auto esports = News("c2", 2, "Common", "External");
    esports["theme"] = "Esports";
    feed->SetNews(nlohmann::json::array({News("c0", 0), patch, esports}).dump());
    OpenFromHub();
    // Rows run newest first. The colours are given as red, green, blue, alpha, while the asset
    // names alpha first, so the esports entry is opaque blue here.
    const struct {
        int index;
        std::string id;
        std::string themeKey;
        Engine::Color colour;
        bool internal, external;
    } cases[] = {
        {0, "c2", "THEME_ESPORTS", Engine::Color(0, 0, 1, 1), false, true},
        {1, "c1", "THEME_PATCH", Engine::Color(1, 0, 0, 1), true, false},
        // A theme the data has no entry for: no caption, and the empty entry's colour.
        {2, "c0", "", Engine::Color(0, 0, 0, 0), false, false},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.id);
        Engine::GameObject& card = *List().RowObject(each.index);
        ASSERT_EQ(card.GetComponent<NewsItemPresenter>()->GetNewsId(), each.id);
        const Engine::Text* theme = card.transform().Find("Content/Theme")->GetComponent<Engine::Text>();
        // The expected caption goes through the same lookup as the card's, so the comparison does
        // not depend on the wording of a translation.
        EXPECT_EQ(theme->text(), Localization::GetText(each.themeKey));
        EXPECT_EQ(theme->color(), each.colour);
        EXPECT_FALSE(card.transform().Find("Content/Date")->GetComponent<Engine::Text>()->text().empty());
        // The marks exclude each other: an internal post shows the first, an external one the
        // second, and a banner neither.
        EXPECT_EQ(card.transform().Find("Content/InternalButton")->gameObject().activeSelf(), each.internal);
        EXPECT_EQ(card.transform().Find("Content/ExternalButton")->gameObject().activeSelf(), each.external);
    }
}

TEST_F(CommunityWindowEndToEndTest, TheSocialButtonsOpenTheGamesPagesThroughTheWindow) {
    OpenFromHub();
    // The expected addresses come from the data the client has loaded, so a change to the pages
    // needs no change here.
    const auto data = BalanceRegistryData::SocialNetworksData();
    ASSERT_NE(data, nullptr);
    const std::vector<std::pair<std::string, std::string>> buttons = {
        {"Discord", data->VoidtideDiscordUrl},
        {"Twitter", data->VoidtideTwitterUrl},
        {"YouTube", data->VoidtideYouTubeUrl},
        {"Instagram", data->VoidtideInstagramUrl},
        {"Facebook", data->VoidtideFacebookUrl},
        {"Reddit", data->VoidtideRedditUrl},
        {"VK", data->VoidtideVkUrl},
    };
    for (const auto& [name, address] : buttons) {
        SCOPED_TRACE(name);
        // An empty address would make the comparison below say nothing about the button, so the
        // data is checked first.
        ASSERT_FALSE(address.empty());
        opened.clear();
        Engine::Transform* button = View()._window->transform().Find("Content/SocialButtons/" + name);
        ASSERT_NE(button, nullptr);
        // Invokes the click handler directly; this checks which page each button is bound to, not
        // where it lies on screen.
        button->GetComponent<MainMenu::SocialButton>()->onClick().Invoke();
        EXPECT_EQ(opened, std::vector<std::string>{address});
    }
    // No network, and a value past the last one, are named in the log and open nothing.
    auto* any = View()._window->transform().Find("Content/SocialButtons/VK")->GetComponent<MainMenu::SocialButton>();
    const std::pair<MainMenu::SocialUrl, std::string> unexpected[] = {
        {MainMenu::SocialUrl::None, "Unexpected NULL"},
        {static_cast<MainMenu::SocialUrl>(8), "Unexpected 8"},
    };
    for (const auto& [url, logged] : unexpected) {
        // A new capture for each case, so the message of one value cannot satisfy the check of the
        // next.
        Engine::LogCapture log;
        opened.clear();
        any->_url = url;
        any->OpenUrl();
        EXPECT_TRUE(opened.empty()) << logged;
        EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, logged)) << logged;
    }
    // Two valid values from the two ends of the list of networks must pass without the error, so
    // the range check is held from both sides.
    for (const auto url : {MainMenu::SocialUrl::VoidtideDiscord, MainMenu::SocialUrl::VoidtideVK}) {
        Engine::LogCapture log;
        any->_url = url;
        any->OpenUrl();
        EXPECT_FALSE(log.Contains(Engine::LogLevel::Error, "Unexpected")) << static_cast<int>(url);
    }
}

// The hub's news button reaches the window while it lives; a window that goes clears it only when it is the one
// the button reaches, as when the menu is built again over the old one.
TEST_F(CommunityWindowEndToEndTest, AWindowThatGoesLeavesTheNewsButtonOnlyWhenTheButtonReachesIt) {
    CommunityWindowPresenter& first = Presenter();
    ASSERT_EQ(Shell::ICommunityWindow::Current(), &first);
    // The second window is added under the same parent while the first still lives, and the latest
    // one made takes over as current.
    CommunityWindowPresenter& second = MainMenu::AddCommunityWindow(first.transform().parent()->gameObject(), nullptr);
    ASSERT_EQ(Shell::ICommunityWindow::Current(), &second);
    // Immediate destruction runs the clean-up before the next line. The leaving window has to see
    // that it is no longer the current one; clearing without that check would cut the button off
    // from the second window.
    Engine::Object::DestroyImmediate(&first.gameObject());
    EXPECT_EQ(Shell::ICommunityWindow::Current(), &second);
    EXPECT_EQ(CommunityWindowPresenter::Instance(), &second);
    Engine::Object::DestroyImmediate(&second.gameObject());
    EXPECT_EQ(Shell::ICommunityWindow::Current(), nullptr);
    EXPECT_EQ(CommunityWindowPresenter::Instance(), nullptr);
}

// A pressed internal card opens the reader on its post: the blocks in content order without the shares and polls,
// then the paging row, which pages through the internal posts of the list.
TEST_F(CommunityWindowEndToEndTest, AnInternalCardOpensThePostWithItsBlocksAndPagesThroughTheInternalPosts) {
    // Six entries of which the share and the poll are not drawn. The two decks differ in length,
    // six cards and three, for the check of the average.
    const nlohmann::json content = nlohmann::json::array({
        {{"type", "text"}, {"Text", "Hello"}},
        {{"type", "share"}, {"Text", "x"}, {"URL", "https://example.com"}},
        {{"type", "deck"}, {"Header", "Deck"}, {"Subheader", "Six"}, {"Ids", {"c1", "c2", "c3", "c4", "c5", "c6"}}},
        {{"type", "poll"}, {"Header", "?"}},
        {{"type", "divider"}},
        {{"type", "deck"}, {"Header", "Short"}, {"Subheader", "Three"}, {"Ids", {"c4", "c4", "c4"}}},
    });
    auto first = News("p1", 3, "Common", "Internal");
    // The content field is a string that holds JSON, so the array is dumped to text before it goes
    // into the record, which is itself dumped later.
    first["content"] = content.dump();
    first["crossId"] = "x1";
    first["language"] = "en";
    auto second = News("p2", 2, "Common", "Internal");
    second["content"] = nlohmann::json::array({{{"type", "divider"}}}).dump();
    feed->SetNews(nlohmann::json::array({first, News("b1", 1), second}).dump());
    OpenFromHub();
    auto* reader = MainMenu::NewsWindowPresenter::Instance();
    ASSERT_NE(reader, nullptr);
    EXPECT_FALSE(reader->IsOpen());
    NewsItemPresenter& card = *List().RowObject(0)->GetComponent<NewsItemPresenter>();
    ASSERT_EQ(card.GetNewsId(), "p1");
    EXPECT_EQ(card.Open(), MainMenu::NewsItemPresenterState::InternalOpened);
    ASSERT_TRUE(reader->IsOpen());
    ASSERT_EQ(reader->GetData()->Id, "p1");
    // Reads the blocks anew at each call, since turning the page replaces them. An entry whose
    // object no longer exists shows as (gone) instead of being dereferenced.
    const auto blocks = [reader] {
        std::vector<std::string> names;
        for (const auto& block : reader->Blocks()) {
            names.push_back(block ? block->name() : "(gone)");
        }
        return names;
    };
    EXPECT_EQ(blocks(), (std::vector<std::string>{"TextBlock", "DeckBlock", "DividerBlock", "DeckBlock"}));
    MainMenu::NewsWindowView& view = *reader->View();
    Engine::Transform& holder = *view._holder;
    // The paging row has to stay behind the blocks, so it is looked for as the last child of the
    // holder.
    EXPECT_EQ(holder.GetChild(holder.childCount() - 1)->gameObject().name(), "NewsChanger");
    EXPECT_EQ(reader->Blocks()[0]->GetComponent<MainMenu::TextBlockView>()->_text->text(), "Hello");
    EXPECT_EQ(reader->ContentList().size(), 4U) << "only the models of the shown blocks";

    // A link in the text is reported under the post's own id; only web and mail links open.
    auto& links = *reader->Blocks()[0]->GetComponentInChildren<HyperlinksOpener>();
    // The filter applies to the opening and not to the report: the card link is reported like the
    // others and yet opens nothing.
    const struct {
        std::string link;
        std::vector<std::string> opened;
    } linkCases[] = {
        {"mailto:team@example.com", {"mailto:team@example.com"}},
        {"https://example.com/patch", {"https://example.com/patch"}},
        {"card:c1", {}},
    };
    for (const auto& each : linkCases) {
        SCOPED_TRACE(each.link);
        reports->clear();
        opened.clear();
        links.OnLinkClicked(each.link);
        EXPECT_EQ(opened, each.opened);
        // The id is p1 and not x1_en, although this post has a cross id and a language; the watch
        // reports of the cards use the combined form.
        EXPECT_EQ(*reports, (std::vector<Report>{{"follow", "p1", At(3), At(100), each.link}}));
    }
    // The deck's average is always over six slots.
    const std::string averagePrefix = "<color=#bcbec4>" + Localization::GetText("UI_CARDS_COLLECTION_TXT_AVERAGEMANA") +
                                      "</color> <color=#fceca1><size=120%>";
    // c1 to c6 cost 21 together, and 21 / 6 is 3.5.
    EXPECT_EQ(reader->Blocks()[1]->GetComponent<MainMenu::DeckBlockView>()->_avgManaCount->text(),
              averagePrefix + "3.5");
    // Three times c4 makes 12, and 12 / 6 is 2; dividing by the three cards given would show 4. A
    // whole number is written without decimals.
    EXPECT_EQ(reader->Blocks()[3]->GetComponent<MainMenu::DeckBlockView>()->_avgManaCount->text(), averagePrefix + "2");

    // The internal posts of the list, newest first: p1, then p2; the banner between them is skipped.
    EXPECT_FALSE(view._previousArticleButton->interactable());
    EXPECT_TRUE(view._nextArticleButton->interactable());
    EXPECT_FALSE(reader->CanChange(0)) << "no direction is no move";
    view._nextArticleButton->onClick().Invoke();
    // Turning the page keeps the same reader open, so only its data and blocks change, and the two
    // buttons swap their state at the other end.
    ASSERT_EQ(reader->GetData()->Id, "p2");
    EXPECT_EQ(blocks(), (std::vector<std::string>{"DividerBlock"}));
    EXPECT_TRUE(view._previousArticleButton->interactable());
    EXPECT_FALSE(view._nextArticleButton->interactable());
    EXPECT_FALSE(reader->CanChange(0));

    // The close button closes the reader and drops its blocks.
    view._window->transform().Find("CloseButton")->GetComponent<Engine::Button>()->onClick().Invoke();
    EXPECT_FALSE(reader->IsOpen());
    EXPECT_TRUE(reader->Blocks().empty());
    EXPECT_TRUE(reader->ContentList().empty());
}

// The carousel starts on its third page, or the last of fewer, and moves on every five seconds, sliding onto
// page 0 from page 1 after the last; a single page never moves, and no page divides by nothing.
TEST_F(CommunityWindowEndToEndTest, TheCarouselStartsOnTheThirdOrLastPageAndAdvancesEveryFiveSeconds) {
    // announced holds the indexes heard from OnIndexChanged during one opening, and highlighted
    // the marker lit after it, with -1 for none. The start page is the smaller of 2 and the last
    // index: 2 pages start on 1, 3 on 2, and 1 or 0 on 0.
    struct Case {
        int pages;
        int startPage;
        std::vector<int> announced;
        int highlighted;
    };
    // The markers made at the first opening come after the announcement and keep the template's look; so does the
    // marker of a page past those of the opening before (two pages, then a third).
    const Case cases[] = {
        {2, 1, {1, 1}, -1}, {3, 2, {2}, -1}, {2, 1, {1, 1}, 1}, {1, 0, {0, 0}, 0}, {0, 0, {0, 0}, -1},
    };
    // Subscribed once for the whole loop and emptied before each opening, so each case sees its
    // own announcements.
    auto announced = std::make_shared<std::vector<int>>();
    Carousel().OnIndexChanged.Subscribe([announced](int index) { announced->push_back(index); });
    for (const Case& each : cases) {
        SCOPED_TRACE(each.pages);
        // One common news is in each list, so the case of zero pages still has news to show and
        // not the stub.
        nlohmann::json list = nlohmann::json::array({News("c1", 1)});
        for (int page = 0; page < each.pages; ++page) {
            // The ids repeat from case to case, so pages carry over between openings and the cases
            // depend on their order: the third page is new in the second case and gone again in
            // the third.
            list.push_back(News("f" + std::to_string(page), 2 + page, "Fixed"));
        }
        feed->SetNews(list.dump());
        announced->clear();
        OpenFromHub();
        EXPECT_EQ(*announced, each.announced);
        EXPECT_EQ(Carousel().FocusPageIndex(), each.startPage);
        EXPECT_EQ(Markers().Markers().size(), static_cast<std::size_t>(each.pages));
        EXPECT_EQ(Markers().Highlighted(), each.highlighted);
        EXPECT_FALSE(std::isnan(Carousel().FocusPivot()));
        // The opening has already played 0.1 seconds, so 4.8 more stays under five, and the 0.4
        // after the check goes past it.
        Play(4.8);
        EXPECT_EQ(Carousel().FocusPageIndex(), each.startPage) << "not before five seconds";
        Play(0.4);
        // From the last page the step wraps: with two pages 1 goes to 0, with three 2 goes to 0.
        // The condition also keeps the test itself from taking a remainder by zero.
        EXPECT_EQ(Carousel().FocusPageIndex(), each.pages > 1 ? (each.startPage + 1) % each.pages : 0);
        View().CancelButtonClicked();
    }
}

TEST_F(CommunityWindowEndToEndTest, AfterTheLastPageTheCarouselSlidesOntoTheFirstFromTheSecond) {
    feed->SetNews(
        nlohmann::json::array({News("f0", 1, "Fixed"), News("f1", 2, "Fixed"), News("f2", 3, "Fixed")}).dump());
    OpenFromHub();
    Engine::ScrollRect* pages = Presenter().gameObject().GetComponentInChildren<Engine::ScrollRect>(true);
    // Three pages lie at 0, 0.5 and 1, so a position near 1 means that the glide onto the third
    // has ended.
    ASSERT_TRUE(Until([&] { return pages->horizontalNormalizedPosition() > 0.999F; }, 10))
        << "glides onto the third page: " << pages->horizontalNormalizedPosition();
    Play(4.98);
    ASSERT_TRUE(Until([] { return Carousel().FocusPageIndex() == 0; }, 10));
    // A glide from the third page would start near 1 and still be above 0.5 here. At most 0.5
    // shows that the pages were first set to the second, and above 0 that they are still sliding.
    EXPECT_LE(pages->horizontalNormalizedPosition(), 0.5F) << "from the second page, not across all";
    EXPECT_GT(pages->horizontalNormalizedPosition(), 0.0F);
    Play(1.5);
    EXPECT_LT(pages->horizontalNormalizedPosition(), 0.001F);
    EXPECT_EQ(Markers().Highlighted(), 0);
}

// The glide stops once the pages are within half a thousandth of the focused page: at that distance it still moves.
TEST_F(CommunityWindowEndToEndTest, TheGlideRestsWithinHalfAThousandthOfTheFocusedPage) {
    feed->SetNews(
        nlohmann::json::array({News("f0", 1, "Fixed"), News("f1", 2, "Fixed"), News("f2", 3, "Fixed")}).dump());
    OpenFromHub();
    Engine::ScrollRect* pages = Presenter().gameObject().GetComponentInChildren<Engine::ScrollRect>(true);
    // Sends the carousel to page 0, whose position is 0, so the offsets below are themselves the
    // distances from the focused page.
    Carousel().SetPage(0);
    ASSERT_TRUE(Until([&] { return pages->horizontalNormalizedPosition() < 0.0005F; }, 10));
    for (const auto& [offset, moves] :
         {std::pair{0.0004F, false}, std::pair{0.0005F, true}, std::pair{0.0006F, true}}) {
        SCOPED_TRACE(offset);
        pages->setHorizontalNormalizedPosition(offset);
        Play(0.02);
        // A glide at rest leaves the position as it was set, so the comparison is false; one that
        // still moves has lowered it.
        EXPECT_EQ(pages->horizontalNormalizedPosition() < offset, moves);
    }
}

// From the last of three pages a swipe longer than a tenth of the screen to the right shows the previous page;
// to the left there is no next page, and a swipe of exactly the threshold stays.
TEST_F(CommunityWindowEndToEndTest, ASwipeBeyondItsThresholdTurnsThePageWithinThePages) {
    feed->SetNews(
        nlohmann::json::array({News("f0", 1, "Fixed"), News("f1", 2, "Fixed"), News("f2", 3, "Fixed")}).dump());
    OpenFromHub();
    EXPECT_EQ(Carousel()._scrollRectEx->dragThreashold, Carousel()._threshold) << "handed over at each opening";
    const float width = static_cast<float>(Engine::Screen::width());
    ASSERT_GT(width, 0.0F);
    // The cases form a chain, each starting on the page the last one left. At page 2 a swipe of
    // -0.11 has no next page and 0.1 is just the threshold; 0.11 then goes to 1. A swipe of 0.3
    // turns a single page, and at page 0 it stays.
    const struct {
        float share;
        int page;
    } swipes[] = {
        {-0.11F, 2}, {0.1F, 2}, {0.11F, 1}, {-0.1F, 1}, {-0.11F, 2}, {0.3F, 1}, {0.3F, 0}, {0.3F, 0},
    };
    for (const auto& swipe : swipes) {
        SCOPED_TRACE(swipe.share);
        // Positions are in pixels, so the share is multiplied by the screen width; a positive
        // share is a finger moving to the right.
        Engine::PointerEventData drag;
        drag.position = {500.0F, 300.0F};
        Carousel().OnBeginDrag(drag);
        drag.position.x += swipe.share * width;
        Carousel().OnEndDrag(drag);
        EXPECT_EQ(Carousel().FocusPageIndex(), swipe.page);
    }
}

} // namespace
} // namespace VT

namespace VT {
namespace {

using MainMenu::NewsWindowPresenter;

// A PNG header of that size: the client reads no more of it.
std::string PngOf(unsigned width, unsigned height) {
    // The explicit length keeps the zero bytes inside the literal; without it the string would end
    // at the first of them.
    std::string bytes("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
    for (unsigned value : {width, height}) {
        // The high byte goes first, as PNG stores its numbers: 64 becomes 00 00 00 40. The shift
        // has to be signed, because the loop ends when it reaches -8.
        for (int shift = 24; shift >= 0; shift -= 8) {
            bytes.push_back(static_cast<char>((value >> shift) & 0xFF));
        }
    }
    // The length is given here too, for the zeros at the end. The result is 16 + 8 + 5 = 29 bytes
    // whatever the picture's size.
    return bytes + std::string("\x08\x06\0\0\0", 5);
}

// A post's cards, decks and pictures, with c7 unlocking in the gold league, two above the player's.
struct NewsPostBlocksTest : CommunityWindowEndToEndTest {
    // c1 and c2 are written again over the base suite's versions, now with a league that the
    // player has, and c1 also gets a name. c7 is new.
    void MoreData() override {
        WriteAsset("DataContainers/Server/Cards/c7", "WeaponCardServerData",
                   R"("Id": "c7", "Rarity": 0, "ManaCost": 7, "UnlockedInLeague": 2)");
        WriteAsset("DataContainers/Server/Cards/c1", "WeaponCardServerData",
                   R"("Id": "c1", "Rarity": 0, "ManaCost": 1, "NameId": "NAME_C1", "UnlockedInLeague": 0)");
        WriteAsset("DataContainers/Server/Cards/c2", "WeaponCardServerData",
                   R"("Id": "c2", "Rarity": 0, "ManaCost": 2, "UnlockedInLeague": 0)");
        // UnlockedInLeague refers to a league's Number and not to its place in the list: gold
        // comes second but has Number 2, the value c7 asks for.
        const std::string leagues = "DataContainers/Server/TrophyRoad/Leagues/";
        WriteAsset(leagues + "first", "TrophyRoad.NewLeagueServerData",
                   R"("GUID": "FirstLeague", "Number": 0, "Stages": [{"X1": 0, "X2": 99}])");
        WriteAsset(leagues + "gold", "TrophyRoad.NewLeagueServerData",
                   R"("GUID": "GoldLeague", "Number": 2, "Stages": [{"X1": 300, "X2": 399}])");
        WriteAsset("DataContainers/Server/TrophyRoad/TrophyRoadServerData", "TrophyRoad.TrophyRoadServerData",
                   R"("StandartLeagues": [{"$ref": "DataContainers/Server/TrophyRoad/Leagues/first"},)"
                   R"( {"$ref": "DataContainers/Server/TrophyRoad/Leagues/gold"}])");
        // The metadata belongs to the league whose GUID equals this Id, so the two strings have to
        // stay the same.
        WriteAsset("DataContainers/Server/TrophyRoad/Meta/gold", "TrophyRoad.LeagueMetaData",
                   R"("Id": "GoldLeague", "NameId": "Gold")");
        // The message for a locked card is put together from two of these texts, Unlocks in and
        // Gold.
        resources.Write("Localization/English.json",
                        R"({"Culture": "en-US", "UI_CARDS_COLLECTION_TXT_UNLOCKS": "Unlocks in",)"
                        R"( "UI_POPUP_LOCKED_TXT_GOLD": "Gold", "NAME_C1": "Spark",)"
                        R"( "UI_CARDS_COLLECTION_BTN_INFO": "Info"})");
    }

    // The post of these blocks, opened from its card in the list.
    NewsWindowPresenter& OpenPost(const nlohmann::json& content) {
        // The post is the feed's only record, so row 0 of the list is its card.
        auto post = News("p1", 3, "Common", "Internal");
        post["content"] = content.dump();
        feed->SetNews(nlohmann::json::array({post}).dump());
        OpenFromHub();
        List().RowObject(0)->GetComponent<NewsItemPresenter>()->Open();
        NewsWindowPresenter* reader = NewsWindowPresenter::Instance();
        EXPECT_TRUE(reader && reader->IsOpen());
        return *reader;
    }
    std::string Picture(const std::string& name) const {
        return backend.Url(std::string(FeedRoutes::PicturesPath) + name);
    }
    // The compared path is without the query, so a request for wide.png?v=2 counts for wide.png as
    // well. Letter case does matter.
    std::size_t PictureRequests(const std::string& name) const {
        const auto requests = backend.Requests();
        return static_cast<std::size_t>(std::count_if(requests.begin(), requests.end(), [&](const auto& request) {
            return request.Path == std::string(FeedRoutes::PicturesPath) + name;
        }));
    }
    // Gives an empty string when no message is showing, so a test can compare without a null
    // check.
    static std::string Toast() {
        const Shell::WarningNotification* toast = Shell::WarningWindow::Instance()->Notification();
        return toast ? toast->NotificationText() : std::string();
    }
    // The accessor needs a non-const view, hence the cast; nothing is changed through it. A
    // missing view or one without a card gives an empty id.
    static std::string ShownCard(const MainMenu::ItemDataView* view) {
        auto* live = const_cast<MainMenu::ItemDataView*>(view);
        return live && live->ItemData() ? live->ItemData()->Id : std::string();
    }
    // The cache's answer for the address, once complete.
    MainMenu::INewsContentCacheSystem::CachedSprite Fetch(const std::string& address) {
        // The answer is an object that fills in later, so it is held through the wait and its data
        // read afterwards. FromCache then tells whether a download was needed.
        const auto answer = MainMenu::NewsContentCacheSystem::Instance()->GetImage(address);
        EXPECT_TRUE(Until([&] { return answer->IsComplete(); }, 10)) << address;
        return answer->Data();
    }
    // The cache is reached through its interface, and the cast leads to the object that also
    // carries the loader, whose byte limit a test can then change.
    static MainMenu::SpriteLoader& Loader() {
        auto* cache = dynamic_cast<MainMenu::NewsContentCacheSystem*>(MainMenu::NewsContentCacheSystem::Instance());
        return *cache->gameObject().GetComponent<MainMenu::SpriteLoader>();
    }
};

// The start-up's cache downloads a picture once per exact address and answers from memory after; a failed
// download is stored nowhere and asked for again; what is too large or no picture fails.
TEST_F(NewsPostBlocksTest, ThePictureCacheKeepsEachExactAddressOnceItCameAndTriesAFailedOneAgain) {
    ASSERT_NE(MainMenu::NewsContentCacheSystem::Instance(), nullptr) << "the start-up made no picture cache";
    feed->SetPicture("wide.png", PngOf(64, 32));
    const auto first = Fetch(Picture("wide.png"));
    EXPECT_FALSE(first.FromCache);
    ASSERT_NE(first.Sprite, nullptr);
    EXPECT_EQ(first.Sprite->rect().width, 64);
    EXPECT_EQ(first.Sprite->rect().height, 32);
    EXPECT_EQ(first.Sprite->pivot().x, 0);
    EXPECT_EQ(first.Sprite->pivot().y, 0);
    const auto again = MainMenu::NewsContentCacheSystem::Instance()->GetImage(Picture("wide.png"));
    ASSERT_TRUE(again->IsComplete()) << "a held picture answers at once";
    EXPECT_TRUE(again->Data().FromCache);
    // The same sprite object is handed out again, not an equal copy.
    EXPECT_EQ(again->Data().Sprite, first.Sprite);
    EXPECT_EQ(PictureRequests("wide.png"), 1U);
    // Another query or another letter case is another entry.
    EXPECT_FALSE(Fetch(Picture("wide.png?v=2")).FromCache);
    EXPECT_EQ(PictureRequests("wide.png"), 2U);
    EXPECT_EQ(Fetch(Picture("Wide.png")).Sprite, nullptr) << "the backend has no such picture";

    // A 404 is an empty sprite, and the next request downloads again.
    for (int attempt = 1; attempt <= 2; ++attempt) {
        // Each attempt must add one request. A remembered failure would leave the count at 1 on
        // the second pass.
        const auto missing = Fetch(Picture("none.png"));
        EXPECT_FALSE(missing.FromCache);
        EXPECT_EQ(missing.Sprite, nullptr);
        EXPECT_EQ(PictureRequests("none.png"), static_cast<std::size_t>(attempt));
    }

    // A JPEG is decoded whole, rows from the bottom up.
    // The top half red, the bottom half blue.
    RgbImage photo{16, 16, {}};
    // Three bytes for each pixel, row by row from the top: rows 0 to 7 are red and 8 to 15 blue,
    // 768 bytes in all.
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            photo.Pixels.insert(photo.Pixels.end(), {std::uint8_t(y < 8 ? 255 : 0), 0, std::uint8_t(y < 8 ? 0 : 255)});
        }
    }
    // JPEG loses some precision even at this quality, so the colours are compared with a margin
    // and not for equality.
    const auto jpeg = JpegImage::Encode(photo, 100);
    ASSERT_TRUE(jpeg.has_value());
    feed->SetPicture("photo.jpg", std::string(jpeg->begin(), jpeg->end()));
    const auto decoded = Fetch(Picture("photo.jpg")).Sprite;
    ASSERT_NE(decoded, nullptr);
    ASSERT_NE(decoded->texture(), nullptr);
    EXPECT_EQ(decoded->texture()->width(), 16);
    EXPECT_EQ(decoded->texture()->height(), 16);
    // Row 0 of the texture is the bottom of the photo and so blue, and row 15 is its top and so
    // red. A decoder that kept the file's order would swap the two.
    EXPECT_GT(decoded->texture()->GetPixel(0, 0).b, 0.8F);
    EXPECT_LT(decoded->texture()->GetPixel(0, 0).r, 0.2F);
    EXPECT_GT(decoded->texture()->GetPixel(0, 15).r, 0.8F);
    EXPECT_LT(decoded->texture()->GetPixel(0, 15).b, 0.2F);

    // The pixel and byte limits, each at the edge and one step past it; and a body that is no picture.
    struct Case {
        const char* name;
        std::string bytes;
        std::size_t maxBytes;
        bool shown;
    };
    const std::size_t header = PngOf(1, 1).size();
    // 4096 x 4096 is the largest picture accepted here, and one more row is refused. For the byte
    // limit the same header of 29 bytes is tried with limits of 29 and 28, which shows that the
    // limit itself is allowed.
    const Case cases[] = {
        {"4096x4096.png", PngOf(4096, 4096), header, true},
        {"4096x4097.png", PngOf(4096, 4097), header, false},
        {"at-the-byte-limit.png", PngOf(8, 8), header, true},
        {"a-byte-over.png", PngOf(8, 8), header - 1, false},
        {"page.png", "<html>moved</html>", MainMenu::SpriteLoader::DefaultMaxPictureBytes, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        feed->SetPicture(c.name, c.bytes);
        // Set on the live loader before the fetch, so each case is downloaded under its own limit.
        Loader()._maxPictureBytes = c.maxBytes;
        const auto answer = Fetch(Picture(c.name));
        EXPECT_EQ(answer.Sprite != nullptr, c.shown);
        // A refused picture must not enter the cache either; otherwise the next request would be
        // answered from memory.
        EXPECT_EQ(MainMenu::NewsContentCacheSystem::Instance()->Exist(Picture(c.name)), c.shown);
    }

    // A second cache stays out of the way of the first.
    MainMenu::INewsContentCacheSystem* cache = MainMenu::NewsContentCacheSystem::Instance();
    Engine::GameObject& second = Engine::GameObject::Create("SecondCache");
    MainMenu::AddNewsContentCache(second);
    EXPECT_EQ(MainMenu::NewsContentCacheSystem::Instance(), cache);
    // Destroying the second cache must not clear the shared instance, which still belongs to the
    // first.
    Engine::Object::DestroyImmediate(&second);
    EXPECT_EQ(MainMenu::NewsContentCacheSystem::Instance(), cache);
}

TEST_F(NewsPostBlocksTest, APostsPicturesShowWhatTheCacheGaveAndAReopenedPostTakesThemFromMemory) {
    feed->SetPicture("wide.png", PngOf(64, 32));
    NewsWindowPresenter& reader = OpenPost(nlohmann::json::array({
        {{"type", "image"}, {"URL", Picture("wide.png")}},
        {{"type", "image"}, {"URL", Picture("none.png")}},
    }));
    ASSERT_EQ(reader.Blocks().size(), 2U);
    // Both helpers go through the reader's current blocks at each call, because reopening the post
    // builds new ones.
    const auto picture = [&](std::size_t i) { return reader.Blocks()[i]->GetComponent<MainMenu::ImageBlockView>(); };
    const auto spinning = [&](std::size_t i) { return picture(i)->_loadingAnimation->gameObject().activeSelf(); };
    // No frame has run since the card was pressed, so neither answer can have been taken in yet.
    EXPECT_TRUE(spinning(0) && spinning(1)) << "both wait for their pictures";
    ASSERT_TRUE(Until([&] { return !spinning(0) && !spinning(1); }, 10));
    // Kept across the reopening, where the new block must show this very sprite.
    const auto shown = reader.Blocks()[0]->GetComponent<MainMenu::ImageBlockPresenter>()->Sprite;
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(picture(0)->_image->sprite(), shown);
    EXPECT_TRUE(picture(0)->_image->enabled());
    EXPECT_EQ(picture(1)->_image->sprite(), nullptr);
    EXPECT_FALSE(picture(1)->_image->enabled()) << "a picture that did not come leaves its block empty";

    // Hiding the reader drops its blocks, so the second opening asks the cache again for both
    // addresses: one is answered from memory, the other has to be downloaded once more.
    reader.HideWindow();
    List().RowObject(0)->GetComponent<NewsItemPresenter>()->Open();
    Play(0.1);
    EXPECT_EQ(reader.Blocks()[0]->GetComponent<MainMenu::ImageBlockPresenter>()->Sprite, shown);
    EXPECT_EQ(PictureRequests("wide.png"), 1U);
    EXPECT_EQ(PictureRequests("none.png"), 2U) << "a failed picture is asked for again";
}

TEST_F(NewsPostBlocksTest, ACardOpensItsStatsAndInformationOnlyOnceThePlayersLeagueUnlockedIt) {
    NewsWindowPresenter& reader = OpenPost(nlohmann::json::array({
        {{"type", "card"}, {"Id", "c1"}, {"Text", "The first spell"}},
        {{"type", "card"}, {"Id", "c7"}, {"Text", "A later one"}},
    }));
    ASSERT_EQ(reader.Blocks().size(), 2U);
    Play(0.1);
    auto& open = *reader.Blocks()[0]->GetComponent<MainMenu::CardBlockView>();
    EXPECT_EQ(open._cardNameText->text(), "Spark");
    EXPECT_EQ(open._cardDescText->text(), "The first spell");
    EXPECT_EQ(ShownCard(open._cardView.Get()), "c1");
    EXPECT_EQ(open._cardInfoBtnText->text(), "Info");
    // The information button and panel start hidden and appear with a press on the card, so this
    // state is checked before the click below.
    EXPECT_FALSE(open._cardInfoBtn->activeSelf());
    EXPECT_FALSE(open._cardInfoPanel->gameObject().activeSelf());

    open._button3DTouch->OnClick.Invoke();
    EXPECT_TRUE(open._cardInfoBtn->activeSelf());
    ASSERT_TRUE(open._cardInfoPanel->gameObject().activeSelf());
    EXPECT_EQ(ShownCard(open._cardInfoPanel->_cardView.Get()), "c1");
    open._cardInfoPanel->Close();
    EXPECT_FALSE(open._cardInfoBtn->activeSelf());
    EXPECT_FALSE(open._cardInfoPanel->gameObject().activeSelf());
    // Closing has to leave the panel as a child of its own block again.
    EXPECT_EQ(open._cardInfoPanel->transform().parent(), &open.transform());

    MainMenu::CardInfoWindow* info = MainMenu::CardInfoWindow::Instance();
    ASSERT_NE(info, nullptr);
    open.InfoButtonPressed();
    EXPECT_TRUE(info->Opened);
    // The window must be closed again here, since the locked card is judged below by the same
    // Opened flag.
    info->HideWindow(true);
    Play(0.5);

    auto& locked = *reader.Blocks()[1]->GetComponent<MainMenu::CardBlockView>();
    locked._button3DTouch->OnClick.Invoke();
    EXPECT_EQ(Toast(), "Unlocks in Gold");
    EXPECT_FALSE(locked._cardInfoPanel->gameObject().activeSelf());
    locked.InfoButtonPressed();
    EXPECT_FALSE(info->Opened) << "nor does its information window open";
}

TEST_F(NewsPostBlocksTest, ADecksSlotsShowItsCardsAndASelectionMovesTheStatsPanelUntilAPressElsewhere) {
    NewsWindowPresenter& reader = OpenPost(nlohmann::json::array({
        {{"type", "deck"}, {"Header", "Deck"}, {"Subheader", "Four"}, {"Ids", {"c1", "c2", "c7", "gone"}}},
    }));
    ASSERT_EQ(reader.Blocks().size(), 1U);
    Play(0.1);
    auto& view = *reader.Blocks()[0]->GetComponent<MainMenu::DeckBlockView>();
    auto& presenter = *reader.Blocks()[0]->GetComponent<MainMenu::DeckBlockPresenter>();
    // A dash stands for an inactive slot. The view has eight; of the four ids given one is
    // unknown, so three slots are filled and five stay inactive.
    std::vector<std::string> slots;
    for (const auto& slot : view._cards) {
        slots.push_back(slot->gameObject().activeSelf() ? ShownCard(slot.Get()) : "-");
    }
    EXPECT_EQ(slots, (std::vector<std::string>{"c1", "c2", "c7", "-", "-", "-", "-", "-"}))
        << "a card the data lacks leaves its slot empty";
    const auto selector = [&](std::size_t i) {
        return view._cards[i]->gameObject().GetComponent<MainMenu::CardSelector>();
    };
    MainMenu::CardInfoPanel& panel = *view._cardInfoPanel;

    selector(0)->ClickHandler();
    EXPECT_EQ(presenter.SelectedCardId(), "c1");
    EXPECT_TRUE(selector(0)->_infoButton->activeSelf());
    ASSERT_TRUE(panel.gameObject().activeSelf());
    EXPECT_EQ(ShownCard(panel._cardView.Get()), "c1");
    // The second selection comes without clearing the first, so the presenter itself has to take
    // the button away from the old card.
    selector(1)->ClickHandler();
    EXPECT_EQ(presenter.SelectedCardId(), "c2");
    EXPECT_FALSE(selector(0)->_infoButton->activeSelf());
    EXPECT_TRUE(panel.gameObject().activeSelf());
    EXPECT_EQ(ShownCard(panel._cardView.Get()), "c2") << "the panel moved to the second card";

    MainMenu::CardInfoWindow* info = MainMenu::CardInfoWindow::Instance();
    view.InfoButtonPressed();
    EXPECT_TRUE(info->Opened);
    info->HideWindow(true);
    Play(0.5);

    Engine::PointerEventData press;
    // The press goes to the reader and not to a card, and this is what ends the selection.
    reader.OnPointerDown(press);
    EXPECT_EQ(presenter.SelectedCardId(), "");
    EXPECT_FALSE(panel.gameObject().activeSelf());
    EXPECT_EQ(panel.transform().parent(), &view.transform());

    // c7 sits in the third slot and is locked, so the click gives a message and leaves nothing
    // selected.
    selector(2)->ClickHandler();
    EXPECT_EQ(Toast(), "Unlocks in Gold");
    EXPECT_EQ(presenter.SelectedCardId(), "");
    EXPECT_FALSE(panel.gameObject().activeSelf());

    MainMenu::CopyDeckWindow* copy = MainMenu::CopyDeckWindow::Instance();
    ASSERT_NE(copy, nullptr);
    view.CopyDeckButtonPressed();
    EXPECT_TRUE(copy->IsOpen());
    // The ids are passed on as the post wrote them, the unknown one included, and not as the slots
    // show them.
    EXPECT_EQ(copy->CardsIds(), (std::vector<std::string>{"c1", "c2", "c7", "gone"}));
}

// A card's picture is its video's thumbnail or its own picture, fitted over the card's picture area; a card bound
// again while its picture is on its way shows only its new record's.
TEST_F(NewsPostBlocksTest, ACardShowsItsVideosThumbnailOrItsOwnPictureAndARecycledOneOnlyItsNewRecords) {
    // The model builds thumbnail addresses on the host named by this variable, so they lead to the
    // test backend instead of the public service.
    setenv(MainMenu::NewsItemModel::ThumbnailHostSetting, backend.Host().c_str(), 1);
    feed->SetVideoThumbnail("vid1", PngOf(48, 36));
    feed->SetPicture("card.png", PngOf(30, 20));
    auto video = News("v1", 2);
    // A record with a PostId takes the video's thumbnail, and one with an ImageURL takes its own
    // picture.
    video["PostId"] = "vid1";
    auto pictured = News("p1", 1);
    pictured["ImageURL"] = Picture("card.png");
    feed->SetNews(nlohmann::json::array({video, pictured}).dump());
    OpenFromHub();
    const auto view = [](int index) { return List().RowObject(index)->GetComponent<MainMenu::NewsItemView>(); };
    // Each picture in this test has its own dimensions, so the size tells which one a card shows;
    // none means that no sprite is set.
    const auto size = [&](int index) {
        const auto& sprite = view(index)->_image->sprite();
        return sprite ? std::to_string(int(sprite->rect().width)) + "x" + std::to_string(int(sprite->rect().height))
                      : std::string("none");
    };
    ASSERT_TRUE(Until([&] { return size(0) != "none" && size(1) != "none"; }, 10));
    EXPECT_EQ(size(0), "48x36");
    EXPECT_EQ(size(1), "30x20");
    // 960 x 420 covered at the picture's aspect.
    const Engine::Rect fitted = view(1)->_image->rectTransform()->rect();
    // 30 x 20 has an aspect of 1.5, so a width of 960 gives a height of 640, which covers the 420.
    // Fitting the height instead would give a width of 630 and leave the sides bare.
    EXPECT_EQ(fitted.width, 960);
    EXPECT_EQ(fitted.height, 640);
    EXPECT_EQ(view(1)->_canvasGroups[0]->alpha(), 1.0F);
    EXPECT_FALSE(view(1)->_loadingAnimation->gameObject().activeSelf());

    feed->SetVideoThumbnail("slow", PngOf(64, 64));
    feed->SetPicture("fast.png", PngOf(10, 10));
    // The delay makes the first record's picture arrive after the second's, which is the order
    // that could put the wrong picture on the card.
    backend.InjectFault("GET", "/vi/slow/0.jpg", {.DelaySeconds = 1});
    auto slow = std::make_shared<Models::NewsModel>();
    slow->Id = "slow";
    slow->PostId = "slow";
    auto fast = std::make_shared<Models::NewsModel>();
    fast->Id = "fast";
    fast->ImageURL = Picture("fast.png");
    NewsItemPresenter& card = *List().RowObject(0)->GetComponent<NewsItemPresenter>();
    card.Reload(nullptr, 0, slow);
    EXPECT_EQ(view(0)->_canvasGroups[0]->alpha(), 0.0F) << "the texts wait for the picture";
    EXPECT_TRUE(view(0)->_loadingAnimation->gameObject().activeSelf());
    // Bound again at once, with no frame between, so the first download is still under way.
    card.Reload(nullptr, 0, fast);
    ASSERT_TRUE(Until([&] { return size(0) == "10x10"; }, 10));
    // The cache keeps the late picture; the card does not take it.
    ASSERT_TRUE(Until(
        [&] {
            return MainMenu::NewsContentCacheSystem::Instance()->Exist(MainMenu::NewsItemModel::PictureAddress(*slow));
        },
        10));
    // The wait above proves that the late picture has arrived. The extra play gives the card time
    // to take it, so an unchanged size now means that it was ignored.
    Play(0.1);
    EXPECT_EQ(size(0), "10x10") << "the earlier record's picture came late and was dropped";
    // The environment belongs to the process, so a later test would otherwise inherit the host.
    unsetenv(MainMenu::NewsItemModel::ThumbnailHostSetting);
}

} // namespace
} // namespace VT
