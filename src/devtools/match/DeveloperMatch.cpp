#include "devtools/match/DeveloperMatch.h"

#include "core/scene/FPSMeter.h"
#include "core/util/KLogger.h"
#include "devtools/loggers/BarGraph.h"
#include "devtools/loggers/Loggers.h"
#include "devtools/loggers/Ping.h"
#include "devtools/match/Cheats.h"
#include "devtools/match/GameSessionTimerCheat.h"
#include "devtools/match/PlayerCheats.h"
#include "devtools/options/DebugPanelOptions.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "match/flow/InterfaceSwitching.h"
#include "match/hud/bars/PlayerBarController.h"
#include "match/hud/controls/JoystickGroupView.h"
#include "match/hud/overlays/SmallWidgets.h"
#include "match/scene/MatchScene.h"
#include "match/session/SessionServices.h"

#include <cstdlib>
#include <string_view>
#include <utility>

namespace VT::DevTools {

bool DeveloperMatch::AllowCommandsRequested() {
    const char* value = std::getenv(AllowCommandsSetting);
    return value && std::string_view(value) == "1";
}

DedicatedServer::BattleContent DeveloperMatch::Wrap(DedicatedServer::BattleContent base) {
    return [base = std::move(base)](std::string_view scenePath) {
        if (base) {
            base(scenePath);
        }
        AddToScene();
    };
}

Application::TransportComponents DeveloperMatch::WrapApplication(Application::TransportComponents base) {
    return [base = std::move(base)](Engine::GameObject& root) {
        if (base) {
            base(root);
        }
        AddApplicationParts(root);
    };
}

void DeveloperMatch::AddApplicationParts(Engine::GameObject& root) {
    root.AddComponent<DebugPanelCheatsHelper>();
}

Cheats& DeveloperMatch::BuildCheatsPanel() {
    Engine::GameObject& root = Engine::GameObject::Create("Cheats");
    auto* panel = root.AddComponent<Cheats>();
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
    panel->PlayerBars = Engine::Object::FindObjectOfType<Hud::PlayerBarController>(true);
    if (auto* distance = Engine::Object::FindObjectOfType<Hud::DistanceMeter>(true)) {
        panel->DistanceDisplay = &distance->gameObject();
    }
    if (auto* hud = Engine::Object::FindObjectOfType<GameSessionHud>(true)) {
        panel->HudCanvases.emplace_back(hud->GetComponent<Engine::Canvas>());
    }
    Engine::GameObject& ping = child("Ping");
    ping.AddComponent<Engine::RectTransform>();
    ping.AddComponent<BarGraph>();
    ping.AddComponent<Ping>();
    panel->PingDisplay = &ping;
    auto* timer = child("SessionTimer").AddComponent<GameSessionTimerCheat>();
    timer->Label = timer->gameObject().AddComponent<Engine::Text>();
    // The buttons' object stays hidden until the scene shows the panel.
    Engine::GameObject& buttons = child("Buttons");
    buttons.AddComponent<Cheat>();
    buttons.AddComponent<GameSessionTimeChanger>();
    buttons.AddComponent<SpellSet>();
    buttons.AddComponent<AbilitiesChanger>();
    return *panel;
}

void DeveloperMatch::AddToScene() {
    // Every peer's avatar carries the cheats, so the networked components match on server and clients.
    MatchScene::AvatarVariant avatar;
    avatar.OnTop = [](Engine::GameObject& root) { root.AddComponent<PlayerCheats>(); };
    MatchScene::RegisterTemplates(avatar);
    if (MatchScene::HasPlayerAtDevice()) {
        BuildCheatsPanel();
        InstallLoggers();
    }
    if (AllowCommandsRequested() && !MatchServices::Current().AllowDeveloperCommands) {
        MatchServices::Current().AllowDeveloperCommands = true;
        KLogger::LogWarning(std::string("[Server] developer setting: ") + AllowCommandsSetting +
                            "=1, remote clients' developer commands are obeyed");
    }
}

} // namespace VT::DevTools
