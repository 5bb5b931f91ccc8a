/*
 * Runs the avatar choice in a started client, from the grid of avatars to the saved profile
 * document. The fixture writes five avatars and a profile, starts the client up to the main menu
 * and then listens for the analytics line of a changed avatar. Most tests select a card, confirm
 * it and wait until the document holds the new index. Others reach the same window through the
 * hub, the trophy road or the new player's window, or drive the presenter that confirms without
 * the grid. Avatars are ids in the assets but list positions in the profile, so the order of the
 * list matters throughout.
 */
#include "app/AnalyticsHub.h"
#include "data/records/RecordsRegistryData.h"
#include "data/records/ViewRecords.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "match/scene/MatchScene.h"
#include "menu/league/trophyroad/TrophyClaim.h"
#include "menu/profile/AvatarSelection.h"
#include "menu/profile/ChangeAvatarWindow.h"
#include "menu/profile/window/PlayerInitWindow.h"
#include "menu/shell/PlayerBadges.h"
#include "menu/shell/home/ItemPresenter.h"
#include "testing/client/ClientStartupFixture.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace VT {
namespace {

using MainMenuClasses::Controller::ChangeAvatarWindowClasses::AvatarItem;
using MainMenuClasses::Controller::ChangeAvatarWindowClasses::ChangeAvatarWindow;

struct AvatarEvents final : IAnalyticsHub {
    // One line for each avatar change, in order of arrival; other events and other services are
    // ignored.
    std::vector<std::string> Lines;
    void LogEvent(int service, std::string_view eventName, const AnalyticsProperties& properties) override {
        if (service == KSTATS && eventName == "user_preference" && properties.Text("preference_type") == "user_avatar") {
            Lines.push_back(properties.Text("source") + " -> " + properties.Text("target"));
        }
    }
};

// The client as its executable starts it, with five avatars: two for everyone, three not, of which the player
// owns the first; the player shows the second.
struct ChangeAvatarStartupTest : Testing::ClientStartupFixture {
    ChangeAvatarStartupTest() : ClientStartupFixture("player-1") {}

    AvatarEvents events;

    // Everything the client reads is written before its first scene is created. The position in
    // this list becomes the avatar's index, so avatar_a is 0 and avatar_e is 4; reordering the
    // list changes what the numbers in the tests mean.
    void Start() {
        std::string list;
        for (const auto& [id, isDefault] : std::vector<std::pair<std::string, bool>>{
                 {"avatar_a", true}, {"avatar_b", true}, {"avatar_c", false}, {"avatar_d", false}, {"avatar_e", false}}) {
            WriteAsset("DataContainers/Application/Avatars/Items/" + id, "AvatarServerData",
                       R"("Id": ")" + id + R"(", "Rarity": 0, "IsDefault": )" + (isDefault ? "true" : "false"));
            list += std::string(list.empty() ? "" : ", ") + R"({"$ref": "DataContainers/Application/Avatars/Items/)" +
                    id + R"("})";
        }
        WriteAsset("DataContainers/Application/Avatars/AvatarData", "AvatarList", R"("Avatars": [)" + list + "]");
        // AvatarId 1 is avatar_b, the avatar shown at the start. Only avatar_c is owned, so
        // avatar_d and avatar_e are neither owned nor default.
        profiles->SetDocument(R"({"UserId": "player-1", "Nickname": "Back", "Tutorial_Big_State": 3, "AvatarId": 1,
                                  "OwnedAvatarsId": ["avatar_c"]})",
                              3);
        Install(MatchScene::AddApplicationComponents);
        Consent();
        CreateClientFirstScene();
        ASSERT_TRUE(Until(InTheMainMenu)) << "the start-up did not reach the main menu";
        // Installed after the main menu is reached, so events sent during the start-up do not get
        // into the lines.
        AnalyticsHub::Install(events);
        Play(0.5);
    }
    void TearDown() override {
        // The hub was given this fixture's own member, so it is taken out before the fixture goes
        // away.
        AnalyticsHub::Uninstall(events);
        ClientStartupFixture::TearDown();
    }
    static ChangeAvatarWindow& Window() { return *ChangeAvatarWindow::Instance(); }
    // The cards' avatar indexes in the grid's order.
    static std::vector<int> Cards() {
        // Read from the scene's children, not from the controller's list, so the result shows the
        // order on screen. Children without an AvatarItem are skipped, and a missing grid gives an
        // empty list.
        std::vector<int> ids;
        const Engine::GameObject* content = Engine::GameObject::Find("ChangeAvatarWindow/Window/Avatars/Content");
        for (int i = 0; content && i < content->transform().childCount(); ++i) {
            if (const auto* item = content->transform().GetChild(i)->gameObject().GetComponent<AvatarItem>()) {
                ids.push_back(item->Id);
            }
        }
        return ids;
    }
    // Null when the grid has no such card. Marked and New use the result directly, so they are
    // meant for ids known to be in the grid.
    static AvatarItem* Card(int id) {
        for (const auto& item : Window()._avatarSelectingController->Items()) {
            if (item && item->Id == id) {
                return item.Get();
            }
        }
        return nullptr;
    }
    static bool Marked(int id) { return Card(id)->_selectedImageObject->activeSelf(); }
    static bool New(int id) { return Card(id)->_newLabel->activeSelf(); }
    int SavedAvatar() const {
        // Parsing without exceptions turns unreadable text into a value that is no object. That
        // and a missing field both read as -1, which is no avatar's index, so a waiting test
        // simply goes on waiting.
        const nlohmann::json saved = nlohmann::json::parse(profiles->Document(), nullptr, false);
        return saved.is_object() ? saved.value("AvatarId", -1) : -1;
    }
};

