/*
 * Adds the developer tools to a match by wrapping the program's content callbacks and building the
 * cheat panel's object tree in code. The wrapped callables run the base content first and then add
 * their own parts. AddToScene registers the avatar template with its cheats, builds the panel and
 * installs the loggers where a player is at the device, and last reads the environment switch.
 * BuildCheatsPanel creates the root object and hands its transform to the autopilot, bot and HUD
 * builders. These find the HUD by searching the scene, so it has to exist before they run.
 */
#include "devtools/match/DeveloperMatch.h"

#include "core/scene/FPSMeter.h"
#include "core/util/KLogger.h"
#include "devtools/loggers/BarGraph.h"
#include "devtools/loggers/Loggers.h"
#include "devtools/loggers/Ping.h"
#include "devtools/match/AutoPilot.h"
#include "devtools/match/BotTools.h"
#include "devtools/match/Cheats.h"
#include "devtools/match/DisplayAids.h"
#include "devtools/match/GameSessionTimerCheat.h"
#include "devtools/match/HUDCustomSetting.h"
#include "devtools/match/PlayerCheats.h"
#include "devtools/options/DebugPanel.h"
#include "devtools/options/DebugPanelOptions.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectTemplates.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "match/flow/InterfaceSwitching.h"
#include "match/flow/chat/ChatHud.h"
#include "match/hud/bars/PlayerBarController.h"
#include "match/hud/bars/PlayerBars.h"
#include "match/hud/controls/CastCancelButton.h"
#include "match/hud/controls/ControlsHud.h"
#include "match/hud/controls/JoystickGroup.h"
#include "match/hud/controls/JoystickGroupView.h"
#include "match/hud/overlays/SmallWidgets.h"
#include "match/scene/MatchScene.h"
#include "match/session/GameSession.h"
#include "match/session/SessionServices.h"

#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>

