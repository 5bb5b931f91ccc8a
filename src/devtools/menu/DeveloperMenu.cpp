#include "devtools/menu/DeveloperMenu.h"

#include "app/BattleLoadingView.h"
#include "app/TweenController.h"
#include "data/records/ViewRecords.h"
#include "devtools/loggers/Loggers.h"
#include "devtools/menu/CheatEnabler.h"
#include "devtools/menu/ChestStatistics.h"
#include "devtools/menu/CustomizationWindowCheat.h"
#include "devtools/menu/MockedBuySystem.h"
#include "devtools/menu/SubscriptionChecker.h"
#include "devtools/menu/TestHarnesses.h"
#include "devtools/menu/TestWindows.h"
#include "devtools/menu/TrophyRoadCheats.h"
#include "devtools/menu/TutorialSkipButtonMainMenu.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/ObjectTemplates.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiChild.h"
#include "menu/cards/collection/CollectionsWindow.h"
#include "menu/cards/info/CardInfoWindow.h"
#include "menu/chests/ChestHarvestWindow.h"
#include "menu/customization/SkinCardTemplates.h"

#include <utility>

namespace VT::DevTools {

namespace {

using MainMenuClasses::View::HintTestClasses::HintTestManagerView;
using MainMenuClasses::View::HintTestClasses::HintTestWindow;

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
    Engine::ObjectTemplates::Register(DeveloperMenu::HintTestWindowTemplate, BuildHintTestWindow);
    controls.AddComponent<View::UI::DialogWindowClasses::DialogWindowControllerTest>();
    auto* hints = controls.AddComponent<HintTestManagerView>();
    hints->_windowTemplate = DeveloperMenu::HintTestWindowTemplate;
    controls.AddComponent<MainMenuClasses::Test::FakeProfilesTest>();
    controls.AddComponent<MainMenuClasses::Test::GiftsClasses::GiftsManagerViewTest>();
    controls.AddComponent<Social::GiftsClasses::Tests::GiftsServiceTests>();
    if (auto* cardInfo = Engine::Object::FindObjectOfType<MainMenu::CardInfoWindow>()) {
        cardInfo->gameObject().AddComponent<MainMenuClasses::Test::CardInfoWindowClasses::CardInfoWindowTest>();
    }
    if (auto* collections = Engine::Object::FindObjectOfType<MainMenu::CollectionsWindow>()) {
        collections->gameObject()
            .AddComponent<MainMenuClasses::Test::CollectionsWindowClasses::CollectionsWindowTest>();
    }
    if (auto* harvest = Engine::Object::FindObjectOfType<MainMenu::Lootbox::ChestHarvestWindow>()) {
        harvest->gameObject().AddComponent<MainMenuClasses::View::ChestHarvestWindowClasses::ChestHarvestWindowTest>();
    }
    if (auto* tweens = Engine::Object::FindObjectOfType<TweenController>()) {
        tweens->gameObject().AddComponent<TweenControllerClasses::TweenControllerTest>();
    }
}

} // namespace

ClientLayers DeveloperMenu::Wrap(ClientLayers layers) {
    layers.AddMenuShell = [base = std::move(layers.AddMenuShell)](Engine::GameObject& menuCanvas) {
        if (base) {
            base(menuCanvas);
        }
        AddToMenuCanvas(menuCanvas);
    };
    return layers;
}

Engine::GameObject& DeveloperMenu::AddToMenuCanvas(Engine::GameObject& menuCanvas) {
    Engine::GameObject& controls = Engine::GameObject::Create(ControlsName);
    controls.transform().SetParent(&menuCanvas.transform(), false);
    controls.SetActive(false);
    controls.AddComponent<RescaleMessageSimulator>();
    // Beside the controls: the loop runs only while its switch is on, whether the controls show or not.
    menuCanvas.AddComponent<TeamBattlesTest>();
    controls.AddComponent<InverseTransformPointTest>();
    Engine::GameObject& chests = Engine::GameObject::Create("ChestStatistics");
    chests.transform().SetParent(&controls.transform(), false);
    auto* statistics = chests.AddComponent<View::ChestStatistics>();
    statistics->Overlay = chests.AddComponent<Engine::Text>();
    Engine::GameObject& input = Engine::GameObject::Create("ChestOffset");
    input.transform().SetParent(&chests.transform(), false);
    statistics->Input = input.AddComponent<Engine::InputField>();
    Engine::GameObject& trophyRoad = Engine::GameObject::Create("TrophyRoadCheats");
    trophyRoad.transform().SetParent(&controls.transform(), false);
    auto* trophyCheats = trophyRoad.AddComponent<TrophyRoadCheats>();
    for (auto [field, name] :
         {std::pair{&trophyCheats->_ratingField, "Rating"},
          std::pair{&trophyCheats->_rescaledRatingField, "RescaledRating"},
          std::pair{&trophyCheats->_rankField, "Rank"}, std::pair{&trophyCheats->_eventIdField, "EventId"}}) {
        Engine::GameObject& box = Engine::GameObject::Create(name);
        box.transform().SetParent(&trophyRoad.transform(), false);
        *field = box.AddComponent<Engine::InputField>();
    }
    controls.AddComponent<MainMenuClasses::Model::BuySystemClasses::MockedBuySystem>();
    controls.AddComponent<TutorialSkipButtonMainMenu>();
    controls.AddComponent<SubscriptionChecker>();
    Engine::GameObject& customization = Engine::GameObject::Create("CustomizationWindowCheat");
    customization.transform().SetParent(&controls.transform(), false);
    customization.AddComponent<CustomizationWindowCheat>()->_dropDown = customization.AddComponent<Engine::Dropdown>();
    AddTestWindows(controls);
    QuestLogger::Install();
    // Every item card of the customization window carries the aid that gives the player its item.
    MainMenuClasses::Customization::SkinCardTemplates::Register([](Engine::GameObject& card) {
        card.AddComponent<MainMenuClasses::Customization::Presenter::SkinCardCheats>();
    });
    auto* enabler = menuCanvas.AddComponent<CheatEnabler>();
    enabler->_changeAction = [target = Engine::Ref<Engine::GameObject>(&controls)](bool on) {
        if (Engine::GameObject* shown = target.Get()) {
            shown->SetActive(on);
        }
    };
    return controls;
}

} // namespace VT::DevTools
