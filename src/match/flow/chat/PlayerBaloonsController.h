#pragma once

#include "data/records/ViewRecords.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/perworld/PerWorld.h"

#include <cstdint>
#include <map>
#include <optional>

namespace VT {

// The speech balloons over the avatars: one per avatar, showing its last quote for ShowTime seconds. An
// automatic quote never replaces a balloon that is showing.
class PlayerBaloonsController : public Engine::MonoBehaviour {
public:
    static constexpr const char* ShowSound = "event:/PLAYER/hud/interface_chatwheel_app";

    float ShowTime = 3.75F;

    static PlayerBaloonsController* Instance() { return _instance->Get(); }

    PlayerBaloonsController();
    ~PlayerBaloonsController() override;

    void Say(std::uint32_t playerId, const DataContainers::QuotesData::QuoteProperties& quote, bool automatic);
    // The quote the avatar's balloon shows, if any.
    std::optional<DataContainers::QuoteId> Showing(std::uint32_t playerId) const;

protected:
    void Update() override;

private:
    struct Balloon {
        DataContainers::QuoteId Quote;
        float Left = 0.0F;
    };
    std::map<std::uint32_t, Balloon> _balloons;

    static Engine::PerWorld<Engine::Ref<PlayerBaloonsController>> _instance;
};

} // namespace VT
