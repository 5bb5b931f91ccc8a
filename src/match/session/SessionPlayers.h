#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace VT {

class GameSession;
class SessionAvatar;

// The avatars of the running match, reached through GameSession::SessionPlayers.
class ISessionPlayers {
public:
    virtual ~ISessionPlayers() = default;
    // Every avatar, in the order the server made them.
    virtual std::vector<SessionAvatar*> AllPlayers() const = 0;
    virtual std::vector<SessionAvatar*> AlivePlayers() const = 0;
    // The avatar of that user, or none.
    virtual SessionAvatar* GetPlayer(std::string_view userId) const = 0;
    // True once the session has finished its start and recorded the mode type.
    virtual bool IsReady() const = 0;
};

class SessionPlayers final : public ISessionPlayers {
public:
    std::vector<SessionAvatar*> AllPlayers() const override;
    std::vector<SessionAvatar*> AlivePlayers() const override;
    SessionAvatar* GetPlayer(std::string_view userId) const override;
    bool IsReady() const override { return _isReady; }
    std::int32_t LocalGameModeType() const { return _localGameModeType; }
    void SetIsReady(const GameSession& session);

private:
    bool _isReady = false;
    std::int32_t _localGameModeType = 0;
};

} // namespace VT
