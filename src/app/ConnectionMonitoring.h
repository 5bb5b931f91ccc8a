#pragma once

#include "backend/client/ObservableConnectionState.h"
#include "core/observables/ObservableValue.h"

namespace VT {

// The client-side monitor of the match connection.
class IConnectionMonitoring {
public:
    virtual ~IConnectionMonitoring() = default;
    virtual IReadOnlyObservable<ConnectionState>& State() = 0;
};

// The match connection manager as the gameplay listener follows it: its client-side connection monitor,
// none while there is no client connection.
class INetworkManager {
public:
    virtual ~INetworkManager() = default;
    virtual IReadOnlyObservable<IConnectionMonitoring*>& ConnectionMonitoringOnClient() = 0;
};

} // namespace VT
