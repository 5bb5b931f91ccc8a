// The community window in the client as its executable starts it, against the test backend: the hub's news
// button opens the news of the backend, fixed ones as pages and common ones in the list, merged by id into
// what an earlier opening built; the common cards that come into view are reported watched once and kept in
// the preferences; the close button records the newest news as seen and clears the badge, which the poll of
// the backend raises again for every news newer than the last seen; a pressed card reports and opens by its type.
#include "core/util/DateTime.h"
#include "core/util/TimeUtils.h"
#include "data/balance/BalanceRecords.h"
#include "data/balance/BalanceRegistryData.h"
#include "data/localization/Localization.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Screen.h"
#include "engine/resources/PlayerPrefs.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "menu/profile/CommunityWindow.h"
#include "menu/profile/NewsCarousel.h"
#include "menu/profile/NewsWindow.h"
#include "menu/shell/MenuNotificationSystem.h"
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
std::string At(int hour) {
    return std::to_string(Day + hour * 3600000LL);
}

nlohmann::json News(const std::string& id, int hour, const std::string& category = "Common",
                    const std::string& type = "Banner") {
    return {{"id", id},        {"title", "Title " + id},      {"category", category}, {"type", type},
            {"theme", "News"}, {"publicationDate", At(hour)}, {"endDate", At(100)},   {"content", ""}};
}

struct Report {
    std::string action, newsId, publicationDate, endDate, value;
    bool operator==(const Report&) const = default;
};

// The player last saw the news of hour 0.
struct CommunityWindowEndToEndTest : Testing::ClientStartupFixture {
    CommunityWindowEndToEndTest() : ClientStartupFixture(Me) {}

    std::unique_ptr<FeedRoutes> feed;
    std::shared_ptr<std::vector<Report>> reports = std::make_shared<std::vector<Report>>();
    std::shared_ptr<int> newsBadges = std::make_shared<int>(0);
    std::vector<std::string> opened;

