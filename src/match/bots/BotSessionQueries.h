#pragma once

// The running match as the bots read it, kept out of the files that include the bot records: the
// session's and the records' game-mode types share a name and cannot meet in one file.

#include <vector>

namespace VT {

class Player;

namespace BotSessionQueries {

bool HasSession();
bool IsInProgress();
// The session's players are known (its player list is ready).
bool IsReady();
std::vector<Player*> AlivePlayers();
std::vector<Player*> AliveAllies(const Player& player);

} // namespace BotSessionQueries
} // namespace VT
