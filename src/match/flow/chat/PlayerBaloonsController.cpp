#include "match/flow/chat/PlayerBaloonsController.h"

#include "engine/time/Time.h"

namespace VT {

Engine::PerWorld<Engine::Ref<PlayerBaloonsController>> PlayerBaloonsController::_instance;

PlayerBaloonsController::PlayerBaloonsController() {
    *_instance = this;
}

PlayerBaloonsController::~PlayerBaloonsController() {
    if (_instance->Get() == this) {
        *_instance = nullptr;
    }
}

void PlayerBaloonsController::Say(std::uint32_t playerId, const DataContainers::QuotesData::QuoteProperties& quote,
                                  bool automatic) {
    const auto showing = _balloons.find(playerId);
    if (automatic && showing != _balloons.end() && showing->second.Left > 0.0F) {
        return;
    }
    _balloons[playerId] = Balloon{quote.QuoteId, ShowTime};
}

std::optional<DataContainers::QuoteId> PlayerBaloonsController::Showing(std::uint32_t playerId) const {
    const auto found = _balloons.find(playerId);
    if (found == _balloons.end() || found->second.Left <= 0.0F) {
        return std::nullopt;
    }
    return found->second.Quote;
}

void PlayerBaloonsController::Update() {
    const float delta = Engine::Time::deltaTime();
    for (auto it = _balloons.begin(); it != _balloons.end();) {
        it->second.Left -= delta;
        it = it->second.Left <= 0.0F ? _balloons.erase(it) : std::next(it);
    }
}

} // namespace VT
