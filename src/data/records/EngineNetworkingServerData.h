#pragma once

// The transport settings of the match networking layer. A built-in record ships at
// "DataContainers/Server/NetworkingServerDataFull"; start-up merges the backend's networking document over it
// and applies the result before any match connection is made.

#include "engine/json/DataAsset.h"
#include "engine/reflect/Reflect.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace Engine {
class NetworkManager;
}

namespace VT::DataContainers {

// Times are milliseconds, sizes bytes. Server and client apply it alike. What the UDP transport acts on:
// MaxConnections (the server's slots), DisconnectTimeout (a live peer's shortest time-out), PingTimeout (the
// keep-alive interval), ConnectTimeout with MaxConnectionAttempt (how long a connect may take),
// UdpSocketReceiveBufferMaxSize (the socket's receive buffer), PacketSize (the datagram size), SendDelay (the
// shortest time between two sends to one peer), MaxCombinedReliableMessageSize and
// MaxCombinedReliableMessageCount (which reliable messages share a packet) and ResendTimeout. The rest has no
// counterpart in it and is kept for the documents only: LogLevel, CheckCRC, the reactor, thread and timer
// settings, MaxPacketSize and MaxHosts of the global settings, the queue sizes, AcksType,
// UsePlatformSpecificProtocols, the bandwidth settings, the web socket buffer, the TLS files, AckDelay, the drop
// thresholds, AllCostTimeout, ReducedPingTimeout, MinUpdateTimeout and FragmentSize.
class EngineNetworkingServerData : public Engine::DataAsset {
    VT_REFLECTABLE(EngineNetworkingServerData);

public:
    static constexpr std::string_view BuiltInPath = "DataContainers/Server/NetworkingServerDataFull";
    // The simulator time-outs the layer is always given, whatever the record holds.
    static constexpr std::uint32_t SimulatorMinTimeout = 1;
    static constexpr std::uint32_t SimulatorMaxTimeout = 12000;

    enum class FilterLevel : std::int32_t { Developer = 0, Debug = 1, Info = 2, Warn = 3, Error = 4, Fatal = 5 };
    VT_NESTED_ENUM(FilterLevel, Developer, Debug, Info, Warn, Error, Fatal);
    enum class ReactorModelType : std::int32_t { SelectReactor = 0, FixRateReactor = 1 };
    VT_NESTED_ENUM(ReactorModelType, SelectReactor, FixRateReactor);
    enum class ConnectionAcksType : std::int32_t { Acks32 = 1, Acks64 = 2, Acks96 = 3, Acks128 = 4 };
    VT_NESTED_ENUM(ConnectionAcksType, Acks32, Acks64, Acks96, Acks128);

    FilterLevel LogLevel = FilterLevel::Error;
    std::int32_t MaxConnections = 16;
    bool CheckCRC = false;
    std::uint32_t ThreadAwakeTimeout = 1;
    ReactorModelType ReactorModel = ReactorModelType::SelectReactor;
    std::uint16_t ReactorMaximumReceivedMessages = 1024;
    std::uint16_t ReactorMaximumSentMessages = 1024;
    std::uint16_t MaxPacketSize = 2000;
    std::uint16_t MaxHosts = 16;
    std::uint8_t ThreadPoolSize = 1;
    std::uint32_t MinTimerTimeout = 1;
    std::uint32_t MaxTimerTimeout = 12000;
    // Never applied: the layer gets the fixed simulator time-outs above.
    std::uint32_t MinNetSimulatorTimeout = 1;
    std::uint32_t MaxNetSimulatorTimeout = 12000;
    std::uint16_t MaxCombinedReliableMessageSize = 100;
    std::uint16_t MaxCombinedReliableMessageCount = 10;
    std::uint16_t MaxSentMessageQueueSize = 512;
    ConnectionAcksType AcksType = ConnectionAcksType::Acks32;
    bool UsePlatformSpecificProtocols = false;
    std::uint32_t InitialBandwidth = 0;
    float BandwidthPeakFactor = 2.0F;
    std::uint16_t WebSocketReceiveBufferMaxSize = 0;
    std::uint32_t UdpSocketReceiveBufferMaxSize = 0;
    std::string SSLCertFilePath;
    std::string SSLPrivateKeyFilePath;
    std::string SSLCAFilePath;
    std::uint32_t SendDelay = 10;
    std::uint32_t AckDelay = 33;
    std::uint8_t MaxConnectionAttempt = 10;
    std::uint8_t OverflowDropThreshold = 5;
    std::uint8_t NetworkDropThreshold = 5;
    std::uint32_t AllCostTimeout = 20;
    std::uint32_t ReducedPingTimeout = 100;
    std::uint32_t PingTimeout = 500;
    std::uint32_t MinUpdateTimeout = 10;
    std::uint32_t ConnectTimeout = 2000;
    std::uint32_t DisconnectTimeout = 2000;
    std::uint32_t ResendTimeout = 1200;
    std::uint16_t FragmentSize = 500;
    std::uint16_t PacketSize = 1440;

    // Writes the settings into the manager of the loaded scenes; without one, "NetworkManager.singleton is
    // null" is logged and nothing changes. They take effect for connections opened afterwards.
    void Apply() const;
    // The same on a given manager: its log level, maximum connection count and script check; the global
    // settings (the simulator time-outs always the fixed ones above); and every connection setting, PingTimeout
    // as the keep-alive interval.
    void Apply(Engine::NetworkManager& manager) const;
};

} // namespace VT::DataContainers
