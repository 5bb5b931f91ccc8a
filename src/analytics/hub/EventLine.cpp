#include "analytics/hub/EventLine.h"

#include "core/util/StringExtensions.h"

#include <array>
#include <chrono>
#include <cstdio>

namespace kstats {

namespace {

constexpr std::array<std::string_view, 7> MoneyKeys = {"price",       "spent_dollars", "spent_bank",      "count_bank",
                                                       "price_first", "price_last",    "spent_offer_real"};

bool IsMoneyKey(std::string_view key) {
    for (std::string_view money : MoneyKeys) {
        if (money == key) {
            return true;
        }
    }
    return false;
}

// "#####.00" in the en-US culture: two decimals, no digit before the point when the whole part is 0.
std::string MoneyText(double value) {
    std::array<char, 64> buffer{};
    const int written = std::snprintf(buffer.data(), buffer.size(), "%.2f", value);
    std::string text(buffer.data(), written > 0 ? static_cast<std::size_t>(written) : 0);
    if (text.starts_with("0.")) {
        text.erase(0, 1);
    } else if (text.starts_with("-0.")) {
        text.erase(1, 1);
    }
    return text;
}

} // namespace

void AppendJsonString(std::string& out, std::string_view text) {
    static constexpr char Hex[] = "0123456789abcdef";
    out += '"';
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\b':
            out += "\\b";
            break;
        case '\f':
            out += "\\f";
            break;
        default:
            if (byte < 0x20) {
                out += "\\u00";
                out += Hex[byte >> 4];
                out += Hex[byte & 0x0F];
            } else {
                out += c;
            }
        }
    }
    out += '"';
}

std::string CollectorValueText(std::string_view key, const Engine::Any& value) {
    if (const float* money = value.As<float>(); money && IsMoneyKey(key)) {
        return MoneyText(static_cast<double>(*money));
    }
    if (const std::int32_t* time = value.As<std::int32_t>();
        time && AnalyticsExtensions::StringExtensions::IsTimestampKey(key)) {
        return AnalyticsExtensions::IntExtensions::FormatTimestamp(*time);
    }
    return VT::Requests::AnalyticValueText(value);
}

void AppendEventLine(std::string& out, std::int64_t timeMs, std::string_view eventId,
                     const VT::AnalyticsProperties& properties) {
    out += "{\"type\":";
    AppendJsonString(out, eventId);
    out += ",\"time\":";
    out += std::to_string(timeMs);
    out += ",\"data\":{";
    bool first = true;
    for (const auto& [key, value] : properties) {
        if (!first) {
            out += ',';
        }
        first = false;
        AppendJsonString(out, key);
        out += ':';
        AppendJsonString(out, CollectorValueText(key, value));
    }
    out += "}}\n";
}

std::int64_t NowMilliseconds() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

} // namespace kstats
