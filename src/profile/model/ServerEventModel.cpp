#include "profile/model/ServerEventModel.h"

#include "core/util/KLogger.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <string_view>
#include <system_error>

namespace VT {
namespace {

// A JSON value as the text the event's readers compare: text as it is, true/false as "True"/"False", null
// as empty text, numbers and nested values as their compact JSON.
std::string ValueText(const Engine::JsonNode& node) {
    if (node.is_string()) {
        return node.get<std::string>();
    }
    if (node.is_boolean()) {
        return node.get<bool>() ? "True" : "False";
    }
    if (node.is_null()) {
        return {};
    }
    return node.dump();
}

// Unix seconds as decimal text (empty text is 0) into a UTC date, clamped to the representable range;
// none when the text is not a whole number.
std::optional<DateTime> UnixSecondsText(std::string_view text) {
    std::int64_t seconds = 0;
    if (!text.empty()) {
        const char* end = text.data() + text.size();
        auto [stop, error] = std::from_chars(text.data(), end, seconds);
        if (error == std::errc::result_out_of_range) {
            return text.front() == '-' ? DateTime(DateTime::MinTicks, DateTimeKind::Utc)
                                       : DateTime(DateTime::MaxTicks, DateTimeKind::Utc);
        }
        if (error != std::errc() || stop != end) {
            return std::nullopt;
        }
    }
    constexpr std::int64_t lowest = (DateTime::MinTicks - DateTime::UnixEpochTicks) / TimeSpan::TicksPerSecond;
    constexpr std::int64_t highest = (DateTime::MaxTicks - DateTime::UnixEpochTicks) / TimeSpan::TicksPerSecond;
    if (seconds < lowest) {
        return DateTime(DateTime::MinTicks, DateTimeKind::Utc);
    }
    if (seconds > highest) {
        return DateTime(DateTime::MaxTicks, DateTimeKind::Utc);
    }
    return DateTime(DateTime::UnixEpochTicks + seconds * TimeSpan::TicksPerSecond, DateTimeKind::Utc);
}

// A time that is not a count of seconds leaves the member as it was.
void ReadTime(const std::string& id, std::string_view name, const std::string& text, DateTime& target) {
    if (auto time = UnixSecondsText(text)) {
        target = *time;
    } else {
        KLogger::LogErrorFormat("[ServerEventModel] event \"{0}\": {1} time \"{2}\" is not a count of seconds", id,
                                name, text);
    }
}

} // namespace

void ServerEventModel::UpdateFromData(const DataContainers::IServerEventData& data) {
    Enabled = data.GetEnabled();
    ReadTime(data.GetId(), "end", data.GetEndTime(), EndTime);
    ReadTime(data.GetId(), "start", data.GetStartTime(), StartTime);
    Content = data.GetContent();

    if (auto payload = Content.find("payload"); payload != Content.end() && !payload->second.IsNull()) {
        const Engine::JsonNode& node = payload->second.Node();
        if (node.is_object()) {
            std::map<std::string, std::string> texts;
            for (const auto& [name, value] : node.items()) {
                texts.emplace(name, ValueText(value));
            }
            Payload = std::move(texts);
        } else {
            KLogger::LogErrorFormat("[ServerEventModel] event \"{0}\": the payload is {1}, not an object", data.GetId(),
                                    node.type_name());
        }
    }

    auto type = Content.find("type");
    Type = type != Content.end() && ValueText(type->second.Node()) == "GameEvent" ? ServerEventType::SeasonEnd
                                                                                  : ServerEventType::Unknown;
    Id = data.GetId();
}

} // namespace VT
