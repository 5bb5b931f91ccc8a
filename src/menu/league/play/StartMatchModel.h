#pragma once

#include "core/util/DateTime.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/reflect/HandlerList.h"
#include "menu/league/play/PlayButton.h"

#include <cstdint>
#include <functional>
#include <string>

namespace VT::MainMenu {

// The free-for-all mode by league number: 0 and 1 play the remote tutorials.
std::int32_t FreeForAllGameMode(std::int32_t leagueNumber);
// The duel mode of the menu's other play buttons: 9 below 300, 10 from 2700, else 8 or 7 by its own PvE test.
std::int32_t StartMatchDuelGameMode(const DuelRecord& record);
bool StartMatchIsPvE(const DuelRecord& record);

// Starts searches from menu buttons other than the play button, after checking that none runs and the
// player is not in a squad; refusals are warnings.
class StartMatchModel : public Engine::MonoBehaviour {
public:
    static StartMatchModel* Instance() { return _instance; }

    // Scene-set: not raised here; raised just before a free-for-all or duel search starts.
    Engine::Event<void()> _startTutorialMatch;
    Engine::Event<void()> _startMatchButtonClick;
    // A localized warning and its flag.
    Engine::Event<void(const std::string& text, bool flag)> OnWarning;
    Engine::Event<void()> OnOpenLobbySuccess;

    void TryFFAPlay();
    void TryDuelPlay();
    void PlayFFAGame();
    void PlayDuelGame();
    void TryOpenLobby();
    void CancelSearch();
    bool IsHaveSquad() const;
    bool IsCanPlayInTeamBattle() const;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    // Warns and answers false while a search runs or the player is in a squad.
    bool CanStart(const char* inSquadKey);
    void StartSearch(std::int32_t gameMode);

    static inline StartMatchModel* _instance = nullptr;
};

} // namespace VT::MainMenu
