/*
 * Drives the copy-deck window through its public calls and checks what reaches the profile, the
 * warnings and the analytics. The fixture builds seven owned cards and five one-card decks, the
 * last locked. A test hands a deck and its owner to SetDeckView, presses the button of a slot by
 * its zero-based index, then reads the saved deck, the toast and the recorded events.
 */
#include "engine/ui/UiChild.h"
#include "menu/cards/collection/DeckCopying.h"
#include "menu/cards/collection/CollectionUnit.h"
#include "menu/cards/collection/test/CollectionTesting.h"

#include "app/AnalyticsHub.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "menu/shell/WarningWindow.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace VT::MainMenu {
namespace {

// Keeps the events in the order they came. The check inside LogEvent fails the running test when
// an event goes to another service.
struct RecordingHub : IAnalyticsHub {
    std::vector<std::pair<std::string, AnalyticsProperties>> events;
    void LogEvent(int service, std::string_view eventName, const AnalyticsProperties& properties) override {
        EXPECT_EQ(service, IAnalyticsHub::KSTATS);
        events.emplace_back(std::string(eventName), properties);
    }
};

// The copy-deck window as the client builds it on the menu canvas.
struct DeckCopyingTest : CollectionTesting::CollectionFixture {
    Engine::GameObject& canvas = Engine::CreateUIObject("MenuCanvas");
    Shell::WarningWindow* warnings = nullptr;
    CopyDeckWindow* window = nullptr;
    RecordingHub hub;