    void SetUp() override {
        ClientStartupFixture::SetUp();
        feed = std::make_unique<FeedRoutes>(backend);
        feed->SetNews(nlohmann::json::array(
                          {News("f1", 1, "Fixed"), News("c1", 2), News("f2", 3, "Fixed"), News("c2", 4), News("c1", 5)})
                          .dump());
        profiles->SetDocument(R"({"UserId": "player-1", "Nickname": "One", "Tutorial_Big_State": 3,
                                  "LastNewsPublicationDateTime": "2023-11-14T22:13:20.000Z"})",
                              3);
        // The game's own social pages, in the data the client starts on.
        std::ifstream social(std::string(VT_SOURCE_DIR) +
                             "/resources/DataContainers/Server/Social/SocialNetworksData.json");
        ASSERT_TRUE(social.good());
        resources.Write("DataContainers/Server/Social/SocialNetworksData.json",
                        std::string(std::istreambuf_iterator<char>(social), {}));
        // Six spell cards costing 1..6 mana, for the posts' decks.
        for (int i = 1; i <= 6; ++i) {
            const std::string id = "c" + std::to_string(i);
            WriteAsset("DataContainers/Server/Cards/" + id, "WeaponCardServerData",
                       R"("Id": ")" + id + R"(", "Rarity": 0, "ManaCost": )" + std::to_string(i));
        }
        WriteAsset("DataContainers/Application/View/NewsViewResources", "NewsViewResources",
                   R"("themes": [{"Key": 1, "TextId": "THEME_PATCH", "Color": {"a": 1, "r": 1, "g": 0, "b": 0}},)"
                   R"({"Key": 2, "TextId": "THEME_ESPORTS", "Color": {"a": 1, "r": 0, "g": 0, "b": 1}}])");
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
        badges->OnElementAdded().Subscribe([count = newsBadges](std::shared_ptr<const Shell::MenuNotification> n) {
            *count += n->Key == Shell::MenuNotificationKey::NEWS ? 1 : 0;
        });
        badges->OnElementRemoved().Subscribe([count = newsBadges](std::shared_ptr<const Shell::MenuNotification> n) {
            *count -= n->Key == Shell::MenuNotificationKey::NEWS ? 1 : 0;
        });
        badges->Flush();
    }
    void TearDown() override {
        Platform::PlatformUrlOpener = nullptr;
        ClientStartupFixture::TearDown();
    }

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
    static std::vector<std::string> Ids(const MainMenu::NewsItems& news) {
        std::vector<std::string> ids;
        for (const auto& item : news) {
            ids.push_back(item->Id + ":" + item->Title);
        }
        return ids;
    }
    static std::vector<std::string> FixedCards() {
        std::vector<std::string> ids;
        for (const auto& card : View().FixedNews()) {
            ids.push_back(card->GetNewsId() + "@" + std::to_string(card->transform().GetSiblingIndex()));
        }
        return ids;
    }
    std::size_t NewsRequests() const {
        const auto requests = backend.Requests();
        return static_cast<std::size_t>(std::count_if(requests.begin(), requests.end(), [](const auto& request) {
            return request.Method == "GET" && request.Path == "/news/v1";
        }));
    }
    // The hub's news button, until the news came.
    void OpenFromHub() {
        const std::size_t before = NewsRequests();
        ASSERT_TRUE(Testing::Tap("NewsButton"));
        ASSERT_TRUE(View().Opened());
        ASSERT_TRUE(Until([&] { return NewsRequests() > before && Model().IsNewsGetted(); }, 10));
        Play(0.1);
    }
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
    EXPECT_EQ(Ids(Presenter().GetCommonNews()), (std::vector<std::string>{"c2:Title c2", "c1:Title c1"}))
        << "one card per id";
    EXPECT_EQ(FixedCards(), (std::vector<std::string>{"f2@0", "f1@1"}));
    EXPECT_EQ(Carousel().PagesCount(), 2);
    EXPECT_EQ(Markers().Markers().size(), 2U);
    EXPECT_EQ(List().rowCount(), 2);
    EXPECT_EQ(Presenter().GetNews().size(), 5U) << "the fetch as it came, for the post reader";

    // Between the openings c2 and f1 vanish, c1 is retitled, c3 and f3 come.
    View().CancelButtonClicked();
    EXPECT_FALSE(View().Opened());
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
    const auto* stub = Presenter().gameObject().transform().Find("Window/Stub");
    ASSERT_NE(stub, nullptr);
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
    Engine::PlayerPrefs::DeleteKey(CommunityWindowModel::VIEWED_NEWS_KEY);
    OpenFromHub();
    Play(0.5);
    EXPECT_EQ(Watches(*reports),
              (std::vector<Report>{{"watch", "x2_en", At(4), At(100), "-1"}, {"watch", "c1", At(2), At(100), "-1"}}))
        << "a fixed news is never watched; the report names the item's cross id and language";

    // The registry's hide keeps nothing: the next opening reports them again.
    Presenter().HideWindow();
    EXPECT_EQ(Engine::PlayerPrefs::GetString(CommunityWindowModel::VIEWED_NEWS_KEY), "");
    reports->clear();
    OpenFromHub();
    Play(0.5);
    EXPECT_EQ(Watches(*reports).size(), 2U);

    View().CancelButtonClicked();
    EXPECT_EQ(Engine::PlayerPrefs::GetString(CommunityWindowModel::VIEWED_NEWS_KEY), "c2,c1");
    reports->clear();
    OpenFromHub();
    Play(0.5);
    EXPECT_TRUE(Watches(*reports).empty()) << "the stored ids are not reported again";
}

TEST_F(CommunityWindowEndToEndTest, TheCloseButtonRecordsTheFirstFetchedDateWhenLaterAndClearsTheBadge) {
    // Every one of the five is newer than the last seen: the poll raises their badges.
    Play(60.0);
    EXPECT_TRUE(Until([this] { return *newsBadges == 5; }, 10)) << *newsBadges;
    OpenFromHub();
    View().CancelButtonClicked();
    EXPECT_EQ(*newsBadges, 0);
    // The first in the backend's order (f1, hour 1), not the newest.
    const DateTime first = TimeUtils::UnixSecondsToUtc(1700003600);
    EXPECT_TRUE(Until([&] { return LastSeen() == first; }, 10));
    EXPECT_EQ(Model().LastPublicationDate(), first);

    // A first record of the stored date itself writes nothing.
    feed->SetNews(nlohmann::json::array({News("c1", 1), News("c9", 9)}).dump());
    OpenFromHub();
    EXPECT_FALSE(Model().UpdateLastPublicationDate());
    View().CancelButtonClicked();
    Play(0.5);
    EXPECT_EQ(LastSeen(), first);
}

