#include "app/DedicatedServer.h"
#include "app/SoftResetWiring.h"

#include <string>
#include <vector>

int main(int argc, char** argv) {
    VT::InstallSoftResetRegistry();
    return VT::RunServerCommandLine(std::vector<std::string>(argv + 1, argv + argc));
}
