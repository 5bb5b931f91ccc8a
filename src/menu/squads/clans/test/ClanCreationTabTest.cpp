/*
 * Drives the clan founding form from its inputs to the clan stored by the test backend, including
 * the refusals, the banner picker, the clearing of the form and a change of language. Pressing
 * "Create" only queues a profile operation; it is decided when a test settles it against the
 * fixture's own profile record, whose level and gold are set by hand. The form then answers with a
 * toast or with the gold dialog, whose success callback the test plays back. The form must be
 * shown before it is used, and what it does with outside events depends on whether it is open.
 */
#include "menu/squads/clans/ClanCreationTab.h"

#include "data/balance/BalanceRecords.h"
#include "data/localization/Localization.h"
#include "data/meta/ChangeNameBalance.h"
#include "data/profile/ProfileData.h"
#include "data/records/RecordsRegistryData.h"
#include "data/records/ViewRecords.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiChild.h"
#include "menu/services/ClanOperations.h"
#include "menu/services/ClanService.h"
#include "menu/shell/WarningWindow.h"
#include "menu/shop/purchase/LowCurrency.h"
#include "menu/squads/clans/ClanEditWindow.h"
#include "menu/squads/clans/ClanTabModels.h"
#include "menu/squads/clans/ClanWindowParts.h"
#include "menu/squads/clans/RegionSelectionWindow.h"
#include "menu/squads/test/SquadsFixture.h"
#include "profile/operations/test/OperationTesting.h"
#include "testbackend/ClanRoutes.h"
#include "testbackend/TestBackend.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace VT {
namespace {

using DataContainers::ClanAccessType;
using MainMenu::Clans::ClanBannerSelectionWindow;
using MainMenu::Clans::RegionSelectionWindow;
using MainMenuClasses::View::SocialWindowClasses::ClanCreationTab;

// The store's gold dialog as the form sees it: what it was asked, and the purchase's success to play back.
struct GoldDialog : Shop::ILowCurrencyPresenter {
    // One call to the dialog, kept so that a test can compare its arguments.
    struct Asked {
        int Amount;
        std::string Source;
        // Tells only whether the caller passed a failure callback; the callback itself is not
        // kept.
        bool Fails;
        std::string Reason;
    };
    std::vector<Asked> asked;
    // Holds the callback of the latest call only; a further request replaces it.
    std::function<void()> bought;

    // Records the request and returns without calling either callback, so the purchase stays open
    // until a test runs `bought`.
    void ShowGoldNotification(int needAmount, const std::string& source, std::function<void()> onSuccess,
                              std::function<void()> onFail, const std::string& reasonItemId) override {
        asked.push_back({needAmount, source, onFail != nullptr, reasonItemId});
        bought = std::move(onSuccess);
    }
    // The interface requires it, but the tests here look only at gold, so the call leaves no
    // trace.
    void ShowGemNotification(int, const std::string&, std::function<void()>) override {}
};

// The creation page as the guild window assembles it, beside the menu's region and banner pickers, for "me"
// signed in to the test backend's clan routes. The page starts hidden; the founding's profile operation waits in
// a recording queue until a test runs it on `record`.
struct ClanCreationTabTest : Testing::SquadsFixture {
    Testing::SourceTexts texts;
    // Each operation started by the form waits here as an entry. Settle removes the entry it runs,
    // so what remains is what has not been decided yet.
    Requests::Testing::RecordingQueue queue;
    std::unique_ptr<ClanRoutes> clanRoutes;
    Engine::GameObject* canvas = nullptr;
    Engine::GameObject* page = nullptr;
    Shell::WarningWindow* warnings = nullptr;
    ClanCreationTab* tab = nullptr;
    // The form holds the address of this member. It stays valid for the form's whole life, since
    // TearDown destroys the canvas before the fixture's members go.
    GoldDialog gold;
    // The profile that a founding is checked against and paid from. Tests change it before they
    // settle.
    DataContainers::ProfileData record;

