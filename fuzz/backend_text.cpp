// Arbitrary text as the small texts of the backend's HTTPS answers: each line as a Set-Cookie value (a
// cookie it gives has a name without ';' or '=' and a value without ';'), and the whole text as the body of
// the server-time answer (a time it gives lies within the calendar and is the Unix epoch plus whole seconds).
// Nothing may crash or read out of bounds.

#include "FuzzSupport.h"

#include "backend/push/ServerTime.h"
#include "core/util/TimeUtils.h"
#include "engine/http/HttpTypes.h"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    VT::Fuzz::Quiet();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (std::string_view rest = text; !rest.empty();) {
        const std::size_t end = std::min(rest.find('\n'), rest.size());
        const std::string_view line = rest.substr(0, end);
        rest.remove_prefix(std::min(end + 1, rest.size()));
        for (const std::int64_t now : {std::int64_t{1700000000}, std::numeric_limits<std::int64_t>::max() / 2}) {
            if (auto cookie = Engine::ParseSetCookie(line, now)) {
                VT::Fuzz::Check(!cookie->Name.empty());
                VT::Fuzz::Check(cookie->Name.find_first_of(";=") == std::string::npos);
                VT::Fuzz::Check(cookie->Value.find(';') == std::string::npos);
            }
        }
    }
    if (auto time = VT::ParseServerTime(text)) {
        const VT::TimeSpan since = *time - VT::TimeUtils::Epoch();
        VT::Fuzz::Check(since.Ticks() % VT::TimeSpan::TicksPerSecond == 0);
        VT::Fuzz::Check(*time >= VT::TimeUtils::UnixSecondsToUtc(VT::TimeUtils::MIN_TIME));
        VT::Fuzz::Check(*time <= VT::TimeUtils::UnixSecondsToUtc(VT::TimeUtils::MAX_TIME));
    }
    return 0;
}
