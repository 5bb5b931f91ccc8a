/*
 * Runs the clan edit form together with the banner and region pickers on a test backend, and
 * checks what each press changes on screen and which edits go out. SetUp founds a clan through the
 * live service, so each test starts with a signed-in founder whose current clan is loaded. Tests
 * open a window on that clan's info, go through Press to let requests and frames settle, and then
 * read the recorded requests and the toast. The banner list belongs to the shared registry, so
 * SetUp fills it and TearDown empties it again.
 */
#include "menu/squads/clans/ClanEditWindow.h"

#include "backend/client/RequestManager.h"
#include "backend/client/ServiceManager.h"
#include "data/records/RecordsRegistryData.h"
#include "data/records/ViewRecords.h"
#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiChild.h"
#include "menu/services/ClanService.h"
#include "menu/shell/MenuShellInstaller.h"
#include "menu/shell/WarningWindow.h"
#include "menu/squads/clans/ClanInformationWindow.h"
#include "menu/squads/clans/ClanWindowParts.h"
#include "menu/squads/clans/RegionSelectionWindow.h"
#include "menu/squads/test/SquadsFixture.h"
#include "testbackend/ClanRoutes.h"
#include "testbackend/TestBackend.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace VT {
namespace {

using MainMenu::Clans::ClanBannerSelectionWindow;
using MainMenu::Clans::ClanEditWindow;
using MainMenu::Clans::ClanInformationWindow;

// The clan windows as the menu assembles them, for "me", who founded the clan "Wolves" on the test backend's
// clan routes, and the game's banners "wolf", "bear" and "owl".
struct ClanEditWindowTest : Testing::SquadsFixture {
    Testing::SourceTexts texts;
    std::unique_ptr<ClanRoutes> clanRoutes;
    Engine::GameObject* canvas = nullptr;
    Shell::WarningWindow* warnings = nullptr;
    ClanEditWindow* edit = nullptr;
    ClanBannerSelectionWindow* banners = nullptr;
    ClanInformationWindow* information = nullptr;
    std::shared_ptr<DataContainers::GuildBannerList> bannerList;
    std::string clanId;

