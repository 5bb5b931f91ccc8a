#include "devtools/match/DeveloperMatch.h"

#include "core/util/KLogger.h"
#include "devtools/match/PlayerCheats.h"
#include "engine/core/GameObject.h"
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

void DeveloperMatch::AddToScene() {
    // Every peer's avatar carries the cheats, so the networked components match on server and clients.
    MatchScene::AvatarVariant avatar;
    avatar.OnTop = [](Engine::GameObject& root) { root.AddComponent<PlayerCheats>(); };
    MatchScene::RegisterTemplates(avatar);
    if (AllowCommandsRequested() && !MatchServices::Current().AllowDeveloperCommands) {
        MatchServices::Current().AllowDeveloperCommands = true;
        KLogger::LogWarning(std::string("[Server] developer setting: ") + AllowCommandsSetting +
                            "=1, remote clients' developer commands are obeyed");
    }
}

} // namespace VT::DevTools
