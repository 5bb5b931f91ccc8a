// Arbitrary text as a frame on the push channel, past the envelope: the push client reads its type, answers
// a ping with "pong" and every frame with "confirm", and hands it to the frame handler, which calls the
// listeners of the type (letter case ignored): the ping service, which reads the server's timestamp, and a
// listener of player statuses as the friends list keeps them, which mirrors the ids into the subscriptions
// (their calls ended by the input's first byte). The subscription calls' bodies must read back as the ids,
// and their addresses must keep every id inside one path segment. Nothing may crash, leak or read out of
// bounds.

#include "FuzzSupport.h"

#include "backend/push/PingService.h"
#include "backend/push/Subscriptions.h"
#include "backend/push/WebSocketClient.h"
#include "backend/push/WebSocketConnection.h"
#include "backend/push/WebSocketHandler.h"
#include "data/json/Envelopes.h"
#include "data/json/JsonSerializationExtension.h"
#include "data/messages/TransportPayloads.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/time/Clock.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

using namespace VT;

// One socket the fuzzer plays: always open, keeping what the client sends.
class FakeConnection final : public IWebSocketConnection {
public:
    explicit FakeConnection(WebSocketConnectionEvents events) : Events(std::move(events)) {}
    WebSocketClientState State() const override { return WebSocketClientState::Open; }
    void Connect() override { Events.OnOpen(); }
    void Close() override {}
    void SendText(std::string text) override { Sent.push_back(std::move(text)); }

    WebSocketConnectionEvents Events;
    std::vector<std::string> Sent;
};

// The request queue, ending each call at once with the outcome the input chose.
class ImmediateRequests final : public ISubscriptionRequests {
public:
    void Enqueue(std::function<SubscriptionRequest()> build, std::function<void(bool)> done) override {
        const SubscriptionRequest request = build();
        CheckRequest(request);
        done(Succeed);
    }
    bool Succeed = true;
    std::set<std::string> LastIds;

private:
    void CheckRequest(const SubscriptionRequest& request) {
        const std::string_view path = std::string_view(request.Url).substr(request.Url.find("/subscription/v1/"));
        int segments = 0;
        for (char c : path) {
            segments += c == '/';
            Fuzz::Check(c != '?' && c != '#' && c != ' ');
        }
        Fuzz::Check(segments == (request.Method == "PUT" ? 4 : 5));
        if (request.Method != "PUT") {
            return;
        }
        std::string expected;
        try {
            expected = nlohmann::json(LastIds).dump();
        } catch (const nlohmann::json::exception&) {
            return; // ids that are not UTF-8: the backend reads them as it may
        }
        const auto body = nlohmann::json::parse(request.Body, nullptr, false);
        Fuzz::Check(!body.is_discarded() && body.dump() == expected);
    }
};

struct Channel {
    std::shared_ptr<Engine::ManualClock> clock = std::make_shared<Engine::ManualClock>();
    Engine::Runtime runtime{clock};
    FakeConnection* connection = nullptr;
    WebSocketClient* client = nullptr;
    WebSocketHandler* handler = nullptr;
    std::unique_ptr<Push::PingService> ping;
    ImmediateRequests requests;
    Subscriptions* subscriptions = nullptr;
    int pings = 0;

    Channel() {
        Engine::GameObject& object = Engine::GameObject::Create("Push");
        client = object.AddComponent<WebSocketClient>(
            [this](const std::string&, WebSocketConnectionEvents events) -> std::unique_ptr<IWebSocketConnection> {
                auto made = std::make_unique<FakeConnection>(std::move(events));
                connection = made.get();
                return made;
            });
        handler = object.AddComponent<WebSocketHandler>();
        client->DefaultEndpoint = "backend.fuzz";
        handler->SetJWT("fuzz-token");
        ping = std::make_unique<Push::PingService>(handler);
        ping->OnServerTimestampReceived.Subscribe([this](DateTime) { ++pings; });
        subscriptions = Engine::GameObject::Create("Subscriptions").AddComponent<Subscriptions>(requests, [] {
            return std::string("backend.fuzz");
        });
        handler->SubscribeListener("playerStatus", PushListener(this, &Channel::OnPlayerStatus));
        client->Open();
        runtime.RunFrames(3, 0.02);
    }

    void OnPlayerStatus(const std::string& frame) {
        auto packet = JsonSerializationExtension::Deserialize<
            Packet<DataContainers::Transport::PlayerStatusReceivedResponsePayload>>(frame);
        if (!packet) {
            return;
        }
        // Ids cut from the frame: any bytes at all.
        std::vector<std::string> ids;
        for (std::size_t i = 0; i < frame.size() && ids.size() < 4; i += 7) {
            ids.push_back(frame.substr(i, 7));
        }
        const std::string type(Subscriptions::SUBSCRIPTION_PLAYER_STATUS);
        const std::vector<std::string> before = subscriptions->Ids(type);
        requests.LastIds = std::set<std::string>(before.begin(), before.end());
        requests.LastIds.insert(ids.begin(), ids.end());
        subscriptions->Add("me", type, ids);
        for (const std::string& id : ids) {
            (void)subscriptions->SubscriptionExists(id, type);
        }
        if (!ids.empty()) {
            const std::vector<std::string> now = subscriptions->Ids(type);
            requests.LastIds = std::set<std::string>(now.begin(), now.end());
            requests.LastIds.erase(ids.front());
            subscriptions->Remove("me", type, std::vector<std::string>{ids.front()});
        }
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Fuzz::Quiet();
    static Channel channel;
    Fuzz::Check(channel.connection != nullptr);
    channel.requests.Succeed = size == 0 || data[0] % 2 == 0;
    channel.connection->Sent.clear();
    channel.connection->Events.OnMessage(std::string(reinterpret_cast<const char*>(data), size));
    channel.runtime.RunFrames(1, 0.02);
    return 0;
}
