/*
 * Tests the clan search page through its real buttons and fields against a test backend. A test
 * shows the page, sets filters or calls the tab's methods, lets requests and frames run out with
 * Settle, then checks the queries the backend recorded or the rows on screen. The fixture keeps
 * the region picker and the information window on the same canvas, because the page's buttons open
 * them. Searches() reads the backend's whole request log, so the tests compare its size before and
 * after a step.
 */
#include "menu/squads/clans/AllClansTabView.h"

#include "data/balance/BalanceRecords.h"
#include "data/localization/Localization.h"
#include "data/messages/ClanData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiChild.h"
#include "engine/ui/UiLayout.h"
#include "menu/services/ClanService.h"
#include "menu/shell/WarningWindow.h"
#include "menu/squads/clans/ClanInformationWindow.h"
#include "menu/squads/clans/ClanTabModels.h"
#include "menu/squads/clans/ClanWindowParts.h"
#include "menu/squads/clans/RegionSelectionWindow.h"
#include "menu/squads/test/SquadsFixture.h"
#include "testbackend/ClanRoutes.h"
#include "testbackend/TestBackend.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace VT {
namespace {

using MainMenu::Clans::RegionSelectionWindow;
using MainMenuClasses::View::SocialWindowClasses::AllClansTabView;
using MainMenuClasses::View::SocialWindowClasses::ClanShortInfoItem;

// The search page as the guild window assembles it, on a phone-sized canvas beside the menu's region picker
// and clan information window, for "me" on the test backend's clan routes. The page starts hidden.
struct AllClansTabTest : Testing::SquadsFixture {
    // The localized texts must exist before the page is built and for as long as labels are
    // compared with them.
    Testing::SourceTexts texts;
    std::unique_ptr<ClanRoutes> clanRoutes;
    Engine::GameObject* canvas = nullptr;
    Engine::GameObject* page = nullptr;
    AllClansTabView* tab = nullptr;

