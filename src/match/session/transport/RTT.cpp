/*
 * Follows the manager's state field and runs one schedule while the role is Client. Schedule
 * starts a Probe each period without waiting for it, and each finished probe writes its elapsed
 * time to the shared Roundtrip value. Leaving the role or disabling the component stops the
 * schedule.
 */
#include "match/session/transport/RTT.h"

#include "core/util/KLogger.h"
#include "engine/core/GameObject.h"
#include "engine/tasks/YieldInstruction.h"
#include "match/session/transport/TransportException.h"
#include "match/session/transport/UdpEchoRequest.h"

#include <arpa/inet.h>
#include <exception>
#include <netinet/in.h>

namespace VT::Transport {

using Orvanta::Voidtide::Transport::IUdpClient;
using Orvanta::Voidtide::Transport::UdpEchoRequest;
using Orvanta::Voidtide::Transport::UdpEchoResponse;

void RTT::Awake() {
    _networkManager = gameObject().GetComponent<NetworkManager>();
}

void RTT::OnEnable() {
    if (NetworkManager* manager = _networkManager.Get()) {
        const NetworkManager::StateField::ChangedDelegate handler(this, &RTT::OnStateChanged);
        manager->StateObservation().Subscribe(handler).Flush(handler);
    }
}

void RTT::OnDisable() {
    if (NetworkManager* manager = _networkManager.Get()) {
        const NetworkManager::StateField::ChangedDelegate handler(this, &RTT::OnStateChanged);
        manager->StateObservation().Unsubscribe(handler).Fake(handler, NetworkManagerState::None);
    } else {
        // With the manager gone there is no state field to go through, so the schedule is stopped
        // directly.
        Disconnect();
    }
}

void RTT::OnStateChanged(NetworkManager*, NetworkManagerState, NetworkManagerState newState) {
    if (newState == NetworkManagerState::Client) {
        Connect();
    } else {
        Disconnect();
    }
}

void RTT::Connect() {
    NetworkManager* manager = _networkManager.Get();
    // A running schedule is kept, so a repeated call does not start a second one.
    if (!manager || IsProbing()) {
        return;
    }
    in_addr parsed{};
    // Accepts only a dotted IPv4 literal; a name such as localhost fails. Checking here gives one
    // log entry instead of a failing probe every period.
    if (::inet_pton(AF_INET, manager->networkAddress.c_str(), &parsed) != 1) {
        KLogger::LogError("[RTT] An invalid IP address was specified: " + manager->networkAddress);
        return;
    }
    // Copied, so a later change of networkAddress or EchoPort counts from the next Connect.
    _endpoint = {manager->networkAddress, EchoPort};
    _schedule = StartCoroutine(Schedule());
}

void RTT::Disconnect() {
    if (IsProbing()) {
        StopCoroutine(_schedule);
    }
    _schedule = {};
}

Engine::Task<> RTT::Schedule() {
    const Engine::WaitForSeconds period(Period);
    for (;;) {
        // Each probe runs on by itself: stopping the schedule lets one under way complete.
        StartCoroutine(Probe());
        // The wait does not depend on the probe, so probes overlap when an answer takes longer
        // than Period, and the last to finish sets Roundtrip.
        co_await period;
    }
}

Engine::Task<> RTT::Probe() {
    std::shared_ptr<IUdpClient> client;
    std::unique_ptr<UdpEchoRequest> request;
    try {
        client = Provider->Create(_endpoint);
        request = std::make_unique<UdpEchoRequest>(client);
    } catch (...) {
        KLogger::LogException(std::current_exception());
        // Set only when Create succeeded and building the request then threw.
        if (client) {
            client->Dispose();
        }
        co_return;
    }
    const UdpEchoResponse response = co_await request->SendAsync();
    // The failure is not looked at: an unanswered or failed echo stores the time-out.
    Roundtrip() = static_cast<int>(response.Elapsed().count());
    request->Dispose();
}

} // namespace VT::Transport
