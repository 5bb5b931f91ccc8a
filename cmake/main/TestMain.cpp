// The test programs' entry point: the test framework's own, on this machine's network only.
#include "LocalDiscovery.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    KeepDiscoveryOnThisMachine();
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
