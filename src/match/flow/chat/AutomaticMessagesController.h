#pragma once

#include "data/records/BotRecords.h"
#include "engine/net/NetworkBehaviour.h"
#include "engine/tasks/Task.h"
#include "match/session/MatchEventRecords.h"

#include <cstdint>
#include <map>
#include <vector>

namespace VT {

// On the server of a team match, makes players say quotes on their own: low health, hits on the supply box,
// with the two special spells or on a spirit, and stepping into a rune's zone. Each player's quotes are
// collected for a short while and only the most important one is said; then the player stays silent for a
// while and the said quote stays blocked for longer.
class AutomaticMessagesController : public Engine::NetworkBehaviour {
    VT_NETWORK_CLASS(AutomaticMessagesController);

public:
    static constexpr const char* MegaburstId = "200046";
    static constexpr const char* HoofstompId = "200047";

    struct Quote {
        DataContainers::QuoteId QuoteId{};
        float CooldownTimer = 0.0F;
        int Priority = 0;
    };
    struct PlayerMessageBuffer {
        std::uint32_t PlayerId = 0;
        std::vector<Quote> Quotes;
        std::vector<Quote> BlockQuotes;
        float BooferingTimer = 0.0F;
        float GlobalCooldownTimer = 0.0F;
    };

    float _cooldown = 30.0F;
    float _globalCooldown = 15.0F;
    float _booferingTime = 1.0F;

    AutomaticMessagesController();

    void ToBuffer(std::uint32_t initiatorId, DataContainers::QuoteId quoteId);
    void OnAttacking(const Gameplay::Model::AttackData& data);
    void OnStartTryCaptureByPlayer(std::uint32_t playerId);
    void UpdateTimers(float deltaTime);
    void SendQuote(PlayerMessageBuffer& buffer);
    const std::vector<PlayerMessageBuffer>& Buffers() const { return _playerMessageBuffers; }
    // Whether it watches the match: on the server of a team match, once the match has left Created.
    bool Watching() const { return _watching; }

protected:
    void Start() override;
    void FixedUpdate() override;
    void OnDestroy() override;

private:
    Engine::Task<> StartUp();

    bool _wasServer = false;
    bool _watching = false;
    std::map<DataContainers::QuoteId, int> _quotesPriorities;
    std::vector<PlayerMessageBuffer> _playerMessageBuffers;
};

} // namespace VT
