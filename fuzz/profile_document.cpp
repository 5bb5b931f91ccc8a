// Arbitrary text as the player's profile document, as the backend sends it back and the client reads it: a
// document that reads must write and read back to the same text, and its computed members (the displayed
// rating, the lower-case nickname in every script) must not fail. Nothing may crash, leak or read out of
// bounds.

#include "FuzzSupport.h"

#include "data/json/JsonSerializationExtension.h"
#include "data/profile/ProfileData.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    VT::Fuzz::Quiet();
    using VT::JsonSerializationExtension;
    using VT::DataContainers::ProfileData;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    auto profile = JsonSerializationExtension::Deserialize<ProfileData>(text);
    if (!profile) {
        return 0;
    }
    (void)profile->GetRating();
    (void)profile->GetLowerUsername();
    auto written = JsonSerializationExtension::Serialize(*profile);
    if (!written) {
        return 0; // nesting beyond the writer's limit
    }
    auto back = JsonSerializationExtension::Deserialize<ProfileData>(*written);
    VT::Fuzz::Check(back.Ok());
    auto again = JsonSerializationExtension::Serialize(*back);
    VT::Fuzz::Check(again.Ok() && *again == *written);
    return 0;
}
