/*
 * Applies two environment settings to a dedicated server's match. The fight length is written into
 * the mode entries before the session is built from them, so it needs no object of its own. The
 * bot filler is a component that checks the session on each update and acts once, when a person is
 * ready.
 */
#include "match/scene/DeveloperServerMatch.h"

#include "core/util/KLogger.h"
#include "engine/core/GameObject.h"
#include "match/session/GameSession.h"
#include "match/session/SessionAvatar.h"

#include <cstdlib>
#include <string>

namespace VT::MatchScene {

std::optional<float> DeveloperServerMatch::MatchSeconds() {
    const char* text = std::getenv(MatchSecondsSetting);
    if (!text || !*text) {
        return std::nullopt;
    }
    char* end = nullptr;
    const float seconds = std::strtof(text, &end);
    // Parsing must consume the whole text: "90s" stops at the "s" and is refused. The negated
    // comparison refuses zero, negative numbers and NaN alike.
    if (*end != '\0' || !(seconds > 0)) {
        KLogger::LogWarning(std::string("[Server] ") + MatchSecondsSetting +
                            " is not a positive number of seconds; "
                            "the matches keep their length");
        return std::nullopt;
    }
    return seconds;
}

void DeveloperServerMatch::ApplyMatchSeconds(std::vector<ModeEntry>& modes) {
    const std::optional<float> seconds = MatchSeconds();
    if (!seconds) {
        return;
    }
    for (ModeEntry& mode : modes) {
        // Only the fight is cut; the phases before and after it keep their lengths.
        mode.Game = *seconds;
    }
    KLogger::Log("[Server] developer setting: every fight lasts " + std::to_string(static_cast<int>(*seconds)) + " s");
}

DeveloperServerMatch* DeveloperServerMatch::Install() {
    const char* fill = std::getenv(FillBotsSetting);
    if (!fill || std::string(fill) != "1") {
        return nullptr;
    }
    return Engine::GameObject::Create("DeveloperServerMatch").AddComponent<DeveloperServerMatch>();
}

void DeveloperServerMatch::Update() {
    GameSession* session = GameSession::Instance();
    // Bots are added only while the session is still in its Created state.
    if (_filled || !session || !session->GetGameMode() || session->State.Get() != GameSessionState::Created) {
        return;
    }
    // Bots only once a person is in: filled earlier, they would start the match without anyone.
    bool personReady = false;
    for (SessionAvatar* avatar : session->SessionPlayers().AllPlayers()) {
        personReady =
            personReady || (!avatar->IsBot() && avatar->IsConnected() && avatar->IsInitialized() && avatar->IsReady());
    }
    if (!personReady) {
        return;
    }
    _filled = true;
    // Taken before filling so that the log shows the difference: 1 known player before and 6 after
    // reads as 5 bots.
    const std::size_t before = session->GetKnownPlayers().size();
    session->FillBots();
    session->IsForceStartGame = true;
    KLogger::Log("[Server] developer setting: " + std::to_string(session->GetKnownPlayers().size() - before) +
                 " bots fill the match");
}

} // namespace VT::MatchScene