TEST_F(ChangeAvatarStartupTest, TheGridOffersTheOwnedAndDefaultAvatarsWithTheCurrentOneMarked) {
    Start();
    Window().OpenWindow();
    EXPECT_TRUE(Window().IsOpen());
    // Indexes 0 and 1 are the defaults and 2 is the owned avatar_c; 3 and 4 are left out.
    EXPECT_EQ(Cards(), (std::vector<int>{0, 1, 2}));
    EXPECT_TRUE(Marked(1));
    EXPECT_FALSE(Marked(0));
    Card(2)->Button()->onClick().Invoke();
    EXPECT_TRUE(Marked(2));
    EXPECT_FALSE(Marked(1)) << "one card is marked";
    Card(2)->Button()->onClick().Invoke();
    EXPECT_TRUE(Marked(2)) << "tapping the current card changes nothing";
    // Closed without confirming, so the mark on card 2 must be gone at the next opening.
    Window().HideWindow();
    Window().OpenWindow();
    EXPECT_TRUE(Marked(1)) << "each opening marks the profile's avatar again";
    EXPECT_FALSE(Marked(2));
    EXPECT_EQ(SavedAvatar(), 1) << "selecting saves nothing";
}

TEST_F(ChangeAvatarStartupTest, AWonAvatarComesFirstAsNewAndConfirmingSavesIt) {
    Start();
    // The profile does not own avatar_e, so without the id passed here card 4 would not be in the
    // grid.
    Window().OpenWindow("avatar_e");
    EXPECT_EQ(Cards(), (std::vector<int>{4, 0, 1, 2}));
    EXPECT_TRUE(New(4));
    // Opening again with the same id would show a card that is added anew each time instead of
    // once.
    Window().HideWindow();
    Window().OpenWindow("avatar_e");
    EXPECT_EQ(Cards(), (std::vector<int>{4, 0, 1, 2})) << "no second card";
    Card(4)->Button()->onClick().Invoke();
    EXPECT_FALSE(New(4)) << "selecting takes the new marker off";
    Engine::GameObject::Find("ChangeAvatarWindow/Window/ConfirmButton")->GetComponent<Engine::Button>()->onClick().Invoke();
    EXPECT_FALSE(Window().IsOpen());
    // Saving takes some frames after the window has closed, hence the wait.
    ASSERT_TRUE(Until([this] { return SavedAvatar() == 4; }, 20));
    EXPECT_EQ(events.Lines, std::vector<std::string>{"avatar_b -> avatar_e"});
}

