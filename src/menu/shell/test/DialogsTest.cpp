/*
 * Tests the dialog system from the builder to the closed and destroyed window. The builder's Setup
 * creates a dialog without showing it, while Show hands it to a waiting queue that opens one
 * dialog at a time once the menu has loaded and no end-of-match window is left. For that reason
 * many tests call MenuLoaded and let a few frames pass before they expect an open dialog. The
 * fixture keeps the dialog layer across scenes and collects callbacks in `events` and analytics in
 * `hub`. Content blocks, the back key, closing and the destruction delay are covered too.
 */
#include "core/scene/ExtendedButton.h"
#include "menu/shell/BackButtonListener.h"
#include "menu/shell/BlurImageGenerator.h"
#include "menu/shell/DialogWindowContent.h"
#include "menu/shell/DialogWindowSystem.h"
#include "menu/shell/GameplayWindowsManager.h"
#include "menu/shell/MenuShellInstaller.h"
#include "menu/shell/RegisteringPanelController.h"
#include "menu/shell/WaitingDialogWindowsManager.h"
#include "menu/shell/test/ShellFixture.h"

#include "app/AnalyticsHub.h"
#include "app/CanvasController.h"
#include "app/PptosVersionObserver.h"
#include "app/Telemetry.h"
#include "core/scene/HyperlinksOpener.h"
#include "core/util/TimeUtils.h"
#include "data/meta/DailyQuestServerData.h"
#include "data/profile/ProfileData.h"
#include "data/registry/RegistryData.h"
#include "engine/core/AndroidActivity.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/render/Sprite.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "menu/shell/test/CollectionsWindowDouble.h"
#include "profile/model/DailyQuestModels.h"
#include "profile/model/Profile.h"
#include "profile/model/ProfileModel.h"
#include "testing/TempDir.h"

#include <string>
#include <vector>

namespace VT::Shell {
namespace {

// Keeps each analytics event with its properties, and fails the running test if an event goes to
// another service than KSTATS.
struct RecordingHub final : IAnalyticsHub {
    std::vector<std::pair<std::string, AnalyticsProperties>> events;
    void LogEvent(int service, std::string_view name, const AnalyticsProperties& properties) override {
        EXPECT_EQ(service, KSTATS);
        events.emplace_back(std::string(name), properties);
    }
};

// The dialog layer and the menu canvas as the client's start-up makes them.
struct DialogsTest : Testing::ShellFixture {
    Engine::GameObject& layer = Engine::GameObject::Create("DialogWindows");
    Engine::GameObject* canvas = nullptr;
    RecordingHub hub;
    std::vector<std::string> events;

    DialogsTest() {
        RegisterDialogTemplates();
        AddDialogLayer(layer);
        // The layer has to outlive the scene load below and later scene changes; the canvas
        // belongs to the scene and goes with it.
        Engine::Object::DontDestroyOnLoad(&layer);
        // The menu scene as the start-up builds it: the canvas first.
        Engine::SceneManager::RegisterScene("Menu", 0, [this](const Engine::Scene&) {
            canvas = &Engine::GameObject::Create("MainMenuCanvas");
            canvas->AddComponent<CanvasController>();
            AddMenuShell(*canvas);
            // Gives the menu a collections window without the cards unit behind it.
            Testing::CollectionsWindowDouble::Add(*canvas);
        });
        Engine::SceneManager::LoadScene("Menu");
        AnalyticsHub::Install(hub);
        Frames(1);
    }
    // The hub is a member of this fixture, so it is taken out before it is destroyed; otherwise
    // the global entry would point to a dead object.
    ~DialogsTest() override { AnalyticsHub::Uninstall(hub); }

