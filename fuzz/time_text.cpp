// Arbitrary text as the backend's time text and as a span format. A time that reads must write as inner
// time that reads back to the same date; the logging and unix forms must agree with the plain reading.
// Nothing may crash, leak, overflow or read out of bounds.

#include "FuzzSupport.h"

#include "core/util/DateTime.h"
#include "core/util/TimeUtils.h"
#include "engine/log/Log.h"
#include "engine/math/Color.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace {

using VT::Fuzz::Check;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    VT::Fuzz::Quiet();
    using VT::TimeUtils;
    std::string_view text(reinterpret_cast<const char*>(data), size);

    auto date = TimeUtils::TryInnerTimeToUtc(text);
    VT::DateTime logged = TimeUtils::InnerTimeToUtc(text);
    if (date) {
        Check(logged == *date);
        std::string inner = TimeUtils::UtcToInnerTime(*date);
        auto back = TimeUtils::TryInnerTimeToUtc(inner);
        Check(back && *back == *date);
        Check(TimeUtils::InnerTimeToUnixSeconds(text) == TimeUtils::UtcToUnixSeconds(*date));
        std::int64_t ms = TimeUtils::InnerTimeToUnixMilliseconds(text);
        Check(ms == TimeUtils::UtcToUnixMilliSeconds(*date));
        (void)TimeUtils::UnixMillisecondsToInnerTime(ms);
        (void)TimeUtils::ToStringUS(*date);
    }
    (void)TimeUtils::GetLastVisitString(VT::DateTime::UnixEpoch(), text, false, "seen ", "long ago", "recently",
                                        "online", Engine::Color(), Engine::Color());

    // The first eight bytes as a number of seconds and of milliseconds.
    std::int64_t number = 0;
    std::memcpy(&number, data, size < sizeof number ? size : sizeof number);
    Check(TimeUtils::TryInnerTimeToUtc(TimeUtils::UnixSecondsToInnerTime(number)).has_value());
    (void)TimeUtils::UnixMillisecondsToInnerTime(number);

    // The rest as a span format for a span made of the number.
    std::string_view format = text.substr(size < sizeof number ? size : sizeof number);
    (void)TimeUtils::ToStringUS(VT::TimeSpan(number / 16), format);
    return 0;
}
