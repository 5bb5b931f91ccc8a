/*
 * Wraps the client's start-up layers so that developer parts follow the regular ones: a receiver
 * and loggers on the first scene, and a holder full of test components and their buttons on the
 * menu canvas. Button actions reach their component through an Engine::Ref or look it up when
 * pressed, so a press after the component is gone does nothing. The holder starts hidden, and a
 * CheatEnabler on the canvas shows or hides it with the profile's flag. Window-bound tests are
 * attached by searching the scene, which is why the menu's own shell has to be built first.
 */
#include "devtools/menu/DeveloperMenu.h"

#include "app/BattleLoadingView.h"
#include "app/TweenController.h"
#include "data/meta/ChestServerData.h"
#include "data/records/CardServerData.h"
#include "data/records/ViewRecords.h"
#include "data/registry/RegistryData.h"
#include "devtools/loggers/Loggers.h"
#include "devtools/menu/CharacterMannekenTesting.h"
#include "devtools/menu/CheatEnabler.h"
#include "devtools/menu/ChestStatistics.h"
#include "devtools/menu/CustomizationWindowCheat.h"
#include "devtools/menu/MockedBuySystem.h"
#include "devtools/menu/QuestItemCheats.h"
#include "devtools/menu/SubscriptionChecker.h"
#include "devtools/menu/TestHarnesses.h"
#include "devtools/menu/TestWindows.h"
#include "devtools/menu/TrophyRoadCheats.h"
#include "devtools/menu/TutorialSkipButtonMainMenu.h"
#include "devtools/options/WeakDevicesWindowCheats.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/ObjectTemplates.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiChild.h"
#include "menu/cards/collection/CollectionsWindow.h"
#include "menu/cards/info/CardInfoWindow.h"
#include "menu/chests/ChestHarvestWindow.h"
#include "menu/customization/SkinCardTemplates.h"
#include "menu/profile/window/MatchHistoryList.h"
#include "menu/profile/window/ProfileWindow.h"
#include "menu/quests/items/QuestItem.h"
#include "menu/quests/window/DailyQuestsWindow.h"
#include "menu/squads/clans/ClanHelpRequestMenu.h"

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <utility>

