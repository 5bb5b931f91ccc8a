#include "tutorial/battle/TutorialBattleScene.h"

#include "core/util/KLogger.h"
#include "data/localization/Localization.h"
#include "data/records/ArenaRecords.h"
#include "data/records/BotRecords.h"
#include "data/records/GameModeType.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioEmitter.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/resources/Resources.h"
#include "engine/tasks/YieldInstruction.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiLayout.h"
#include "match/arena/Maneken.h"
#include "match/arena/RingHexSystemModel.h"
#include "match/flow/Counters.h"
#include "match/flow/InterfaceSwitching.h"
#include "match/flow/MessagesController.h"
#include "match/hud/bars/ManaBar.h"
#include "match/hud/bars/PlayerBarController.h"
#include "match/hud/controls/AbilityButton.h"
#include "match/hud/controls/AbilityJoystick.h"
#include "match/hud/controls/AbilityJoystickExtra.h"
#include "match/hud/controls/ControlsHud.h"
#include "match/hud/controls/JoystickGroup.h"
#include "match/hud/controls/JoystickGroupView.h"
#include "match/hud/controls/JoystickModel.h"
#include "match/hud/controls/MeleeButton.h"
#include "match/hud/overlays/Indicators.h"
#include "match/presentation/audio/GameplaySounds.h"
#include "match/presentation/camera/CameraOperator.h"
#include "match/scene/MatchScene.h"
#include "match/session/GameSession.h"
#include "match/session/Player.h"
#include "profile/model/CustomizationModels.h"
#include "profile/model/Profile.h"
#include "profile/model/ProfileModel.h"
#include "tutorial/battle/ArenaInitializer.h"
#include "tutorial/battle/BattleOperations.h"
#include "tutorial/battle/EventManager.h"
#include "tutorial/battle/FirstBigStep.h"
#include "tutorial/battle/GameplayTutorialAnalytics.h"
#include "tutorial/battle/GameplayTutorialArrow.h"
#include "tutorial/battle/GameplayTutorialHelperNew.h"
#include "tutorial/battle/HUDControl.h"
#include "tutorial/battle/HelperBox.h"
#include "tutorial/battle/HelperBoxTimer.h"
#include "tutorial/battle/HelperHelper.h"
#include "tutorial/battle/HeroChoice.h"
#include "tutorial/battle/HeroChoiceDescription.h"
#include "tutorial/battle/HeroChoiceEffects.h"
#include "tutorial/battle/HeroChoiceStage.h"
#include "tutorial/battle/Lava.h"
#include "tutorial/battle/LifeAttention.h"
#include "tutorial/battle/PlayerAppear.h"
#include "tutorial/battle/SecondBigStep.h"
#include "tutorial/battle/Step.h"
#include "tutorial/battle/TouchHints.h"
#include "tutorial/battle/TutorialAvatarsController.h"
#include "tutorial/battle/TutorialLeaver.h"
#include "tutorial/battle/TutorialNotifier.h"
#include "tutorial/battle/TutorialTapChecker.h"
#include "tutorial/battle/TutorialTextPanel.h"
#include "tutorial/battle/WaitAttack.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace VT::Tutorial {