// The hub's profile button carries the player's avatar and nickname, and a confirmed avatar reaches it.
TEST_F(ChangeAvatarStartupTest, TheHubsProfileButtonShowsThePlayersAvatarAndFollowsAConfirmedOne) {
    Start();
    const auto* avatar = Engine::Object::FindObjectOfType<View::AvatarIcon>(true);
    const auto* nickname = Engine::Object::FindObjectOfType<View::NicknameIcon>(true);
    ASSERT_TRUE(avatar && nickname);
    const auto avatars = RecordsRegistryData::AvatarList();
    ASSERT_TRUE(avatars);
    // The two sprites must differ, or the last check of this test would already hold before
    // anything is confirmed.
    ASSERT_NE(avatars->GetAvatar(1), avatars->GetAvatar(4));
    EXPECT_EQ(avatar->_avatarImage->sprite(), avatars->GetAvatar(1));
    EXPECT_EQ(nickname->_nicknameText->text(), "Back");

    Window().OpenWindow("avatar_e");
    Card(4)->Button()->onClick().Invoke();
    Engine::GameObject::Find("ChangeAvatarWindow/Window/ConfirmButton")
        ->GetComponent<Engine::Button>()
        ->onClick()
        .Invoke();
    EXPECT_TRUE(Until([&] { return avatar->_avatarImage->sprite() == avatars->GetAvatar(4); }, 20));
}

// The player's way in: the hub's profile button, then the own profile's avatar button.
TEST_F(ChangeAvatarStartupTest, TheOwnProfilesAvatarButtonOpensTheWindowWhoseConfirmSavesTheChoice) {
    Start();
    ASSERT_TRUE(Testing::Tap("ProfileButton"));
    // The tap itself is the condition: it is tried again until the profile window is up and its
    // button can be reached.
    ASSERT_TRUE(Until([] { return Testing::Tap("ProfileWindow/Window/ProfilePanel/AvatarButton"); }, 10));
    ASSERT_TRUE(Until([] { return Window().IsOpen(); }, 10));
    Card(2)->Button()->onClick().Invoke();
    ASSERT_TRUE(Testing::Tap("ChangeAvatarWindow/Window/ConfirmButton"));
    ASSERT_TRUE(Until([this] { return SavedAvatar() == 2; }, 20));
    EXPECT_EQ(events.Lines, std::vector<std::string>{"avatar_b -> avatar_c"});
}

// The new player's window: a name the rules refuse saves nothing; a valid one is saved for free, and then the
// avatar picked in its grid.
TEST_F(ChangeAvatarStartupTest, ThePlayerInitWindowSavesAValidNameForFreeAndThenThePickedAvatar) {
    using MainMenuClasses::View::TutorialClasses::PlayerInitWindow;
    Start();
    auto* init = Engine::Object::FindObjectOfType<PlayerInitWindow>(true);
    ASSERT_NE(init, nullptr);
    // This window has a grid of its own, so Card(), which looks in the avatar window's grid,
    // cannot be used for it.
    auto& avatars = *init->_avatarSelectingController;
    ASSERT_TRUE(Until([&] { return !avatars.Items().empty(); })) << "the grid was not built";
    Engine::InputField& input = *init->_inputField;
    // Opens the window anew for each name, which also checks that nothing is left in the field
    // from the previous one.
    const auto type = [&](const std::string& name) {
        init->OpenWindow();
        EXPECT_EQ(input.text(), "") << "opening clears the field";
        init->SelectInputField();
        input.ProcessTyping(name);
    };
    // An unreadable document or a missing field gives a JSON null, which equals none of the
    // expected values.
    const auto saved = [this](const char* field) {
        const nlohmann::json document = nlohmann::json::parse(profiles->Document(), nullptr, false);
        return document.is_object() ? document.value(field, nlohmann::json()) : nlohmann::json();
    };
    type("ab");
    init->Confirm();
    // Time for a wrong save to show up; checking at once could pass before it reached the
    // document.
    Play(1);
    EXPECT_EQ(saved("Nickname"), "Back") << "a name too short saves nothing";
    EXPECT_EQ(SavedAvatar(), 1);

    // Picked before type() opens the window again, so the pick has to survive that opening to be
    // saved.
    for (const auto& item : avatars.Items()) {
        if (item && item->Id == 2) {
            item->Button()->onClick().Invoke();
        }
    }
    type("Brightwing");
    EXPECT_EQ(input.text(), "Brightwing");
    init->Confirm();
    // Name and avatar are saved one after the other, so both are awaited in one condition.
    EXPECT_TRUE(Until([&] { return saved("Nickname") == "Brightwing" && SavedAvatar() == 2; }, 20))
        << profiles->Document();
    // A missing field would read as null and not equal false, so the saved document has to carry
    // the field.
    EXPECT_EQ(saved("NameIsChanged"), false) << "a free change does not use up the free first one";
}