    static DialogWindowSystem& System() { return *DialogWindowSystem::Current(); }
    static std::vector<std::string> Texts(Engine::Transform* holder) {
        std::vector<std::string> texts;
        // Inactive objects are included, because a dialog that was only set up is not active yet.
        for (Engine::Text* text : holder->gameObject().GetComponentsInChildren<Engine::Text>(true)) {
            texts.push_back(text->text());
        }
        return texts;
    }
    DialogWindowBuilder Builder() { return System().Builder(); }
    std::function<void(VT::DialogWindow&)> Record(std::string what) {
        // `what` is copied into the callback, since the dialog may call it long after Record has
        // returned.
        return [this, what](VT::DialogWindow&) { events.push_back(what); };
    }
    void MenuLoaded() { CanvasController::Instance()->IsMainMenuLoaded(true); }
};

TEST_F(DialogsTest, AShownDialogSitsOnABlurredCaptureOfItsLayerFreedWhenItCloses) {
    MenuLoaded();
    Frames(2);
    auto* dialog = static_cast<DialogWindow*>(Builder().SetHasClose(true).Show());
    Frames(2);
    ASSERT_TRUE(dialog->Opened());
    BlurImageGenerator* generator = BlurImageGenerator::Instance();
    ASSERT_NE(generator, nullptr);
    // The list has one entry because the request was for layer 0, and a request for layer n fills
    // the entries from 0 to n.
    ASSERT_EQ(generator->Textures().size(), 1U) << "the first window's layer, 0";
    auto* picture = dialog->_blur->GetComponent<Engine::RawImage>();
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->texture(), generator->Textures()[0].First);
    // The dialog has a close button, so the back key closes it.
    PressBack();
    // Past its hiding and the dialog's destruction delay.
    Seconds(3);
    EXPECT_TRUE(generator->Textures().empty()) << "the last window closed";

    auto* clear = static_cast<DialogWindow*>(Builder().SetHasBlur(false).SetHasClose(true).Show());
    Frames(2);
    ASSERT_TRUE(clear->Opened());
    EXPECT_TRUE(generator->Textures().empty()) << "a dialog without blur takes no capture";
}

TEST_F(DialogsTest, ABuilderWithNoSetterGivesTheDefaultDialog) {
    // Setup alone neither shows nor queues the dialog, but it already counts among the live ones,
    // as the last check shows.
    auto* dialog = static_cast<DialogWindow*>(Builder().Setup());
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->gameObject().name(), "Common Window");
    EXPECT_EQ(dialog->_titleText->text(), "Dialog Window");
    EXPECT_FALSE(dialog->_closeButton->activeSelf());
    // The blocker exists even without a close button, but must not react, or a tap beside the
    // dialog would close it.
    EXPECT_FALSE(dialog->_blockerButton->GetComponent<Engine::Selectable>()->interactable());
    EXPECT_NE(dialog->_blur.Get(), nullptr);
    EXPECT_TRUE(dialog->ButtonViews().empty());
    EXPECT_TRUE(Texts(dialog->_contentHolder.Get()).empty());
    EXPECT_FALSE(dialog->Opened());
    EXPECT_FALSE(dialog->gameObject().activeSelf()) << "set up, not shown";
    EXPECT_EQ(System().Dialogs().size(), 1U);
}

TEST_F(DialogsTest, ADialogsTextReportsItsLinkPressesToTheConsentGate) {
    MenuLoaded();
    Frames(2);
    auto* dialog = static_cast<DialogWindow*>(
        Builder().SetContent(std::string("<link=\"https://example.invalid/terms\">Terms</link>")).Show());
    Frames(2);
    // The opener is looked for among inactive children as well, since it sits somewhere below the
    // content holder.
    auto* opener = dialog->_contentHolder->gameObject().GetComponentInChildren<HyperlinksOpener>(true);
    ASSERT_NE(opener, nullptr);
    ASSERT_TRUE(dialog->Opened());
    EXPECT_NE(opener->GetComponent<DialogWindowPptosHelper>(), nullptr);
    EXPECT_FALSE(opener->LinkClicked.Empty()) << "the helper listens to the text's link presses";
}

TEST_F(DialogsTest, ContentGoesToItsAreaInOrderWithEscapedLineBreaks) {
    // The first text holds a backslash and an n as two characters, and the third a real line
    // break; both must end as a line break. The basement text goes to its own holder and does not
    // disturb the order of the other two.
    auto* dialog = static_cast<DialogWindow*>(Builder()
                                                  .SetContent(std::string("one\\ntwo"))
                                                  .SetContent(BasementText{"footer"})
                                                  .SetContent(std::string("three\nfour"))
                                                  .Setup());
    EXPECT_EQ(Texts(dialog->_contentHolder.Get()), (std::vector<std::string>{"one\ntwo", "three\nfour"}));
    EXPECT_EQ(Texts(dialog->_basementContentHolder.Get()), std::vector<std::string>{"footer"});
}