namespace VT::DevTools {

bool DeveloperMatch::AllowCommandsRequested() {
    const char* value = std::getenv(AllowCommandsSetting);
    // The string_view makes this a comparison of the text and not of pointers. An unset variable
    // gives false, and so do values such as "true" or "10".
    return value && std::string_view(value) == "1";
}

DedicatedServer::BattleContent DeveloperMatch::Wrap(DedicatedServer::BattleContent base) {
    // The base is moved into the returned callable, which therefore owns it and can be called
    // after Wrap has returned. An empty base is skipped. AddToScene must follow the base, because
    // the panel looks for HUD objects that are already in the scene.
    return [base = std::move(base)](std::string_view scenePath) {
        if (base) {
            base(scenePath);
        }
        AddToScene();
    };
}

Application::TransportComponents DeveloperMatch::WrapApplication(Application::TransportComponents base) {
    // Follows the pattern of Wrap, but the parts go on the application's root object, which the
    // caller passes in, and not into a battle scene.
    return [base = std::move(base)](Engine::GameObject& root) {
        if (base) {
            base(root);
        }
        AddApplicationParts(root);
    };
}

void DeveloperMatch::AddApplicationParts(Engine::GameObject& root) {
    root.AddComponent<DebugPanelCheatsHelper>();
    root.AddComponent<DebugPanel>();
}

namespace {

// Creates a child object with a text component and returns the text, so a caller can store it
// directly in a component's field.
Engine::Text& Label(const char* name, Engine::Transform& parent) {
    Engine::GameObject& object = Engine::CreateUIObject(name, &parent);
    return *object.AddComponent<Engine::Text>();
}

} // namespace

Engine::GameObject& DeveloperMatch::BuildAutoPilot(Engine::Transform& parent) {
    Engine::GameObject& object = Engine::CreateUIObject("AutoPilot", &parent);
    auto* pilot = object.AddComponent<AutoPilot>();
    // The labels are children of the autopilot's object, so hiding that object below hides them as
    // well.
    pilot->_textType = &Label("Type", object.transform());
    pilot->_textValue = &Label("Value", object.transform());
    pilot->_textStart = &Label("Start", object.transform());
    // Shown by the panel's autopilot button.
    object.SetActive(false);
    return object;
}

void DeveloperMatch::BuildBotTools(Engine::Transform& parent) {
    // The card picker lies over the HUD, whose canvas it fills when opened.
    auto* hud = Engine::Object::FindObjectOfType<GameSessionHud>(true);
    Engine::GameObject& picker = Engine::CreateUIObject("BotAbilitiesSelector", hud ? &hud->transform() : &parent);
    auto* selector = picker.AddComponent<BotAbilitiesSelector>();
    Engine::GameObject& deck = Engine::CreateUIObject("Deck", &picker.transform());
    // The images are appended in slot order, so the index in DeckButtons equals the slot number.
    // The image is what the selector keeps; the button sits on the same object and can be reached
    // through it.
    for (std::size_t slot = 0; slot < BotAbilitiesSelector::DeckSize; ++slot) {
        Engine::GameObject& button = Engine::CreateUIObject("Slot" + std::to_string(slot), &deck.transform());
        selector->DeckButtons.emplace_back(button.AddComponent<Engine::Image>());
        button.AddComponent<Engine::Button>();
    }
    Engine::GameObject& cards = Engine::CreateUIObject("Cards", &picker.transform());
    selector->CardsRoot = &cards.transform();
    // The template has to be registered before the Instantiate call below, which asks for it by
    // the same name. The lambda describes the parts of one card: a rectangle, an image and a
    // button.
    Engine::ObjectTemplates::Register(BotCardTemplate, [](Engine::GameObject& card) {
        card.AddComponent<Engine::RectTransform>();
        card.AddComponent<Engine::Image>();
        card.AddComponent<Engine::Button>();
    });
    selector->CardTemplate = Engine::Object::Instantiate(BotCardTemplate, &cards.transform());
    picker.SetActive(false);

    // The places come from a benchmark scene; the battle scene has none.
    Engine::GameObject& bots = Engine::GameObject::Create("BotTools");
    bots.transform().SetParent(&parent, false);
    bots.AddComponent<BenchmarkBotSpawner>();
    bots.AddComponent<BotStatMonitor>();
    Engine::GameObject& points = Engine::GameObject::Create("BotPoints");
    points.transform().SetParent(&bots.transform(), false);
    // The label and the component that writes to it share one object, so both are shown and hidden
    // together.
    points.AddComponent<DisplayBotPointsCheat>()->PointsLabel = points.AddComponent<Engine::Text>();
}

namespace {

Hud::OnDragEvent& Handle(const char* name, Engine::Transform& parent) {
    Engine::GameObject& object = Engine::CreateUIObject(name, &parent);
    object.AddComponent<Engine::Image>();
    return *object.AddComponent<Hud::OnDragEvent>();
}

// The text shown by the field sits on the same object as the field and has to be handed to it
// explicitly. The name is a std::string because the nickname fields build theirs at run time.
Engine::InputField& Field(const std::string& name, Engine::Transform& parent) {
    Engine::GameObject& object = Engine::CreateUIObject(name, &parent);
    auto* field = object.AddComponent<Engine::InputField>();
    field->setTextComponent(object.AddComponent<Engine::Text>());
    return *field;
}

Engine::Slider& Slider(const char* name, Engine::Transform& parent, float min, float max) {
    auto* slider = Engine::CreateUIObject(name, &parent).AddComponent<Engine::Slider>();
    slider->setMinValue(min);
    slider->setMaxValue(max);
    return *slider;
}

} // namespace

void DeveloperMatch::BuildHudTools(Engine::Transform& parent) {
    auto* hud = Engine::Object::FindObjectOfType<GameSessionHud>(true);
    // Placed over the HUD when one exists, hidden or not, and under the panel otherwise.
    Engine::Transform& over = hud ? hud->transform() : parent;
    Engine::GameObject& object = Engine::CreateUIObject("HUDCustomSetting", &over);
    // Hidden before the editor component is added, so the component and all its references are put
    // together on an inactive object.
    object.SetActive(false);
    auto* editor = object.AddComponent<HUDCustomSetting>();
    Engine::GameObject& enable = Engine::CreateUIObject("Enable", &object.transform());
    editor->_buttonEnableImage = enable.AddComponent<Engine::Image>();
    Label("Text", enable.transform());
    editor->_selectedElementNameText = &Label("SelectedElement", object.transform());
    editor->_scaleInputField = &Field("Scale", object.transform());
    // The range starts at 0.1 and not at 0, so the slider cannot shrink an element to nothing.
    editor->_scaleSlider = &Slider("ScaleSlider", object.transform(), 0.1F, 3.0F);
    editor->_fieldsAlphaSlider = &Slider("FieldsAlpha", object.transform(), 0.0F, 1.0F);
    // Nothing is added here: the frame relies on CreateUIObject having given the object its
    // rectangle.
    editor->_frame = Engine::CreateUIObject("Frame", &object.transform()).GetComponent<Engine::RectTransform>();
    editor->_frameWidthInputField = &Field("FrameWidth", object.transform());
    editor->_frameHeightInputField = &Field("FrameHeight", object.transform());
    editor->_abilitiesMover = &Handle("AbilitiesMover", object.transform());
    editor->_manabarMover = &Handle("ManabarMover", object.transform());
    editor->_movementMover = &Handle("MovementMover", object.transform());
    editor->_chatButtonMover = &Handle("ChatButtonMover", object.transform());
    editor->_cancelButtonMover = &Handle("CancelButtonMover", object.transform());
    // These four are searched for by name, so they must be active at this point. One that is not
    // found leaves its field null.
    editor->_abilitiesHolder = Engine::GameObject::Find(Hud::AbilitiesPanelName);
    editor->_manabarHolder = Engine::GameObject::Find(Hud::ManaBarName);
    editor->_movementHolder = Engine::GameObject::Find(Hud::MovementStickName);
    editor->_chatButton = Engine::GameObject::Find(Chat::ChatName);
    // The tablet form starts hidden, out of reach of a search by name.
    if (const auto* group = Engine::Object::FindObjectOfType<Hud::JoystickGroup>(true)) {
        if (group->CastCancelButton) {
            editor->_cancelButton = &group->CastCancelButton->gameObject();
        }
        if (group->IPadCastCancelButton) {
            editor->_iPadCancelButton = &group->IPadCastCancelButton->gameObject();
        }
    }

    Engine::GameObject& aids = Engine::CreateUIObject("DisplayAids", &parent);
    auto* nicknames = aids.AddComponent<NicknamesController>();
    for (int slot = 0; slot < NicknameSlots; ++slot) {
        // Each pass adds one field to both teams, so a field's index in its list equals its slot;
        // NicknamesController later indexes these lists by a player's ColorIndex. The address of
        // the list tells the teams apart for the name: slot 0 gives Nickname1_0 and Nickname2_0.
        // With three slots there are six fields.
        for (auto* side : {&nicknames->_nicknamesTeam1, &nicknames->_nicknamesTeam2}) {
            Engine::InputField& field = Field("Nickname" + std::to_string(side == &nicknames->_nicknamesTeam1 ? 1 : 2) +
                                                  "_" + std::to_string(slot),
                                              aids.transform());
            // Stays hidden until NicknamesController finds a player for the slot, so unused slots
            // never show an empty field.
            field.gameObject().SetActive(false);
            side->emplace_back(&field);
        }
    }
    auto* quality = aids.AddComponent<QualityLevelDisplay>();
    quality->Label = &Label("QualityLevel", aids.transform());
    // The panel's root object is the one whose active state decides whether the quality label is
    // shown.
    quality->Cheats = &parent.gameObject();
    aids.AddComponent<ScreenDebugInfo>()->Label = &Label("ScreenInfo", aids.transform());
    aids.AddComponent<SyncTransformDebug>();
}

Cheats& DeveloperMatch::BuildCheatsPanel() {
    Engine::GameObject& root = Engine::GameObject::Create("Cheats");
    auto* panel = root.AddComponent<Cheats>();
    // Creates a named child of the panel's root. It captures root by reference, so it must not
    // outlive this function.
    const auto child = [&root](const char* name) -> Engine::GameObject& {
        Engine::GameObject& object = Engine::GameObject::Create(name);
        object.transform().SetParent(&root.transform(), false);
        return object;
    };
    Engine::GameObject& meter = child("FPSMeter");
    meter.AddComponent<Engine::Text>();
    panel->FpsMeter = meter.AddComponent<FPSMeter>();
    panel->HexSystemLabel = child("HexSystemLabel").AddComponent<Engine::Text>();
    panel->GodlikeLabel = child("GodlikeLabel").AddComponent<Engine::Text>();
    panel->NextNoCDLabel = child("NextNoCDLabel").AddComponent<Engine::Text>();
    panel->AutoPilotLabel = child("AutoPilotLabel").AddComponent<Engine::Text>();
    panel->JoystickGroup = Engine::Object::FindObjectOfType<Hud::JoystickGroupView>();
    // The search includes inactive objects, so the bars and, below, the distance meter and the HUD
    // are found even while hidden. Each may still be missing, and the panel's methods test for
    // that.
    panel->PlayerBars = Engine::Object::FindObjectOfType<Hud::PlayerBarController>(true);
    panel->MatchSession = GameSession::Instance();
    if (auto* distance = Engine::Object::FindObjectOfType<Hud::DistanceMeter>(true)) {
        panel->DistanceDisplay = &distance->gameObject();
    }
    if (auto* hud = Engine::Object::FindObjectOfType<GameSessionHud>(true)) {
        // This is the canvas that ToggleHUD switches. If the HUD has no canvas of its own the
        // entry is null, which ToggleHUD tolerates.
        panel->HudCanvases.emplace_back(hud->GetComponent<Engine::Canvas>());
    }
    Engine::GameObject& ping = child("Ping");
    ping.AddComponent<Engine::RectTransform>();
    ping.AddComponent<BarGraph>();
    ping.AddComponent<Ping>();
    panel->PingDisplay = &ping;
    panel->AutoPilotPanel = &BuildAutoPilot(root.transform());
    // These two are called for the objects they create under the root and over the HUD. Unlike the
    // autopilot, they return nothing for the panel to keep.
    BuildBotTools(root.transform());
    BuildHudTools(root.transform());
    auto* timer = child("SessionTimer").AddComponent<GameSessionTimerCheat>();
    timer->Label = timer->gameObject().AddComponent<Engine::Text>();
    // The buttons' object stays hidden until the scene shows the panel.
    Engine::GameObject& buttons = child("Buttons");
    buttons.AddComponent<Cheat>();
    buttons.AddComponent<GameSessionTimeChanger>();
    buttons.AddComponent<SpellSet>();
    buttons.AddComponent<AbilitiesChanger>();
    buttons.AddComponent<SoundDebugger>();
    Engine::GameObject& record = child("RecordVideo");
    record.AddComponent<RecordVideoText>()->Label = record.AddComponent<Engine::Text>();
    return *panel;
}

void DeveloperMatch::AddToScene() {
    // Every peer's avatar carries the cheats, so the networked components match on server and clients.
    MatchScene::AvatarVariant avatar;
    // The variant has to be complete before it is passed to RegisterTemplates. This part runs
    // before the device check, so a server without a player at it registers the same avatar.
    avatar.OnTop = [](Engine::GameObject& root) { root.AddComponent<PlayerCheats>(); };
    MatchScene::RegisterTemplates(avatar);
    if (MatchScene::HasPlayerAtDevice()) {
        BuildCheatsPanel();
        InstallLoggers();
    }
    // The switch is only ever turned on here: without the environment setting the current value
    // stays as it is. Testing the flag first means a later call with the same services neither
    // sets it again nor repeats the warning.
    if (AllowCommandsRequested() && !MatchServices::Current().AllowDeveloperCommands) {
        MatchServices::Current().AllowDeveloperCommands = true;
        KLogger::LogWarning(std::string("[Server] developer setting: ") + AllowCommandsSetting +
                            "=1, remote clients' developer commands are obeyed");
    }
}

} // namespace VT::DevTools
