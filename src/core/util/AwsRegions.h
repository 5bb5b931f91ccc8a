#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace Orvanta::Voidtide::Utils {

// Regions where match servers can run, as bit flags: flag 2^i belongs to ENDPOINTS[i].
enum class AwsReadableRegions : std::int32_t {
    None = 0,
    NorthVirginia = 1,
    Ohio = 2,
    NorthCalifornia = 4,
    Oregon = 8,
    Canada = 16,
    Ireland = 32,
    London = 64,
    Frankfurt = 128,
    Mumbai = 256,
    Seoul = 512,
    Singapure = 1024,
    Sydney = 2048,
    Tokyo = 4096,
    SanPaulo = 8192,
    All = -1,
};

constexpr AwsReadableRegions operator|(AwsReadableRegions a, AwsReadableRegions b) {
    return static_cast<AwsReadableRegions>(static_cast<std::int32_t>(a) | static_cast<std::int32_t>(b));
}

class AwsRegions {
public:
    static constexpr std::array<std::string_view, 14> ENDPOINTS = {
        "us-east-1",      "us-east-2",      "us-west-1",      "us-west-2",  "ca-central-1",
        "eu-west-1",      "eu-west-2",      "eu-central-1",   "ap-south-1", "ap-northeast-2",
        "ap-southeast-1", "ap-southeast-2", "ap-northeast-1", "sa-east-1",
    };

    // The region codes of the flags set, in index order; bits above 2^13 are ignored.
    static std::vector<std::string_view> GetEndpointsByRegions(AwsReadableRegions regions);
};

} // namespace Orvanta::Voidtide::Utils
