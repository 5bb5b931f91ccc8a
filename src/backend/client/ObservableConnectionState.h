#pragma once

#include "core/observables/ObservableValue.h"
#include "engine/reflect/Reflect.h"

#include <cstdint>

namespace VT {

// The match connection's state as the connection monitor sees it.
enum class ConnectionState : std::uint8_t { NotConnected = 0, Connected = 1, Undeterminate = 2 };
VT_ENUM(ConnectionState, NotConnected, Connected, Undeterminate);

class ObservableConnectionState : public ObservableValue<ConnectionState> {
public:
    explicit ObservableConnectionState(ConnectionState initial) : ObservableValue<ConnectionState>(initial) {}
};

} // namespace VT
