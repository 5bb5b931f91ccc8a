// In steady state the message path allocates nothing: writers draw pooled buffers, the loopback and the
// peers reuse packet buffers, and the server's update keeps its scratch. Allocations are counted on this
// thread only while a probe is alive: with AddressSanitizer through its allocation hook (its own operator new
// stays in place), elsewhere by a replaced operator new.
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/net/NetworkBehaviour.h"
#include "engine/net/NetworkClient.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/net/NetworkServer.h"
#include "engine/time/Clock.h"
#include "engine/transport/LoopbackTransport.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define VT_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VT_ASAN 1
#endif
#endif

namespace {

thread_local bool probing = false;
thread_local std::uint64_t probed = 0;

void CountAllocation() {
    if (probing) {
        ++probed;
    }
}

} // namespace

#ifdef VT_ASAN
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void*, std::size_t),
                                                         void (*free_hook)(const volatile void*));
namespace {
void OnMalloc(const volatile void*, std::size_t) {
    CountAllocation();
}
void OnFree(const volatile void*) {}
bool InstallHooks() {
    static const bool installed = __sanitizer_install_malloc_and_free_hooks(OnMalloc, OnFree) != 0;
    return installed;
}
} // namespace
#else
// The other forms of operator new and delete end up in these.
void* operator new(std::size_t size) {
    CountAllocation();
    if (void* p = std::malloc(size == 0 ? 1 : size)) {
        return p;
    }
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
namespace {
bool InstallHooks() {
    return true;
}
} // namespace
#endif

namespace Engine::NetTest {
namespace {

// Counts this thread's allocations while alive.
class AllocationProbe {
public:
    AllocationProbe() {
        probed = 0;
        probing = true;
    }
    ~AllocationProbe() { probing = false; }
    AllocationProbe(const AllocationProbe&) = delete;
    AllocationProbe& operator=(const AllocationProbe&) = delete;
    std::uint64_t Count() const { return probed; }
};

class QuietUnit final : public NetworkBehaviour {
    VT_NETWORK_CLASS(QuietUnit);

public:
    SyncVar<std::int32_t> Health;
    SyncVar<Vector3> Place;
    int calls = 0;
    int commands = 0;
    int points = 0;

    void Hit(std::int32_t damage) { SendRpc(&QuietUnit::RpcHit, damage); }
    void Point(Vector3 at) { SendRpc(&QuietUnit::RpcPoint, at); }
    void Aim(Vector3 point) { SendCommand(&QuietUnit::CmdAim, point); }
    void RpcHit(std::int32_t) { ++calls; }
    void RpcPoint(Vector3) { ++points; }
    void CmdAim(Vector3) { ++commands; }
};

VT_NETWORK_DESCRIBE(QuietUnit, NetworkBehaviour) {
    t.SyncVar("Health", &QuietUnit::Health);
    t.SyncVar("Place", &QuietUnit::Place);
    t.ClientRpc("RpcHit", &QuietUnit::RpcHit);
    t.ClientRpc("RpcPoint", &QuietUnit::RpcPoint).Coalesced();
    t.Command("CmdAim", &QuietUnit::CmdAim);
}

// On the unreliable channel: batched updates, and a full state every refresh interval.
class QuietMover final : public NetworkBehaviour {
    VT_NETWORK_CLASS(QuietMover);

public:
    SyncVar<Vector3> Place;
};

VT_NETWORK_DESCRIBE(QuietMover, NetworkBehaviour) {
    t.NetworkSettings(Channels::DefaultUnreliable, 0.1f);
    t.SyncVar("Place", &QuietMover::Place);
}

// A server and a ready client on the loopback with 100 units and a mover, updated by hand (the frame loop
// is not under test); the client has authority over the first unit.
struct SteadyStateAllocationTest : ::testing::Test {
    static constexpr int Units = 100;

    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    Runtime runtime{clock};
    LoopbackNetwork network;
    NetworkServer server;
    NetworkClient client;
    QuietUnit* unit = nullptr;
    QuietUnit* copy = nullptr;
    QuietMover* mover = nullptr;
    QuietMover* moverCopy = nullptr;

    void SetUp() override {
        ASSERT_TRUE(InstallHooks());
        RegisterNetworkTemplate("Quiet/Unit", [](GameObject& root) { root.AddComponent<QuietUnit>(); });
        RegisterNetworkTemplate("Quiet/Mover", [](GameObject& root) { root.AddComponent<QuietMover>(); });
        ASSERT_EQ(server.Listen(network.CreateTransport(), 7777), NetworkError::Ok);
        client.RegisterTemplate("Quiet/Unit");
        client.RegisterTemplate("Quiet/Mover");
        ASSERT_EQ(client.Connect(network.CreateTransport(), "localhost", 7777), NetworkError::Ok);
        Step();
        ASSERT_TRUE(client.Ready());
        Step();
        for (int i = 0; i < Units; ++i) {
            GameObject* object = Object::Instantiate("Quiet/Unit");
            ASSERT_TRUE(server.Spawn(*object));
            if (i == 0) {
                unit = object->GetComponent<QuietUnit>();
                ASSERT_TRUE(unit->netIdentity()->AssignClientAuthority(server.Connections().front()));
            }
        }
        GameObject* moving = Object::Instantiate("Quiet/Mover");
        ASSERT_TRUE(server.Spawn(*moving));
        mover = moving->GetComponent<QuietMover>();
        Step();
        copy = client.FindLocalObject(unit->netId())->GetComponent<QuietUnit>();
        moverCopy = client.FindLocalObject(mover->netId())->GetComponent<QuietMover>();
        ASSERT_EQ(client.Objects().size(), static_cast<std::size_t>(Units + 1));
    }

    // More than a send interval passes (exactly, in binary).
    void Step() {
        clock->Advance(0.125);
        server.Update();
        client.Update();
    }

    // A step in which one unit and the mover change, a call goes to the client and a command to the server.
    void BusyStep(int i) {
        unit->Health = i;
        unit->Place = Vector3(static_cast<float>(i), 0, 1);
        mover->Place = Vector3(0, static_cast<float>(i), 2);
        unit->Hit(i);
        copy->Aim(Vector3(1, 0, static_cast<float>(i)));
        Step();
    }
};

// The steps run across several refresh intervals of the mover, so the full states are in the count.
TEST_F(SteadyStateAllocationTest, AnIdleServerUpdateAllocatesNothing) {
    for (int i = 0; i < 20; ++i) {
        Step();
    }
    {
        AllocationProbe probe;
        for (int i = 0; i < 30; ++i) {
            Step();
        }
        EXPECT_EQ(probe.Count(), 0u);
    }
    // The probe does see allocations: a new object takes some.
    AllocationProbe probe;
    server.Spawn(*Object::Instantiate("Quiet/Unit"));
    Step();
    EXPECT_GT(probe.Count(), 0u);
}

TEST_F(SteadyStateAllocationTest, UpdatesCallsAndCommandsAllocateNothing) {
    for (int i = 1; i <= 20; ++i) {
        BusyStep(i);
    }
    std::uint64_t allocations = 0;
    {
        AllocationProbe probe;
        for (int i = 21; i <= 50; ++i) {
            BusyStep(i);
        }
        allocations = probe.Count();
    }
    EXPECT_EQ(allocations, 0u);
    EXPECT_EQ(copy->Health.Get(), 50);
    EXPECT_EQ(moverCopy->Place.Get(), Vector3(0, 50, 2));
    EXPECT_EQ(copy->calls, 50);
    EXPECT_EQ(unit->commands, 50);
}

// A coalesced call's entry and its message's room come with the object's spawn, so each unit's first one
// allocates nothing.
TEST_F(SteadyStateAllocationTest, AnObjectsFirstCoalescedCallAllocatesNothing) {
    unit->Point(Vector3(0, 0, 1));
    for (int i = 0; i < 20; ++i) {
        Step();
    }
    std::vector<QuietUnit*> others;
    for (NetworkIdentity* identity : server.Objects()) {
        auto* other = identity->GetComponent<QuietUnit>();
        if (other && other != unit && others.size() < 20) {
            others.push_back(other);
        }
    }
    ASSERT_EQ(others.size(), 20u);
    std::uint64_t allocations = 0;
    {
        AllocationProbe probe;
        for (std::size_t i = 0; i < others.size(); ++i) {
            others[i]->Point(Vector3(static_cast<float>(i), 0, 0));
            Step();
        }
        allocations = probe.Count();
    }
    EXPECT_EQ(allocations, 0u);
    for (QuietUnit* other : others) {
        EXPECT_EQ(client.FindLocalObject(other->netId())->GetComponent<QuietUnit>()->points, 1);
    }
}

} // namespace
} // namespace Engine::NetTest