    // The base fixture goes first, since the clan routes use its backend, sockets and chats. The
    // page is deactivated before the tab is added, so that the first showing happens in the test
    // and not during assembly.
    void SetUp() override {
        SquadsFixture::SetUp();
        clanRoutes = std::make_unique<ClanRoutes>(backend, *sockets, *chats);
        Shell::RegisterWarningTemplates();
        Engine::CreateUIObject("Warnings").AddComponent<Shell::WarningWindow>();
        canvas = &Engine::CreateUIObject("MenuCanvas");
        Engine::RectOf(*canvas).setSizeDelta({1080, 1920});
        MainMenu::Clans::AddRegionSelectionWindow(*canvas);
        MainMenu::Clans::AddClanInformationWindow(*canvas);
        page = &Engine::StretchOverParent(Engine::CreateUIChild(*canvas, "AllClansTab"));
        page->SetActive(false);
        tab = &MainMenu::Clans::AddAllClansTab(*page);
        runtime.RunFrames(1, Testing::Dt);
        ASSERT_NO_FATAL_FAILURE(SignIn("me"));
    }
    // The canvas is destroyed at once, while the services of the base fixture that its views use
    // are still there.
    void TearDown() override {
        Engine::Object::DestroyImmediate(canvas);
        SquadsFixture::TearDown();
    }
    void Show(bool shown) {
        page->SetActive(shown);
        Settle();
    }
    // One wait isn't enough: frames can start new requests, and their answers need more frames.
    // Three rounds of waiting and two frames each cover such chains. A failed assertion here
    // leaves just this helper, and the calling test goes on.
    void Settle() {
        for (int round = 0; round < 3; ++round) {
            ASSERT_TRUE(Idle());
            runtime.RunFrames(2, Testing::Dt);
        }
    }
    void Press(const Engine::Ref<Engine::Button>& button) {
        button.Get()->onClick().Invoke();
        Settle();
    }
    // A clan "founder" founded, with `others` more members.
    std::string Found(const std::string& founder, const std::string& name, const std::string& country, int others) {
        // Copied before SignIn switches users, so that the test's own user can be restored once
        // the clan exists.
        const std::string before = actingAs;
        SignIn(founder);
        auto created = MainMenu::Clans::LiveClans()->CreateClan(name, country, "motto", nullptr);
        EXPECT_TRUE(Idle());
        SignIn(before);
        // A failed creation yields an empty id. The founder counts as a member too, so `others` =
        // 11 makes a clan of 12.
        const std::string id = created->Data() ? created->Data()->Info.GUID : std::string();
        for (int i = 0; i < others; ++i) {
            EXPECT_TRUE(clanRoutes->Join(id, founder + "-mate-" + std::to_string(i)));
        }
        return id;
    }
    // An empty optional means the request didn't carry the parameter at all, which is different
    // from one sent with a value such as "0".
    struct Query {
        std::optional<std::string> Like, Gte, Country;
    };
    std::vector<Query> Searches() const {
        std::vector<Query> sent;
        for (const BackendRequest& request : backend.Requests()) {
            // Other requests, such as creating or joining a clan, share the log and are left out
            // by method and exact path.
            if (request.Method == "GET" && request.Path == "/clan/v1") {
                sent.push_back({request.QueryParameter("name.like"), request.QueryParameter("minLevel.gte"),
                                request.QueryParameter("country.eq")});
            }
        }
        return sent;
    }
    // The scroll view's list can hold rows that show nothing at the moment. A row counts if it has
    // an index, is active and has a clan bound to it.
    std::vector<ClanShortInfoItem*> Rows() const {
        std::vector<ClanShortInfoItem*> rows;
        for (const auto& row : tab->_infinityClanInfoScrollView.Get()->rows()) {
            Engine::GameObject* object = row.gameObject.Get();
            if (object && row.index >= 0 && object->activeSelf()) {
                if (auto* item = object->GetComponent<ClanShortInfoItem>(); item && item->ClanInfo) {
                    rows.push_back(item);
                }
            }
        }
        return rows;
    }
    bool NotFoundShown() const { return tab->_clansNotFound.Get()->activeSelf(); }
    static std::string Shown(const Engine::Ref<Engine::Text>& label) { return label.Get()->text(); }
    std::string RatingLabel() const { return tab->_leftRightInput.Get()->Text(); }
};

TEST_F(AllClansTabTest, TheFirstShowSearchesEverythingOnceAndTheFiltersGoOnlyWhenSet) {
    const std::vector<std::string>& regions = *tab->_regionsListData->RegionsArray;
    // The steps below index the list up to 2, so a shorter list must stop the test here.
    ASSERT_GE(regions.size(), 3U);
    Show(true);
    // Hiding and showing again checks that a second showing doesn't repeat the search.
    Show(false);
    Show(true);
    ASSERT_EQ(Searches().size(), 1U) << "only the first show searches by itself";
    EXPECT_EQ(Searches()[0].Like, std::nullopt);
    EXPECT_EQ(Searches()[0].Gte, "0");
    EXPECT_EQ(Searches()[0].Country, std::nullopt) << "no region is sent before one is picked";

    struct Step {
        const char* name;
        std::optional<std::size_t> region; // index picked in the region picker
        int rightPresses;
        Query sent;
    };
    // The steps build on each other: the single right press of the first raises the rating from 0
    // to 500, and the later two still send "500". Picking entry 2 sends that region, and picking
    // entry 0 sends no country at all.
    const std::vector<Step> steps = {
        {"Wol", std::nullopt, 1, {"Wol", "500", std::nullopt}},
        {"", 2, 0, {std::nullopt, "500", regions[2]}},
        {"", 0, 0, {std::nullopt, "500", std::nullopt}},
    };
    for (const Step& step : steps) {
        tab->_nameInputField.Get()->setText(step.name);
        if (step.region) {
            Press(tab->_selectRegionButton);
            RegionSelectionWindow* picker = RegionSelectionWindow::Instance();
            ASSERT_EQ(picker->Items().size(), regions.size()) << "the picker lists the tab's regions";
            // The row's click writes the picker's selection, and confirm hands it to the tab
            // through the setter that the tab registered.
            picker->Items()[*step.region].Get()->OnClick()->Invoke();
            picker->OnConfirmButtonPressed();
            EXPECT_EQ(tab->SelectedRegionRaw().Value(), regions[*step.region]);
            EXPECT_EQ(Shown(tab->_selectedRegionText), regions[*step.region]) << "shown as it is in the list";
        }
        for (int i = 0; i < step.rightPresses; ++i) {
            tab->_leftRightInput.Get()->_right.Get()->onClick().Invoke();
        }
        // Counted before Settle, so that a search started in the following frames would show up as
        // a difference.
        const std::size_t before = Searches().size();
        Settle();
        EXPECT_EQ(Searches().size(), before) << "picking a filter does not search";
        Press(tab->_searchButton);
        ASSERT_EQ(Searches().size(), before + 1) << step.name;
        EXPECT_EQ(Searches().back().Like, step.sent.Like) << step.name;
        EXPECT_EQ(Searches().back().Gte, step.sent.Gte) << step.name;
        EXPECT_EQ(Searches().back().Country, step.sent.Country) << step.name;
        EXPECT_EQ(tab->Filter(), step.name);
    }
}

TEST_F(AllClansTabTest, TheRatingMovesBy500Within0To50000AndReadsAnyBelow100) {
    Show(true);
    const std::string any = Localization::GetText("UI_SOCIAL_ALLGUILDS_TXT_MINR");
    ASSERT_FALSE(any.empty());
    EXPECT_EQ(RatingLabel(), any);
    // A marker text no rating would produce. If the label were rewritten on the left press at 0,
    // the marker would be gone.
    tab->_leftRightInput.Get()->Text("untouched");
    tab->LeftRatingButtonClick();
    EXPECT_EQ(tab->Rating(), 0);
    EXPECT_EQ(RatingLabel(), "untouched") << "a rating that stays does not touch the label";
    tab->RightRatingButtonClick();
    EXPECT_EQ(tab->Rating(), 500);
    EXPECT_EQ(RatingLabel(), "500");
    tab->LeftRatingButtonClick();
    EXPECT_EQ(tab->Rating(), 0);
    EXPECT_EQ(RatingLabel(), any);
    // Set directly to skip 99 presses. One step reaches 50000 exactly, and the next press must
    // stay there instead of going to 50500.
    tab->Rating(49500);
    tab->RightRatingButtonClick();
    EXPECT_EQ(tab->Rating(), 50000);
    tab->RightRatingButtonClick();
    EXPECT_EQ(tab->Rating(), 50000);
    EXPECT_EQ(RatingLabel(), "50000");
    struct Label {
        std::int32_t rating;
        std::string shown;
    };
    // Called directly because steps of 500 can't land on either side of 100: 99 still reads as any
    // rating, 100 is the first shown as a number.
    for (const Label& label : std::vector<Label>{{99, any}, {100, "100"}, {101, "101"}}) {
        tab->OnRatingChanged(label.rating);
        EXPECT_EQ(RatingLabel(), label.shown) << label.rating;
    }
}

TEST_F(AllClansTabTest, TheAnswerFillsTheRowsOrSaysNoneWasFoundAndARowFollowsItsClan) {
    const std::string wolves = Found("alpha", "Wolves", "north sea", 11);
    Found("beta", "Bears", "", 0);
    Show(true);
    ASSERT_FALSE(NotFoundShown());
    std::vector<ClanShortInfoItem*> rows = Rows();
    ASSERT_EQ(rows.size(), 2U);
    // The order of the answer isn't part of the check, so the row is found by its clan's name.
    ClanShortInfoItem* first = rows[0]->ClanInfo->Name == "Wolves" ? rows[0] : rows[1];
    EXPECT_EQ(Shown(first->_name), "Wolves");
    EXPECT_EQ(Shown(first->_members), "12/50");
    // Unlike the picker's TitleCase, which would give "North Sea", a row leaves the second word
    // alone.
    EXPECT_EQ(Shown(first->_region), "North sea") << "a row raises only the region's first letter";
    EXPECT_EQ(Shown(first->_score), "0");
    ClanShortInfoItem* second = first == rows[0] ? rows[1] : rows[0];
    EXPECT_EQ(Shown(second->_region), "") << "a clan without a region";

    // The clan shown changes: the row follows at once.
    DataContainers::ClanInfoData renamed;
    renamed.Id = wolves;
    renamed.Name = "Dire Wolves";
    // No Settle follows, so the label must change within this call, through the row's subscription
    // to its clan.
    first->ClanInfo->UpdateFrom(renamed);
    EXPECT_EQ(Shown(first->_name), "Dire Wolves");

    // The info button opens the clan's information window.
    first->_infoButton.Get()->onClick().Invoke();
    Settle();
    MainMenu::Clans::ClanInformationWindow* information = MainMenu::Clans::ClanInformationWindow::Instance();
    ASSERT_NE(information, nullptr);
    EXPECT_TRUE(information->transform().Find("Content")->gameObject().activeSelf());

    tab->_nameInputField.Get()->setText("nobody");
    // A search with no match must both show the notice and take away the two rows of the previous
    // answer.
    Press(tab->_searchButton);
    EXPECT_TRUE(NotFoundShown());
    EXPECT_TRUE(Rows().empty());
    // Part of a name is enough to find "Bears". This search also checks that the notice goes away
    // again.
    tab->_nameInputField.Get()->setText("Bea");
    Press(tab->_searchButton);
    EXPECT_FALSE(NotFoundShown());
    ASSERT_EQ(Rows().size(), 1U);
    EXPECT_EQ(Shown(Rows()[0]->_name), "Bears");
}

TEST_F(AllClansTabTest, WhileSearchingTheRowsHideAndTheSpinnerShows) {
    Show(true);
    Engine::CanvasGroup* rows = tab->_clanItemsCanvasGroup.Get();
    // Calls the handler directly, so no request is needed. The second pass checks that everything
    // is restored. Besides alpha, raycasts are turned off, because invisible rows would otherwise
    // still take clicks.
    for (bool searching : {true, false}) {
        tab->SearchingHandler(searching);
        EXPECT_EQ(tab->_loadingIndicator.Get()->activeSelf(), searching);
        EXPECT_FLOAT_EQ(rows->alpha(), searching ? 0.0F : 1.0F);
        EXPECT_EQ(rows->blocksRaycasts(), !searching);
    }
}

} // namespace
} // namespace VT
