/*
 * Drives one card tile through its looks (locked, not found, owned, coming soon) and its day
 * countdown, then reads back the resulting texts, colours and active flags. The fixture writes
 * four leagues and a few card records, then builds the tile by hand: the view, the look component
 * and the widgets that component fills. A case sets the player's league or cards through the
 * profile and calls Show, which hands the card's record to the view. The cases on a league change
 * and on receiving a card change the profile after Show, so there the tile itself has to hear the
 * profile.
 */
#include "menu/cards/collection/CardTileStates.h"
#include "menu/cards/collection/test/CollectionTesting.h"

#include "backend/push/ServerTimeInformer.h"
#include "core/util/TimeUtils.h"
#include "data/meta/MetaRegistryData.h"
#include "data/meta/TrophyRoadServerData.h"
#include "engine/core/GameObject.h"
#include "engine/math/Gradient.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiChild.h"
#include "menu/cards/views/CardViewResources.h"
#include "menu/cards/views/ItemDataView.h"
#include "profile/operations/ServerClock.h"

#include <gtest/gtest.h>

#include <string>

namespace VT::MainMenuClasses::View::BaseItemClasses {
namespace {

using Look = CardModeView::Look;

// Answers every time query with the one instant in `now`, so a countdown depends on the case's
// dates alone. It counts as initialised and runs a waiting callback at once, so code that waits
// for the server's time goes on within the same call.
struct FixedClock : IServerTimeInformer {
    DateTime now;
    Engine::Event<void()> updated;
    DateTime Now() const override { return now; }
    DateTime Tomorrow() const override { return now; }
    DateTime UtcNow() const override { return now; }
    bool IsInitialized() const override { return true; }
    void WaitInitialize(std::function<void()> callback) override { callback(); }
    Engine::Event<void()>& OnServerTimeUpdated() override { return updated; }
};

// One collection tile: an item view with its look and its countdown, over the leagues bronze, silver, gold,
// platinum (indices 0 to 3).
struct CardTileStatesTest : CollectionTesting::CollectionFixture {
    // Has to stand before `view`, whose initialiser adds a component to it: members are
    // initialised in the order they are declared.
    Engine::GameObject& tile = Engine::CreateUIObject("Tile");
    ItemDataView* view = tile.AddComponent<ItemDataView>();
    CardModeView* mode = nullptr;
    // Counts OnCardUnblocked, so a case can tell one notification from a repeated one.
    int unblocked = 0;