    DeckCopyingTest() {
        for (const char* id : {"a", "b", "c", "d", "e", "f", "g"}) {
            Weapon(id, 0, 1);
        }
        Localize(R"("UI_PROFILE_DECK_TXT_PLAYERDECK": "Deck of {0}", "UI_PROFILE_DECK_TXT_NOCARDS": "Missing cards",)"
                 R"( "UI_PROFILE_DECK_TXT_COPYSUCCESS": "{0} {1} {2}", "UI_EVENT_NEWS_WINDOW_DECKCOPIED": "Copied",)"
                 R"( "UI_PROFILE_DECK_TXT_LOCKED": "Level {0}")");
        Shell::RegisterWarningTemplates();
        warnings = Engine::CreateUIChild(canvas, "Warnings").AddComponent<Shell::WarningWindow>();
        Own({{"a", 1, 0}, {"b", 1, 0}, {"c", 1, 0}, {"d", 1, 0}, {"e", 1, 0}, {"f", 1, 0}, {"g", 1, 0}});
        // Deck 0 is the active one, and the last flag locks deck 4, the slot the refusal test
        // presses.
        Decks({{"a"}, {"b"}, {"c"}, {"d"}, {"e"}}, 0, {false, false, false, false, true});
        window = &AddCopyDeckWindow(canvas);
        AnalyticsHub::Install(hub);
        Frames(1);
    }
    // The body runs before the members are destroyed, so the hub is taken out while it still
    // exists.
    ~DeckCopyingTest() override { AnalyticsHub::Uninstall(hub); }
    // A deck saved without a card list reads as an empty one.
    std::vector<std::string> Deck(int index) const {
        return (*data.ActiveCardsSet)[index].Cards.value_or(std::vector<std::string>{});
    }
    // Works backwards: the window refuses a text it has just shown, so a refusal means the toast
    // came up.
    bool Toasted(const std::string& text) const { return !warnings->CanShowWarning(text); }
};

TEST_F(DeckCopyingTest, ADeckIsCopiedWholeNamedAfterItsOwnerAndReported) {
    // The order is rotated so that a sorted or reordered copy would fail: "b" must come first and
    // "a" seventh, in the deck as in the event.
    const std::vector<std::string> copied{"b", "c", "d", "e", "f", "g", "a"};
    window->SetDeckView(copied, "Rook", "user7", "GameOverPlayerBar");
    window->Open();
    window->CopyButtonPressed(1);
    EXPECT_EQ(Deck(1), copied) << "more ids than views: every one is copied";
    EXPECT_EQ((*data.ActiveCardsSet)[1].Name, "Rook's deck");
    EXPECT_FALSE(window->IsOpen());
    // The toast counts slots from one, so index 1 reads as 2, while the event below reports the
    // index itself, "1".
    EXPECT_TRUE(Toasted("Rook #FCECA1FF 2"));
    ASSERT_EQ(hub.events.size(), 1U);
    EXPECT_EQ(hub.events[0].first, "copier");
    const AnalyticsProperties& properties = hub.events[0].second;
    EXPECT_EQ(properties.at("copy_from"), "GameOverPlayerBar");
    EXPECT_EQ(properties.at("copied_used"), "user7");
    EXPECT_EQ(properties.at("copy_deck"), "1");
    EXPECT_EQ(properties.at("spell_1"), "b");
    EXPECT_EQ(properties.at("copied_spell_7"), "a");
}

TEST_F(DeckCopyingTest, ADeckWithOneCardNotOwnedIsRefusedWhole) {
    // The card exists in the catalogue but was not added to the owned ones, so one missing card
    // out of two must stop the whole copy.
    Weapon("x", 0, 1);
    Reload();
    window->SetDeckView(std::vector<std::string>{"a", "x"}, "Rook", "user7", "friend");
    window->Open();
    // Drops what the setup sent, so an empty list afterwards speaks for the press alone.
    queue.ran.clear();
    window->CopyButtonPressed(0);
    EXPECT_TRUE(queue.ran.empty());
    EXPECT_EQ(Deck(0), (std::vector<std::string>{"a"}));
    EXPECT_TRUE(Toasted("Missing cards"));
    EXPECT_FALSE(window->IsOpen());
    EXPECT_TRUE(hub.events.empty());
}

TEST_F(DeckCopyingTest, ALockedSlotTakesNothingAndTheWindowStaysOpen) {
    window->SetDeckView(std::vector<std::string>{"a"}, "", "1700000000000", "news");
    window->Open();
    queue.ran.clear();
    window->CopyButtonPressed(4);
    EXPECT_TRUE(queue.ran.empty());
    EXPECT_TRUE(window->IsOpen());
    EXPECT_TRUE(Toasted("Level 1"));
    EXPECT_TRUE(window->_lockedContent[4]->activeSelf());
    EXPECT_FALSE(window->_lockedContent[3]->activeSelf());
}

TEST_F(DeckCopyingTest, WithoutAnOwnerTheLineIsHiddenAndTheSlotKeepsItsName) {
    window->SetDeckView(std::vector<std::string>{"c", "d"}, "", "1700000000000", "news");
    EXPECT_FALSE(window->_nicknameText->gameObject().activeSelf());
    // Slot 0 is active, so the copy has to reach the active card list as well as the saved deck.
    window->CopyButtonPressed(0);
    EXPECT_EQ(data.ActiveCardsIds.value_or(std::vector<std::string>{}), (std::vector<std::string>{"c", "d"}))
        << "the active slot changes the active deck too";
    EXPECT_EQ((*data.ActiveCardsSet)[0].Name, "Deck 1");
    EXPECT_TRUE(Toasted("Copied"));
}

TEST_F(DeckCopyingTest, AnOwnersMarkupNeverReachesTheRichText) {
    // The tag typed by the owner must be gone from the line, while the font tag of the line itself
    // has to stay.
    window->SetDeckView(std::vector<std::string>{"a"}, "<color=red>Rook", "user7", "friend");
    const std::string line = window->_nicknameText->text();
    EXPECT_EQ(line.find("<color=red>"), std::string::npos) << line;
    EXPECT_NE(line.find("NotoSans-Bold SDF"), std::string::npos);
    window->CopyButtonPressed(1);
    EXPECT_FALSE(Toasted("<color=red>Rook #FCECA1FF 2"));
}

TEST_F(DeckCopyingTest, ANicknameHoldingAPlaceholderIsShownAsTyped) {
    // The owner's name must not be scanned for placeholders after it is put in. With "{1}" as the
    // name, a second pass would give "#FCECA1FF #FCECA1FF 1" in place of "{1} #FCECA1FF 1".
    const struct {
        const char* owner;
        const char* toast;
    } cases[] = {{"{1}", "{1} #FCECA1FF 1"}, {"{2}{0}", "{2}{0} #FCECA1FF 1"}, {"a{b}", "a{b} #FCECA1FF 1"}};
    for (const auto& c : cases) {
        window->SetDeckView(std::vector<std::string>{"a"}, c.owner, "user7", "friend");
        window->CopyButtonPressed(0);
        EXPECT_TRUE(Toasted(c.toast)) << c.owner;
    }
}

} // namespace
} // namespace VT::MainMenu