TEST_F(ChangeAvatarStartupTest, TheTrophyRoadsAvatarRewardOpensTheWindowAndHearsItClose) {
    Start();
    auto* claim = Engine::Object::FindObjectOfType<MainMenu::AvatarTrophyClaimWindowPresenter>(true);
    ASSERT_NE(claim, nullptr);
    int closed = 0;
    // Subscribed before Show(), so a close reported too early would count as well and make the
    // total differ from 1.
    claim->OnClosed().Subscribe([&closed] { ++closed; });
    claim->Show();
    EXPECT_TRUE(Window().IsOpen());
    Window().HideWindow();
    EXPECT_EQ(closed, 1);
}

// An item of the container-side confirm step, holding one avatar id.
struct OneAvatarItem final : MainMenuClasses::ChangeAvatar::Presenter::IAvatarItemPresenter {
    // Data already exists here, because member initializers run before the constructor's body.
    explicit OneAvatarItem(std::string id) { Data->SetId(std::move(id)); }
    std::shared_ptr<Shell::AvatarData> Data = std::make_shared<Shell::AvatarData>();
    // Counts the calls, so a test can see that the presenter told the item of its selection
    // exactly once.
    int Selected = 0;
    std::shared_ptr<Shell::IAvatarData> GetData() override { return Data; }
    void Select() override { ++Selected; }
};

// The window's own unit, made by the client beside the grid: its presenter confirms the item selected last
// through the model, which saves the avatar its id names and reports the change; an id that is no index
// saves nothing.
TEST_F(ChangeAvatarStartupTest, TheUnitsPresenterSavesTheAvatarOfTheItemSelectedLast) {
    using MainMenuClasses::ChangeAvatar::Presenter::AvatarSelectionPresenter;
    Start();
    auto* presenter = Engine::GameObject::Find("ChangeAvatarWindow")->GetComponent<AvatarSelectionPresenter>();
    ASSERT_NE(presenter, nullptr);
    presenter->ConfirmSelection();
    Play(1);
    EXPECT_EQ(SavedAvatar(), 1) << "nothing is confirmed before an item is selected";

    // The whole id has to be a number: "2x" is not read as 2, and a sign without digits is refused
    // too.
    for (const char* refused : {"", "x", "2x", "-"}) {
        presenter->OnItemSelected(std::make_shared<OneAvatarItem>(refused));
        presenter->ConfirmSelection();
    }
    // One wait after the loop covers all the refused ids, as a save by one of them would change
    // the document or add an event.
    Play(1);
    EXPECT_EQ(SavedAvatar(), 1) << "an id that is no index saves nothing";
    EXPECT_TRUE(events.Lines.empty());

    auto first = std::make_shared<OneAvatarItem>("3");
    auto last = std::make_shared<OneAvatarItem>("2");
    // Both items are told they are selected, but only the later one counts: index 2 is saved and 3
    // is dropped.
    presenter->OnItemSelected(first);
    presenter->OnItemSelected(last);
    EXPECT_EQ(first->Selected, 1);
    EXPECT_EQ(last->Selected, 1);
    presenter->ConfirmSelection();
    ASSERT_TRUE(Until([this] { return SavedAvatar() == 2; }, 20)) << profiles->Document();
    // Awaited on its own, since the event may come after the document has been saved.
    ASSERT_TRUE(Until([this] { return !events.Lines.empty(); }, 5));
    EXPECT_EQ(events.Lines, std::vector<std::string>{"avatar_b -> avatar_c"});
}

} // namespace
} // namespace VT