namespace {

constexpr const char* TapPromptKey = "TUTORIAL_TXT_TAP_TO_CONTINUE";
constexpr const char* NextCaptionKey = "TUTORIAL_TXT_NEXT_CARD";
constexpr float TapPromptWidth = 600;
constexpr int PathHideDistance = 3;
constexpr std::int32_t LessonHudMask = 511 & ~HUDControl::Sounds;
// The message box sorts under its label, whose canvas goes from just under the tap gate while a message comes in to
// over it once shown.
constexpr int HelperBoxSortingOrder = HelperBox::IncomingSortingOrder - 1;
constexpr int TapCheckerSortingOrder = HelperBox::IncomingSortingOrder + 1;
// The hero choice comes before any lesson and holds the whole screen: it sorts over the box and the gate.
constexpr int HeroChoiceSortingOrder = HelperBox::ShownSortingOrder + 1;
constexpr Engine::Vector2 HeroButtonSize{200, 400};
constexpr Engine::Vector2 ArrowSize{140, 140};
constexpr Engine::Vector2 ConfirmSize{360, 120};
constexpr std::string_view DummyExplosionSound = "event:/AMBIENT/tutorial/dummy_explosion";
constexpr float DummyExplosionLength = 3;
constexpr std::string_view DummyName = "TrainingDummy";
// The frames the dummies' binding waits for the arena's content to be built.
constexpr int DummyWaitFrames = 10;

// The arguments of a bound call as the script writes them: none, one ("Argument") or a list ("Arguments"), each a
// flag, a text, a whole number (which an operation taking a float also takes) or another number. None when a
// value is of no such type or the call gives both forms.
struct CallArguments {
    std::vector<ArgumentType> Types;
    std::vector<Argument> Values;
};

std::optional<CallArguments> ArgumentsOf(const nlohmann::json& call) {
    const auto one = call.find("Argument");
    const auto list = call.find("Arguments");
    if (one != call.end() && list != call.end()) {
        return std::nullopt;
    }
    if (list != call.end() && !list->is_array()) {
        return std::nullopt;
    }
    CallArguments arguments;
    const auto add = [&arguments](const nlohmann::json& value) {
        if (value.is_boolean()) {
            arguments.Types.push_back(ArgumentType::Bool);
            arguments.Values.emplace_back(value.get<bool>());
        } else if (value.is_string()) {
            arguments.Types.push_back(ArgumentType::String);
            arguments.Values.emplace_back(value.get<std::string>());
        } else if (value.is_number_integer()) {
            arguments.Types.push_back(ArgumentType::Int);
            arguments.Values.emplace_back(value.get<std::int32_t>());
        } else if (value.is_number()) {
            arguments.Types.push_back(ArgumentType::Float);
            arguments.Values.emplace_back(value.get<float>());
        } else {
            return false;
        }
        return true;
    };
    if (one != call.end() && !add(*one)) {
        return std::nullopt;
    }
    if (list != call.end()) {
        for (const nlohmann::json& value : *list) {
            if (!add(value)) {
                return std::nullopt;
            }
        }
    }
    return arguments;
}

// The bound calls of one of a step's events, each on the scene object its "On" names, if it names one; a call
// naming no operation, or one with an argument the operation does not take, is logged and left out.
template <class Event> void BindCalls(Event& event, const nlohmann::json& calls, const std::string& step) {
    if (!calls.is_array()) {
        return;
    }
    for (const nlohmann::json& call : calls) {
        const std::string name = call.is_object() ? call.value("Call", std::string()) : std::string();
        auto arguments = call.is_object() ? ArgumentsOf(call) : std::nullopt;
        const BattleOperation* operation = arguments ? FindBattleOperation(name, arguments->Types) : nullptr;
        const auto on = operation ? call.find("On") : call.end();
        if (on != call.end() && !on->is_string()) {
            operation = nullptr;
        }
        if (!operation) {
            KLogger::LogError("[Tutorial] The step " + step + " binds " + call.dump() + ", which is " +
                              (IsBattleOperation(name) ? "not that operation's argument or target" : "no operation"));
            continue;
        }
        auto listener = [call = operation->Call, values = std::move(arguments->Values),
                         target = on != call.end() ? on->get<std::string>() : std::string()] { call(values, target); };
        if constexpr (requires { event.AddListener(listener); }) {
            event.AddListener(std::move(listener));
        } else {
            event.Subscribe(std::move(listener));
        }
    }
}

// The step's report, sent when it finishes, when the script gives one.
void AddStepAnalytics(Engine::GameObject& object, const nlohmann::json& data, const std::string& step) {
    const auto found = data.find("Analytics");
    if (found == data.end()) {
        return;
    }
    DataContainers::TutorialStepAnalyticsData report;
    try {
        report.TutorialType = found->at("Type").get<std::string>();
        report.StepKey = found->at("Key").get<std::string>();
        report.Branch = found->value("Branch", std::string());
    } catch (const nlohmann::json::exception& error) {
        KLogger::LogError("[Tutorial] The report of step " + step + " is not valid (" + error.what() + "); left out");
        return;
    }
    object.AddComponent<GameplayTutorialAnalytics>()->AnalyticsData = std::move(report);
    object.AddComponent<TutorialEventHandler>();
}

void AddStep(Engine::GameObject& runner, const nlohmann::json& data) {
    std::string name;
    std::string id;
    std::string trigger;
    std::string description;
    float wait = 0;
    bool hasTrigger = false;
    try {
        name = data.value("Name", std::string("Step"));
        id = data.value("Id", std::string());
        trigger = data.value("Trigger", std::string());
        wait = data.value("WaitTime", 0.0F);
        description = data.value("Description", std::string());
        // A step may wait for the empty name, which a tap gate armed without a trigger fires.
        hasTrigger = data.value("HasTrigger", !trigger.empty());
    } catch (const nlohmann::json::exception& error) {
        KLogger::LogError("[Tutorial] A step " + data.dump() + " is not valid (" + error.what() + "); left out");
        return;
    }
    Engine::GameObject& object = Engine::GameObject::Create(name);
    object.transform().SetParent(&runner.transform(), false);
    auto* step = object.AddComponent<Step>();
    step->Id = std::move(id);
    step->Trigger = std::move(trigger);
    step->HasTrigger = hasTrigger;
    step->WaitTime = wait;
    step->DeveloperDescription = std::move(description);
    BindCalls(step->OnTriggerEvent, data.value("OnTrigger", nlohmann::json()), name);
    BindCalls(step->OnSkipStep, data.value("OnSkip", nlohmann::json()), name);
    AddStepAnalytics(object, data, name);
}

void AddRunner(Engine::GameObject& root, const nlohmann::json& data) {
    const auto found = data.find("Index");
    if (found == data.end() || !found->is_number_integer()) {
        KLogger::LogError("[Tutorial] A runner without a whole \"Index\" is left out");
        return;
    }
    const std::int32_t index = found->get<std::int32_t>();
    Engine::GameObject& object = Engine::GameObject::Create("Runner" + std::to_string(index));
    object.transform().SetParent(&root.transform(), false);
    object.AddComponent<Runner>()->index = index;
    auto* runner = object.AddComponent<StepsRunner>();
    runner->setEnabled(false);
    BindCalls(runner->OnStart, data.value("OnStart", nlohmann::json()), object.name());
    const auto steps = data.find("Steps");
    if (steps == data.end() || !steps->is_array()) {
        return;
    }
    for (const nlohmann::json& step : *steps) {
        if (step.is_object()) {
            AddStep(object, step);
        } else {
            KLogger::LogError("[Tutorial] A step of runner " + std::to_string(index) + " is not an object");
        }
    }
}

// The arena's training dummies, built after the tutorial's parts: once they exist, each is named by its place
// ("TrainingDummy1" for the first), which the steps show it by, stands at the battle's ground height, and its
// breaks make the script's calls.
Engine::Task<> BindDummies(nlohmann::json calls, std::optional<float> height) {
    for (int frame = 0; frame < DummyWaitFrames && Engine::Object::FindObjectsOfType<Maneken>(true).empty(); ++frame) {
        co_await Engine::WaitForNextFrame();
    }
    std::size_t place = 0;
    for (Maneken* dummy : Engine::Object::FindObjectsOfType<Maneken>(true)) {
        const std::string name = std::string(DummyName) + std::to_string(++place);
        dummy->gameObject().setName(name);
        if (height) {
            Engine::Vector3 at = dummy->transform().position();
            at.y = *height;
            dummy->transform().setPosition(at);
        }
        BindCalls(dummy->OnBreak, calls, name + ".OnBreak");
    }
}

// The match's HUD canvas takes no touches: a part of it that does gets a canvas of its own, sorted over the match's
// controls, and its own raycaster.
void TakeTouches(Engine::GameObject& object, int sortingOrder) {
    auto* canvas = object.AddComponent<Engine::Canvas>();
    canvas->setOverrideSorting(true);
    canvas->setSortingOrder(sortingOrder);
    object.AddComponent<Engine::GraphicRaycaster>();
}

// The tap-to-continue gate over the match's HUD: a full-screen catcher, its countdown label and its prompt. It sorts
// over the message box, so a tap anywhere while it waits is the gate's.
void AddTapChecker(Engine::GameObject& root) {
    Engine::Transform* parent = &root.transform();
    if (auto* hud = Engine::Object::FindObjectOfType<GameSessionHud>(true)) {
        parent = &hud->transform();
    }
    Engine::GameObject& object = Engine::CreateUIObject("TutorialTapChecker", parent);
    TakeTouches(object, TapCheckerSortingOrder);
    Engine::StretchOverParent(object);
    auto* catcher = object.AddComponent<Engine::Image>();
    catcher->setRaycastTarget(true);
    catcher->setColor({0, 0, 0, 0});
    auto* checker = object.AddComponent<TutorialTapChecker>();
    checker->graphic = catcher;
    Engine::GameObject& prompt = Engine::CreateUIObject("TapToContinue", &object.transform());
    checker->_tapToContinueGroup = prompt.AddComponent<Engine::CanvasGroup>();
    checker->_tapToContinueGroup->setAlpha(0);
    checker->_text = prompt.AddComponent<Engine::Text>();
    checker->_text->setText(Localization::GetText(TapPromptKey));
    Engine::GameObject& ring = Engine::CreateUIObject("Ring", &object.transform());
    checker->_timerTransform = &ring.transform();
    Engine::GameObject& timer = Engine::CreateUIObject("Timer", &ring.transform());
    checker->_timerText = timer.AddComponent<Engine::Text>();
    timer.SetActive(false);
    Engine::GameObject& progress = Engine::CreateUIObject("Progress", &ring.transform());
    checker->_progressImage = progress.AddComponent<Engine::Image>();
    checker->_progressImage->setType(Engine::Image::Type::Filled);
    // Only the catcher takes touches: the idle gate, its catcher off, lets every tap through.
    for (Engine::Graphic* graphic : object.GetComponentsInChildren<Engine::Graphic>(true)) {
        graphic->setRaycastTarget(graphic == catcher);
    }
}

// The countdown ring in the message block, hidden until a step shows it: the seconds the tap gate counts, then the
// tap prompt, a panel sized to the prompt's line.
void AddHelperBoxTimer(Engine::GameObject& message) {
    Engine::GameObject& ring = Engine::CreateUIObject("Timer", &message.transform());
    ring.AddComponent<Engine::CanvasGroup>()->setAlpha(0);
    auto* timer = ring.AddComponent<HelperBoxTimer>();
    timer->_time = static_cast<std::uint32_t>(TutorialTapChecker::DefaultDelay);
    timer->_backgroundImage = Engine::CreateUIObject("Background", &ring.transform()).AddComponent<Engine::Image>();
    auto* fill = Engine::CreateUIObject("Fill", &ring.transform()).AddComponent<Engine::Image>();
    fill->setType(Engine::Image::Type::Filled);
    fill->setFillMethod(Engine::Image::FillMethod::Radial360);
    timer->_fillImage = fill;
    timer->_timerText = Engine::CreateUIObject("Seconds", &ring.transform()).AddComponent<Engine::Text>();
    Engine::GameObject& prompt = Engine::CreateUIObject("TapPrompt", &ring.transform());
    auto* label = prompt.AddComponent<Engine::Text>();
    label->setEnabled(false);
    timer->_tapText = label;
    auto* panel = prompt.AddComponent<TutorialTextPanel>();
    panel->_panelText = label;
    panel->SetText(Localization::GetText(TapPromptKey));
    panel->SetWidth(TapPromptWidth);
}

// The battles' message box in the HUD's top-right corner: its frames (normal, danger and the alternative look),
// the sliding text block and its label. It starts hidden and catches taps only while shown.
void AddHelperBox(Engine::GameObject& root) {
    Engine::Transform* parent = &root.transform();
    if (auto* hud = Engine::Object::FindObjectOfType<GameSessionHud>(true)) {
        parent = &hud->transform();
    }
    Engine::GameObject& object = Engine::CreateUIObject("HelperBox", parent);
    TakeTouches(object, HelperBoxSortingOrder);
    auto* group = object.AddComponent<Engine::CanvasGroup>();
    group->setAlpha(0);
    group->setBlocksRaycasts(false);
    object.AddComponent<Engine::Image>()->setRaycastTarget(true);
    const auto frame = [&object](const char* name, float alpha) {
        auto* frameGroup = Engine::CreateUIObject(name, &object.transform()).AddComponent<Engine::CanvasGroup>();
        frameGroup->gameObject().AddComponent<Engine::Image>();
        frameGroup->setAlpha(alpha);
        return frameGroup;
    };
    Engine::CanvasGroup* base = frame("Frame", 1);
    Engine::CanvasGroup* danger = frame("DangerFrame", 0);
    Engine::CanvasGroup* alternative = frame("AlternativeFrame", 0);
    Engine::GameObject& block = Engine::CreateUIObject("Message", &object.transform());
    dynamic_cast<Engine::RectTransform&>(block.transform()).setSizeDelta({1800, 400});
    Engine::GameObject& label = Engine::CreateUIObject("Text", &block.transform());
    auto* text = label.AddComponent<Engine::Text>();
    auto* canvas = label.AddComponent<Engine::Canvas>();
    canvas->setOverrideSorting(true);
    auto* alternativeText = Engine::CreateUIObject("Text", &alternative->transform()).AddComponent<Engine::Text>();
    AddHelperBoxTimer(block);
    // The fields are set before the box wakes: it looks its own parts up then.
    object.SetActive(false);
    auto* box = object.AddComponent<HelperBox>();
    box->_messageTransform = dynamic_cast<Engine::RectTransform*>(&block.transform());
    box->_text = text;
    box->_textCanvas = canvas;
    box->_baseCanvasGroup = base;
    box->_dangerCanvasGroup = danger;
    box->_alternativeText = alternativeText;
    box->_alternativeCanvas = alternative;
    object.SetActive(true);
}

// The ground path from the avatar to the script's "PathTarget" (the arena's centre without one), off until a step
// switches it on; the target's marker is the object the path hides near the target.
void AddGroundPath(Engine::GameObject& root, const nlohmann::json& script) {
    Engine::Vector3 at;
    if (const auto target = script.find("PathTarget"); target != script.end() && target->is_array() &&
                                                       target->size() == 3 && (*target)[0].is_number() &&
                                                       (*target)[1].is_number() && (*target)[2].is_number()) {
        at = {(*target)[0].get<float>(), (*target)[1].get<float>(), (*target)[2].get<float>()};
    }
    Engine::GameObject& marker = Engine::GameObject::Create("PathTargetMarker");
    marker.transform().SetParent(&root.transform(), false);
    marker.transform().setPosition(at);
    Engine::GameObject& target = Engine::GameObject::Create("PathTarget");
    target.transform().SetParent(&marker.transform(), false);
    Engine::GameObject& path = Engine::GameObject::Create("GroundPath");
    path.SetActive(false);
    path.transform().SetParent(&root.transform(), false);
    path.AddComponent<Engine::ParticleSystem>();
    auto* arrow = path.AddComponent<GameplayTutorialArrow>();
    arrow->To = &target.transform();
    // Near the target the path has said what it had to.
    arrow->CheckDistance = true;
    arrow->_distanceToTarget = PathHideDistance;
}

// The close-up's description panel: the name plate with its glow and one text block per hero, each the hero's
// description from the customization texts.
TutorialUICharacterDescription* AddHeroDescription(Engine::Transform& parent) {
    Engine::GameObject& panel = Engine::CreateUIObject("HeroDescription", &parent);
    auto* description = panel.AddComponent<TutorialUICharacterDescription>();
    description->_canvasGroup = panel.AddComponent<Engine::CanvasGroup>();
    description->_canvasGroup->setAlpha(0);
    description->_glowBg = Engine::CreateUIObject("GlowBackground", &panel.transform()).AddComponent<Engine::Image>();
    description->_nameBg = Engine::CreateUIObject("NamePlate", &panel.transform()).AddComponent<Engine::Image>();
    description->_glow = Engine::CreateUIObject("Glow", &panel.transform()).AddComponent<Engine::Image>();
    Engine::GameObject& texts = Engine::CreateUIObject("Texts", &panel.transform());
    description->_textGroup = texts.AddComponent<Engine::CanvasGroup>();
    for (std::int32_t i = 0; i < 6; ++i) {
        Engine::GameObject& block =
            Engine::CreateUIObject(("Description" + std::to_string(i)).c_str(), &texts.transform());
        std::string skin = TutorialUICharacterSelector::GetSelectedCharacter(i).substr(0, 10);
        std::transform(skin.begin(), skin.end(), skin.begin(), [](unsigned char c) { return std::toupper(c); });
        block.AddComponent<Engine::Text>()->setText(Localization::GetText("UI_CUSTOMIZATION_HERO_DESC_" + skin));
        block.SetActive(false);
        description->_textPack.emplace_back(&block);
        description->_optionVariants.emplace_back();
    }
    return description;
}

// The figures' moves: idle, an idle action now and then, the close-up pose while selected, the confirmation held.
std::shared_ptr<Engine::AnimatorController> HeroFigureController() {
    auto controller = std::make_shared<Engine::AnimatorController>("HeroFigure");
    controller->AddParameter(TutorialManneken::ActionTrigger, Engine::AnimatorControllerParameterType::Trigger);
    controller->AddParameter(TutorialManneken::SelectedBool, Engine::AnimatorControllerParameterType::Bool);
    controller->AddParameter(TutorialManneken::ConfirmTrigger, Engine::AnimatorControllerParameterType::Trigger);
    Engine::AnimatorControllerLayer& layer = controller->AddLayer("Base Layer");
    layer.defaultState = "Idle";
    Engine::AnimatorState& idle = layer.AddState("Idle", 2.0F, true);
    idle.AddTransition("Action").AddCondition(Engine::AnimatorConditionMode::If, 0, TutorialManneken::ActionTrigger);
    idle.AddTransition("Selected").AddCondition(Engine::AnimatorConditionMode::If, 0, TutorialManneken::SelectedBool);
    Engine::AnimatorState& action = layer.AddState("Action", 1.5F);
    action.AddTransition("Selected").AddCondition(Engine::AnimatorConditionMode::If, 0, TutorialManneken::SelectedBool);
    action.AddTransition("Idle").ExitTime(1);
    Engine::AnimatorState& selected = layer.AddState("Selected", 2.0F, true);
    selected.AddTransition("Idle").AddCondition(Engine::AnimatorConditionMode::IfNot, 0,
                                                TutorialManneken::SelectedBool);
    layer.AddState("Confirm", 2.0F);
    layer.AddAnyStateTransition("Confirm")
        .AddCondition(Engine::AnimatorConditionMode::If, 0, TutorialManneken::ConfirmTrigger)
        .canTransitionToSelf = false;
    return controller;
}

Engine::Button& AddButton(const char* name, Engine::Transform& parent, Engine::Vector2 anchor, Engine::Vector2 size) {
    Engine::GameObject& object = Engine::CreateUIObject(name, &parent);
    Engine::CentreOn(object, anchor, size);
    object.AddComponent<Engine::Image>()->setRaycastTarget(true);
    return *object.AddComponent<Engine::Button>();
}

// The hero the player leaves the choice with: the confirmed one; else the one the avatar, or the profile without
// an avatar, already wears; empty when there is none.
std::string HeroLeftWith(const TutorialUICharacterSelector& selector) {
    if (selector.IsConfirmed()) {
        return TutorialUICharacterSelector::GetSelectedCharacter(selector.Index);
    }
    if (const Player* my = Player::My(); my && !my->SkinId.Get().empty()) {
        return my->SkinId.Get();
    }
    const std::shared_ptr<ProfileModel> profile = Profile::Current();
    const auto* customization = profile ? profile->Customization().Value().get() : nullptr;
    return customization ? customization->SkinId : std::string();
}

// The first start's hero choice over the battle: the stage's figures, camera and pivots, the overview with a
// button per hero, the close-up with its arrows, confirmation and way back, the countdown and the swipes. Its
// close wakes the first battle's script, held asleep until then, and lets the battle's first step go on.
void AddHeroChoice(Engine::GameObject& root, FirstBigStep& first) {
    Engine::Transform* parent = &root.transform();
    if (auto* hud = Engine::Object::FindObjectOfType<GameSessionHud>(true)) {
        parent = &hud->transform();
    }
    Engine::GameObject& screen = Engine::CreateUIObject("HeroChoice", parent);
    TakeTouches(screen, HeroChoiceSortingOrder);
    Engine::StretchOverParent(screen);
    // The screen's own catcher is the swipe area: a drag anywhere off the buttons ends in its swipe handler.
    auto* catcher = screen.AddComponent<Engine::Image>();
    catcher->setRaycastTarget(true);
    // The reporter starts ahead of the screen, which may open in its own start: the opening is reported too.
    auto* analytics = screen.AddComponent<GameplayTutorialAnalytics>();
    analytics->AnalyticsData.TutorialType = "character_selection";
    screen.AddComponent<TutorialEventHandler>();
    auto* reports = screen.AddComponent<TutorialCharacterSelectionAnalyticsMediator>();
    auto* selector = screen.AddComponent<TutorialUICharacterSelector>();
    auto* quality = screen.AddComponent<TutorialQualitySetter>();
    auto* swipes = screen.AddComponent<TutorialUISwipeHandler>();
    // A new profile already wears the default hero, which would close the choice unshown: it opens as the scene
    // starts, whatever the avatar wears.
    selector->_active = true;
    reports->_tutorialUICharacterSelector = selector;
    reports->_gameplayTutorialAnalytics = analytics;

    // Built off, so that the camera and the countdown wake with their parts set: the field of view and the
    // label's start are theirs to set when they wake.
    Engine::GameObject& stage = Engine::GameObject::Create("HeroStage");
    stage.SetActive(false);
    stage.transform().SetParent(&root.transform(), false);
    Engine::GameObject& lens = Engine::GameObject::Create("HeroStageCamera");
    lens.transform().SetParent(&stage.transform(), false);
    auto* camera = stage.AddComponent<TutorialSelectorCamera>();
    camera->Camera = lens.AddComponent<Engine::Camera>();
    const auto pivot = [&stage](const std::string& name, Engine::Vector3 at) {
        Engine::GameObject& object = Engine::GameObject::Create(name);
        object.transform().SetParent(&stage.transform(), false);
        object.transform().setLocalPosition(at);
        return &object.transform();
    };
    camera->DefaultRoot = pivot("Overview", {0, 2, -8});
    // The stage's light stays on the camera wherever it moves.
    Engine::GameObject& light = Engine::GameObject::Create("HeroStageLight");
    light.transform().SetParent(&stage.transform(), false);
    light.AddComponent<TutorialTransformFollower>()->followingTransform = &lens.transform();
    selector->SelectorCamera = camera;

    Engine::GameObject& overview = Engine::CreateUIObject("CharactersMenu", &screen.transform());
    Engine::GameObject& closeUp = Engine::CreateUIObject("CharacterFocusMenu", &screen.transform());
    Engine::StretchOverParent(overview);
    Engine::StretchOverParent(closeUp);
    selector->CharactersMenu = &overview;
    selector->CharacterFocusMenu = &closeUp;
    selector->_description = AddHeroDescription(closeUp.transform());
    selector->Title = Engine::CreateUIObject("Title", &screen.transform()).AddComponent<Engine::CanvasGroup>();
    // Title and overview show when the choice opens, not while it waits for the stage transition.
    selector->SetActiveMenu(false);
    overview.SetActive(false);
    const std::shared_ptr<Engine::AnimatorController> moves = HeroFigureController();
    const Engine::Ref<TutorialSelectorCamera> lensRef(camera);
    for (std::int32_t i = 0; i < 6; ++i) {
        const auto x = static_cast<float>(i - 3) * 1.5F;
        Engine::GameObject& figure = Engine::GameObject::Create("Hero" + std::to_string(i));
        figure.transform().SetParent(&stage.transform(), false);
        figure.transform().setLocalPosition({x, 0, 0});
        auto* manneken = figure.AddComponent<TutorialManneken>();
        manneken->_animator = figure.AddComponent<Engine::Animator>();
        manneken->_animator->setRuntimeAnimatorController(moves);
        selector->CharacterMannekens.emplace_back(manneken);
        // The chosen hero draws the camera's eye while it flies in.
        manneken->OnConfirm.AddListener([lensRef, at = Engine::Ref<Engine::Transform>(&figure.transform())] {
            if (lensRef && at) {
                lensRef->Look(at->position(), TutorialUICharacterSelector::ConfirmMoveTime);
            }
        });
        Engine::GameObject& body = Engine::GameObject::Create("Body");
        body.transform().SetParent(&figure.transform(), false);
        auto* renderer = body.AddComponent<Engine::MeshRenderer>();
        renderer->setSharedMaterial(std::make_shared<Engine::Material>("Hero"));
        quality->_renderers.emplace_back(renderer);
        quality->_diffuseMaterials.push_back(std::make_shared<Engine::Material>("Diffuse"));
        auto* glow = figure.AddComponent<TutorialMaterialAnimator>();
        glow->_renderer = renderer;
        glow->_materialProperties.push_back({"select", {"_RimPower", 0, 0, 1, 0.6F, true}});
        auto* offset = figure.AddComponent<TutorialCharacterOffsetAnimation>();
        offset->_transform = &body.transform();
        offset->_offset = {0, 0, -0.3F};
        const Engine::Ref<TutorialMaterialAnimator> glowRef(glow);
        const Engine::Ref<TutorialCharacterOffsetAnimation> offsetRef(offset);
        manneken->OnSelect.AddListener([glowRef, offsetRef] {
            if (glowRef) {
                glowRef->Play("select");
            }
            if (offsetRef) {
                offsetRef->SetOffset();
            }
        });
        manneken->OnDeselect.AddListener([glowRef, offsetRef] {
            if (glowRef) {
                glowRef->Stop();
            }
            if (offsetRef) {
                offsetRef->SetDefault();
            }
        });
        camera->Pivots.emplace_back(pivot("Pivot" + std::to_string(i), {x, 1.5F, -3}));
        camera->FocusPivots.emplace_back(pivot("FocusPivot" + std::to_string(i), {x, 1.5F, -2}));
        // One column of the screen per hero, in the figures' order.
        AddButton(("HeroButton" + std::to_string(i)).c_str(), overview.transform(),
                  {(static_cast<float>(i) + 0.5F) / 6.0F, 0.5F}, HeroButtonSize)
            .onClick()
            .AddListener([selector = Engine::Ref<TutorialUICharacterSelector>(selector), i] {
                if (selector) {
                    selector->SetCharacterFocus(i);
                }
            });
    }
    const Engine::Ref<TutorialUICharacterSelector> chooser(selector);
    const auto step = [chooser](std::int32_t offset) {
        return [chooser, offset] {
            if (chooser) {
                chooser->SetCharacterFocusOffset(offset);
            }
        };
    };
    Engine::Button& left = AddButton("ArrowLeft", closeUp.transform(), {0.08F, 0.5F}, ArrowSize);
    left.onClick().AddListener(step(-1));
    selector->_leftArrowButton = &left.gameObject();
    Engine::Button& right = AddButton("ArrowRight", closeUp.transform(), {0.92F, 0.5F}, ArrowSize);
    right.onClick().AddListener(step(1));
    selector->_rightArrowButton = &right.gameObject();
    swipes->OnLeftSwipe.AddListener(step(-1));
    swipes->OnRightSwipe.AddListener(step(1));
    AddButton("ConfirmHero", closeUp.transform(), {0.5F, 0.12F}, ConfirmSize).onClick().AddListener([chooser] {
        if (chooser) {
            chooser->Confirm();
        }
    });
    AddButton("BackToHeroes", closeUp.transform(), {0.08F, 0.88F}, ArrowSize).onClick().AddListener([chooser] {
        if (chooser) {
            chooser->SetDefault();
        }
    });

    Engine::GameObject& countdown = Engine::CreateUIObject("HeroCountdown", &screen.transform());
    countdown.SetActive(false);
    auto* timer = countdown.AddComponent<TutorialSelectTimer>();
    timer->_countdownTM = countdown.AddComponent<Engine::Text>();
    timer->_canvasGroup = countdown.AddComponent<Engine::CanvasGroup>();
    timer->_canvasGroup->setAlpha(0);
    countdown.SetActive(true);
    timer->_onTimeOver.AddListener([chooser] {
        if (chooser && !chooser->IsConfirmed()) {
            chooser->ConfirmDefault();
        }
    });
    selector->OnInitialize.AddListener([timer = Engine::Ref<TutorialSelectTimer>(timer)] {
        if (timer) {
            timer->Initializie();
        }
    });
    // The vignette frames the overview and clears for the confirmed hero; listed devices get the plain image.
    Engine::GameObject& frame = Engine::CreateUIObject("HeroVignette", &screen.transform());
    frame.SetActive(false);
    auto* vignette = frame.AddComponent<TutorialUIVignetteController>();
    vignette->_highQualityImage =
        Engine::CreateUIObject("HighQuality", &frame.transform()).AddComponent<Engine::Image>();
    vignette->_lowQualityImage = Engine::CreateUIObject("LowQuality", &frame.transform()).AddComponent<Engine::Image>();
    vignette->_lowQualityImage->gameObject().SetActive(false);
    frame.SetActive(true);
    const Engine::Ref<TutorialUIVignetteController> frameRef(vignette);
    quality->_setLow.AddListener([frameRef] {
        if (frameRef) {
            frameRef->SetLowQuality();
        }
    });
    selector->OnInitialize.AddListener([frameRef] {
        if (frameRef) {
            frameRef->UnFade();
        }
    });
    selector->OnConfirm.AddListener([frameRef] {
        if (frameRef) {
            frameRef->Fade();
        }
    });
    auto* sounds = screen.AddComponent<TutorialCharacterSoundPlayer>();
    sounds->_identifableSounds = {{"focus", AudioEvent("event:/PLAYER/gameplay/OnTutorialPathHint")},
                                  {"confirm", AudioEvent("event:/PLAYER/gameplay/tutorial_stage_passed")}};
    const Engine::Ref<TutorialCharacterSoundPlayer> player(sounds);
    selector->OnFocus.AddListener([player] {
        if (player) {
            player->Play("focus");
        }
    });
    selector->OnConfirm.AddListener([player] {
        if (player) {
            player->Play("confirm");
        }
    });
    selector->OnClose.AddListener([player] {
        if (player) {
            player->StopAll();
        }
    });
    // The script's own draw would replace the hero the choice gave the avatar and the profile: it draws from
    // that hero alone, and from all of them only when the choice was left without one.
    selector->OnClose.AddListener([chooser, script = Engine::Ref<FirstBigStep>(&first)] {
        FirstBigStep* battle = script.Get();
        if (!chooser || !battle || battle->gameObject().activeSelf()) {
            return;
        }
        if (std::string hero = HeroLeftWith(*chooser); !hero.empty()) {
            battle->_skinOptions = {std::move(hero)};
        }
        battle->gameObject().SetActive(true);
    });
    selector->OnClose.AddListener([] {
        if (EventManager* hub = EventManager::Instance()) {
            hub->ProlongedFire(HeroChosen);
        }
    });
    // Only the catcher and the buttons take touches: the title, countdown, vignette and description show over them.
    for (Engine::Graphic* graphic : screen.GetComponentsInChildren<Engine::Graphic>(true)) {
        graphic->setRaycastTarget(graphic == catcher || graphic->GetComponent<Engine::Button>());
    }
    stage.SetActive(true);
}

// The first battle's lessons act on the match's HUD: its buttons, the next-card display (given a cover and a
// caption of its own) and the mana bar, with the hint arrow over the HUD.
// The dummies' explosion: its effect, off until a break sets it off, with its sound held until its cue, and the
// flash over the whole screen, clear until then.
void AddDummyExplosion(Engine::Transform& hud, FirstBigStep& first) {
    Engine::AudioSystem::RegisterEvent({.path = std::string(DummyExplosionSound),
                                        .length = DummyExplosionLength,
                                        .sustainPoint = 0,
                                        .parameters = {{std::string(FirstBigStep::ExplosionParameter), 0}}});
    Engine::GameObject& effect = Engine::GameObject::Create("DummyExplosion");
    effect.SetActive(false);
    effect.AddComponent<Engine::AudioEmitter>()->setEventPath(std::string(DummyExplosionSound));
    first._explosion = &effect;
    Engine::GameObject& flash = Engine::StretchOverParent(Engine::CreateUIObject("BoomVignette", &hud));
    auto* image = flash.AddComponent<Engine::Image>();
    image->setColor({1, 1, 1, 1});
    image->setRaycastTarget(false);
    auto* group = flash.AddComponent<Engine::CanvasGroup>();
    group->setAlpha(0);
    group->setBlocksRaycasts(false);
    first._boomVignette = group;
}

void AddFirstBattleHud(Engine::GameObject& root, FirstBigStep& first, const GameplayTutorialHelperNew& helper) {
    first._abilityButtons = helper.AbilityButtons;
    first._meleeButton = helper.MeleeButton;
    first._helper = HelperBox::Instance();
    Engine::Transform* hud = &root.transform();
    if (auto* session = Engine::Object::FindObjectOfType<GameSessionHud>(true)) {
        hud = &session->transform();
    }
    if (Hud::MeleeButton* melee = first._meleeButton.Get()) {
        first._meleeButtonTransform = &melee->transform();
    }
    if (auto* mana = Engine::Object::FindObjectOfType<Hud::ManaBar>(true)) {
        first._manaBarPosition = &mana->transform();
    }
    Engine::GameObject& arrow = Engine::CreateUIObject("HintArrow", hud);
    arrow.AddComponent<Engine::Image>();
    arrow.SetActive(false);
    first._arrowHint = &arrow.transform();
    AddDummyExplosion(*hud, first);
    auto* view = Engine::Object::FindObjectOfType<Hud::JoystickGroupView>(true);
    first._joystickGroup = view;
    Engine::Image* next = view ? view->_nextImage.Get() : nullptr;
    if (!next) {
        return;
    }
    Engine::GameObject& icon = next->gameObject();
    auto* iconGroup = icon.GetComponent<Engine::CanvasGroup>();
    first._nextIcon = iconGroup ? iconGroup : icon.AddComponent<Engine::CanvasGroup>();
    Engine::Transform* display = icon.transform().parent() ? icon.transform().parent() : &icon.transform();
    Engine::GameObject& caption = Engine::CreateUIObject("NextCaption", display);
    first._nextText = caption.AddComponent<Engine::CanvasGroup>();
    caption.AddComponent<Engine::Text>()->setText(Localization::GetText(NextCaptionKey));
    Engine::GameObject& cover = Engine::CreateUIObject("NextHideCover", &icon.transform());
    auto* coverImage = cover.AddComponent<Engine::Image>();
    coverImage->setColor({1, 1, 1, 0});
    coverImage->setRaycastTarget(false);
    first._nextHideImage = coverImage;
    auto* coverText = Engine::CreateUIObject("NextHideText", &cover.transform()).AddComponent<Engine::Text>();
    coverText->setColor({1, 1, 1, 0});
    first._nextHideText = coverText;
}

// The arena's variants from the script's "Arena": per variant the ring fallen at the start and the lava's starting
// height, each with a layout and a collider holder kept off until its variant shows.
void AddArena(Engine::GameObject& root, const nlohmann::json& script) {
    auto* arena = root.AddComponent<ArenaInitializer>();
    root.AddComponent<SetArena>();
    root.AddComponent<ShowTimer>();
    const auto found = script.find("Arena");
    if (found == script.end() || !found->is_object()) {
        return;
    }
    try {
        arena->Grounds = found->value("Grounds", std::vector<std::int32_t>());
        arena->Positions = found->value("Positions", std::vector<float>());
    } catch (const nlohmann::json::exception& error) {
        KLogger::LogError("[Tutorial] The script's arena is not valid (" + std::string(error.what()) + "); left out");
        arena->Grounds.clear();
        arena->Positions.clear();
    }
    const std::size_t variants = std::max(arena->Grounds.size(), arena->Positions.size());
    for (std::size_t i = 0; i < variants; ++i) {
        for (auto [holders, name] :
             {std::pair{&arena->Layouts, "ArenaLayout"}, std::pair{&arena->Colliders, "ArenaColliders"}}) {
            Engine::GameObject& holder = Engine::GameObject::Create(name + std::to_string(i));
            holder.transform().SetParent(&root.transform(), false);
            holder.SetActive(false);
            holders->emplace_back(&holder);
        }
    }
}

// The second battle's script with its reports, each on an object of its own, and the calls its events make.
void AddSecondBattle(Engine::GameObject& root, const nlohmann::json& script) {
    auto* second = root.AddComponent<SecondBigStep>();
    const auto report = [&root](const char* key) {
        Engine::GameObject& object = Engine::GameObject::Create(std::string("Report_") + key);
        object.transform().SetParent(&root.transform(), false);
        auto* analytics = object.AddComponent<GameplayTutorialAnalytics>();
        analytics->AnalyticsData.TutorialType = "battle_2";
        analytics->AnalyticsData.StepKey = key;
        object.AddComponent<TutorialEventHandler>();
        return analytics;
    };
    second->_healPackAnalytic = report("heal_pack");
    second->_runeAnalytic = report("rune");
    second->_suddenDeathInfoAnalytic = report("sudden_death_info");
    second->_suddenDeathAnalytic = report("sudden_death");
    second->_winAnalytic = report("win");
    Engine::GameObject& trap = Engine::GameObject::Create("TrapVisual");
    trap.SetActive(false);
    trap.transform().SetParent(&root.transform(), false);
    second->_trapVisual = &trap;
    second->_helperBox = HelperBox::Instance();
    second->_playerBarController = Engine::Object::FindObjectOfType<Hud::PlayerBarController>(true);
    Engine::GameObject& indicator = Engine::GameObject::Create("HealthPackIndicator");
    indicator.SetActive(false);
    indicator.transform().SetParent(&root.transform(), false);
    second->_healthPackIndicator = &indicator;
    Engine::GameObject& arrow = Engine::GameObject::Create("HealthPackArrow");
    arrow.SetActive(false);
    arrow.transform().SetParent(&root.transform(), false);
    second->_healPacksArrows.emplace_back(&arrow);
    const auto found = script.find("SecondBattle");
    if (found != script.end() && found->is_object()) {
        if (const auto selection = found->find("SelectionData"); selection != found->end()) {
            const std::string path = selection->is_string() ? selection->get<std::string>() : std::string();
            second->_selectionData = Engine::Resources::Load<DataContainers::AI::BotTargetSelectionData>(path);
            if (!second->_selectionData) {
                KLogger::LogError("[Tutorial] The second battle's target selection \"" + path + "\" is missing");
            }
        }
        if (const auto runes = found->find("RuneSystemData"); runes != found->end()) {
            const std::string path = runes->is_string() ? runes->get<std::string>() : std::string();
            second->_runeSystemData = Engine::Resources::Load<DataContainers::RuneSystemData>(path);
            if (!second->_runeSystemData) {
                KLogger::LogError("[Tutorial] The second battle's rune values \"" + path + "\" are missing");
            }
        }
        BindCalls(second->OnWin, found->value("OnWin", nlohmann::json()), "SecondBigStep.OnWin");
        BindCalls(second->OnShowSuddenDeathTimer, found->value("OnShowSuddenDeathTimer", nlohmann::json()),
                  "SecondBigStep.OnShowSuddenDeathTimer");
        BindCalls(second->OnTrapActivate, found->value("OnTrapActivate", nlohmann::json()),
                  "SecondBigStep.OnTrapActivate");
        if (auto* protection = root.GetComponent<LifeAttention>()) {
            BindCalls(protection->OnShieldActivated, found->value("OnShieldActivated", nlohmann::json()),
                      "LifeAttention.OnShieldActivated");
        }
    }
}

// The notice the controls' hints show in, over the card buttons; hidden until a hint comes.
void AddNotifier(Engine::GameObject& root) {
    Engine::Transform* parent = &root.transform();
    if (auto* hud = Engine::Object::FindObjectOfType<GameSessionHud>(true)) {
        parent = &hud->transform();
    }
    Engine::GameObject& object = Engine::CreateUIObject("TutorialNotifier", parent);
    auto* group = object.AddComponent<Engine::CanvasGroup>();
    group->setAlpha(0);
    group->setBlocksRaycasts(false);
    auto* label = Engine::CreateUIObject("Text", &object.transform()).AddComponent<Engine::Text>();
    label->setRaycastTarget(false);
    // The controls are set before the notifier wakes: it listens to them then.
    object.SetActive(false);
    auto* notifier = object.AddComponent<TutorialNotifier>();
    notifier->_text = label;
    notifier->_joystickGroup = Engine::Object::FindObjectOfType<Hud::JoystickGroup>(true);
    object.SetActive(true);
}

// The animated finger over a control, listening to the control's own touches.
HintFingerStarter& AddFinger(Engine::GameObject& control) {
    Engine::GameObject& finger = Engine::CreateUIObject("HintFinger", &control.transform());
    auto* hint = control.AddComponent<HintFingerStarter>();
    hint->_animator = finger.AddComponent<Engine::Animator>();
    hint->_animator->setRuntimeAnimatorController(HintFingerStarter::FingerMoves());
    return *hint;
}

// The rest of the HUD the switchboard gates, where the match built it, and the touch hints over the controls:
// the first drag of the movement stick, the fingers over the stick and the first card button and each button's
// card kind.
void AddHudGates(Engine::GameObject& root, GameplayTutorialHelperNew& helper) {
    helper.RingHexSystemModel = RingHexSystemModel::Instance();
    helper.ManaBar = Engine::Object::FindObjectOfType<Hud::ManaBar>(true);
    // The gated pieces fade through a group of their own.
    const auto groupOf = [](Engine::GameObject& piece) {
        auto* group = piece.GetComponent<Engine::CanvasGroup>();
        return group ? group : piece.AddComponent<Engine::CanvasGroup>();
    };
    if (auto* timer = Engine::Object::FindObjectOfType<TimerOfGroundFall>(true)) {
        helper.Timer = groupOf(timer->gameObject());
    }
    helper.CameraOperator = CameraOperator::Instance();
    helper.GameplaySounds = GameplaySounds::Instance();
    helper.IndicatorSystem = Engine::Object::FindObjectOfType<Hud::IndicatorSystem>(true);
    helper.ChatContainer = Engine::Object::FindObjectOfType<MessagesController>(true);
    // The first lessons' dialog and path sounds are match sounds: locking the HUD leaves them on.
    root.AddComponent<HUDControl>()->HUDMask = LessonHudMask;
    for (auto* stick : Engine::Object::FindObjectsOfType<Hud::JoystickModel>(true)) {
        if (stick->gameObject().name() == Hud::MovementStickName) {
            helper.JoystickModel = stick;
            stick->gameObject().AddComponent<TutorialTouchChecker>();
            // The move lesson's finger: hidden until a step shows it over the stick.
            AddFinger(stick->gameObject()).SetActive(false);
        }
    }
    if (auto* group = Engine::Object::FindObjectOfType<Hud::JoystickGroup>(true)) {
        if (Engine::Transform* next = group->transform().Find("NextCard")) {
            helper.AbilityNext = &next->gameObject();
            groupOf(next->gameObject());
            if (Engine::Transform* caption = next->Find("CooldownTime")) {
                helper.AbilityNextText = &caption->gameObject();
                groupOf(caption->gameObject());
            }
        }
    }
    for (std::size_t i = 0; i < helper.AbilityButtons.size(); ++i) {
        Hud::AbilityJoystick* joystick = helper.AbilityButtons[i].Get();
        if (!joystick) {
            continue;
        }
        Engine::GameObject& label = Engine::CreateUIObject("AbilityType", &joystick->transform());
        auto* shower = label.AddComponent<TutorialAbilityTypeShower>();
        shower->text = label.AddComponent<Engine::Text>();
        shower->text->setRaycastTarget(false);
        shower->abilityJoystick = joystick;
        if (i == 0) {
            AddFinger(joystick->gameObject())._abilityButton = joystick->GetComponent<Hud::AbilityButton>();
        }
    }
}

} // namespace

