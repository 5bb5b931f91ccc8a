/*
 * Drives the home screen's hints by invoking the events they listen to, then reads the text and
 * opacity of their views. A typical test invokes an event, lets 0.6 seconds pass for the fade, and
 * expects an alpha of exactly 1 or 0. StoreHintTest adds a player profile, since the gift hint
 * depends on the player's daily offers as well as on the event.
 */
#include "menu/shell/home/MenuHints.h"
#include "menu/shell/home/MenuUnits.h"
#include "menu/shell/test/MenuFixture.h"

#include "data/localization/Localization.h"
#include "data/profile/DailyOfferData.h"
#include "data/profile/ProfileData.h"
#include "data/profile/StoreBundleData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Input.h"
#include "engine/ui/Text.h"
#include "profile/model/Profile.h"
#include "profile/model/ProfileModel.h"

#include <memory>
#include <string>

namespace VT::Shell {
namespace {

// The hints as the home screen places them; their sources are the stand-ins of the unbuilt units.
struct MenuHintsTest : Testing::MenuFixture {
    // The base constructor has registered the scene by now, so each test starts with the menu
    // loaded and its hints in place.
    MenuHintsTest() { LoadMenu(); }

    static UnbuiltMenuWindows& Units() { return *UnbuiltMenuWindows::Instance(); }
    // Finds a presenter by type and takes the view from the same object. Neither lookup is checked
    // for null, and one presenter is returned, so this suits kinds of hint that appear once; the
    // chest hints, one for each slot, are searched in a loop instead.
    template <class Presenter> static HintViewBase& ViewOf() {
        auto* presenter = Engine::Object::FindObjectOfType<Presenter>();
        return *presenter->gameObject().template GetComponent<HintViewBase>();
    }
    static std::string TextOf(HintViewBase& view) { return view._text.Get()->text(); }
    static float AlphaOf(HintViewBase& view) { return view._canvasGroup.Get()->alpha(); }
    // The touch is held over one frame and released before the next, so the menu gets a frame to
    // see each state.
    void Hold() {
        Engine::Input::BeginTouch(0, {5.0F, 5.0F});
        Frames(1);
        Engine::Input::EndTouch(0);
        Frames(1);
    }
};

TEST_F(MenuHintsTest, TheQuestHintShowsTheLatestEventsTextAndHidesWhenItsWindowOpensOrOnAPress) {
    HintViewBase& view = ViewOf<QuestWindowHintPresenter>();
    EXPECT_EQ(AlphaOf(view), 0.0F);
    Units().MainMenuQuest.QuestComplete.Invoke();
    // Both events come with no frame between them, so the second has to replace the first one's
    // text.
    Units().MainMenuQuest.FreeGiftReady.Invoke();
    Seconds(0.6);
    EXPECT_EQ(TextOf(view), Localization::GetText("UI_BATTLE_QUEST_INFO_DAILYGIFT")) << "the later event wins";
    EXPECT_EQ(AlphaOf(view), 1.0F);
    Units().DailyQuestWindowView.Opened.Invoke();
    Seconds(0.6);
    EXPECT_EQ(AlphaOf(view), 0.0F);

    Units().MainMenuQuest.QuestLootboxReady.Invoke();
    Seconds(0.6);
    Hold();
    Seconds(0.6);
    EXPECT_EQ(AlphaOf(view), 0.0F) << "a blue hint closes on any press";
}

TEST_F(MenuHintsTest, AYellowChestHintStaysThroughPressesAndTheAmuletHintCountsTheMissingAmulets) {
    Units().ChestSlots[1].NotAssembledClicked.Invoke();
    Seconds(0.6);
    Hold();
    Seconds(0.6);
    // Set by the first fully visible view; a second one would fail the null check inside the loop.
    HintViewBase* shown = nullptr;
    for (auto* presenter : Engine::Object::FindObjectsOfType<LootboxHintPresenter>()) {
        auto* view = presenter->gameObject().GetComponent<HintViewBase>();
        if (AlphaOf(*view) == 1.0F) {
            EXPECT_EQ(shown, nullptr) << "only the tapped slot's hint";
            shown = view;
        }
    }
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->transform().parent()->gameObject().name(), "ChestSlot1");