    CardTileStatesTest() {
        Leagues({"bronze", "silver", "gold", "platinum"});
        Localize(R"("UI_CARDS_COLLECTION_TXT_NOTFOUND": "Not found", "UI_CARDS_COLLECTION_TXT_UNLOCKS": "Unlocks in",)"
                 R"( "UI_POPUP_LOCKED_TXT_PLATINUM": "Platinum", "UI_CARDS_COLLECTION_TXT_SOON": "Soon",)"
                 R"( "UI_CARDS_COLLECTION_TXT_SOON_TIMETODAY": "Today",)"
                 R"( "UI_CARDS_COLLECTION_TXT_SOON_TIME": "{0} day; {0} days")");
        // League 3 is platinum, the last of the four: a player in league 2 is just below it, one
        // in league 4 just past it.
        Weapon("late", 0, 1, R"("UnlockedInLeague": 3)");
        Weapon("tutorial", 0, 1, R"("UnlockedInLeague": 3, "IsTutorialCard": true)");
        Weapon("beyond", 0, 1, R"("UnlockedInLeague": 9)");
        Weapon("void", 0, 1, R"("IsComingSoon": true, "IsEmptyCard": true)");
        // Nothing is owned at the start. This also applies the record, so the model is filled
        // before the look component is added.
        Own({});
        mode = tile.AddComponent<CardModeView>();
        auto resources = std::make_shared<DataContainers::CardViewResources>();
        // A colour that no league has here, so a text's gradient shows which source it was taken
        // from.
        resources->PlatinumTextGradientColor = Engine::VertexGradient(Engine::Color(0.1F, 0.2F, 0.3F, 1));
        mode->_resources = resources;
        mode->_unlockIn = Engine::CreateUIChild(tile, "UnlockIn").AddComponent<Engine::Text>();
        mode->_locked = Engine::CreateUIChild(tile, "Locked").AddComponent<Engine::Text>();
        mode->_manaCount = Engine::CreateUIChild(tile, "Mana").AddComponent<Engine::Text>();
        mode->_chain = Engine::CreateUIChild(tile, "Chain").AddComponent<Engine::Image>();
        mode->_icon = Engine::CreateUIChild(tile, "Icon").AddComponent<Engine::Image>();
        mode->OnCardUnblocked += [this] { ++unblocked; };
        Frames(1);
    }
    // Takes the record from the registry by id. The cases that write further cards call Reload
    // before they show them.
    void Show(const std::string& id) { view->SetData(Record(id)); }
};

TEST_F(CardTileStatesTest, ACardIsNotFoundFromItsUnlockLeagueOnAndLockedBelowIt) {
    const struct {
        int league;
        Look look;
    } cases[] = {{2, Look::Locked}, {3, Look::NotFound}, {4, Look::NotFound}};
    // One tile serves all the rows, so the NotFound rows also prove that the league name and the
    // chain left by the Locked row are taken away.
    for (const auto& c : cases) {
        PlayerLeague(c.league);
        Show("late");
        EXPECT_EQ(mode->CurrentLook(), c.look) << c.league;
        EXPECT_EQ(mode->_unlockIn->text(), c.look == Look::Locked ? "Unlocks in" : "Not found");
        EXPECT_EQ(mode->_locked->text(), c.look == Look::Locked ? "Platinum" : "");
        EXPECT_EQ(mode->_chain->gameObject().activeSelf(), c.look == Look::Locked);
    }
    auto platinum = MetaRegistryData::GetLeagueMetaDataById("platinum");
    ASSERT_NE(platinum, nullptr);
    // The league records are written without colours. The tile reads this same shared record, so a
    // gradient set on it here shows at the next Show.
    platinum->Color = std::make_shared<Engine::Gradient>();
    platinum->Color->setColorKeys({{Engine::Color(1, 0, 0, 1), 0.0F}, {Engine::Color(0, 0, 1, 1), 1.0F}});
    PlayerLeague(2);
    Show("late");
    EXPECT_TRUE(mode->_locked->enableVertexGradient());
    // The key at 0 colours the top right corner and the key at 1 the bottom left.
    EXPECT_EQ(mode->_locked->colorGradient().topRight, Engine::Color(1, 0, 0, 1)) << "the league's own colours";
    EXPECT_EQ(mode->_locked->colorGradient().bottomLeft, Engine::Color(0, 0, 1, 1));
    EXPECT_TRUE(mode->_unlockIn->enableVertexGradient());
    EXPECT_EQ(mode->_unlockIn->colorGradient().topLeft, Engine::Color(0.1F, 0.2F, 0.3F, 1)) << "the platinum gradient";
    EXPECT_NEAR(mode->_icon->color().r, 0.5F, 1e-5) << "dimmed";
}

TEST_F(CardTileStatesTest, TheLeagueNumberRefreshesTheTileOnlyWhenItChanges) {
    PlayerLeague(2);
    Show("late");
    EXPECT_EQ(mode->CurrentLook(), Look::Locked);
    // Show is not called again: the change of league in the profile has to take the tile from
    // Locked to NotFound.
    PlayerLeague(3);
    EXPECT_EQ(mode->CurrentLook(), Look::NotFound);
}

TEST_F(CardTileStatesTest, InTheHardTutorialOnlyATutorialCardIsNotFound) {
    data.Tutorial_Big_State = 1;
    // League 9 is far past the unlock league 3 of both cards, so only the tutorial can keep `late`
    // locked.
    PlayerLeague(9);
    Show("tutorial");
    EXPECT_EQ(mode->CurrentLook(), Look::NotFound);
    Show("late");
    EXPECT_EQ(mode->CurrentLook(), Look::Locked);
}

TEST_F(CardTileStatesTest, ALeagueOutsideTheListGivesTheLockedLookWithoutText) {
    // Four leagues: indices 0 to 3 name one; -1 and 4 do not.
    Localize(R"("UI_CARDS_COLLECTION_TXT_UNLOCKS": "Unlocks in", "UI_POPUP_LOCKED_TXT_BRONZE": "Bronze",)"
             R"( "UI_POPUP_LOCKED_TXT_PLATINUM": "Platinum")");
    const struct {
        int index;
        std::string locked;
    } cases[] = {{-1, ""}, {0, "Bronze"}, {3, "Platinum"}, {4, ""}};
    for (const auto& c : cases) {
        // Gives the ids at-1, at0, at3 and at4, each card unlocking in the league its id names.
        const std::string id = "at" + std::to_string(c.index);
        Weapon(id, 0, 1, R"("UnlockedInLeague": )" + std::to_string(c.index));
    }
    Reload();
    // League -2 is below even the index -1, so every row is locked by comparison and the rows
    // differ only in whether the index names a league.
    PlayerLeague(-2);
    for (const auto& c : cases) {
        Show("at" + std::to_string(c.index));
        EXPECT_EQ(mode->CurrentLook(), Look::Locked) << c.index;
        EXPECT_EQ(mode->_locked->text(), c.locked) << c.index;
        EXPECT_EQ(mode->_unlockIn->text(), c.locked.empty() ? "" : "Unlocks in") << c.index;
        // The log gathers lines over all the rows, but the message carries the index, so a line
        // from an earlier row cannot pass for this one.
        EXPECT_EQ(log.Contains("unlocks in league " + std::to_string(c.index) + ", which is not in the league list"),
                  c.locked.empty())
            << c.index;
    }
}

TEST_F(CardTileStatesTest, ReceivingTheCardTurnsTheTileOwnedOnce) {
    PlayerLeague(0);
    Show("late");
    EXPECT_EQ(unblocked, 0);
    // One copy at level 0, again without a new Show. The player is still in league 0, so owning
    // the card is the only cause of the change.
    Own({{"late", 1, 0}});
    EXPECT_EQ(mode->CurrentLook(), Look::Owned);
    EXPECT_EQ(unblocked, 1);
    EXPECT_NEAR(mode->_icon->color().r, 1.0F, 1e-5);
}

TEST_F(CardTileStatesTest, AnEmptyComingSoonCardHidesItsManaAndUnlockText) {
    Show("void");
    EXPECT_EQ(mode->CurrentLook(), Look::ComingSoon);
    EXPECT_FALSE(mode->_manaCount->gameObject().activeSelf());
    EXPECT_FALSE(mode->_unlockIn->gameObject().activeSelf());
    EXPECT_EQ(mode->_locked->text(), "Soon");
}

TEST_F(CardTileStatesTest, TheCountdownRoundsTheDaysUp) {
    const DateTime now = TimeUtils::InnerTimeToUtc("2030-01-10T00:00:00.000Z");
    const struct {
        double days;
        int shown;
    } cases[] = {{-1, -1}, {0, 0}, {0.2, 1}, {1, 1}, {1.2, 2}};
    for (const auto& c : cases) {
        EXPECT_EQ(CardComingSoonHandler::DaysLeft(now, now.Add(TimeSpan::FromDays(c.days))), c.shown) << c.days;
    }
}

TEST_F(CardTileStatesTest, TheTitleSaysTodayBelowOneDayAndThePluralFromOne) {
    // Against the clock's midnight of 10 January the three times lie at -1, 0.2 and 1.2 days,
    // which round up to -1, 1 and 2. Below 1 the title is the word for today; 1 takes the singular
    // form of the text and 2 the plural.
    const struct {
        std::string unlock;
        std::string title;
    } cases[] = {
        {"2030-01-09T00:00:00.000Z", "Today"},
        {"2030-01-10T04:48:00.000Z", "1 day"},
        {"2030-01-11T04:48:00.000Z", "2 days"},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        Weapon("soon" + std::to_string(i), 0, 1, R"("IsComingSoon": true, "UnlockedTime": ")" + cases[i].unlock + "\"");
    }
    Reload();
    // Hides the fixture's manual clock of the same name within this case. Frames still run on the
    // fixture's clock, and only the server's time comes from this one.
    FixedClock clock;
    clock.now = TimeUtils::InnerTimeToUtc("2030-01-10T00:00:00.000Z");
    Requests::ServerClock::SetInformer(&clock);
    auto* countdown = tile.AddComponent<CardComingSoonHandler>();
    countdown->_daysText = Engine::CreateUIChild(tile, "Days").AddComponent<Engine::Text>();
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        Show("soon" + std::to_string(i));
        // The countdown gets one frame to write its text for the card just shown.
        Frames(1);
        EXPECT_EQ(countdown->_daysText->text(), cases[i].title) << cases[i].unlock;
    }
    // The informer was registered by address and the clock is a local, so the registration has to
    // end before this body does.
    Requests::ServerClock::SetInformer(nullptr);
}

} // namespace
} // namespace VT::MainMenuClasses::View::BaseItemClasses
