/*
 * Builds the menu's two podium stages in code and connects them to the screens that show them.
 * AddPodiums creates a Squad stage with three characters and a Preview stage with one character
 * and a weapon, then hands the first to the home screen animations and the second to the leaders'
 * presenters. Pictures on those screens get viewer components that carry a podium type and no
 * stage pointer. Finally an installer that binds both stages by id goes to the canvas's scene
 * container.
 */
#include "menu/customization/podium/PodiumUnit.h"

#include "app/audio/UISound.h"
#include "core/util/KLogger.h"
#include "data/records/ViewRecords.h"
#include "data/registry/RegistryData.h"
#include "engine/di/DiContainer.h"
#include "engine/di/DiContext.h"
#include "engine/ui/Image.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "menu/customization/podium/Mannekens.h"
#include "menu/customization/podium/Podium.h"
#include "menu/customization/podium/PodiumViewers.h"
#include "menu/league/leagues/LeadersWindow.h"
#include "menu/shell/home/HomeScreenAnimation.h"
#include "menu/shell/widgets/TouchGestures.h"

#include <string>

namespace VT::MainMenu::Podium {

void PodiumUnitInstaller::InstallBindings() {
    Engine::DiContainer& c = Container();
    // Both stages are bound to the same interface, so the ids are what tells them apart. A stage
    // that isn't there is left unbound instead of being bound to null.
    if (Presenter::PodiumPresenter* preview = _previewPodiumPresenter.Get()) {
        c.Bind<Presenter::IPodiumPresenter>().WithId("Preview").FromInstance(*preview);
    }
    if (Presenter::PodiumPresenter* squad = _squadPodiumPresenter.Get()) {
        c.Bind<Presenter::IPodiumPresenter>().WithId("Squad").FromInstance(*squad);
    }
    c.Bind<Model::IPodiumModel>().FromComponentOnAsker();
    c.Bind<View::IPodiumView>().FromComponentOnAsker();
    c.Bind<View::IPodiumViewerView>().FromComponentOnAsker();
    c.Bind<View::IPodiumSoundView>().FromComponentOnAsker();
    c.Bind<View::IPodiumOperator>().FromComponentOnAsker();
    c.Bind<Presenter::IPodiumViewerManager>().To<Presenter::PodiumViewerManager>().AsSingle();
}

namespace {

constexpr const char* GestureDataPath = "DataContainers/Application/View/PodiumGestureData";

// Sets the number of characters on the Squad stage and with it the length of its hook lists, so
// valid figure indices there are 0 to 2.
constexpr int SquadSlots = 3;

Engine::GameObject& Child(Engine::GameObject& parent, std::string name) {
    Engine::GameObject& object = Engine::GameObject::Create(std::move(name));
    object.transform().SetParent(&parent.transform(), false);
    return object;
}

// Content root, character holder and rig holder are one and the same transform, so whatever is
// placed under any of them shares its position and turn.
View::CharacterManneken& AddHero(Engine::GameObject& content, std::string name) {
    Engine::GameObject& hero = Child(content, std::move(name));
    auto* figure = hero.AddComponent<View::CharacterManneken>();
    figure->_contentRoot = &Child(hero, "ContentRoot").transform();
    figure->_characterHolder = figure->_contentRoot;
    figure->_rigHolder = figure->_contentRoot;
    return *figure;
}

// A stage whose content root holds the figures the caller adds.
Presenter::PodiumPresenter& AddStage(Engine::GameObject& root, std::string id, int heroes, bool weapon,
                                     Shell::IHomeScreenAccess* home) {
    Engine::GameObject& stage = Child(root, std::move(id));
    Engine::GameObject& content = Child(stage, "Content");
    // The stage starts with its figures switched off, and the presenter's DontRender(false)
    // switches them on. The camera hangs beside this object, not below it, so the switch doesn't
    // affect it.
    content.SetActive(false);
    Engine::GameObject& camera = Child(stage, "Camera");
    // The rest position the operator records when it starts and measures zoom from.
    camera.transform().setLocalPosition({0.0F, 1.0F, -4.0F});
    auto* lens = camera.AddComponent<Engine::Camera>();

    auto* view = stage.AddComponent<View::PodiumView>();
    for (int i = 0; i < heroes; ++i) {
        view->_charactersViewList.emplace_back(&AddHero(content, "Character" + std::to_string(i)));
    }
    // One hook per character, since the view checks an index against each of these lists
    // separately.
    view->_onSetContentList.resize(static_cast<std::size_t>(heroes));
    view->_onSearchStartedContentList.resize(static_cast<std::size_t>(heroes));
    view->_onMatchFoundContentList.resize(static_cast<std::size_t>(heroes));
    if (weapon) {
        Engine::GameObject& holder = Child(content, "Weapon");
        auto* figure = holder.AddComponent<View::WeaponManneken>();
        figure->_contentRoot = &Child(holder, "ContentRoot").transform();
        figure->_weaponRoot = figure->_contentRoot;
        view->_weaponView = figure;
    }
    view->_uiSoundPlayer = stage.AddComponent<UISoundPlayer>();
    auto* model = stage.AddComponent<Model::PodiumModel>();
    auto* podiumOperator = stage.AddComponent<View::PodiumOperator>();
    podiumOperator->_cameraTransform = &camera.transform();
    auto* presenter = stage.AddComponent<Presenter::PodiumPresenter>();
    presenter->_camera = lens;
    presenter->_content = &content;
    // Has to come after all of the above: it makes the model create the texture, which is given to
    // _camera within this very call, and it picks the first entry of the character list as current
    // view.
    presenter->Construct(*view, *model, *podiumOperator, home);
    return *presenter;
}

// Never returns null: if the settings don't load, the error is logged and default-constructed ones
// take their place, so callers can use the result unchecked.
std::shared_ptr<DataContainers::PodiumGestureData> GestureData() {
    auto data = RegistryData::GetOrLoad<DataContainers::PodiumGestureData>(GestureDataPath);
    if (!data) {
        KLogger::LogError("AddPodiums: no hero stage gesture settings; the construction defaults apply");
        data = std::make_shared<DataContainers::PodiumGestureData>();
    }
    return data;
}

} // namespace

void AddPodiumViewer(Engine::RawImage& picture, Presenter::PodiumType type, bool turns) {
    Engine::GameObject& object = picture.gameObject();
    // Only this depends on turns. The gesture components are added either way, but a picture that
    // is no raycast target receives no touches.
    picture.setRaycastTarget(turns);
    auto data = GestureData();
    object.AddComponent<View::RotateGestureHandler>();
    object.AddComponent<ZoomGestureHandler>()->GestureData = data;
    auto* sound = object.AddComponent<View::PodiumSoundView>();
    sound->_uiSoundPlayer = object.AddComponent<UISoundPlayer>();
    auto* viewer = object.AddComponent<View::PodiumViewer>();
    viewer->_gestureData = data;
    viewer->_zoomGestureHandler = object.GetComponent<ZoomGestureHandler>();
    object.AddComponent<Presenter::PodiumViewerPresenter>()->_type = type;
}

// Gives one area the control of a single squad character. The figure number becomes the
// presenter's character index, so it has to be within the Squad stage's slots. Gesture handler and
// viewer share one settings object.
void AddSquadSlotViewer(Engine::GameObject& area, int figure) {
    auto* rotation = area.AddComponent<View::RotateGestureHandler>();
    rotation->GestureData = GestureData();
    auto* sound = area.AddComponent<View::PodiumSoundView>();
    sound->_uiSoundPlayer = area.AddComponent<UISoundPlayer>();
    auto* viewer = area.AddComponent<View::SquadPodiumViewer>();
    viewer->_gestureData = rotation->GestureData;
    area.AddComponent<Presenter::SquadPodiumViewerPresenter>()->_characterIndex = figure;
}

Podiums AddPodiums(Engine::GameObject& menuCanvas) {
    Podiums podiums;
    podiums.Root = &Child(menuCanvas, "Podiums");
    // The home screen the scene's container gives the other units; its singleton is set only once it wakes.
    Shell::IHomeScreenAccess* home = menuCanvas.GetComponentInChildren<Shell::HomeScreenAccess>(true);
    // home may be null here; the stages still work but never play the content change sound.
    podiums.Squad = &AddStage(*podiums.Root, "Squad", SquadSlots, false, home);
    podiums.Preview = &AddStage(*podiums.Root, "Preview", 1, true, home);
    for (auto* leader : menuCanvas.GetComponentsInChildren<LeadersCharacterPresenter>(true)) {
        leader->_podium = podiums.Preview;
        // The picture lies over the window's buttons, so it takes no swipes.
        if (auto* picture = dynamic_cast<Engine::RawImage*>(leader->_podiumImage.Get()))
            AddPodiumViewer(*picture, Presenter::PodiumType::Solo, false);
    }
    for (auto* animation : menuCanvas.GetComponentsInChildren<Shell::HomeScreenAnimationView>(true)) {
        animation->_podiumPresenter = podiums.Squad;
        // An image that isn't a RawImage, or is missing, gets no viewer, though the animation has
        // already been given its stage.
        if (auto* picture = dynamic_cast<Engine::RawImage*>(animation->_playerRawImage.Get()))
            AddPodiumViewer(*picture, Presenter::PodiumType::Squad, true);
    }
    auto* installer = podiums.Root->AddComponent<PodiumUnitInstaller>();
    // Both fields are filled before the installer is handed over, because InstallBindings skips a
    // stage it finds empty.
    installer->_previewPodiumPresenter = podiums.Preview;
    installer->_squadPodiumPresenter = podiums.Squad;
    if (auto* context = menuCanvas.GetComponent<Engine::SceneContext>()) {
        context->AddInstaller(*installer);
    } else {
        // Not fatal: the stages exist and are returned, but without the container their bindings
        // are not installed.
        KLogger::LogError("AddPodiums: the menu canvas has no scene container; no viewer shows a stage");
    }
    return podiums;
}

} // namespace VT::MainMenu::Podium
