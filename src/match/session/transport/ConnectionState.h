#pragma once

#include "core/observables/ObservableValue.h"
#include "engine/reflect/Reflect.h"

#include <cstdint>

namespace Orvanta::Voidtide::Transport {

enum class ConnectionState : std::int32_t { NotConnected = 0, Connected = 1, Undeterminate = 2 };
VT_ENUM(ConnectionState, NotConnected, Connected, Undeterminate);

// Listeners hear (old, new) on a real change only.
class ObservableConnectionState final : public VT::ObservableValue<ConnectionState> {
public:
    explicit ObservableConnectionState(ConnectionState defaultValue) : ObservableValue(defaultValue) {}
};

} // namespace Orvanta::Voidtide::Transport