namespace VT::DevTools {

namespace {

using Action = std::pair<const char*, std::function<void()>>;

// A tester's buttons for a control's actions, each named after its action, under "Actions".
Engine::GameObject& AddActionButtons(Engine::GameObject& control, std::initializer_list<Action> actions) {
    // Each call makes its own "Actions" child, so a control passed several times, as the test
    // windows' object is, ends up with several rows of that name. Don't rely on finding a row by
    // name.
    Engine::GameObject& row = Engine::CreateUIChild(control, "Actions");
    for (const auto& [name, action] : actions) {
        Engine::GameObject& object = Engine::CreateUIChild(row, name);
        object.AddComponent<Engine::Image>();
        // The pairs live in the caller's initializer list, which ends with the calling statement,
        // so the listener needs its own copy of the action.
        object.AddComponent<Engine::Button>()->onClick().AddListener([action = action] { action(); });
    }
    // Returned so that a caller can show or hide all the buttons at once, as AddQuestItemCheats
    // does.
    return row;
}

// Calls the action on the component while it lives.
template <class T> std::function<void()> On(T* component, void (T::*action)()) {
    // Keeps a Ref instead of the raw pointer, because the button and the component can sit on
    // different objects and the button may outlive its target.
    return [target = Engine::Ref<T>(component), action] {
        if (T* live = target.Get()) {
            (live->*action)();
        }
    };
}

// The developer's made-up history page, on the history of the open own profile window.
std::function<void()> OnOwnHistory(void (MainMenuClasses::View::ProfileWindowClasses::ProfileMatchHistory::*fill)()) {
    // Nothing but the method is captured. The manager, its open window and that window's history
    // are looked up at each press, since none of them has to exist when the button is made; if one
    // is absent, the press does nothing.
    return [fill] {
        using MainMenuClasses::View::ProfileWindowClasses::ProfileWindowManager;
        const ProfileWindowManager* windows = ProfileWindowManager::Instance();
        auto* window = windows ? windows->GetCurrentProfileWindow() : nullptr;
        if (auto* history = window ? window->_matchHistory.Get() : nullptr) {
            (history->*fill)();
        }
    };
}

template <class T> std::shared_ptr<T> FirstRecord() {
    // An empty list gives null. Callers store the result only while their own record is null, so
    // after an empty list the next press tries again.
    const auto records = RegistryData::GetDataList<T>();
    return records.empty() ? nullptr : records.front();
}

using MainMenuClasses::View::HintTestClasses::HintTestManagerView;
using MainMenuClasses::View::HintTestClasses::HintTestWindow;

// Builds the object registered under HintTestWindowTemplate. The component sits on the root and
// the texts in a child, so hiding the content leaves the root's own active state alone.
void BuildHintTestWindow(Engine::GameObject& root) {
    auto* window = root.AddComponent<HintTestWindow>();
    Engine::GameObject& content = Engine::CreateUIChild(root, "Window");
    content.SetActive(false);
    window->_window = &content;
    window->_hintKeyText = Engine::CreateUIChild(content, "HintKey").AddComponent<Engine::Text>();
    window->_hintText = Engine::CreateUIChild(content, "Hint").AddComponent<Engine::Text>();
    window->_tipsData = Engine::Resources::Load<DataContainers::TipsData>(TipsDataPath);
}

// The test windows: those that feed a window live on its object, made by its unit before these parts.
void AddTestWindows(Engine::GameObject& controls) {
    // Registered before the manager below gets the same name, so the name has a builder behind it
    // by the time ShowHintWindow can be pressed.
    Engine::ObjectTemplates::Register(DeveloperMenu::HintTestWindowTemplate, BuildHintTestWindow);
    Engine::GameObject& tests = Engine::CreateUIChild(controls, "TestWindows");
    auto* dialogs = tests.AddComponent<View::UI::DialogWindowClasses::DialogWindowControllerTest>();
    auto* hints = tests.AddComponent<HintTestManagerView>();
    hints->_windowTemplate = DeveloperMenu::HintTestWindowTemplate;
    auto* fakes = tests.AddComponent<MainMenuClasses::Test::FakeProfilesTest>();
    fakes->_leagueNumber = 1;
    fakes->_maxRating = 2000;
    auto* gifts = tests.AddComponent<MainMenuClasses::Test::GiftsClasses::GiftsManagerViewTest>();
    auto* service = tests.AddComponent<Social::GiftsClasses::Tests::GiftsServiceTests>();
    AddActionButtons(
        tests,
        {
            {"ShowTextDialogWindow",
             On(dialogs, &View::UI::DialogWindowClasses::DialogWindowControllerTest::ShowTextDialogWindow)},
            {"ShowKickDialogWindow",
             On(dialogs, &View::UI::DialogWindowClasses::DialogWindowControllerTest::ShowKickDialogWindow)},
            {"ShowHintWindow",
             [target = Engine::Ref<HintTestManagerView>(hints)] {
                 // On accepts only methods that take no arguments and return void; ShowWindow's
                 // result is dropped here, so it needs a lambda of its own.
                 if (auto* live = target.Get()) {
                     (void)live->ShowWindow();
                 }
             }},
            {"CreateProfiles", On(fakes, &MainMenuClasses::Test::FakeProfilesTest::CreateProfiles)},
            {"OpenProfileWindow", On(fakes, &MainMenuClasses::Test::FakeProfilesTest::OpenProfileWindow)},
            {"AddTestDeathMatchHistory",
             OnOwnHistory(&MainMenuClasses::View::ProfileWindowClasses::ProfileMatchHistory::AddTestDeathMatchHistory)},
            {"AddTestDuelHistory",
             OnOwnHistory(&MainMenuClasses::View::ProfileWindowClasses::ProfileMatchHistory::AddTestDuelHistory)},
            {"GenerateGiftsClientData",
             On(gifts, &MainMenuClasses::Test::GiftsClasses::GiftsManagerViewTest::GenerateGiftsClientData)},
            {"ShowGiftsWindow", On(gifts, &MainMenuClasses::Test::GiftsClasses::GiftsManagerViewTest::ShowGiftsWindow)},
            {"SendRequest", On(service, &Social::GiftsClasses::Tests::GiftsServiceTests::SendRequest)},
            {"SendTargetRequest", On(service, &Social::GiftsClasses::Tests::GiftsServiceTests::SendTargetRequest)},
        });
    // The window-bound tests, on their windows' objects, each with the first record of the game data to show.
    if (auto* cardInfo = Engine::Object::FindObjectOfType<MainMenu::CardInfoWindow>()) {
        // The search runs once, while the controls are built: a window not found then gets neither
        // its test component nor its buttons. The same goes for the four searches below.
        auto* test =
            cardInfo->gameObject().AddComponent<MainMenuClasses::Test::CardInfoWindowClasses::CardInfoWindowTest>();
        AddActionButtons(tests, {{"ShowCardInfoWindow", [target = Engine::Ref(test)] {
                                      if (auto* live = target.Get()) {
                                          // Filled at the first press, not at build time, and a
                                          // record already set is kept.
                                          if (!live->_cardServerData) {
                                              live->_cardServerData = FirstRecord<DataContainers::CardServerData>();
                                          }
                                          live->ShowCardInfoWindow();
                                      }
                                  }}});
    }
    if (auto* collections = Engine::Object::FindObjectOfType<MainMenu::CollectionsWindow>()) {
        // The test component shares the life of the window's object, while its buttons sit under
        // the test windows' object; the Ref inside On bridges the two lifetimes.
        auto* test = collections->gameObject()
                         .AddComponent<MainMenuClasses::Test::CollectionsWindowClasses::CollectionsWindowTest>();
        AddActionButtons(
            tests,
            {{"AddLockedCards_Profile",
              On(test,
                 &MainMenuClasses::Test::CollectionsWindowClasses::CollectionsWindowTest::AddLockedCards_Profile)},
             {"AddUnlockedCards_Profile",
              On(test,
                 &MainMenuClasses::Test::CollectionsWindowClasses::CollectionsWindowTest::AddUnlockedCards_Profile)}});
    }
    if (auto* requestMenu = Engine::Object::FindObjectOfType<MainMenu::Clans::ClanHelpRequestMenuWindow>()) {
        using MainMenuClasses::Test::ClanHelpRequestMenuWindowClasses::ClanHelpRequestMenuWindowTest;
        auto* test = requestMenu->gameObject().AddComponent<ClanHelpRequestMenuWindowTest>();
        AddActionButtons(
            tests,
            {{"OpenClanHelpRequestMenu", On(test, &ClanHelpRequestMenuWindowTest::Open)},
             {"InitClanHelpRequestMenu", [target = Engine::Ref(test)] {
                  if (auto* live = target.Get()) {
                      // An empty document shows every card the data shows.
                      if (!live->_playerClientData.CardsIds) {
                          // A static call, so it works even when no collections window was found
                          // above. It comes before Init so that Init starts from the filled
                          // document; a document that already has CardsIds is left as it is.
                          MainMenuClasses::Test::CollectionsWindowClasses::CollectionsWindowTest::AddMissingCards(
                              live->_playerClientData);
                      }
                      live->Init();
                  }
              }}});
    }
    if (auto* harvest = Engine::Object::FindObjectOfType<MainMenu::Lootbox::ChestHarvestWindow>()) {
        using MainMenuClasses::View::ChestHarvestWindowClasses::ChestHarvestWindowTest;
        auto* test = harvest->gameObject().AddComponent<ChestHarvestWindowTest>();
        test->_skipDelay = 0.5F;
        // Like On, but it makes sure there is a chest record before the call. The outer lambda
        // takes the method and returns the inner one, which becomes the button's action.
        // StopStressTest goes through plain On and leaves the record untouched.
        const auto withChest = [target = Engine::Ref(test)](void (ChestHarvestWindowTest::*action)()) {
            return [target, action] {
                if (auto* live = target.Get()) {
                    if (!live->_chestServerData) {
                        live->_chestServerData = FirstRecord<DataContainers::ChestServerData>();
                    }
                    (live->*action)();
                }
            };
        };
        AddActionButtons(tests, {{"StartHarvestTest", withChest(&ChestHarvestWindowTest::StartHarvestTest)},
                                 {"StartStressTest", withChest(&ChestHarvestWindowTest::StartStressTest)},
                                 {"StopStressTest", On(test, &ChestHarvestWindowTest::StopStressTest)}});
    }
    if (auto* tweens = Engine::Object::FindObjectOfType<TweenController>()) {
        auto* test = tweens->gameObject().AddComponent<TweenControllerClasses::TweenControllerTest>();
        AddActionButtons(tests, {{"PlayTween", On(test, &TweenControllerClasses::TweenControllerTest::Play)},
                                 {"RestartTweens", On(test, &TweenControllerClasses::TweenControllerTest::Restart)}});
    }
}

using MainMenuClasses::View::DailyQuestsWindowClasses::QuestItem;

// A daily quest row's tester actions, shown while the profile allows cheats, as the menu's own controls are.
void AddQuestItemCheats(QuestItem& row) {
    Engine::GameObject& object = row.gameObject();
    // The component doubles as the mark of a row already dressed. If AddQuestCheats runs twice on
    // one window, its template is wrapped twice and a new row arrives here twice; the second call
    // stops at this test, so the row keeps one set of buttons and one enabler.
    if (object.GetComponent<QuestItemCheats>()) {
        return;
    }
    auto* cheats = object.AddComponent<QuestItemCheats>();
    cheats->_questItem = &row;
    // The counterpart of On for methods that take a number: the value is fixed when the button is
    // made, so each press of AddProgress passes 1 and each press of SetProgress passes 0.
    const auto with = [target = Engine::Ref<QuestItemCheats>(cheats)](void (QuestItemCheats::*action)(std::int32_t),
                                                                      std::int32_t value) {
        return [target, action, value] {
            if (QuestItemCheats* live = target.Get()) {
                (live->*action)(value);
            }
        };
    };
    Engine::GameObject& actions =
        AddActionButtons(object, {{"Complete", On(cheats, &QuestItemCheats::Complete)},
                                  {"AddProgress", with(&QuestItemCheats::AddProgress, 1)},
                                  {"AlmostComplete", On(cheats, &QuestItemCheats::AlmostComplete)},
                                  {"SetProgress", with(&QuestItemCheats::SetProgress, 0)}});
    // Hidden until the enabler reports the flag; while there is no profile no report comes, and
    // the buttons stay hidden.
    actions.SetActive(false);
    // The enabler sits on the row, not on the actions it hides, so hiding them does not switch off
    // the component that has to show them again. Its action must be set before the first report,
    // because CheatsChanged skips an unset action and does not repeat the value later.
    object.AddComponent<CheatEnabler>()->_changeAction = [target = Engine::Ref<Engine::GameObject>(&actions)](bool on) {
        if (Engine::GameObject* shown = target.Get()) {
            shown->SetActive(on);
        }
    };
}

// Rows the daily quests window makes from now on carry the tester's actions, and so do those it already holds.
void AddQuestCheats() {
    auto* window = Engine::Object::FindObjectOfType<MainMenu::DailyQuestsWindow>();
    // With no window, rows found elsewhere in the scene are not dressed either.
    if (!window) {
        return;
    }
    // The capture moves the old template out before the new one is stored, so the wrapper calls
    // the original and not itself. An unset template, or one that makes no row, gives null as the
    // result.
    window->_itemTemplate = [made = std::move(window->_itemTemplate)](Engine::Transform& holder) -> QuestItem* {
        QuestItem* row = made ? made(holder) : nullptr;
        if (row) {
            AddQuestItemCheats(*row);
        }
        return row;
    };
    // The wrapper reaches only rows made after it, so existing ones are dressed here. The true
    // asks for rows on inactive objects too, such as those of a closed window.
    for (QuestItem* row : Engine::Object::FindObjectsOfType<QuestItem>(true)) {
        AddQuestItemCheats(*row);
    }
}

} // namespace

ClientLayers DeveloperMenu::Wrap(ClientLayers layers) {
    // The old layer is moved into the closure that replaces it and runs first, then the developer
    // part. An unset layer is skipped, but the developer part still runs. Wrapping the same layers
    // twice would run the developer parts twice.
    layers.AddToFirstScene = [base = std::move(layers.AddToFirstScene)] {
        if (base) {
            base();
        }
        // Comes after the base layer, since the bootloader it adds to belongs to the scene that
        // layer sets up.
        WeakDevicesWindowCheats::AddToBootloader();
        // Made here too, so the developer options reach the sounds logger before the first battle.
        InstallLoggers();
    };
    layers.AddMenuShell = [base = std::move(layers.AddMenuShell)](Engine::GameObject& menuCanvas) {
        if (base) {
            base(menuCanvas);
        }
        AddToMenuCanvas(menuCanvas);
    };
    return layers;
}

// Builds the whole holder under the canvas and returns it. Each call makes a new holder and a new
// enabler; nothing here checks for an earlier one, so call it once per canvas.
Engine::GameObject& DeveloperMenu::AddToMenuCanvas(Engine::GameObject& menuCanvas) {
    Engine::GameObject& controls = Engine::GameObject::Create(ControlsName);
    controls.transform().SetParent(&menuCanvas.transform(), false);
    // Hidden before anything is added, and left so until the enabler at the end of this method
    // reports a flag that is on.
    controls.SetActive(false);
    auto* rescale = controls.AddComponent<RescaleMessageSimulator>();
    AddActionButtons(controls, {{"SimulateRescale", On(rescale, &RescaleMessageSimulator::Push)}});
    // Beside the controls: the loop runs only while its switch is on, whether the controls show or not.
    menuCanvas.AddComponent<TeamBattlesTest>();
    controls.AddComponent<InverseTransformPointTest>();
    // Its lists draw while the controls show; it dresses the first hero figure the menu has built.
    Engine::GameObject& manneken = Engine::GameObject::Create("CharacterMannekenTesting");
    manneken.transform().SetParent(&controls.transform(), false);
    auto* dresser = manneken.AddComponent<CharacterMannekenTesting>();
    // The class leaves its GUI switched off by default, so this instance has to ask for it.
    dresser->_enableGUI = true;
    AddActionButtons(manneken, {{"SetSelectedBody", On(dresser, &CharacterMannekenTesting::SetSelectedBody)},
                                {"SetSelectedStuff", On(dresser, &CharacterMannekenTesting::SetSelectedStuff)},
                                {"PlayAnimation", On(dresser, &CharacterMannekenTesting::PlayAnimation)},
                                {"SetManeken", On(dresser, &CharacterMannekenTesting::SetManeken)}});
    Engine::GameObject& chests = Engine::GameObject::Create("ChestStatistics");
    chests.transform().SetParent(&controls.transform(), false);
    auto* statistics = chests.AddComponent<View::ChestStatistics>();
    // The statistics write their line to this text by themselves; the input box made below is read
    // only when the SetData button is pressed.
    statistics->Overlay = chests.AddComponent<Engine::Text>();
    Engine::GameObject& input = Engine::GameObject::Create("ChestOffset");
    input.transform().SetParent(&chests.transform(), false);
    statistics->Input = input.AddComponent<Engine::InputField>();
    Engine::GameObject& trophyRoad = Engine::GameObject::Create("TrophyRoadCheats");
    trophyRoad.transform().SetParent(&controls.transform(), false);
    auto* trophyCheats = trophyRoad.AddComponent<TrophyRoadCheats>();
    // Pairs the address of each field with the name of its box: the first pass makes "Rating" and
    // stores its input field in _ratingField. A field left out of this list stays unset. The
    // entries must share one type, so a field that is not the same kind of Ref cannot join them.
    for (auto [field, name] :
         {std::pair{&trophyCheats->_ratingField, "Rating"},
          std::pair{&trophyCheats->_rescaledRatingField, "RescaledRating"},
          std::pair{&trophyCheats->_rankField, "Rank"}, std::pair{&trophyCheats->_eventIdField, "EventId"}}) {
        Engine::GameObject& box = Engine::GameObject::Create(name);
        box.transform().SetParent(&trophyRoad.transform(), false);
        *field = box.AddComponent<Engine::InputField>();
    }
    AddActionButtons(trophyRoad, {{"ShowSeasonResult", On(trophyCheats, &TrophyRoadCheats::ShowSeasonResult)},
                                  {"Push", On(trophyCheats, &TrophyRoadCheats::Push)},
                                  {"ClaimAllRewards", On(trophyCheats, &TrophyRoadCheats::ClaimAllRewards)}});
    AddActionButtons(chests, {{"SetData", On(statistics, &View::ChestStatistics::SetData)}});
    controls.AddComponent<MainMenuClasses::Model::BuySystemClasses::MockedBuySystem>();
    auto* skip = controls.AddComponent<TutorialSkipButtonMainMenu>();
    auto* checker = controls.AddComponent<SubscriptionChecker>();
    // These components sit on the holder itself, so their buttons form a second row there, after
    // the one for SimulateRescale; ToggleQuestLogger adds a third further down.
    AddActionButtons(
        controls,
        {
            {"SkipTutorial", On(skip, &TutorialSkipButtonMainMenu::SkipTutorial)},
            {"SkipAllTutorial", On(skip, &TutorialSkipButtonMainMenu::SkipAllTutorial)},
            {"CheckApplicationStageController", On(checker, &SubscriptionChecker::CheckApplicationStageController)},
            {"CheckClan", On(checker, &SubscriptionChecker::CheckClan)},
            {"CheckEnvironment", On(checker, &SubscriptionChecker::CheckEnvironment)},
            {"CheckFriends", On(checker, &SubscriptionChecker::CheckFriends)},
            {"CheckMatchmaking", On(checker, &SubscriptionChecker::CheckMatchmaking)},
            {"CheckProfileModel", On(checker, &SubscriptionChecker::CheckProfileModel)},
            {"CheckServerTimeInformer", On(checker, &SubscriptionChecker::CheckServerTimeInformer)},
            {"CheckServiceManager", On(checker, &SubscriptionChecker::CheckServiceManager)},
            {"CheckSquad", On(checker, &SubscriptionChecker::CheckSquad)},
            {"CheckWebSocketClient", On(checker, &SubscriptionChecker::CheckWebSocketClient)},
        });
    Engine::GameObject& customization = Engine::GameObject::Create("CustomizationWindowCheat");
    customization.transform().SetParent(&controls.transform(), false);
    auto* customizationCheat = customization.AddComponent<CustomizationWindowCheat>();
    // Set here because the cheat's Start fills this list with the format names and skips an unset
    // reference.
    customizationCheat->_dropDown = customization.AddComponent<Engine::Dropdown>();
    AddActionButtons(customization,
                     {{"UnlockAll", On(customizationCheat, &CustomizationWindowCheat::UnlockAll)},
                      {"ResizeRenderTexture", On(customizationCheat, &CustomizationWindowCheat::ResizeRenderTexture)}});
    // This call and the next search the scene for the menu's windows, so they depend on the shell
    // being in place; a window created later is not picked up.
    AddTestWindows(controls);
    AddQuestCheats();
    QuestLogger& quests = QuestLogger::Install();
    AddActionButtons(controls, {{"ToggleQuestLogger", [target = Engine::Ref<QuestLogger>(&quests)] {
                                     if (QuestLogger* live = target.Get()) {
                                         // Flips the state read at the press, so the toggle stays
                                         // right even if something else has switched the logger in
                                         // the meantime.
                                         live->SetActive(!live->IsActive);
                                     }
                                 }}});
    // Every item card of the customization window carries the aid that gives the player its item.
    MainMenuClasses::Customization::SkinCardTemplates::Register([](Engine::GameObject& card) {
        // The callback captures nothing, so it stays valid for cards made after this canvas and
        // its controls are gone.
        card.AddComponent<MainMenuClasses::Customization::Presenter::SkinCardCheats>();
    });
    // Placed on the canvas because the controls start inactive: the component that shows them must
    // not depend on their being shown.
    auto* enabler = menuCanvas.AddComponent<CheatEnabler>();
    enabler->_changeAction = [target = Engine::Ref<Engine::GameObject>(&controls)](bool on) {
        // When the canvas is torn down, the enabler's OnDestroy makes a last call with false, and
        // the controls may already be gone by then; the test covers that order.
        if (Engine::GameObject* shown = target.Get()) {
            shown->SetActive(on);
        }
    };
    return controls;
}

} // namespace VT::DevTools