TEST_F(DialogsTest, ASplitScrollingTextMakesOneTextObjectPerPart) {
    struct Case {
        std::string text;
        std::vector<std::string> texts;
    };
    // The text is cut at the run of four line breaks. The part after the cut gets two breaks at
    // its end, while a text with a single part gets none. An empty text still makes one empty text
    // object.
    for (const Case& c : std::vector<Case>{
             {"first\n\n\n\nsecond", {"first", "second\n\n"}}, {"", {""}}, {"one block", {"one block"}}}) {
        auto* dialog = static_cast<DialogWindow*>(Builder().SetContent(ScrollingText{c.text, true}).Setup());
        EXPECT_EQ(Texts(dialog->_contentHolder.Get()), c.texts) << c.text;
    }
}

TEST_F(DialogsTest, AScrollingTextGetsInertiaAFifthOfASecondLaterElasticOnlyWhenTallerThanItsBlock) {
    std::string tall;
    for (int line = 0; line < 30; ++line) {
        tall += "line\\n"; // 30 lines of 43.2 in a block 600 high
    }
    struct Case {
        std::string text;
        Engine::ScrollRect::MovementType movement;
        float position;
    };
    for (const Case& c : std::vector<Case>{{"short", Engine::ScrollRect::MovementType::Clamped, 0.0F},
                                           {tall, Engine::ScrollRect::MovementType::Elastic, 1.0F}}) {
        // Setup and ShowWindow go round the queue, so this test does not need the menu to be
        // loaded.
        auto* dialog = static_cast<DialogWindow*>(Builder().SetContent(ScrollingText{c.text}).Setup());
        dialog->ShowWindow();
        auto* block = dialog->gameObject().GetComponentInChildren<DialogWindowContent_ScrollingText>(true);
        ASSERT_NE(block, nullptr);
        auto* scroll = block->GetComponent<Engine::ScrollRect>();
        EXPECT_EQ(static_cast<Engine::RectTransform&>(block->transform()).rect().size(), Engine::Vector2(1200, 600))
            << "a dialog without buttons";
        EXPECT_FALSE(scroll->inertia());
        Frames(2);
        // Changes the movement type and scrolls to the bottom on purpose, so that the delayed step
        // has something to put right.
        scroll->setMovementType(Engine::ScrollRect::MovementType::Unrestricted);
        scroll->setVerticalNormalizedPosition(0.0F);
        // At 0.02 s a frame, the two frames above and this wait make 0.14 s, still under the
        // delay; the next wait brings it to 0.24 s.
        Seconds(0.1);
        EXPECT_FALSE(scroll->inertia()) << "not before 0.2 s";
        Seconds(0.1);
        EXPECT_TRUE(scroll->inertia()) << c.text;
        // The short text fits its block and is held in place. The tall one needs about 1296 units,
        // more than twice the 600 available, and may spring.
        EXPECT_EQ(scroll->movementType(), c.movement) << c.text;
        if (c.movement == Engine::ScrollRect::MovementType::Elastic) {
            EXPECT_NEAR(scroll->verticalNormalizedPosition(), c.position, 1e-3F) << "back at the top";
        }
        // Ends the dialog of this case before the next one is built.
        DialogWindowSystem::CloseAllDialogs();
    }
}

