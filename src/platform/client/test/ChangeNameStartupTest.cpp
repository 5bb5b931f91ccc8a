/*
 * Runs the nickname change in a started client, from typing a name to the saved profile document.
 * The fixture writes the price, the forbidden word and the generated names, starts the client with
 * a given nickname and gem balance, and records the analytics lines. Its helpers type into the
 * window, press its buttons and read the toast, the gem offer and the stored document. The tests
 * follow the forced rename of a forbidden name, free and paid changes, too few gems, and the
 * random names. Start() may run several times in one test, with End() between the runs.
 */
#include "app/AnalyticsHub.h"
#include "app/DialogWindowSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "match/scene/MatchScene.h"
#include "menu/profile/ChangeNameWindow.h"
#include "menu/profile/window/ProfileWindow.h"
#include "menu/shell/WarningWindow.h"
#include "menu/shop/purchase/LowCurrency.h"
#include "platform/client/TutorialPlayer.h"
#include "testing/client/ClientStartupFixture.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <utility>
#include <string>
#include <vector>

namespace VT {
namespace {

using MainMenuClasses::Controller::ChangeNameWindowClasses::ChangeNameWindow;

// The "user_preference" and "troubles" events as "type: source -> target" and "troubles: value".
struct NameEvents final : IAnalyticsHub {
    // Renames and refused names share this list, so its order shows which came first.
    std::vector<std::string> Lines;
    void LogEvent(int service, std::string_view eventName, const AnalyticsProperties& properties) override {
        if (service != KSTATS) {
            return;
        }
        if (eventName == "user_preference" && properties.Text("preference_type") == "user_name") {
            Lines.push_back("user_name: " + properties.Text("source") + " -> " + properties.Text("target"));
        } else if (eventName == "troubles" && properties.Text("trouble_name") == "invalid_nickname") {
            Lines.push_back("troubles: " + properties.Text("value"));
        }
    }
};

// The client as its executable starts it, for a returning player past the tutorial, with a rename price of 100
// gems, one forbidden word and three generated names.
struct ChangeNameStartupTest : Testing::ClientStartupFixture {
    ChangeNameStartupTest() : ClientStartupFixture("player-1") {}

    NameEvents events;

    // Everything is written before the first scene is created. With null nicknames no names file
    // is written, but one left by an earlier run is not removed either.
    void Start(const std::string& nickname, bool nameIsChanged, int gems,
               const char* nicknames = R"({"Nicknames": ["Ashwalker", "Emberfang", "Frostmoth"]})") {
        WriteAsset("DataContainers/Server/ChangeNameBalance", "ChangeNameBalance", R"("ChangeNamePrice": 100)");
        resources.Write("Obscene/English.txt", "grumbleword\n");
        // The price text is a pattern: with the price of 100 it becomes "100 gems" on the confirm
        // button.
        resources.Write("Localization/English.json", R"({"Culture": "en-US", "UI_PROFILE_NAME_BTN_PRICE": "{0} gems"})");
        if (nicknames) {
            resources.Write("Nicknames.json", nicknames);
        }
        nlohmann::json document = {{"UserId", "player-1"},      {"Nickname", nickname}, {"NameIsChanged", nameIsChanged},
                                   {"Gems", gems},              {"Tutorial_Big_State", 3}};
        profiles->SetDocument(document.dump(), 3);
        Install(MatchScene::AddApplicationComponents);
        Consent();
        CreateClientFirstScene();
        ASSERT_TRUE(Until(InTheMainMenu)) << "the start-up did not reach the main menu";
        // Installed after the start-up, so the lines hold only what happens once the main menu is
        // reached.
        AnalyticsHub::Install(events);
    }
    void TearDown() override {
        AnalyticsHub::Uninstall(events);
        ClientStartupFixture::TearDown();
    }

