#include "core/util/AwsRegions.h"

namespace Orvanta::Voidtide::Utils {

std::vector<std::string_view> AwsRegions::GetEndpointsByRegions(AwsReadableRegions regions) {
    const auto bits = static_cast<std::uint32_t>(regions);
    std::vector<std::string_view> endpoints;
    for (std::size_t i = 0; i < ENDPOINTS.size(); ++i) {
        if (bits & (1u << i)) {
            endpoints.push_back(ENDPOINTS[i]);
        }
    }
    return endpoints;
}

} // namespace Orvanta::Voidtide::Utils