TEST_F(DialogsTest, AQuestBlockShowsTheQuestsIconNameAndDescription) {
    Engine::Testing::TempDir data;
    // The quest record and its difficulty are separate files. The model below refers to both by
    // id, and the list `Easy` supplies the number for {0}.
    data.Write("DataContainers/Server/DailyQuests/Quests/q1.json",
               R"({"$type": "VT.DataContainers.DailyQuestServerData, VT.DataContainer", "Id": "q1",
                   "Name": "QUEST_Q1", "Description": "Win {0} battles", "Easy": [5]})");
    data.Write("DataContainers/Server/DailyQuests/Difficulties/easy.json",
               R"({"$type": "VT.DataContainers.DailyQuestDifficultyServerData, VT.DataContainer", "Id": "easy",
                   "Difficulty": 1})");
    Engine::Resources::SetRoot(data.Path().string());
    RegistryData::LoadOnlyMenuObjects();
    const auto record = RegistryData::GetDataById<DataContainers::DailyQuestServerData>("q1");
    ASSERT_NE(record, nullptr);
    // The test data names no icon, so one is put on the loaded record, where the content block
    // must pick it up.
    record->Icon = Engine::Sprite::Create("QuestIcon", {10.0F, 10.0F});
    auto quest = std::make_shared<Models::DailyQuestModel>();
    quest->Id = "q1";
    quest->DifficultyId = "easy";

    auto* dialog = static_cast<DialogWindow*>(
        Builder().SetType("ChangeQuestForGems").SetContent(std::string("Replace?")).SetContent(quest).Setup());
    // The plain text comes first because it was added first. The quest then gives its name and its
    // description with 5 filled in from the difficulty's list.
    EXPECT_EQ(Texts(dialog->_contentHolder.Get()), (std::vector<std::string>{"Replace?", "QUEST_Q1", "Win 5 battles"}));
    auto* block = dialog->gameObject().GetComponentInChildren<DialogWindowContent_Quest>(true);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->_iconImage->sprite(), record->Icon);
    // The temporary folder disappears with this test, so the resource root must not keep pointing
    // to it.
    Engine::Resources::SetRoot({});
}

TEST_F(DialogsTest, TheBackKeyPressesTheOnlyButtonOfADialogWithoutCloseButton) {
    MenuLoaded();
    struct Case {
        // One entry for each button, telling whether pressing it also closes the dialog. With one
        // closing button the close action runs before the button's own; with one that does not
        // close, only the button's runs; with two buttons there is no single one to press, so
        // nothing happens.
        std::vector<bool> forceCloses;
        std::vector<std::string> events;
        bool staysOpen;
    };
    for (const Case& c : std::vector<Case>{
             {{true}, {"closed", "pressed 0"}, false}, {{false}, {"pressed 0"}, true}, {{true, true}, {}, true}}) {
        events.clear();
        DialogWindowBuilder builder = Builder().SetCloseAction([this] { events.push_back("closed"); });
        for (std::size_t i = 0; i < c.forceCloses.size(); ++i) {
            builder.SetButton("B", DialogWindowButtonType::Green, Record("pressed " + std::to_string(i)),
                              c.forceCloses[i]);
        }
        auto* dialog = static_cast<DialogWindow*>(builder.Show());
        Frames(2);
        ASSERT_TRUE(dialog->Opened());
        // Makes sure that the back key will reach this dialog, so that an empty event list means
        // the dialog ignored the press.
        ASSERT_EQ(WindowObject(RegisteringPanelController::Instance()->CurrentWindow()), &dialog->gameObject());
        PressBack();
        EXPECT_EQ(events, c.events) << c.forceCloses.size() << " buttons";
        EXPECT_EQ(dialog->Opened(), c.staysOpen);
        if (c.staysOpen) {
            // A dialog left open would hold up the queue, and the next case would never be shown.
            dialog->ForceHideWindow();
        }
        // Longer than the destruction delay, so the old dialog is gone before the next case
        // begins.
        Seconds(1.1);
    }
    // Even the dialog with two buttons, which does nothing with the key, keeps the press from
    // counting towards leaving the app.
    EXPECT_EQ(Engine::AndroidActivity::movedToBackCount(), 0) << "a closable dialog took every press";
}

// Once a dialog starts hiding, its close and blocker take no more taps.
TEST_F(DialogsTest, AHidingDialogTakesNoMoreTapsOnItsCloseAndBlocker) {
    MenuLoaded();
    auto* dialog = static_cast<DialogWindow*>(Builder().Show());
    Frames(2);
    ASSERT_TRUE(dialog->Opened());
    auto* close = dialog->_closeButton->GetComponent<Engine::Button>();
    auto* blocker = dialog->_blockerButton->GetComponent<Engine::Button>();
    EXPECT_TRUE(close->enabled());
    EXPECT_TRUE(blocker->enabled());
    dialog->ForceHideWindow();
    // Checked without a frame in between, so the buttons are switched off when hiding starts, not
    // when it ends.
    EXPECT_FALSE(close->enabled());
    EXPECT_FALSE(blocker->enabled());
}

