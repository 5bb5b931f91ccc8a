#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/tasks/Task.h"

#include <cstdint>
#include <functional>

namespace Engine {
class RectTransform;
}

namespace VT {
class Matchmaking;
}
namespace VT::Transport {
class InboxService;
}
namespace VT {
class IPlayerClientDataAdapter;
}

namespace VT::DevTools {

// Moves the real rating to `rescaledRating` (the trophy road with it), waits for that, then has the inbox (the
// client's own when none is given) raise a rescale message as if the backend had sent it. The current rating is
// read from the given adapter, the client's own when none is given.
Engine::Task<> SimulateRescale(std::int32_t oldRating, std::int32_t rescaledRating, std::int32_t eventId,
                               std::int32_t rank, Transport::InboxService* inbox,
                               IPlayerClientDataAdapter* adapter = nullptr);

// Plays a season rating rescale as if the backend had sent it: the rating first moves to the rescaled value,
// then the inbox raises the rescale message.
class RescaleMessageSimulator : public Engine::MonoBehaviour {
public:
    std::int32_t EventId = 0;
    std::int32_t OldRating = 0;
    std::int32_t RescaledRating = 0;
    std::int32_t Rank = 0;
    // The inbox that raises the message; the client's own unless set.
    Transport::InboxService* Inbox = nullptr;

    void Push();
};

// Plays team battles back to back from the menu while the panel's 3v3 test switch is on: the squad turns
// unready, the team-battle lobby opens, the squad turns ready, and after half a minute it starts again.
class TeamBattlesTest : public Engine::MonoBehaviour {
public:
    static constexpr float UnreadySeconds = 4.0F;
    static constexpr float LobbySeconds = 2.0F;
    static constexpr float BattleSeconds = 32.0F;

    // The squad's readiness with the balance version; the backend's squad service unless set.
    std::function<void(bool ready, std::int32_t balanceVersion)> SendReadiness;

    bool Started() const { return _test3v3BattlesSceneSwitched; }

protected:
    void LateUpdate() override;

private:
    Engine::Task<> Loop();
    void Readiness(bool ready, std::int32_t balanceVersion);

    bool _test3v3BattlesSceneSwitched = false;
    Engine::Ref<Matchmaking> _matchmaking;
};

// Two rectangles to look at by hand; the calculation does nothing.
class InverseTransformPointTest : public Engine::MonoBehaviour {
public:
    Engine::Ref<Engine::RectTransform> object1;
    Engine::Ref<Engine::RectTransform> parent1;

    void Calculate() {}
};

} // namespace VT::DevTools