    static ChangeNameWindow& Window() { return *ChangeNameWindow::Instance(); }
    // False while the window's object does not exist, so it can be polled before the window has
    // been made.
    static bool Shown() {
        const Engine::GameObject* window = Engine::GameObject::Find("ChangeNameWindow/Window");
        return window && window->activeInHierarchy();
    }
    static bool ShownObject(const char* path) {
        const Engine::GameObject* object = Engine::GameObject::Find(path);
        return object && object->activeInHierarchy();
    }
    // Typed character by character, each through the input's check.
    static void Type(const std::string& text) {
        Engine::InputField& input = *Window()._inputField;
        // The old text is replaced directly, so only the new characters go through the typing
        // check.
        input.setText({});
        input.ActivateInputField();
        input.ProcessTyping(text);
    }
    static std::string Input() { return Window()._inputField->text(); }
    static void Confirm() { Window()._button->onClick().Invoke(); }
    static std::string Toast() {
        const auto* toast = Engine::Object::FindObjectOfType<Shell::WarningNotification>(true);
        return toast ? toast->NotificationText() : std::string();
    }
    // The first open gem offer, or null when there is none or no dialog system exists; dialogs
    // that are closed do not count.
    static DialogWindow* GemOffer() {
        DialogWindowSystem* dialogs = DialogWindowSystem::Instance();
        for (DialogWindow* dialog : dialogs ? dialogs->Dialogs() : std::vector<DialogWindow*>()) {
            if (dialog->Type == "NotEnoughGems" && dialog->Opened()) {
                return dialog;
            }
        }
        return nullptr;
    }
    // Text that cannot be parsed gives a value that is no object, and calling value() on that
    // throws. SavedNickname tests for it first, which makes it fit for polling.
    nlohmann::json Saved() const { return nlohmann::json::parse(profiles->Document(), nullptr, false); }
    bool SavedNickname(const std::string& nickname) const {
        const nlohmann::json saved = Saved();
        return saved.is_object() && saved.value("Nickname", std::string()) == nickname;
    }
};

TEST_F(ChangeNameStartupTest, AStoredForbiddenNicknameForcesAFreeRenameThatOnlyAnAcceptedNameEnds) {
    // The forbidden word is found inside a longer name and in other capitals. The name was changed
    // before and there are no gems, so an ordinary rename would cost 100 and fail; success shows
    // that the forced one is free.
    Start("xGrumbleWordx", true, 0);
    Play(1);
    EXPECT_FALSE(Shown()) << "the stored nickname is tested two seconds after the menu loaded";
    ASSERT_TRUE(Until(Shown, 10));
    EXPECT_TRUE(Window().ForcedMode());
    EXPECT_EQ(Input(), "");
    // With no close button, and with HideWindow() ignored below, an accepted name is the only way
    // out.
    EXPECT_FALSE(ShownObject("ChangeNameWindow/Window/CloseButton"));
    EXPECT_TRUE(ShownObject("ChangeNameWindow/Window/ObsceneName"));
    EXPECT_TRUE(ShownObject("ChangeNameWindow/Window/ConfirmButton/Free")) << "a forced change is free";
    EXPECT_FALSE(ShownObject("ChangeNameWindow/Window/ConfirmButton/Price"));
    Window().HideWindow();
    EXPECT_TRUE(Shown()) << "hiding does nothing until a name is accepted";

    // Each typed character goes through the filter, which drops what a name may not hold.
    Type("Em!ber$");
    EXPECT_EQ(Input(), "Ember");
    EXPECT_FLOAT_EQ(Window()._image->color().a, 1.0F);
    // Two letters pass the filter but are too few, so the confirm image fades as a hint while the
    // button can still be pressed.
    Type("no");
    EXPECT_FLOAT_EQ(Window()._image->color().a, 0.6F) << "too short";
    Confirm();
    EXPECT_TRUE(Window()._button->interactable()) << "a refused name gives the confirm back";
    EXPECT_EQ(Toast(), "UI_PROFILE_NAME_TXT_SHORTNAME");
    Play(4); // the toast goes before the next one shows

    Type("Grumbleword1");
    Confirm();
    EXPECT_EQ(Input(), "") << "a forbidden word is cleared";
    EXPECT_EQ(Toast(), "ID_WORDFILTER_NOTIFY_NICKNAME");
    // The event carries the forbidden word as the list spells it, without the typed capital and
    // digit.
    EXPECT_EQ(events.Lines, std::vector<std::string>{"troubles: grumbleword"});

    Type("Brightwing");
    Confirm();
    // Checked before another frame runs; the disabled button keeps a second press from sending the
    // change twice.
    EXPECT_FALSE(Window()._button->interactable()) << "the change is in flight";
    ASSERT_TRUE(Until([this] { return SavedNickname("Brightwing"); }, 20));
    EXPECT_FALSE(Shown());
    EXPECT_FALSE(Window().ForcedMode());
    EXPECT_TRUE(Window()._button->interactable());
    // The default of -1 makes a missing field fail instead of passing for a balance of 0.
    EXPECT_EQ(Saved().value("Gems", -1), 0) << "free, though the name was changed before";
    EXPECT_EQ(events.Lines,
              (std::vector<std::string>{"troubles: grumbleword", "user_name: xGrumbleWordx -> Brightwing"}));
}

TEST_F(ChangeNameStartupTest, ARenameCostsThePriceOnceTheNameWasChanged) {
    struct Case {
        const char* name;
        bool nameIsChanged;
        int gems;
        bool priceShown;
        int gemsAfter;
        bool changedAfter;
    };
    // With the price of 100, a balance of 150 leaves 50 and one of exactly 100 leaves 0, so having
    // just enough is accepted. The free change works with no gems at all.
    const std::vector<Case> cases = {
        {"the first change is free and marks the name changed", false, 0, false, 0, true},
        {"a later change takes the price", true, 150, true, 50, true},
        {"a later change with exactly the price", true, 100, true, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Start("Returning", c.nameIsChanged, c.gems);
        // Longer than the two seconds after which the stored name is tested, so a forced window
        // would be open by now.
        Play(3);
        ASSERT_FALSE(Shown()) << "an acceptable stored name forces nothing";
        Window().Open();
        ASSERT_TRUE(Shown());
        EXPECT_TRUE(ShownObject("ChangeNameWindow/Window/CloseButton"));
        EXPECT_EQ(ShownObject("ChangeNameWindow/Window/ConfirmButton/Price"), c.priceShown);
        EXPECT_EQ(ShownObject("ChangeNameWindow/Window/ConfirmButton/Free"), !c.priceShown);
        EXPECT_EQ(ShownObject("ChangeNameWindow/Window/Gems"), c.priceShown);
        if (c.priceShown) {
            EXPECT_EQ(Engine::GameObject::Find("ChangeNameWindow/Window/ConfirmButton/Price/Text")
                          ->GetComponent<Engine::Text>()
                          ->text(),
                      "100 gems");
            const Engine::Text* balance =
                Engine::GameObject::Find("ChangeNameWindow/Window/Gems/Count")->GetComponent<Engine::Text>();
            // The count may reach its value a little after the opening, so it is awaited rather
            // than read once.
            EXPECT_TRUE(Until([&] { return balance->text() == std::to_string(c.gems); }, 1))
                << "the gem box shows the balance, not " << balance->text();
        }
        // The current name is refused before any price is taken, and the window stays open for
        // another try.
        Type("Returning");
        Confirm();
        EXPECT_EQ(Toast(), "UI_PROFILE_NAME_TXT_NAME_NOT_CHANGED");
        EXPECT_TRUE(Shown());
        Type("Brightwing");
        Confirm();
        ASSERT_TRUE(Until([this] { return SavedNickname("Brightwing"); }, 20));
        EXPECT_EQ(Saved().value("Gems", -1), c.gemsAfter);
        // The default is the opposite of the expected value, so a field missing from the document
        // fails the check.
        EXPECT_EQ(Saved().value("NameIsChanged", !c.changedAfter), c.changedAfter);
        EXPECT_FALSE(Shown());
        EXPECT_EQ(GemOffer(), nullptr);
        // Ends this client so that the next case can start one with its own document. The event
        // list belongs to the fixture and outlives the client, so it is emptied by hand.
        End();
        events.Lines.clear();
    }
}

TEST_F(ChangeNameStartupTest, TooFewGemsOfferGemsAndKeepTheName) {
    using MainMenuClasses::View::ProfileWindowClasses::ProfileWindowManager;
    // One gem short of the price of 100, the closest balance that must be refused.
    Start("Returning", true, 99);
    Play(3);
    Window().Open();
    Type("Brightwing");
    Confirm();
    ASSERT_TRUE(Until([] { return GemOffer() != nullptr; }, 20));
    EXPECT_TRUE(Window()._button->interactable());
    EXPECT_TRUE(Shown());
    // Gives a late save the time to show, so the name and the gems are known to have stayed as
    // they were.
    Play(2);
    EXPECT_EQ(Saved().value("Nickname", std::string()), "Returning");
    EXPECT_EQ(Saved().value("Gems", -1), 99);
    EXPECT_TRUE(events.Lines.empty());
    GemOffer()->Press(0);
    Play(0.5);
    EXPECT_FALSE(Shown()) << "taking the offer closes the window";

    // The offer is for the gems missing.
    struct Offers final : Shop::ILowCurrencyPresenter {
        std::vector<std::pair<int, std::string>> gems;
        std::function<void()> accept;
        void ShowGoldNotification(int, const std::string&, std::function<void()>, std::function<void()>,
                                  const std::string&) override {}
        void ShowGemNotification(int needAmount, const std::string& source, std::function<void()> onComplete) override {
            gems.emplace_back(needAmount, source);
            // Kept instead of called, so the test decides when the offer is accepted.
            accept = std::move(onComplete);
        }
    } offers;
    // From here on the window's request for gems arrives in the local presenter, where its amount
    // and source can be read.
    Window()._lowCurrencyPresenter = &offers;
    // Renamed from the own profile window, which accepting the offer closes too.
    ProfileWindowManager& profileWindows = *ProfileWindowManager::Instance();
    profileWindows.Open("player-1");
    Play(0.5);
    ASSERT_EQ(profileWindows.OpenedProfileId(), "player-1");
    Window().Open();
    Type("Brightwing");
    Confirm();
    ASSERT_TRUE(Until([&] { return !offers.gems.empty(); }, 20));
    // The price of 100 less the balance of 99 leaves 1. A single entry also shows that the offer
    // was made once.
    EXPECT_EQ(offers.gems, (std::vector<std::pair<int, std::string>>{{1, "ChangeNameWindow"}}));
    // Checked first because calling an empty std::function throws.
    ASSERT_TRUE(offers.accept);
    offers.accept();
    Play(0.5);
    EXPECT_FALSE(Shown());
    EXPECT_EQ(profileWindows.OpenedProfileId(), "") << "the profile window behind it closes too";
}

TEST_F(ChangeNameStartupTest, EachButtonOfTheWindowTakesATapAtItsOwnCentre) {
    Start("Returning", false, 0);
    Play(3);
    Window().Open();
    // Lets the window settle, so the buttons are tested where they come to rest.
    Play(2);
    for (const char* path : {"ChangeNameWindow/Window/ConfirmButton", "ChangeNameWindow/Window/RandomButton",
                             "ChangeNameWindow/Window/CloseButton"}) {
        const Engine::GameObject* button = Engine::GameObject::Find(path);
        ASSERT_NE(button, nullptr) << path;
        // Filled with what lies on top at that point, so a failure names the object covering the
        // button.
        std::string top;
        EXPECT_TRUE(Platform::TutorialPlayer::FirstUnderFinger(*button, top)) << path << " is under " << top;
    }
}

TEST_F(ChangeNameStartupTest, TheRandomButtonHandsOutTheGeneratedNamesInOrderAndWraps) {
    Start("Returning", false, 0);
    Play(3);
    Window().Open();
    const std::vector<std::string> names = {"Ashwalker", "Emberfang", "Frostmoth"};
    std::vector<std::string> seen;
    // Four presses for three names, so the last one has to wrap round to the first name seen.
    for (int i = 0; i < 4; ++i) {
        Window()._randomButton->onClick().Invoke();
        seen.push_back(Input());
    }
    // From a random start, each next one in list order.
    const auto first = std::find(names.begin(), names.end(), seen[0]);
    // Without this check a name outside the list would give a meaningless starting index below.
    ASSERT_NE(first, names.end()) << seen[0];
    for (std::size_t i = 1; i < seen.size(); ++i) {
        // If the first name is Emberfang at index 1, the next ones are (1+1)%3=2 Frostmoth,
        // (1+2)%3=0 Ashwalker and (1+3)%3=1 Emberfang again.
        const std::size_t index = (static_cast<std::size_t>(first - names.begin()) + i) % names.size();
        EXPECT_EQ(seen[i], names[index]) << i;
    }
}

TEST_F(ChangeNameStartupTest, WithoutGeneratedNamesTheRandomButtonEmptiesTheInput) {
    // The cast gives both entries one type; a bare nullptr beside a string would leave the list's
    // type undeducible.
    for (const char* nicknames : {static_cast<const char*>(nullptr), R"({"Nicknames": []})"}) {
        SCOPED_TRACE(nicknames ? nicknames : "no resource");
        // Start() does not delete the file, so it is removed here for the case without one.
        // Removing a file that is not there is no error.
        std::filesystem::remove(resources / "Nicknames.json");
        Start("Returning", false, 0, nicknames);
        Play(3);
        Window().Open();
        // Text is put in first, so an empty input afterwards can only come from the button.
        Type("Brightwing");
        Window()._randomButton->onClick().Invoke();
        // Pressed again with the input already empty, as stepping on to a next name has to cope
        // with a list of none.
        Window()._randomButton->onClick().Invoke();
        EXPECT_EQ(Input(), "");
        End();
    }
}

} // namespace
} // namespace VT