    // The page is switched off before the form is added, so the form first opens when a test calls
    // Show(true), with the gold dialog already in place. That also lets a test swap the form's
    // data before it is first seen. Both pickers are added to the canvas ahead of the form that
    // opens them.
    void SetUp() override {
        SquadsFixture::SetUp();
        clanRoutes = std::make_unique<ClanRoutes>(backend, *sockets, *chats);
        Shell::RegisterWarningTemplates();
        warnings = Engine::CreateUIObject("Warnings").AddComponent<Shell::WarningWindow>();
        canvas = &Engine::GameObject::Create("MenuCanvas");
        MainMenu::Clans::AddRegionSelectionWindow(*canvas);
        MainMenu::Clans::AddClanBannerSelectionWindow(*canvas);
        page = &Engine::CreateUIChild(*canvas, "ClanCreationTab");
        page->SetActive(false);
        tab = &MainMenu::Clans::AddClanCreationTab(*page);
        tab->_lowCurrencyPresenter = &gold;
        runtime.RunFrames(1, Testing::Dt);
        // A failed ASSERT inside a helper leaves only that helper; this wrapper makes it end the
        // caller as well.
        ASSERT_NO_FATAL_FAILURE(SignIn("me"));
        record.UserId = "me";
        // Just enough to found a clan: the refusal cases show that level 1 is turned away and that
        // 999 gold is 1 short.
        record.Level = 2;
        record.Monet = 1000;
    }
    void TearDown() override {
        // Destroying the canvas takes the form and both pickers with it, while the base fixture's
        // services are still there.
        Engine::Object::DestroyImmediate(canvas);
        SquadsFixture::TearDown();
    }
    void Show(bool shown) {
        page->SetActive(shown);
        runtime.RunFrames(1, Testing::Dt);
    }
    // Past a poll of the form's observables.
    void Poll() { runtime.RunFrames(15, Testing::Dt); }
    // `button` has to be the name or path of a child of the page that holds a Button. The click
    // event is raised directly and not through a touch, so a press gets through even while the
    // form blocks touches.
    void Press(const char* button) {
        page->transform().Find(button)->gameObject().GetComponent<Engine::Button>()->onClick().Invoke();
        runtime.RunFrames(1, Testing::Dt);
    }
    void Type(const Engine::Ref<Engine::InputField>& field, const std::string& text) { field.Get()->setText(text); }
    // The banner the picker opened from the form shows at that index, confirmed.
    void PickBanner(std::size_t index) {
        Press("ChooseBanner");
        ClanBannerSelectionWindow* banners = ClanBannerSelectionWindow::Instance();
        ASSERT_GT(banners->_bannerItemsList.size(), index);
        banners->_bannerItemsList[index].Get()->OnClicked();
        banners->OnConfirmButtonClicked();
        runtime.RunFrames(1, Testing::Dt);
    }
    void Fill(const std::string& name, const std::string& motto) {
        Type(tab->_guildNameInputField, name);
        Type(tab->_descriptionInputField, motto);
    }
    // The foundings the form started, oldest first.
    std::vector<std::shared_ptr<Requests::PlayerCreateClan>> Foundings() const {
        std::vector<std::shared_ptr<Requests::PlayerCreateClan>> found;
        for (const auto& entry : queue.Entries) {
            if (auto create = std::dynamic_pointer_cast<Requests::PlayerCreateClan>(entry.Operation)) {
                found.push_back(create);
            }
        }
        return found;
    }
    // Runs the last founding on the record against the backend, as the profile queue would.
    void Settle() {
        ASSERT_FALSE(queue.Entries.empty());
        auto entry = queue.Entries.back();
        queue.Entries.pop_back();
        Requests::Testing::SettleEntry(entry, record, runtime.Tasks(), [this] {
            Idle();
            runtime.RunFrames(1, Testing::Dt);
        }, nullptr);
        runtime.RunFrames(2, Testing::Dt);
    }
    // Takes the toast away as it reads it, so a case doesn't see the toast of the one before.
    std::string Toast() { return TakeToast(*warnings); }
    static std::string Shown(const Engine::Ref<Engine::Text>& label) { return label.Get()->text(); }
};

TEST_F(ClanCreationTabTest, TheMinimumRatingStepsWithinItsBoundsAndShowsItself) {
    auto data = std::make_shared<DataContainers::ClanCreationData>();
    data->MinimumRatingStep = 100;
    data->RatingMin = 0;
    data->RatingMax = 300;
    // Replaced while the page is still hidden, so the form opens with these bounds and the cases
    // don't depend on the game's own data.
    tab->_clanCreationData = data;
    Show(true);
    EXPECT_EQ(Shown(tab->_ratingMinimumText), "0") << "the form shows its starting value as it opens";
    struct Case {
        std::int32_t start;
        const char* button;
        std::int32_t shown;
    };
    // Four presses run into a bound: 250 + 100 would be 350 and stops at 300, 50 - 100 would be
    // -50 and stops at 0, and at 300 or 0 a further press changes nothing.
    const std::vector<Case> cases = {
        {100, "RatingUp", 200},  {200, "RatingUp", 300},   {250, "RatingUp", 300},  {300, "RatingUp", 300},
        {200, "RatingDown", 100}, {100, "RatingDown", 0}, {50, "RatingDown", 0}, {0, "RatingDown", 0},
    };
    for (const Case& c : cases) {
        // Sets the value directly, so a case can start between two steps, such as at 250, where
        // the buttons alone would never lead.
        tab->RatingMinimum().Value(c.start);
        Press(c.button);
        EXPECT_EQ(tab->RatingMinimum().Value(), c.shown) << c.start << " " << c.button;
        EXPECT_EQ(Shown(tab->_ratingMinimumText), std::to_string(c.shown)) << c.start << " " << c.button;
    }
}

TEST_F(ClanCreationTabTest, BothAccessTypeButtonsToggleAndTheTextFollowsAtThePoll) {
    Show(true);
    const std::string open = Localization::GetText("UI_SOCIAL_GUILD_ACCESS_TYPE_PUBLIC");
    const std::string byRequest = Localization::GetText("UI_SOCIAL_GUILD_ACCESS_TYPE_PRIVATE");
    // Were the two texts equal, the checks below would pass without the label ever changing.
    ASSERT_NE(open, byRequest);
    EXPECT_EQ(Shown(tab->_accessTypeText), open);
    struct Step {
        const char* button;
        ClanAccessType type;
        const std::string& text;
    };
    // There are just two types, so either arrow switches to the other one. Each arrow is pressed
    // twice, to go there and back.
    const std::vector<Step> steps = {{"AccessTypeRight", ClanAccessType::Private, byRequest},
                                     {"AccessTypeRight", ClanAccessType::Public, open},
                                     {"AccessTypeLeft", ClanAccessType::Private, byRequest},
                                     {"AccessTypeLeft", ClanAccessType::Public, open}};
    for (const Step& step : steps) {
        Press(step.button);
        EXPECT_EQ(tab->AccessType(), step.type) << step.button;
        // The value has changed as soon as the press returns, but the label is refreshed only when
        // the form next polls it.
        Poll();
        EXPECT_EQ(Shown(tab->_accessTypeText), step.text) << step.button;
    }
}

TEST_F(ClanCreationTabTest, TheFoundedClanKeepsTheFormsRegionBannerRatingAndAccessType) {
    Show(true);
    const std::vector<std::string>& regions = *tab->_regionsListData->RegionsArray;
    // The test chooses the second region, which must exist and differ in place from the default
    // first one.
    ASSERT_GE(regions.size(), 2U);
    EXPECT_EQ(tab->SelectedRegionRaw(), regions[0]) << "the first region until one is chosen";
    Press("ChooseRegion");
    RegionSelectionWindow* picker = RegionSelectionWindow::Instance();
    ASSERT_EQ(picker->Items().size(), regions.size()) << "the picker lists the form's regions";
    // A click only marks the region in the picker; confirming is what passes it to the form.
    picker->Items()[1].Get()->OnClick()->Invoke();
    picker->OnConfirmButtonPressed();
    EXPECT_EQ(tab->SelectedRegionRaw(), regions[1]);
    // The label shows the region in title case, while the form keeps the raw text, which is also
    // what the founded clan stores.
    EXPECT_EQ(Shown(tab->_locationText), MainMenu::Clans::RegionSelectionItem::TitleCase(regions[1]));
    ASSERT_NO_FATAL_FAILURE(PickBanner(2));
    const std::string banner = ClanBannerSelectionWindow::Instance()->_bannerItemsList[2].Get()->BannerId().value();
    EXPECT_EQ(tab->BannerId(), banner);
    EXPECT_EQ(tab->_guildBannerImage.Get()->sprite()->name(), banner);
    // Two steps up from the starting 0, which the founded clan must carry as twice the step in its
    // MinLevel.
    Press("RatingUp");
    Press("RatingUp");
    Press("AccessTypeRight");
    Fill("Void Walkers", "We walk");

    // Nothing has settled yet, so the checks that follow see the form in its waiting state: the
    // cost hidden, the spinner on and touches blocked.
    Press("Create");
    EXPECT_FALSE(tab->_costText.Get()->gameObject().activeSelf());
    EXPECT_TRUE(tab->_spinner.Get()->activeSelf());
    EXPECT_FALSE(tab->_canvasGroup.Get()->blocksRaycasts()) << "no touches while the clan is founded";
    // This press skips the touch block, so it is the form's own state that has to refuse it.
    Press("Create");
    ASSERT_EQ(Foundings().size(), 1U) << "a second press while founding does nothing";
    ASSERT_NO_FATAL_FAILURE(Settle());
    EXPECT_EQ(Toast(), Localization::GetText("UI_SOCIAL_NOTIFY_TXT_GUILD_CREATED"));
    EXPECT_TRUE(tab->_costText.Get()->gameObject().activeSelf());
    EXPECT_FALSE(tab->_spinner.Get()->activeSelf());
    EXPECT_TRUE(tab->_canvasGroup.Get()->blocksRaycasts());
    // The 1000 gold from SetUp is spent in full, which puts the cost at exactly 1000.
    EXPECT_EQ(record.Monet, 0);

    ASSERT_EQ(clanRoutes->ClanIds().size(), 1U);
    std::shared_ptr<Models::ClanInfoModel> founded;
    // Reads the clan back through the service, so the checks compare what the backend stored and
    // not what the form still shows. The answer arrives through a callback, which is why Idle has
    // to come before `founded` is looked at.
    MainMenu::Clans::LiveClans()->GetClanInfo(clanRoutes->ClanIds()[0],
                                              [&](bool, std::shared_ptr<Models::ClanInfoModel> info) { founded = info; });
    ASSERT_TRUE(Idle());
    ASSERT_NE(founded, nullptr);
    EXPECT_EQ(founded->Name, "Void Walkers");
    EXPECT_EQ(founded->Description, "We walk");
    EXPECT_EQ(founded->Country, regions[1]);
    EXPECT_EQ(founded->Emblem.Id, banner);
    EXPECT_EQ(founded->MinLevel, 2 * tab->_clanCreationData->MinimumRatingStep);
    EXPECT_EQ(founded->AccessType, ClanAccessType::Private);
}

TEST_F(ClanCreationTabTest, ARefusedFoundingSaysWhyAndKeepsTheForm) {
    struct Case {
        const char* what;
        std::int32_t level, gold;
        std::string name, motto;
        bool banner;
        std::string toast; // empty: the gold dialog asks for `missing`
        int missing;
    };
    // Each case breaks one condition and meets the others, so the toast can have only one cause.
    // The gold case has to stay last: the retry after the loop uses its form and its callback. It
    // is 1 short because 1000 - 999 = 1.
    const std::vector<Case> cases = {
        {"level 1", 1, 5000, "Walkers", "We walk", true, "UI_SOCIAL_NOTIFY_LOW_LEVEL_TO_CREATE_GUILD", 0},
        {"a name of spaces", 2, 5000, "   ", "We walk", true, "UI_SOCIAL_NOTIFY_TXT_FILL_GUILD_NAME_MOTTO", 0},
        {"no motto", 2, 5000, "Walkers", "", true, "UI_SOCIAL_NOTIFY_TXT_FILL_GUILD_NAME_MOTTO", 0},
        {"no banner", 2, 5000, "Walkers", "We walk", false, "UI_SOCIAL_NOTIFY_TXT_SELECT_GUILD_BANNER", 0},
        {"999 gold", 2, 999, "Walkers", "We walk", true, "", 1},
    };
    Show(true);
    for (const Case& c : cases) {
        // The form keeps its banner after a refusal, so the one from the previous case has to be
        // cleared by hand.
        tab->BannerId("");
        if (c.banner) {
            ASSERT_NO_FATAL_FAILURE(PickBanner(0));
        }
        Fill(c.name, c.motto);
        record.Level = c.level;
        record.Monet = c.gold;
        gold.asked.clear();
        Press("Create");
        // Even a refused founding gets as far as the queue; the reason appears only once the
        // operation has run.
        ASSERT_NO_FATAL_FAILURE(Settle());
        if (c.toast.empty()) {
            EXPECT_EQ(Toast(), "") << c.what;
            ASSERT_EQ(gold.asked.size(), 1U) << c.what;
            EXPECT_EQ(gold.asked[0].Amount, c.missing) << c.what;
            EXPECT_EQ(gold.asked[0].Source, "ClanCreationTab");
            // The form passes no failure callback, so a purchase that is given up has nothing to
            // call back.
            EXPECT_FALSE(gold.asked[0].Fails);
            EXPECT_EQ(gold.asked[0].Reason, "");
        } else {
            EXPECT_EQ(Toast(), Localization::GetText(c.toast)) << c.what;
            EXPECT_TRUE(gold.asked.empty()) << c.what;
        }
        // The form still holds exactly what was entered, spaces included, so the player can
        // correct it and try again.
        EXPECT_EQ(tab->GuildName(), c.name) << c.what;
        EXPECT_EQ(tab->DescriptionText(), c.motto) << c.what;
        EXPECT_EQ(tab->BannerId().empty(), !c.banner) << c.what;
    }
    EXPECT_TRUE(clanRoutes->ClanIds().empty());

    // The gold bought, the same form is founded again by itself.
    record.Monet = 1000;
    ASSERT_TRUE(gold.bought);
    // Stands for the finished purchase. No "Create" is pressed, so the founding found next was
    // started by the callback, with the name still in the form.
    gold.bought();
    ASSERT_EQ(Foundings().size(), 1U);
    EXPECT_EQ(Foundings()[0]->ClanName, "Walkers");
    ASSERT_NO_FATAL_FAILURE(Settle());
    EXPECT_EQ(Toast(), Localization::GetText("UI_SOCIAL_NOTIFY_TXT_GUILD_CREATED"));
    EXPECT_EQ(clanRoutes->ClanIds().size(), 1U);
}

TEST_F(ClanCreationTabTest, TheBannerPickerReachesTheFormOnlyWhileItIsOpen) {
    Show(true);
    ASSERT_NO_FATAL_FAILURE(PickBanner(1));
    const std::string chosen = tab->BannerId();
    ASSERT_FALSE(chosen.empty());
    // Leaves the picker open on the form's behalf and then hides the form, so the form has to stop
    // listening when it closes and not only when a banner is confirmed.
    Press("ChooseBanner");
    Show(false);
    // The picker, opened again from elsewhere, confirms another banner.
    ClanBannerSelectionWindow* banners = ClanBannerSelectionWindow::Instance();
    banners->Open("");
    // A different banner from the one chosen first; with the same one, a form that still listened
    // would go unnoticed.
    banners->_bannerItemsList[3].Get()->OnClicked();
    banners->OnConfirmButtonClicked();
    EXPECT_EQ(tab->BannerId(), chosen) << "a closed form hears no confirmation";
    Show(true);
    // Shows that the form listens again after it has been reopened, and not that it has gone deaf
    // for good.
    ASSERT_NO_FATAL_FAILURE(PickBanner(3));
    EXPECT_NE(tab->BannerId(), chosen);
}

TEST_F(ClanCreationTabTest, LeavingAClanEmptiesTheFormOnlyWhileItIsHidden) {
    struct Case {
        const char* what;
        bool shown;
        bool intoAClan;
        bool emptied;
    };
    // Emptying takes both conditions: the form is hidden and the player has no clan. The second
    // and third cases each take one of them away.
    const std::vector<Case> cases = {
        {"hidden, out of a clan", false, false, true},
        {"hidden, into a clan", false, true, false},
        {"in use, out of a clan", true, false, false},
    };
    for (const Case& c : cases) {
        Show(true);
        // Every field is moved off its blank value first, so an emptied form can be told from one
        // that was never filled.
        Fill("Walkers", "We walk");
        ASSERT_NO_FATAL_FAILURE(PickBanner(0));
        Press("RatingUp");
        Press("AccessTypeRight");
        Show(c.shown);
        // Stays null unless the case enters a clan; the service takes null as being in no clan.
        std::shared_ptr<Models::ClanModel> next;
        if (c.intoAClan) {
            next = std::make_shared<Models::ClanModel>();
            next->Info.GUID = "clan-x";
        }
        Clan::Instance()->OnUserClanReceived(next);
        EXPECT_EQ(tab->GuildName().empty(), c.emptied) << c.what;
        EXPECT_EQ(tab->DescriptionText().empty(), c.emptied) << c.what;
        EXPECT_EQ(tab->BannerId().empty(), c.emptied) << c.what;
        // Comparing with c.emptied tests both directions: 0 is required where the form empties and
        // ruled out where it must not.
        EXPECT_EQ(tab->RatingMinimum().Value() == 0, c.emptied) << c.what;
        EXPECT_EQ(tab->AccessType() == ClanAccessType::Public, c.emptied) << c.what;
        // Back to a blank form for the next case.
        Show(false);
        // Hidden and without a clan is the very case that empties the form, so it serves as the
        // reset here.
        Clan::Instance()->OnUserClanReceived(nullptr);
    }
}

TEST_F(ClanCreationTabTest, TheCostAndAccessTypeTextsFollowTheLanguage) {
    Show(true);
    const std::string before = Localization::SelectedLanguage();
    std::string other;
    // Any language but the current one will do; the last one that differs is kept.
    for (const std::string& language : Localization::AvaibleLanguages()) {
        if (language != before) {
            other = language;
        }
    }
    ASSERT_FALSE(other.empty());
    // Evaluated once before and once after the switch, because GetText answers in the language
    // selected at the time of the call.
    const auto expected = [&] {
        return std::vector<std::string>{Localization::GetText("UI_SOCIAL_GUILD_ACCESS_TYPE_PUBLIC"),
                                        "<sprite=0> " + std::to_string(tab->_clanCreationData->ClanCreateCost)};
    };
    const std::vector<std::string> first = expected();
    EXPECT_EQ(Shown(tab->_accessTypeText), first[0]);
    // Only the sprite tag and the number are looked for, since the words around them change with
    // the language.
    EXPECT_NE(Shown(tab->_costText).find(first[1]), std::string::npos) << Shown(tab->_costText);
    const std::string costBefore = Shown(tab->_costText);
    // No frame runs between this and the checks, so both labels have to follow the change at once
    // and not at the next poll.
    Localization::SetLanguage(other);
    const std::vector<std::string> second = expected();
    EXPECT_NE(second[0], first[0]) << other;
    EXPECT_EQ(Shown(tab->_accessTypeText), second[0]);
    EXPECT_NE(Shown(tab->_costText), costBefore);
    EXPECT_NE(Shown(tab->_costText).find(second[1]), std::string::npos) << Shown(tab->_costText);
    // The selected language is shared beyond this fixture, so it is put back for the tests that
    // run later.
    Localization::SetLanguage(before);
}

} // namespace
} // namespace VT
