#pragma once

#include "engine/reflect/HandlerList.h"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace VT {

class GameSession;
class SessionAvatar;

// The avatars of the running match and the queries over them, reached through GameSession::SessionPlayers.
// Every peer keeps its own list, of the avatars created there. Allies and enemies follow the teams in team
// mode (known once the session is ready); in the other modes every other avatar is an enemy.
class ISessionPlayers {
public:
    using Avatars = std::vector<SessionAvatar*>;

    virtual ~ISessionPlayers() = default;
    virtual bool IsReady() const = 0;
    // The live list itself, in creation order: it follows later additions and removals. Every other list
    // is a copy made when asked.
    virtual const Avatars& AllPlayers() const = 0;
    virtual Avatars AlivePlayers() const = 0;
    virtual Avatars Bots() const = 0;
    virtual Avatars AliveBots() const = 0;
    virtual Avatars RealPlayers() const = 0;
    virtual Avatars AliveRealPlayers() const = 0;
    virtual Avatars MyAllies() const = 0;
    virtual Avatars MyAliveAllies() const = 0;
    virtual Avatars MyEnemies() const = 0;
    virtual Avatars MyAliveEnemies() const = 0;
    virtual SessionAvatar* FirstPlayer() const = 0;
    virtual SessionAvatar* GetPlayer(std::string_view userId) const = 0;
    // In every mode: the alive avatars on (not on) the avatar's team, itself included when alive.
    virtual std::int32_t GetAliveAlliesCount(const SessionAvatar* avatar) const = 0;
    virtual std::int32_t GetAliveEnemiesCount(const SessionAvatar* avatar) const = 0;
    virtual Avatars GetAllPlayersExcept(const SessionAvatar* avatar) const = 0;
    virtual Avatars GetAlivePlayersExcept(const SessionAvatar* avatar) const = 0;
    virtual Avatars GetEnemies(const SessionAvatar* avatar) const = 0;
    virtual Avatars GetAliveEnemies(const SessionAvatar* avatar) const = 0;
    virtual Avatars GetAllies(const SessionAvatar* avatar) const = 0;
    virtual Avatars GetAliveAllies(const SessionAvatar* avatar) const = 0;
    virtual Avatars GetAlliedTeam(const SessionAvatar* avatar) const = 0;
    virtual Avatars GetAliveAlliedTeam(const SessionAvatar* avatar) const = 0;
};

// Takes in each avatar when it reports itself created on this peer (SessionAvatar::OnPlayerCreated) and
// lets it go when its object is destroyed; once the last one has gone it takes in no more.
class SessionPlayers final : public ISessionPlayers {
public:
    SessionPlayers();
    ~SessionPlayers() override;
    SessionPlayers(const SessionPlayers&) = delete;
    SessionPlayers& operator=(const SessionPlayers&) = delete;

    bool IsReady() const override { return _isReady; }
    std::int32_t GameModeType() const { return _gameModeType; }
    void SetIsReady(const GameSession& session);

    const Avatars& AllPlayers() const override { return _allPlayers; }
    Avatars AlivePlayers() const override;
    Avatars Bots() const override;
    Avatars AliveBots() const override;
    Avatars RealPlayers() const override;
    Avatars AliveRealPlayers() const override;
    Avatars MyAllies() const override;
    Avatars MyAliveAllies() const override;
    Avatars MyEnemies() const override;
    Avatars MyAliveEnemies() const override;
    SessionAvatar* FirstPlayer() const override;
    SessionAvatar* GetPlayer(std::string_view userId) const override;
    std::int32_t GetAliveAlliesCount(const SessionAvatar* avatar) const override;
    std::int32_t GetAliveEnemiesCount(const SessionAvatar* avatar) const override;
    Avatars GetAllPlayersExcept(const SessionAvatar* avatar) const override;
    Avatars GetAlivePlayersExcept(const SessionAvatar* avatar) const override;
    Avatars GetEnemies(const SessionAvatar* avatar) const override;
    Avatars GetAliveEnemies(const SessionAvatar* avatar) const override;
    Avatars GetAllies(const SessionAvatar* avatar) const override;
    Avatars GetAliveAllies(const SessionAvatar* avatar) const override;
    Avatars GetAlliedTeam(const SessionAvatar* avatar) const override;
    Avatars GetAliveAlliedTeam(const SessionAvatar* avatar) const override;

private:
    void AddPlayer(SessionAvatar* avatar);
    void RemovePlayer(SessionAvatar* avatar);
    void StopListening();
    bool TeamMode() const;
    template <class P> Avatars Where(P predicate) const;

    Avatars _allPlayers;
    std::map<std::string, SessionAvatar*, std::less<>> _userPlayerMap;
    std::int32_t _gameModeType = -1;
    bool _isReady = false;
    bool _listening = false;
};

} // namespace VT
