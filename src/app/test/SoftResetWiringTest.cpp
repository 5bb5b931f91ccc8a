/*
 * Checks that a soft reset restores statics registered through the data layer's hook on either
 * side of the registry's installation. Early registers during static initialization, ahead of the
 * test body, and Late inside it.
 */
#include "app/SoftResetWiring.h"

#include "core/lifetime/ResetUtility.h"
#include "data/registry/SoftResetHook.h"
#include "engine/reflect/TypeBuilder.h"

#include <gtest/gtest.h>

namespace WiringSample {

// A data-layer static registered through the seam before the registry is installed, and one after.
class Cache {
    VT_REFLECTABLE(Cache);

public:
    static int Early;
    static int Late;
    static int SetUpCalls;
    static void SetUp() { ++SetUpCalls; }
};

int Cache::Early = VT::SoftResetHook::Register<int>(Engine::TypeOf<Cache>(), "Early", [] { return 5; });
int Cache::Late = 0;
int Cache::SetUpCalls = 0;

VT_DESCRIBE(Cache) {
    VT_FIELD(Early);
    VT_FIELD(Late);
    VT_METHOD(SetUp);
}

} // namespace WiringSample

namespace VT {
namespace {

using WiringSample::Cache;

TEST(SoftResetWiring, StaticsRegisteredThroughTheDataSeamAreRestoredByAReset) {
    SoftResetHook::SetInitializer(Engine::TypeOf<Cache>(), "SetUp");
    InstallSoftResetRegistry();
    Cache::Late = SoftResetHook::Register<int>(Engine::TypeOf<Cache>(), "Late", [] { return 9; });

    // Both values differ from the 5 and 9 expected below, so the checks pass only if the reset
    // rewrites them.
    Cache::Early = 50;
    Cache::Late = 90;
    ResetUtility::Reset();

    EXPECT_EQ(Cache::Early, 5);
    EXPECT_EQ(Cache::Late, 9);
    // Installing the registry does not run the initializer; the one reset does.
    EXPECT_EQ(Cache::SetUpCalls, 1);
}

} // namespace
} // namespace VT