TEST_F(CommunityWindowEndToEndTest, ThePollKeepsOneNewsBadgePerNewsNewerThanTheLastSeenEveryMinute) {
    // c0 is of the last seen date itself: not newer.
    feed->SetNews(nlohmann::json::array({News("c0", 0), News("c1", 1), News("c2", 2), News("c3", 3)}).dump());
    const std::size_t before = NewsRequests();
    Play(59.0);
    EXPECT_EQ(NewsRequests(), before) << "not before the minute";
    EXPECT_TRUE(Until([&] { return NewsRequests() == before + 1 && *newsBadges == 3; }, 10)) << *newsBadges;
    Play(60.0);
    EXPECT_EQ(NewsRequests(), before + 2);
    EXPECT_EQ(*newsBadges, 3) << "the count is replaced, not added to";
}

TEST_F(CommunityWindowEndToEndTest, APressedCardRecordsItsDateClearsItsMarkAndReportsAndOpensByItsType) {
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
    for (const auto& each : cases) {
        SCOPED_TRACE(each.index);
        reports->clear();
        opened.clear();
        EXPECT_EQ(card(each.index).Open(), each.state);
        EXPECT_FALSE(card(each.index).IsNewPost());
        EXPECT_EQ(*reports, each.reported);
        EXPECT_EQ(opened, each.opened);
    }
    // Pressing an older card than the last seen moves the date back to it.
    card(0).Open();
    card(3).Open();
    EXPECT_TRUE(Until([] { return LastSeen() == TimeUtils::UnixSecondsToUtc(1700003600); }, 10));
}

TEST_F(CommunityWindowEndToEndTest, ACardShowsItsThemeInItsColourItsAgeAndTheMarkOfWhatAPressOpens) {
    auto patch = News("c1", 1, "Common", "Internal");
    patch["theme"] = "PatchNotes";
    auto esports = News("c2", 2, "Common", "External");
    esports["theme"] = "Esports";
    feed->SetNews(nlohmann::json::array({News("c0", 0), patch, esports}).dump());
    OpenFromHub();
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
        const Engine::Text* theme = card.transform().Find("Theme")->GetComponent<Engine::Text>();
        EXPECT_EQ(theme->text(), Localization::GetText(each.themeKey));
        EXPECT_EQ(theme->color(), each.colour);
        EXPECT_FALSE(card.transform().Find("Date")->GetComponent<Engine::Text>()->text().empty());
        EXPECT_EQ(card.transform().Find("InternalButton")->gameObject().activeSelf(), each.internal);
        EXPECT_EQ(card.transform().Find("ExternalButton")->gameObject().activeSelf(), each.external);
    }
}

TEST_F(CommunityWindowEndToEndTest, TheSocialButtonsOpenTheGamesPagesThroughTheWindow) {
    OpenFromHub();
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
        ASSERT_FALSE(address.empty());
        opened.clear();
        Engine::Transform* button = View()._window->transform().Find("Content/SocialButtons/" + name);
        ASSERT_NE(button, nullptr);
        button->GetComponent<MainMenu::SocialButton>()->onClick().Invoke();
        EXPECT_EQ(opened, std::vector<std::string>{address});
    }
}

// A pressed internal card opens the reader on its post: the blocks in content order without the shares and polls,
// then the paging row, which pages through the internal posts of the list.
TEST_F(CommunityWindowEndToEndTest, AnInternalCardOpensThePostWithItsBlocksAndPagesThroughTheInternalPosts) {
    const nlohmann::json content = nlohmann::json::array({
        {{"type", "text"}, {"Text", "Hello"}},
        {{"type", "share"}, {"Text", "x"}, {"URL", "https://example.com"}},
        {{"type", "deck"}, {"Header", "Deck"}, {"Subheader", "Six"}, {"Ids", {"c1", "c2", "c3", "c4", "c5", "c6"}}},
        {{"type", "poll"}, {"Header", "?"}},
        {{"type", "divider"}},
        {{"type", "deck"}, {"Header", "Short"}, {"Subheader", "Three"}, {"Ids", {"c4", "c4", "c4"}}},
    });
    auto first = News("p1", 3, "Common", "Internal");
    first["content"] = content.dump();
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
    const auto blocks = [reader] {
        std::vector<std::string> names;
        for (const auto& block : reader->Blocks()) {
            names.push_back(block ? block->name() : "(gone)");
        }
        return names;
    };
    EXPECT_EQ(blocks(), (std::vector<std::string>{"TextBlock", "DeckBlock", "DividerBlock", "DeckBlock"}));
    Engine::Transform& holder = *reader->_holder;
    EXPECT_EQ(holder.GetChild(holder.childCount() - 1)->gameObject().name(), "NewsChanger");
    EXPECT_EQ(reader->Blocks()[0]->GetComponent<MainMenu::TextBlockView>()->_text->text(), "Hello");
    // The deck's average is always over six slots.
    const std::string averagePrefix = "<color=#bcbec4>" + Localization::GetText("UI_CARDS_COLLECTION_TXT_AVERAGEMANA") +
                                      "</color> <color=#fceca1><size=120%>";
    EXPECT_EQ(reader->Blocks()[1]->GetComponent<MainMenu::DeckBlockView>()->_avgManaCount->text(),
              averagePrefix + "3.5");
    EXPECT_EQ(reader->Blocks()[3]->GetComponent<MainMenu::DeckBlockView>()->_avgManaCount->text(), averagePrefix + "2");

    // The internal posts of the list, newest first: p1, then p2; the banner between them is skipped.
    EXPECT_FALSE(reader->_previousArticleButton->interactable());
    EXPECT_TRUE(reader->_nextArticleButton->interactable());
    EXPECT_FALSE(reader->CanChange(0)) << "no direction is no move";
    reader->_nextArticleButton->onClick().Invoke();
    ASSERT_EQ(reader->GetData()->Id, "p2");
    EXPECT_EQ(blocks(), (std::vector<std::string>{"DividerBlock"}));
    EXPECT_TRUE(reader->_previousArticleButton->interactable());
    EXPECT_FALSE(reader->_nextArticleButton->interactable());
    EXPECT_FALSE(reader->CanChange(0));

    reader->HideWindow();
    EXPECT_FALSE(reader->IsOpen());
    EXPECT_TRUE(reader->Blocks().empty());
}