    void SetUp() override {
        SquadsFixture::SetUp();
        clanRoutes = std::make_unique<ClanRoutes>(backend, *sockets, *chats);
        bannerList = RecordsRegistryData::GuildBannerList();
        // A fatal failure here ends SetUp before the list is dereferenced. TearDown still runs
        // after it, with the list null and the canvas not yet created.
        ASSERT_NE(bannerList, nullptr);
        bannerList->NoGuildSprite = Engine::Sprite::Create("no-clan", {64.0F, 64.0F});
        // Whatever the list held goes first, so that the picker's items 0, 1 and 2 are "wolf",
        // "bear" and "owl". The list must be full before the picker is added below, because the
        // banner test counts three items without ever having opened it.
        bannerList->BannerList.clear();
        for (const char* name : {"wolf", "bear", "owl"}) {
            bannerList->BannerList.push_back(Engine::Sprite::Create(name, {64.0F, 64.0F}));
        }
        Shell::RegisterWarningTemplates();
        warnings = Engine::CreateUIObject("Warnings").AddComponent<Shell::WarningWindow>();
        canvas = &Engine::GameObject::Create("MenuCanvas");
        MainMenu::Clans::AddRegionSelectionWindow(*canvas);
        edit = &MainMenu::Clans::AddClanEditWindow(*canvas);
        banners = &MainMenu::Clans::AddClanBannerSelectionWindow(*canvas);
        information = &MainMenu::Clans::AddClanInformationWindow(*canvas);
        runtime.RunFrames(1, Testing::Dt);
        // A fatal assertion inside a helper returns from that helper only; the wrapper makes SetUp
        // stop as well.
        ASSERT_NO_FATAL_FAILURE(Found("me"));
    }
    void TearDown() override {
        // The windows go before the list they show is emptied and before the base fixture takes
        // its services down.
        Engine::Object::DestroyImmediate(canvas);
        if (bannerList) {
            bannerList->BannerList.clear();
            bannerList->NoGuildSprite = nullptr;
        }
        SquadsFixture::TearDown();
    }
    // The player's client holds the clan as its own.
    void Hold() {
        // The profile's clan id is set before the service is asked for the user's clan. Idle lets
        // the answer arrive, and the last check guards Info(), which dereferences CurrentClan
        // without a test of its own.
        Testing::Set(me->ClanId(), clanId);
        auto own = MainMenu::Clans::LiveClans()->GetUserClan(nullptr);
        ASSERT_TRUE(Idle());
        ASSERT_TRUE(Clan::Instance()->CurrentClan());
    }
    // The founder's client founds the clan and holds it as its own.
    void Found(const std::string& founder) {
        ASSERT_NO_FATAL_FAILURE(SignIn(founder));
        auto created = MainMenu::Clans::LiveClans()->CreateClan("Wolves", "canada", "Grr", nullptr);
        ASSERT_TRUE(Idle());
        ASSERT_TRUE(created->IsComplete() && created->Data());
        // The clan's id comes out of the backend's answer, and Hold needs it in place.
        clanId = created->Data()->Info.GUID;
        Hold();
    }
    // This refers into the current clan, so it needs a successful Hold. Tests that want other
    // values change a copy.
    const Models::ClanInfoModel& Info() const { return Clan::Instance()->CurrentClan()->Info; }
    std::string Toast() { return TakeToast(*warnings); }
    // The bodies of the edits sent so far.
    std::vector<std::string> Edits() const {
        // Filtering by method and path leaves out the founding and the reloads, so the count is of
        // edits alone.
        std::vector<std::string> bodies;
        for (const BackendRequest& request : backend.Requests()) {
            if (request.Method == "PUT" && request.Path == "/clan/v1/" + clanId) {
                bodies.push_back(request.Body);
            }
        }
        return bodies;
    }
    // The press and what it sends in turn (an edit, then the reload of the clan) answered.
    void Press(const Engine::Ref<Engine::Button>& button) {
        button.Get()->onClick().Invoke();
        // One wait is not enough: the reload is sent only once the edit's answer has been handled.
        // Each round drains the requests under way and then gives the windows two frames to react
        // and perhaps send the next.
        for (int round = 0; round < 3; ++round) {
            ASSERT_TRUE(Idle());
            runtime.RunFrames(2, Testing::Dt);
        }
    }
    static std::string Shown(const Engine::Ref<Engine::Text>& label) { return label.Get()->text(); }
    static bool Open(const Engine::MonoBehaviour& window) {
        // Closing a window switches off its Content child, so the root's own active flag would not
        // tell whether it is open.
        return window.transform().Find("Content")->gameObject().activeSelf();
    }
};

TEST_F(ClanEditWindowTest, TheMinimumRatingMovesInStepsOf500Within0To50000) {
    struct Case {
        std::int32_t start;
        int presses; // + adds, - subtracts
        std::int32_t expected;
    };
    // A step past a limit stops at the limit: 100 - 500 gives 0 and 49501 + 500 gives 50000.
    // Values are not rounded to a multiple of 500, as 49499 + 500 = 49999 shows.
    for (const Case& c : {Case{100, -1, 0}, Case{0, -1, 0}, Case{500, -1, 0}, Case{1000, -1, 500}, Case{50000, 1, 50000},
                          Case{49500, 1, 50000}, Case{49499, 1, 49999}, Case{49501, 1, 50000}, Case{0, 2, 1000}}) {
        Models::ClanInfoModel clan = Info();
        clan.MinLevel = c.start;
        edit->Open(clan);
        // The sign picks the button and the absolute value the number of presses, so -1 is one
        // press of subtract and 2 is two of add, from 0 to 1000.
        for (int i = 0; i < std::abs(c.presses); ++i) {
            (c.presses > 0 ? edit->_newRatingAddButton : edit->_newRatingSubstractButton).Get()->onClick().Invoke();
        }
        EXPECT_EQ(edit->NewRating().Value(), c.expected) << c.start << " " << c.presses;
        EXPECT_EQ(Shown(edit->_newRatingText), std::to_string(c.expected));
        edit->HideWindow();
    }
}

TEST_F(ClanEditWindowTest, OnlyWhatDiffersFromTheClanIsSentAndTheReloadedClanClosesTheForm) {
    information->Open(Info());
    ASSERT_TRUE(Idle());
    Press(information->_editButton);
    ASSERT_TRUE(Open(*edit));
    EXPECT_EQ(edit->_newNameText.Get()->text(), "Wolves");
    EXPECT_EQ(Shown(edit->_guildIDText), "Guild ID: " + clanId);
    EXPECT_EQ(Shown(edit->_newLocationText), "Canada");

    // Nothing changed, or changed and back, or only the region: nothing goes.
    Press(edit->_clanUpdateButton);
    // The two writes end on the clan's own name, so a form that counted any touched field as
    // edited would send something here.
    edit->_newNameText.Get()->setText("Bears");
    edit->_newNameText.Get()->setText("Wolves");
    MainMenu::Clans::RegionSelectionWindow* regions = MainMenu::Clans::RegionSelectionWindow::Instance();
    // Invoking the setter takes the place of a choice in the region picker. The label follows it,
    // yet a region alone does not make an edit.
    regions->RegionRawSetter.Invoke("uganda");
    EXPECT_EQ(Shown(edit->_newLocationText), "Uganda");
    Press(edit->_clanUpdateButton);
    EXPECT_TRUE(Edits().empty());
    EXPECT_EQ(Toast(), "");

    const std::string before = Shown(edit->_newAccessTypeText);
    Press(edit->_newAccessTypeAddButton);
    const std::string after = Shown(edit->_newAccessTypeText);
    EXPECT_NE(before, after);
    // The founding does not name an access type, so either start is accepted; one press must lead
    // to the other of the two.
    EXPECT_TRUE((before == "Public" && after == "Private") || (before == "Private" && after == "Public")) << before;
    Press(edit->_clanUpdateButton);
    const std::vector<std::string> sent = Edits();
    // This has to be fatal, since the checks below index the first body.
    ASSERT_EQ(sent.size(), 1U);
    EXPECT_NE(sent[0].find("EDIT_ACCESS_TYPE"), std::string::npos) << sent[0];
    for (const char* untouched : {"EDIT_NAME", "EDIT_DESCRIPTION", "EDIT_MIN_LEVEL", "EDIT_EMBLEM"}) {
        EXPECT_EQ(sent[0].find(untouched), std::string::npos) << sent[0];
    }
    EXPECT_EQ(Toast(), "The clan is changed");
    EXPECT_FALSE(Open(*edit));
    // Info() is read again after the press, so it gives the clan as it came back from the backend.
    EXPECT_EQ(static_cast<std::int32_t>(Info().AccessType), edit->NewAccessTypeIndex().Value()) << "the clan is reloaded";
    EXPECT_TRUE(regions->RegionRawGetter.Empty()) << "the closed form lets the region picker go";
}

TEST_F(ClanEditWindowTest, ARefusedEditSaysSoAndKeepsTheFormOpenAndUsable) {
    // A plain member's edit: the backend refuses it.
    ASSERT_TRUE(clanRoutes->Join(clanId, "pleb"));
    ASSERT_NO_FATAL_FAILURE(SignIn("pleb"));
    ASSERT_NO_FATAL_FAILURE(Hold());
    edit->Open(Info());
    edit->_newDescriptionText.Get()->setText("Ours now");
    Press(edit->_clanUpdateButton);
    // The edit does go out, so the refusal is the backend's answer and not a check made in the
    // form.
    EXPECT_EQ(Edits().size(), 1U);
    EXPECT_EQ(Toast(), "The clan could not be changed");
    EXPECT_TRUE(Open(*edit));
    EXPECT_TRUE(edit->_canvasGroup.Get()->interactable());
    EXPECT_EQ(edit->_newDescriptionText.Get()->text(), "Ours now");
}

TEST_F(ClanEditWindowTest, TheBannerPickerMarksTheClickedBannerAndHandsItToTheOpenFormOnly) {
    ASSERT_EQ(banners->_bannerItemsList.size(), 3U);
    // From the creation form: no banner yet.
    banners->Open("");
    EXPECT_EQ(banners->_selectedBannerImage.Get()->sprite(), bannerList->NoGuildSprite);
    banners->HideWindow();

    Models::ClanInfoModel clan = Info();
    // The emblem is set on a copy, so the test does not depend on the one the founding gave.
    clan.Emblem.Id = "owl";
    edit->Open(clan);
    Press(edit->_bannerSelectionButton);
    EXPECT_EQ(banners->_selectedBannerImage.Get()->sprite()->name(), "owl");
    banners->_bannerItemsList[1].Get()->OnClicked();
    std::vector<bool> marked;
    for (const auto& item : banners->_bannerItemsList) {
        // An interactable item is the marked one, so exactly one true is expected, at the clicked
        // index.
        marked.push_back(item.Get()->_selectable.Get()->interactable());
    }
    EXPECT_EQ(marked, (std::vector<bool>{false, true, false}));
    EXPECT_EQ(banners->_selectedBannerImage.Get()->sprite()->name(), "bear");
    // A second open of the picker from the same form: the confirmation still reaches it once.
    Press(edit->_bannerSelectionButton);
    // The click on "bear" was never confirmed, so the form still holds "owl" and the picker starts
    // from that again.
    EXPECT_EQ(banners->_selectedBannerImage.Get()->sprite()->name(), "owl") << "the clan's banner at opening";
    Press(banners->_confirmButton);
    EXPECT_EQ(edit->NewEmblem(), "bear");
    // The flag is set because "bear" differs from the "owl" the form was opened with.
    EXPECT_TRUE(edit->GetUpdateRequest().IsEditEmblem);

    edit->HideWindow();
    // Item 2 is "owl", so a form still listening would change from "bear" and fail the check
    // below.
    banners->_bannerItemsList[2].Get()->OnClicked();
    Press(banners->_confirmButton);
    EXPECT_EQ(edit->NewEmblem(), "bear") << "a closed form hears no confirmation";
}

} // namespace
} // namespace VT
