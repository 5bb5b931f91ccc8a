#pragma once

// The text forms the collector and the event cache write: compact JSON without spaces, every property value as
// a JSON string, keys and values escaped so that one event always stays one valid line.

#include "app/AnalyticsHub.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace kstats {

// Appends the text as a quoted JSON string: quotes, backslashes and control characters escaped, everything
// else (UTF-8 included) as it is.
void AppendJsonString(std::string& out, std::string_view text);

// A property's value as the collector writes it: a money key holding a float as "#####.00" (0 gives ".00",
// 12 gives "12.00"); a purchase-time key holding a 32-bit integer as empty text for 0; anything else in its
// ordinary text form.
std::string CollectorValueText(std::string_view key, const Engine::Any& value);

// The value as CollectorValueText writes it, quoted and escaped, appended without a text of its own where it
// can be (texts and integers).
void AppendCollectorValue(std::string& out, std::string_view key, const Engine::Any& value);

// {"type":<event id>,"time":<ms>,"data":{...}} followed by a line feed.
void AppendEventLine(std::string& out, std::int64_t timeMs, std::string_view eventId,
                     const VT::AnalyticsProperties& properties);

// The device's UTC clock in Unix milliseconds.
std::int64_t NowMilliseconds();

} // namespace kstats
