#pragma once

#include "engine/reflect/HandlerList.h"

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace VT {

class GameSession;
class SessionAvatar;
class SessionEnemies;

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
    // Whether `other` is among GetEnemies(avatar) (GetAliveEnemies when aliveOnly), one avatar at a time.
    virtual bool IsEnemy(const SessionAvatar* avatar, const SessionAvatar* other, bool aliveOnly) const = 0;
    // Whether two avatars can be allies: team mode, once the session is ready. Otherwise IsEnemy holds for
    // every avatar of another net id, so a search for allies can stop before it starts.
    virtual bool HasTeams() const = 0;

    // GetEnemies and GetAliveEnemies walked in place over the live list, with no copy: for the queries made every
    // frame. The walk must not add or remove avatars.
    SessionEnemies EnemiesOf(const SessionAvatar* avatar) const;
    SessionEnemies AliveEnemiesOf(const SessionAvatar* avatar) const;
};

// The avatars of ISessionPlayers::AllPlayers that IsEnemy admits, in list order, as a range for a for loop.
class SessionEnemies {
public:
    SessionEnemies(const ISessionPlayers& players, const SessionAvatar* avatar, bool aliveOnly)
        : _players(&players), _avatar(avatar), _aliveOnly(aliveOnly) {}

    class Iterator {
    public:
        using value_type = SessionAvatar*;
        using difference_type = std::ptrdiff_t;

        Iterator() = default;
        explicit Iterator(const SessionEnemies& view) : _view(&view) { Skip(); }
        SessionAvatar* operator*() const { return _view->_players->AllPlayers()[_index]; }
        Iterator& operator++() {
            ++_index;
            Skip();
            return *this;
        }
        void operator++(int) { ++*this; }
        bool operator==(std::default_sentinel_t) const { return _index >= _view->_players->AllPlayers().size(); }

    private:
        void Skip() {
            const ISessionPlayers::Avatars& all = _view->_players->AllPlayers();
            while (_index < all.size() && !_view->_players->IsEnemy(_view->_avatar, all[_index], _view->_aliveOnly)) {
                ++_index;
            }
        }

        const SessionEnemies* _view = nullptr;
        std::size_t _index = 0;
    };

    Iterator begin() const { return Iterator(*this); }
    std::default_sentinel_t end() const { return {}; }

private:
    const ISessionPlayers* _players;
    const SessionAvatar* _avatar;
    bool _aliveOnly;
};

inline SessionEnemies ISessionPlayers::EnemiesOf(const SessionAvatar* avatar) const {
    return {*this, avatar, false};
}
inline SessionEnemies ISessionPlayers::AliveEnemiesOf(const SessionAvatar* avatar) const {
    return {*this, avatar, true};
}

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
    bool IsEnemy(const SessionAvatar* avatar, const SessionAvatar* other, bool aliveOnly) const override;
    bool HasTeams() const override { return TeamMode(); }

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
