// Arbitrary bytes as a received LAN broadcast payload. Decoding takes any length and any code units: the
// text is always well-formed UTF-8, without trailing NULs, and a payload made from it decodes to it again.

#include "engine/net/LanMatchAnnouncement.h"
#include "engine/net/Utf8.h"
#include "match/session/transport/Discovery.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace {

void Check(bool condition) {
    if (!condition) {
        __builtin_trap();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text = VT::DecodeBroadcastMessage(std::span<const std::uint8_t>(data, size));
    Check(Engine::IsValidUtf8(text));
    Check(text.empty() || text.back() != '\0');
    const std::optional<std::vector<std::uint8_t>> payload = Engine::EncodeBroadcastText(text, 2 * text.size() + 2);
    Check(payload.has_value());
    Check(VT::DecodeBroadcastMessage(*payload) == text);
    return 0;
}