// A dialog button's caption dims with the shared press feel while the button is pressed.
TEST_F(DialogsTest, ADialogButtonsCaptionDimsWhilePressed) {
    // The press feel is the game's own data.
    struct GameData {
        // The root is set for this test only. The destructor runs at the end of the test body,
        // after a failed ASSERT too, and drops the loaded data before it resets the root, so later
        // tests do not find it cached.
        GameData() { Engine::Resources::SetRoot(std::string(VT_SOURCE_DIR) + "/resources"); }
        ~GameData() {
            Engine::Resources::UnloadAll();
            Engine::Resources::SetRoot({});
        }
    } data;
    MenuLoaded();
    auto* dialog = static_cast<DialogWindow*>(
        Builder().SetButton("OK", DialogWindowButtonType::Green, Record("pressed"), true).Show());
    Frames(2);
    auto* button = dialog->_buttonsRoot->gameObject().GetComponentInChildren<ExtendedButton>();
    ASSERT_NE(button, nullptr);
    // The caption is a separate text that the button has to tint itself while it is pressed.
    Engine::Text* caption = button->GetComponent<TextButton>()->Caption();
    // Compared as whole bytes, so small rounding differences in the float colour do not matter.
    EXPECT_EQ(Engine::Color32(caption->color()), (Engine::Color32{255, 255, 255, 255}));
    // Sets the button's state directly, without a pointer, so the colour change is tested apart
    // from touch handling.
    button->ExecuteButton(ExtendedButtonSelectionState::Pressed);
    EXPECT_EQ(Engine::Color32(caption->color()), (Engine::Color32{210, 210, 210, 255}));
    button->ExecuteButton(ExtendedButtonSelectionState::Normal);
    EXPECT_EQ(Engine::Color32(caption->color()), (Engine::Color32{255, 255, 255, 255}));
}

TEST_F(DialogsTest, AForceCloseClosesThroughTheSystemOnceAndDestroysOneDelayLater) {
    MenuLoaded();
    // Run with and without reuse, since the setting must change neither the order of the callbacks
    // nor the destruction.
    for (bool reuse : {false, true}) {
        events.clear();
        auto* dialog = static_cast<DialogWindow*>(Builder()
                                                      .SetReuse(reuse)
                                                      .SetCloseAction([this] { events.push_back("closed"); })
                                                      .SetButton("OK", DialogWindowButtonType::Yellow, Record("ok"))
                                                      .Show());
        // This reference turns null once the object is destroyed, so it can be checked afterwards,
        // which a plain pointer would not allow.
        Engine::Ref<Engine::GameObject> object(&dialog->gameObject());
        Frames(2);
        dialog->Press(0);
        // No closing flag was given to SetButton, so the button closes the dialog. The close
        // action comes first and runs once.
        EXPECT_EQ(events, (std::vector<std::string>{"closed", "ok"})) << "reuse " << reuse;
        EXPECT_FALSE(dialog->Opened());
        // The dialog leaves the live list at once, although its object remains for the length of
        // the delay.
        EXPECT_TRUE(System().Dialogs().empty()) << "out of the live list";
        Seconds(0.9);
        EXPECT_NE(object.Get(), nullptr) << "destroyed only after the delay";
        // 0.9 s and 0.2 s make 1.1 s, so the object disappears somewhere between the two checks.
        Seconds(0.2);
        EXPECT_EQ(object.Get(), nullptr);
    }
}

