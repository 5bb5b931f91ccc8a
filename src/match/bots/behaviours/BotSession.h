#pragma once

// The bots' view of the match session. The session's header carries the match's own mode enumeration, which
// the game data's mode numbers (used with the bots' tuning) clash with in one translation unit; so the bots
// read the session only through these.

#include <cstdint>
#include <vector>

namespace VT {
class ISessionPlayers;
class Player;
} // namespace VT

namespace VT::BotSession {

bool Exists();
// -1 without a session.
std::int32_t LocalGameModeType();
// The fight has begun (InProgress or later).
bool IsPastPreStart();
std::int32_t GetAverageRating();
std::int32_t GetBotsCount();
// The hidden bot rating of every known human (0 for one whose profile is not known yet).
std::vector<std::int32_t> HumanBotRatings();
// None without a session.
ISessionPlayers* Players();
bool IsInProgress();
// The session's players are known (its player list is ready).
bool IsReady();
std::vector<Player*> AlivePlayers();
// The same into a list of the caller's (emptied first), whose room serves the next call.
void AlivePlayers(std::vector<Player*>& into);
// The match is played in teams; false without a session.
bool HasTeams();
// The avatar's living allies (team mode only), itself left out.
std::vector<Player*> AliveAllies(const Player& player);
// The same into a list of the caller's (emptied first), whose room serves the next call.
void AliveAllies(const Player& player, std::vector<Player*>& into);

} // namespace VT::BotSession
