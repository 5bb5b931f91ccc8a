#include "menu/quests/GameplayQuests.h"

#include "data/records/GameModeType.h"
#include "match/session/GameSession.h"

namespace VT::MainMenu {

void GameplayQuests::SendTrigger(const std::string& key, std::int32_t count, bool overwrite, std::int32_t progressValue,
                                 const std::function<void()>& onRegistered) {
    if (SendGameplayTrigger.Empty()) {
        return;
    }
    const GameSession* session = GameSession::Instance();
    const bool team = session && session->LocalGameModeType.Get() == GameModeType::Team;
    SendGameplayTrigger.Invoke(key, count, overwrite, team, progressValue, onRegistered);
}

} // namespace VT::MainMenu