TEST_F(DialogsTest, ClosingAllDialogsPressesAnOnlyButtonAndDestroysEveryDialogAtOnce) {
    // The flag is false, so an ordinary press would leave this notice open; closing all dialogs
    // must still destroy it.
    Engine::Ref<VT::DialogWindow> notice(
        Builder().SetButton("OK", DialogWindowButtonType::Green, Record("ok"), false).Setup());
    Engine::Ref<VT::DialogWindow> closable(
        Builder().SetHasClose(true).SetCloseAction([this] { events.push_back("closed"); }).Setup());
    DialogWindowSystem::CloseAllDialogs();
    // Each dialog is closed through its own way out, in the order of creation: the only button of
    // the first, the close action of the second.
    EXPECT_EQ(events, (std::vector<std::string>{"ok", "closed"}));
    EXPECT_TRUE(System().Dialogs().empty());
    // One frame is enough here; the delay of an ordinary close does not apply.
    Frames(1);
    EXPECT_EQ(notice.Get(), nullptr);
    EXPECT_EQ(closable.Get(), nullptr);
}

TEST_F(DialogsTest, TheQueueShowsOneDialogAtATimeOnceTheMenuHasLoadedAndTheMatchWindowsAreGone) {
    auto* first = Builder().SetType("First").SetHasClose(true).Show();
    auto* second = Builder().SetType("Second").SetHasClose(true).Show();
    auto* third = Builder().SetType("Third").SetHasClose(true).Show();
    // Stands for the results window of a match. While it exists the queue must wait, even with the
    // menu loaded.
    Engine::GameObject& results = Engine::GameObject::Create("Results");
    *EndOfMatchWindows::GameOverResultWindow = &results;
    Frames(3);
    EXPECT_FALSE(first->Opened()) << "the menu is loading";
    MenuLoaded();
    Frames(3);
    EXPECT_FALSE(first->Opened()) << "the results window is open";
    // Destroying the object is enough to free the queue; nobody has to clear the pointer to it.
    Engine::Object::DestroyImmediate(&results);
    Frames(2);
    EXPECT_TRUE(first->Opened());
    EXPECT_FALSE(second->Opened());
    // Hiding the first dialog lets the second one through while the third keeps waiting, so each
    // close frees just one place.
    first->HideWindow();
    Frames(2);
    EXPECT_TRUE(second->Opened());
    EXPECT_FALSE(third->Opened());
    second->HideWindow();
    Frames(2);
    EXPECT_TRUE(third->Opened());
}

TEST_F(DialogsTest, ASceneChangeDropsTheQueueAndDestroysTheDialogs) {
    Engine::SceneManager::RegisterScene("Next", -1, [](const Engine::Scene&) {});
    // Shown while the menu is still loading, so it is waiting in the queue when the scene changes.
    Engine::Ref<VT::DialogWindow> waiting(Builder().SetHasClose(true).Show());
    Engine::SceneManager::LoadScene("Next");
    Frames(2);
    EXPECT_EQ(waiting.Get(), nullptr);
    // The count has to be zero as well: an entry left behind for a destroyed dialog could block
    // those that follow.
    EXPECT_EQ(WaitingDialogWindowsManager::Instance()->Count(), 0U);
    // The canvas went with the old scene: nothing holds the next dialog back.
    auto* next = Builder().SetHasClose(true).Show();
    Frames(2);
    EXPECT_TRUE(next->Opened());
}

TEST_F(DialogsTest, SevenTypesLogTheirTroubleWhenBuilt) {
    // The second text is the trouble expected in the analytics; an empty one marks a type that
    // must log nothing.
    const std::vector<std::pair<std::string, std::string>> troubles = {{"TransactionBlocked", "iap_blocked"},
                                                                       {"AuthorizationRequaried", "login_store"},
                                                                       {"NotEnoughCoins", "low_gold"},
                                                                       {"TransactionRestriction", "rectriction"},
                                                                       {"NotEnoughGems", "low_ruby"},
                                                                       {"NoCards", "no_card"},
                                                                       {"NotEnoughLevel", "low_lvl"},
                                                                       {"ServerLost", ""},
                                                                       {"Common Window", ""}};
    for (const auto& [type, trouble] : troubles) {
        // Clears the previous case, so the count below belongs to this type alone.
        hub.events.clear();
        // Setup is enough: the trouble is logged when the dialog is built, whether or not it is
        // ever shown.
        Builder().SetType(type).Setup();
        if (trouble.empty()) {
            EXPECT_TRUE(hub.events.empty()) << type;
        } else {
            ASSERT_EQ(hub.events.size(), 1U) << type;
            EXPECT_EQ(hub.events[0].first, "troubles");
            EXPECT_EQ(hub.events[0].second.Texts(), (AnalyticTexts{{"trouble_name", trouble}}));
        }
    }
}