// The carousel starts on its third page, or the last of fewer, and moves on every five seconds, sliding onto
// page 0 from page 1 after the last; a single page never moves, and no page divides by nothing.
TEST_F(CommunityWindowEndToEndTest, TheCarouselStartsOnTheThirdOrLastPageAndAdvancesEveryFiveSeconds) {
    struct Case {
        int pages;
        int startPage;
        std::vector<int> announced;
        int highlighted;
    };
    // The markers made at the first opening come after the announcement and keep the template's look.
    const Case cases[] = {
        {3, 2, {2}, -1},
        {2, 1, {1, 1}, 1},
        {1, 0, {0, 0}, 0},
        {0, 0, {0, 0}, -1},
    };
    auto announced = std::make_shared<std::vector<int>>();
    Carousel().OnIndexChanged.Subscribe([announced](int index) { announced->push_back(index); });
    for (const Case& each : cases) {
        SCOPED_TRACE(each.pages);
        nlohmann::json list = nlohmann::json::array({News("c1", 1)});
        for (int page = 0; page < each.pages; ++page) {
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
        Play(4.8);
        EXPECT_EQ(Carousel().FocusPageIndex(), each.startPage) << "not before five seconds";
        Play(0.4);
        EXPECT_EQ(Carousel().FocusPageIndex(), each.pages > 1 ? (each.startPage + 1) % each.pages : 0);
        View().CancelButtonClicked();
    }
}

TEST_F(CommunityWindowEndToEndTest, AfterTheLastPageTheCarouselSlidesOntoTheFirstFromTheSecond) {
    feed->SetNews(
        nlohmann::json::array({News("f0", 1, "Fixed"), News("f1", 2, "Fixed"), News("f2", 3, "Fixed")}).dump());
    OpenFromHub();
    Engine::ScrollRect* pages = Presenter().gameObject().GetComponentInChildren<Engine::ScrollRect>(true);
    ASSERT_TRUE(Until([&] { return pages->horizontalNormalizedPosition() > 0.999F; }, 10))
        << "glides onto the third page: " << pages->horizontalNormalizedPosition();
    Play(4.98);
    ASSERT_TRUE(Until([] { return Carousel().FocusPageIndex() == 0; }, 10));
    EXPECT_LE(pages->horizontalNormalizedPosition(), 0.5F) << "from the second page, not across all";
    EXPECT_GT(pages->horizontalNormalizedPosition(), 0.0F);
    Play(1.5);
    EXPECT_LT(pages->horizontalNormalizedPosition(), 0.001F);
    EXPECT_EQ(Markers().Highlighted(), 0);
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
    const struct {
        float share;
        int page;
    } swipes[] = {
        {-0.11F, 2}, {0.1F, 2}, {0.11F, 1}, {-0.1F, 1}, {-0.11F, 2}, {0.3F, 1}, {0.3F, 0}, {0.3F, 0},
    };
    for (const auto& swipe : swipes) {
        SCOPED_TRACE(swipe.share);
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
