#include "devtools/menu/DeveloperMenu.h"

#include "devtools/loggers/Loggers.h"
#include "devtools/menu/CheatEnabler.h"
#include "devtools/menu/ChestStatistics.h"
#include "devtools/menu/MockedBuySystem.h"
#include "devtools/menu/TestHarnesses.h"
#include "devtools/menu/TrophyRoadCheats.h"
#include "devtools/menu/TutorialSkipButtonMainMenu.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "menu/customization/SkinCardTemplates.h"

#include <utility>

namespace VT::DevTools {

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