TEST_F(DialogsTest, TheMaintenanceNoticeTellsWhyAndHowLongIsLeft) {
    using M = DialogWindowContent_Maintenance;
    struct Case {
        ServicesStatus status;
        std::string reason;
        std::string key;
    };
    // The status is looked at before the reason: "update" has its own text during maintenance, but
    // a broken service gives the general one and an online service none. Under maintenance, an
    // unknown reason falls back to the text ending in ONE.
    for (const Case& c : std::vector<Case>{{ServicesStatus::Maintenance, "update", "ID_TECHWIN_BREAK_TXT_INFO_TWO"},
                                           {ServicesStatus::Maintenance, "balance", "ID_TECHWIN_BREAK_TXT_INFO_THREE"},
                                           {ServicesStatus::Maintenance, "other", "ID_TECHWIN_BREAK_TXT_INFO_ONE"},
                                           {ServicesStatus::Broken, "update", "ID_TECHWIN_BREAK_TXT_INFO"},
                                           {ServicesStatus::Online, "update", ""}}) {
        EXPECT_EQ(M::DescriptionKey(c.status, c.reason), c.key) << c.reason;
    }
    // The same instant as the start passed to Remaining below, so the time left is simply the
    // duration.
    const DateTime now = TimeUtils::InnerTimeToUtc("2026-12-28T12:00:00Z");
    struct Left {
        std::int64_t duration;
        int hours;
        int minutes;
    };
    // Started at noon; a time span's parts, so 25 hours show as 1 hour.
    for (const Left& c : std::vector<Left>{{-60, 0, 0}, {90 * 60 + 30, 1, 30}, {25 * 3600, 1, 0}}) {
        // A duration of -60 s gives zero instead of a negative time. 5430 s give 1 hour and 30
        // minutes, with the odd 30 s left to the seconds part.
        const TimeSpan left = M::Remaining("2026-12-28T12:00:00Z", c.duration, now);
        EXPECT_EQ(left.Hours(), c.hours) << c.duration;
        EXPECT_EQ(left.Minutes(), c.minutes) << c.duration;
    }

    // Without an environment the notice shows no timer.
    auto* dialog = static_cast<DialogWindow*>(Builder().SetContent(static_cast<const Telemetry*>(nullptr)).Show());
    MenuLoaded();
    Frames(2);
    // This search skips inactive children, so the block must really be on show and not just exist.
    auto* block = dialog->gameObject().GetComponentInChildren<M>();
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->_timerText->text(), "");
    EXPECT_FALSE(block->_timerBackground->activeSelf());
}

TEST_F(DialogsTest, AProfileBlockShowsTheNicknameAsTypedAndTheLevelFromOne) {
    auto profile = std::make_shared<ShortProfileModel>();
    // A nickname is the player's own text, so its tags must appear as typed and not be read as
    // formatting. GetParsedText gives what is really displayed.
    profile->Nickname = "<b>Bob</b><sprite=1>";
    // Levels are stored from zero and shown from one, so this must read "1".
    profile->Level = 0;
    profile->RealRating = 1200;
    auto* dialog = static_cast<DialogWindow*>(
        Builder().SetContent(profile).SetContent(ShortProfileViewWithoutRating{profile}).Setup());
    const auto blocks = dialog->gameObject().GetComponentsInChildren<DialogWindowContent_Player>(true);
    ASSERT_EQ(blocks.size(), 2U);
    // The rating is written in both blocks; the variant without rating only hides the text and its
    // background.
    for (const DialogWindowContent_Player* block : blocks) {
        EXPECT_EQ(block->_playerNameText->GetParsedText(), "<b>Bob</b><sprite=1>");
        EXPECT_EQ(block->_playerLevelText->text(), "1");
        EXPECT_EQ(block->_playerRatingText->text(), "<sprite=0>1200");
    }
    EXPECT_TRUE(blocks[0]->_playerRatingText->gameObject().activeSelf());
    EXPECT_FALSE(blocks[1]->_playerRatingText->gameObject().activeSelf()) << "without rating";
    EXPECT_FALSE(blocks[1]->_playerRatingBackground->activeSelf());
}

