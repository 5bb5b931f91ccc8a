#include "app/ClientStartup.h"
#include "app/SoftResetWiring.h"
#include "match/session/transport/TransportComponents.h"

#include <string>
#include <vector>

int main(int argc, char** argv) {
    VT::InstallSoftResetRegistry();
    return VT::RunClient(std::vector<std::string>(argv + 1, argv + argc), VT::Transport::AddTransportComponents);
}
