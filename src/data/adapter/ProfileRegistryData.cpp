/*
 * Forwards the default profile's read to RegistryData::GetOrLoad, with the record type itself
 * supplying the resource path.
 */
#include "data/adapter/ProfileRegistryData.h"

#include "data/profile/ProfileData.h"
#include "data/registry/RegistryData.h"

namespace VT {

std::shared_ptr<DataContainers::DefaultPlayerProfile> ProfileRegistryData::DefaultPlayerProfile() {
    return RegistryData::GetOrLoad<DataContainers::DefaultPlayerProfile>(
        DataContainers::DefaultPlayerProfile::ResourcePath);
}

} // namespace VT