TEST_F(DialogsTest, TheMenuCanvasTakesTouchesOnlyOnceTheMenuHasLoaded) {
    auto* group = canvas->GetComponent<Engine::CanvasGroup>();
    // Until loading ends, touches pass the canvas by, so a player cannot press buttons of a
    // half-built menu.
    EXPECT_FALSE(group->blocksRaycasts());
    MenuLoaded();
    EXPECT_TRUE(group->blocksRaycasts());
}

// The back key over no window or an unclosable one: two presses at most 0.5 s apart leave the app.
TEST_F(DialogsTest, TwoQuickCountingBackPressesSendTheAppToTheBackground) {
    MenuLoaded();
    // Leaves a gap well over 0.5 s before the first press, so nothing earlier can pair with it.
    Seconds(2);
    struct Case {
        double gap;
        int movedToBack;
    };
    // The gap in frames of a quarter second and a last one with the second press, so that the game time
    // between the presses is the gap exactly (a frame is at most a third of a second).
    for (const Case& c : std::vector<Case>{{0.6, 0}, {0.52, 0}, {0.5, 1}, {0.48, 1}, {0.4, 1}}) {
        const int before = Engine::AndroidActivity::movedToBackCount();
        PressBack();
        double left = c.gap;
        // For a gap of 0.6 this runs two frames of 0.25 and leaves 0.1 for the last one. For 0.5
        // it runs one and leaves 0.25, because the comparison is strict and the last frame must
        // not be empty.
        for (; left > 0.25; left -= 0.25) {
            Frames(1, 0.25);
        }
        // The key is pressed before the last frame, so it is read in the frame that completes the
        // gap.
        Engine::Input::PressKey(Engine::KeyCode::Escape);
        Frames(1, left);
        // The counter is not reset between cases, so the difference from its earlier value is
        // compared.
        EXPECT_EQ(Engine::AndroidActivity::movedToBackCount() - before, c.movedToBack) << c.gap;
        // Without this pause the second press of one case could pair with the first press of the
        // next.
        Seconds(2);
    }
    // A closable window takes the press without counting it.
    const int before = Engine::AndroidActivity::movedToBackCount();
    Builder().SetHasClose(true).Show();
    Frames(2);
    // This press closes the dialog. If it counted, the second one 0.2 s later would send the app
    // to the background.
    PressBack();
    Seconds(0.2);
    PressBack();
    EXPECT_EQ(Engine::AndroidActivity::movedToBackCount(), before) << "the second press starts a pair";
    Engine::GameObject& rewards = Engine::GameObject::Create("Rewards");
    *EndOfMatchWindows::GameOverNewRewardsWindow = &rewards;
    // With the rewards window present, even two presses 0.2 s apart do not leave the app.
    PressBack();
    Seconds(0.2);
    PressBack();
    EXPECT_EQ(Engine::AndroidActivity::movedToBackCount(), before) << "over the rewards window";
}

TEST_F(DialogsTest, TheBackKeyDoesNothingDuringTheHardTutorial) {
    MenuLoaded();
    Profile* profile = Engine::GameObject::Create("Profile").AddComponent<Profile>();
    DataContainers::ProfileData record;
    // Marks the hard tutorial as running; the model copies the record and becomes the current
    // profile.
    record.Tutorial_Big_State = 1;
    auto model = std::make_shared<ProfileModel>();
    model->UpdateFrom(record);
    profile->CurrentProfile(model);
    auto* dialog = Builder().SetHasClose(true).Show();
    Frames(2);
    const int before = Engine::AndroidActivity::movedToBackCount();
    PressBack();
    EXPECT_TRUE(dialog->Opened()) << "not closed";
    // Removes the dialog by hand, because the back key cannot. The presses that follow then meet
    // no window, the situation in which two quick ones would otherwise leave the app.
    Engine::Object::DestroyImmediate(&dialog->gameObject());
    Seconds(1);
    PressBack();
    Seconds(0.2);
    PressBack();
    EXPECT_EQ(Engine::AndroidActivity::movedToBackCount(), before) << "no press counts";
}

} // namespace
} // namespace VT::Shell
