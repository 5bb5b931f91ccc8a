#pragma once

#include <cstdlib>

// The programs that start servers and hosts to check or measure them (the tests, the benchmarks) announce
// their matches to this machine only, whatever the shell holds; the processes they start inherit it.
inline void KeepDiscoveryOnThisMachine() {
    setenv("VT_DISCOVERY_DESTINATION", "127.0.0.1", 1);
}
