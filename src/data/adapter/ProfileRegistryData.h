#pragma once

// The registry's typed accessor of the default player profile. The registry cannot name the profile records
// (data/profile), so it lives here, with the registry's single-record rule.

#include <memory>

namespace VT::DataContainers {
class DefaultPlayerProfile;
}

namespace VT {

class ProfileRegistryData {
public:
    // "DataContainers/Client/DefaultPlayerClientData"; null while the asset is missing.
    static std::shared_ptr<DataContainers::DefaultPlayerProfile> DefaultPlayerProfile();
};

} // namespace VT
