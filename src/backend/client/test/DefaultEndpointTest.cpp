/*
 * Checks how the process-wide endpoint reaches the components that want it. A holder component
 * lists game objects as clients, and each taker on them records the hosts it is given, so the
 * recorded lists show when a host was passed on and how often. The second test builds on one
 * sequence of changes, so its steps depend on their order.
 */
#include "backend/client/DefaultEndpoint.h"
#include "backend/client/IDefaultEndpoint.h"

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/time/Clock.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace VT {
namespace {

using ::testing::ElementsAre;

// Keeps each call in order, repeats included, so a needless second notification shows up as an
// extra entry.
class HostTaker : public Engine::MonoBehaviour, public IDefaultEndpoint {
public:
    void SetDefaultEndpoint(std::string endpoint) override { Hosts.push_back(std::move(endpoint)); }
    std::vector<std::string> Hosts;
};

class DefaultEndpointTest : public ::testing::Test {
protected:
    // The endpoint is static and outlives a test, so it is saved here and put back afterwards.
    void SetUp() override { original = DefaultEndpoint::Endpoint(); }
    void TearDown() override { DefaultEndpoint::SetEndpoint(original); }

    Engine::Runtime runtime{std::make_shared<Engine::ManualClock>()};
    std::string original;
};

TEST_F(DefaultEndpointTest, StartsWithTheConfiguredHost) {
    EXPECT_FALSE(DefaultEndpoint::Endpoint().empty());
}

TEST_F(DefaultEndpointTest, PassesChangesToClientsOnlyWhileEnabled) {
    DefaultEndpoint::SetEndpoint("first.example");
    Engine::GameObject& registryObject = Engine::GameObject::Create("Registry");
    auto* registry = registryObject.AddComponent<HostTaker>();
    auto* second = registryObject.AddComponent<HostTaker>();
    Engine::GameObject& pushObject = Engine::GameObject::Create("Push");
    auto* push = pushObject.AddComponent<HostTaker>();
    Engine::GameObject& gone = Engine::GameObject::Create("Gone");
    // This client is destroyed before the holder is enabled, so passing the host on has to cope
    // with a listed object that is gone.
    gone.AddComponent<HostTaker>();

    Engine::GameObject& holderObject = Engine::GameObject::Create("Endpoint");
    // Inactive while it is set up, so that the holder is not enabled before its Clients are filled
    // in.
    holderObject.SetActive(false);
    auto* holder = holderObject.AddComponent<DefaultEndpoint>();
    holder->Clients = {&registryObject, &pushObject, &gone};
    Engine::Object::DestroyImmediate(&gone);
    holderObject.SetActive(true);
    EXPECT_THAT(registry->Hosts, ElementsAre("first.example")) << "at once when enabled";
    EXPECT_THAT(second->Hosts, ElementsAre("first.example")) << "every taker on the object";

    DefaultEndpoint::SetEndpoint("second.example");
    // The same host again must add no entry: the list below has two hosts after three SetEndpoint
    // calls.
    DefaultEndpoint::SetEndpoint("second.example");
    EXPECT_THAT(push->Hosts, ElementsAre("first.example", "second.example")) << "only real changes";

    holder->setEnabled(false);
    EXPECT_THAT(push->Hosts, ElementsAre("first.example", "second.example", "second.example"))
        << "once more on disable";
    // The static value still changes, as the last check shows; only the passing on stops.
    DefaultEndpoint::SetEndpoint("third.example");
    EXPECT_EQ(push->Hosts.size(), 3u) << "a disabled holder passes nothing on";
    EXPECT_EQ(DefaultEndpoint::Endpoint(), "third.example");
}

} // namespace
} // namespace VT