    Units().AmuletLootboxPanel.NeedMoreAmulet.Invoke(3);
    HintViewBase& amulet = ViewOf<AmuletLootboxHintPresenter>();
    const std::string format = Localization::GetText("UI_BATTLE_LOOTBOX_TXT_MOREAMULET");
    ASSERT_NE(format.find("{0}"), std::string::npos);
    std::string expected = format;
    // The placeholder is three characters long, hence the length of 3; the last argument is the
    // amulet count sent with the event.
    expected.replace(expected.find("{0}"), 3, "3");
    EXPECT_EQ(TextOf(amulet), expected);
}

// The store hint for a player whose current daily offers the test gives.
struct StoreHintTest : MenuHintsTest {
    // Created after the base constructor has loaded the menu, so the hints already exist when the
    // profile appears.
    Profile* profile = Engine::GameObject::Create("Profile").AddComponent<Profile>();

    // Gives the profile a new model whose daily offer list holds just this one offer, replacing
    // the one from the previous case.
    void Offers(const std::string& itemId, bool purchased) {
        DataContainers::ProfileData record;
        record.Tutorial_Big_State = 3;
        DataContainers::DailyOfferData offer;
        offer.ItemId = itemId;
        offer.Purchased = purchased;
        record.DailyOfferCurrentList = std::vector<DataContainers::DailyOfferData>{offer};
        auto model = std::make_shared<ProfileModel>();
        model->UpdateFrom(record);
        profile->CurrentProfile(model);
    }
    static StoreBundles Bundle(const std::string& id, DataContainers::PriceType price) {
        auto bundle = std::make_shared<DataContainers::StoreBundleData>();
        bundle->Id = id;
        bundle->SetPriceType(price);
        return {bundle};
    }
};

TEST_F(StoreHintTest, OnlyAFreeFirstBundleWhoseDailyOfferIsNotBoughtShowsTheGiftHint) {
    using DataContainers::PriceType;
    struct Case {
        const char* name;
        PriceType price;
        const char* offerItem;
        bool purchased;
        bool shown;
    };
    // Each row that shows nothing breaks one condition: the price, the purchase state or the
    // matching id. In the last row the bundle is "gift" but the player's sole offer is "other", so
    // no offer is found for it.
    const Case cases[] = {
        {"gems", PriceType::Gem, "gift", false, false},
        {"free, bought", PriceType::FREE, "gift", true, false},
        {"free, not bought", PriceType::FREE, "gift", false, true},
        {"free, no such offer", PriceType::FREE, "other", false, false},
    };
    HintViewBase& view = ViewOf<StoreWindowHintPresenter>();
    for (const Case& c : cases) {
        // The profile must be in place before the event, which carries the bundle but not whether
        // it was bought.
        Offers(c.offerItem, c.purchased);
        Units().DailyOfferController.NewOffersGenerated.Invoke(Bundle("gift", c.price), 0);
        Seconds(0.6);
        EXPECT_EQ(AlphaOf(view) == 1.0F, c.shown) << c.name;
        if (c.shown) {
            EXPECT_EQ(TextOf(view), Localization::GetText("UI_BATTLE_SHOP_INFO_GIFT"));
        }
        // Run for hidden cases too, so every row starts from alpha 0. Without it the hint shown by
        // the third row would still be visible in the fourth.
        Units().StoreWindowView.Opened.Invoke();
        Seconds(0.6);
        EXPECT_EQ(AlphaOf(view), 0.0F) << c.name << ": opening the store hides it";
    }
    Units().SpecialOfferManagerView.NotifyForNewOffers.Invoke();
    // Read with no wait, because the text is set as the event arrives and only the opacity takes
    // time.
    EXPECT_EQ(TextOf(view), Localization::GetText("UI_BATTLE_SHOP_INFO_OFFER"));
}

TEST_F(MenuHintsTest, AHintGoneNoLongerHearsItsSource) {
    auto* presenter = Engine::Object::FindObjectOfType<AmuletLootboxHintPresenter>();
    Engine::Object::DestroyImmediate(&presenter->gameObject());
    EXPECT_EQ(Units().AmuletLootboxPanel.NeedMoreAmulet.Count(), 0U);
    EXPECT_EQ(Units().AmuletLootboxPanel.AmuletIsNotReady.Count(), 0U);
    // With both counts at zero this call reaches no listener; a subscription left behind would
    // call into the destroyed presenter.
    Units().AmuletLootboxPanel.NeedMoreAmulet.Invoke(2);
}

} // namespace
} // namespace VT::Shell
