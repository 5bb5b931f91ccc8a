/*
 * Makes the networking record readable by field name and copies its settings into the engine's
 * network manager. The Apply without arguments looks up a manager and hands it to the overload,
 * which does all the copying; with no manager found it stops after a log line. The copy goes one
 * way, into three places: the manager itself, its global config and its connection config. Nothing
 * is read back, so applying the same record again writes the same values.
 */
#include "data/records/EngineNetworkingServerData.h"

#include "data/records/RecordRegistration.h"
#include "engine/core/Object.h"
#include "engine/log/Log.h"
#include "engine/net/NetworkManager.h"

#include <algorithm>

namespace VT::DataContainers {

VT_DESCRIBE(EngineNetworkingServerData) {
    VT_BASE(Engine::DataAsset);
    VT_FIELD(LogLevel);
    VT_FIELD(MaxConnections);
    VT_FIELD(CheckCRC);
    VT_FIELD(ThreadAwakeTimeout);
    VT_FIELD(ReactorModel);
    VT_FIELD(ReactorMaximumReceivedMessages);
    VT_FIELD(ReactorMaximumSentMessages);
    VT_FIELD(MaxPacketSize);
    VT_FIELD(MaxHosts);
    VT_FIELD(ThreadPoolSize);
    VT_FIELD(MinTimerTimeout);
    VT_FIELD(MaxTimerTimeout);
    VT_FIELD(MinNetSimulatorTimeout);
    VT_FIELD(MaxNetSimulatorTimeout);
    VT_FIELD(MaxCombinedReliableMessageSize);
    VT_FIELD(MaxCombinedReliableMessageCount);
    VT_FIELD(MaxSentMessageQueueSize);
    VT_FIELD(AcksType);
    VT_FIELD(UsePlatformSpecificProtocols);
    VT_FIELD(InitialBandwidth);
    VT_FIELD(BandwidthPeakFactor);
    VT_FIELD(WebSocketReceiveBufferMaxSize);
    VT_FIELD(UdpSocketReceiveBufferMaxSize);
    VT_FIELD(SSLCertFilePath).AbsentWhenEmpty();
    VT_FIELD(SSLPrivateKeyFilePath).AbsentWhenEmpty();
    VT_FIELD(SSLCAFilePath).AbsentWhenEmpty();
    VT_FIELD(SendDelay);
    VT_FIELD(AckDelay);
    VT_FIELD(MaxConnectionAttempt);
    VT_FIELD(OverflowDropThreshold);
    VT_FIELD(NetworkDropThreshold);
    VT_FIELD(AllCostTimeout);
    VT_FIELD(ReducedPingTimeout);
    VT_FIELD(PingTimeout);
    VT_FIELD(MinUpdateTimeout);
    VT_FIELD(ConnectTimeout);
    VT_FIELD(DisconnectTimeout);
    VT_FIELD(ResendTimeout);
    VT_FIELD(FragmentSize);
    VT_FIELD(PacketSize);
}
VT_DATA_ASSET(EngineNetworkingServerData);

void EngineNetworkingServerData::Apply() const {
    Engine::NetworkManager* manager = Engine::Object::FindObjectOfType<Engine::NetworkManager>(true);
    if (!manager) {
        // Nothing is retried or remembered here, so the settings reach a manager that appears
        // later only through another call.
        Engine::Log::Info("NetworkManager.singleton is null");
        return;
    }
    Apply(*manager);
}

void EngineNetworkingServerData::Apply(Engine::NetworkManager& manager) const {
    // The cast carries the number over and checks nothing, so Error arrives as 4; FilterLevel's
    // numbers have to agree with the engine's enum. The same holds for ReactorModel and AcksType
    // below.
    manager.logLevel = static_cast<Engine::NetworkLogFilter>(LogLevel);
    // The floor at 0 has to come before the cast: -1 turned straight into std::size_t would become
    // the largest possible count, while here it gives 0.
    manager.connectionConfig.MaxConnections = static_cast<std::size_t>(std::max(MaxConnections, 0));
    manager.scriptCRCCheck = CheckCRC;

    Engine::GlobalConfig& global = manager.globalConfig;
    global.ThreadAwakeTimeout = ThreadAwakeTimeout;
    global.ReactorModel = static_cast<Engine::ReactorModel>(ReactorModel);
    global.ReactorMaximumReceivedMessages = ReactorMaximumReceivedMessages;
    global.ReactorMaximumSentMessages = ReactorMaximumSentMessages;
    global.MaxPacketSize = MaxPacketSize;
    global.MaxHosts = MaxHosts;
    global.ThreadPoolSize = ThreadPoolSize;
    global.MinTimerTimeout = MinTimerTimeout;
    global.MaxTimerTimeout = MaxTimerTimeout;
    // These two take the class constants, not the record's fields, so a record holding 5000 as its
    // maximum still yields 12000.
    global.MinNetSimulatorTimeout = SimulatorMinTimeout;
    global.MaxNetSimulatorTimeout = SimulatorMaxTimeout;

    // A reference to the manager's own config, so the writes below land in the manager and the
    // MaxConnections set above stays in place.
    Engine::ConnectionConfig& config = manager.connectionConfig;
    config.MaxCombinedReliableMessageSize = MaxCombinedReliableMessageSize;
    config.MaxCombinedReliableMessageCount = MaxCombinedReliableMessageCount;
    config.MaxSentMessageQueueSize = MaxSentMessageQueueSize;
    config.AcksType = static_cast<Engine::ConnectionAcksType>(AcksType);
    config.UsePlatformSpecificProtocols = UsePlatformSpecificProtocols;
    config.InitialBandwidth = InitialBandwidth;
    config.BandwidthPeakFactor = BandwidthPeakFactor;
    config.WebSocketReceiveBufferMaxSize = WebSocketReceiveBufferMaxSize;
    config.UdpSocketReceiveBufferMaxSize = UdpSocketReceiveBufferMaxSize;
    config.SSLCertFilePath = SSLCertFilePath;
    config.SSLPrivateKeyFilePath = SSLPrivateKeyFilePath;
    config.SSLCAFilePath = SSLCAFilePath;
    config.SendDelay = SendDelay;
    config.AckDelay = AckDelay;
    config.MaxConnectionAttempt = MaxConnectionAttempt;
    config.OverflowDropThreshold = OverflowDropThreshold;
    config.NetworkDropThreshold = NetworkDropThreshold;
    config.AllCostTimeout = AllCostTimeout;
    config.ReducedPingTimeout = ReducedPingTimeout;
    // The one connection setting whose name differs on the two sides: the default PingTimeout of
    // 500 becomes a PingInterval of 500.
    config.PingInterval = PingTimeout;
    config.MinUpdateTimeout = MinUpdateTimeout;
    config.ConnectTimeout = ConnectTimeout;
    config.DisconnectTimeout = DisconnectTimeout;
    config.ResendTimeout = ResendTimeout;
    config.FragmentSize = FragmentSize;
    config.PacketSize = PacketSize;
}

} // namespace VT::DataContainers