bool IsTutorialBattle() {
    return GameSession::GameModeTypeStatic() == GameModeType::LocalTutorial;
}

void AddTutorialBattleParts() {
    // The session comes after the device's parts: its avatars are created the tutorial's way.
    MatchScene::SetNextSessionAvatars(AddTutorialAvatarsController);
    auto asset = Engine::Resources::Load<Engine::TextAsset>(BattleScriptData);
    if (!asset) {
        KLogger::LogError("[Tutorial] The battle script \"" + std::string(BattleScriptData) + "\" is missing");
    }
    BuildTutorialBattle(asset ? std::string_view(asset->text()) : std::string_view("{}"));
}

Engine::GameObject& BuildTutorialBattle(std::string_view scriptText) {
    nlohmann::json script = nlohmann::json::parse(scriptText, nullptr, false);
    if (script.is_discarded() || !script.is_object()) {
        KLogger::LogError("[Tutorial] The battle script is not a JSON object");
        script = nlohmann::json::object();
    }
    Engine::GameObject& root = Engine::GameObject::Create("TutorialBattle");
    root.AddComponent<EventManager>();
    root.AddComponent<EventFireer>();
    root.AddComponent<TouchCounter>();
    auto* helper = root.AddComponent<GameplayTutorialHelperNew>();
    // The HUD the switchboard gates: the hand's card joysticks and the melee button, where the HUD has them.
    if (auto* controls = Engine::Object::FindObjectOfType<Hud::JoystickGroup>(true)) {
        for (const auto& joystick : controls->AbilityJoysticks) {
            if (helper->AbilityButtons.size() < Hud::HandJoysticks && joystick &&
                !dynamic_cast<Hud::AbilityJoystickExtra*>(joystick.Get())) {
                helper->AbilityButtons.emplace_back(joystick.Get());
            }
        }
    }
    helper->MeleeButton = Engine::Object::FindObjectOfType<Hud::MeleeButton>(true);
    AddHudGates(root, *helper);
    root.AddComponent<Leave>();
    root.AddComponent<PlayerAppear>();
    auto* leaver = root.AddComponent<TutorialLeaver>();
    for (auto* fade : Engine::Object::FindObjectsOfType<EndGameFadeOut>(true)) {
        leaver->endGameFadeOuts.emplace_back(fade);
    }
    AddNotifier(root);
    root.AddComponent<HelperHelper>();
    Lava::MarkArenaZone();
    root.AddComponent<WaitAttack>();
    root.AddComponent<LifeAttention>();
    AddTapChecker(root);
    AddHelperBox(root);
    AddGroundPath(root, script);
    AddArena(root, script);
    // The first battle's hero draw is its own: the second battle keeps the hero the player has.
    const std::optional<std::int32_t> state = Runner::BigState();
    if (state.value_or(0) / 2 == 0) {
        // The script draws and stores its hero when it wakes: on the first start it sleeps through the choice.
        const bool choosing = state.value_or(0) == 0;
        Engine::GameObject& battle = Engine::GameObject::Create("FirstBattle");
        battle.transform().SetParent(&root.transform(), false);
        battle.SetActive(!choosing);
        auto* first = battle.AddComponent<FirstBigStep>();
        if (choosing) {
            AddHeroChoice(root, *first);
        }
        if (const auto spawner = script.find("BotSpawner"); spawner != script.end() && spawner->is_array() &&
                                                            spawner->size() == 3 && (*spawner)[0].is_number() &&
                                                            (*spawner)[1].is_number() && (*spawner)[2].is_number()) {
            first->_botSpawner = {(*spawner)[0].get<float>(), (*spawner)[1].get<float>(), (*spawner)[2].get<float>()};
        }
        AddFirstBattleHud(root, *first, *helper);
    } else {
        AddSecondBattle(root, script);
    }
    if (const auto dummies = script.find("Dummies"); dummies != script.end() && dummies->is_object()) {
        const auto height = dummies->find("Height");
        root.GetComponent<EventFireer>()->StartCoroutine(BindDummies(
            dummies->value("OnBreak", nlohmann::json()),
            height != dummies->end() && height->is_number() ? std::optional(height->get<float>()) : std::nullopt));
    }
    const auto runners = script.find("Runners");
    for (const nlohmann::json& runner :
         runners != script.end() && runners->is_array() ? *runners : nlohmann::json::array()) {
        if (runner.is_object()) {
            AddRunner(root, runner);
        }
    }
    return root;
}

} // namespace VT::Tutorial
