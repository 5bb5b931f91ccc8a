#include "core/util/ParameterizedUrlBuilder.h"

#include "core/util/KLogger.h"
#include "core/util/TextFormat.h"
#include "engine/text/Ascii.h"

namespace VT {

ParameterizedUrlBuilder::ParameterizedUrlBuilder(std::string_view baseUrl) : _sb(baseUrl), _initLength(_sb.size()) {}

void ParameterizedUrlBuilder::Separator() {
    _sb += _sb.size() == _initLength ? '?' : '&';
}

ParameterizedUrlBuilder& ParameterizedUrlBuilder::AddField(std::string_view key, std::string_view value) {
    Separator();
    _sb += EscapeDataString(key);
    _sb += '=';
    _sb += EscapeDataString(value);
    return *this;
}

ParameterizedUrlBuilder& ParameterizedUrlBuilder::AddFields(std::string_view key, std::span<const std::string> values) {
    Separator();
    _sb += EscapeDataString(key);
    _sb += '=';
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i > 0) {
            _sb += ',';
        }
        _sb += EscapeDataString(values[i]);
    }
    return *this;
}

ParameterizedUrlBuilder& ParameterizedUrlBuilder::AddFields(std::string_view key,
                                                            std::initializer_list<std::string_view> values) {
    std::vector<std::string> texts(values.begin(), values.end());
    return AddFields(key, std::span<const std::string>(texts));
}

std::string ParameterizedUrlBuilder::EscapeDataString(std::string_view text) {
    return Engine::PercentEncode(text);
}

std::string ParameterizedUrlBuilder::FormatPath(std::string_view pattern,
                                                std::initializer_list<std::string_view> segments) {
    std::vector<std::string> escaped;
    escaped.reserve(segments.size());
    for (std::string_view segment : segments) {
        // Percent-encoding leaves dots alone, and an empty segment collapses into its neighbours: each would
        // point the request at another resource.
        if (segment.empty() || segment == "." || segment == "..") {
            KLogger::LogErrorFormat("[ParameterizedUrlBuilder] Refused the path \"{0}\": segment {1} is \"{2}\"",
                                    pattern, escaped.size(), segment);
            return {};
        }
        escaped.push_back(EscapeDataString(segment));
    }
    if (auto path = TryFormat(pattern, escaped)) {
        return *path;
    }
    KLogger::LogErrorFormat("[ParameterizedUrlBuilder] Can't fill the path \"{0}\" with {1} segments", pattern,
                            segments.size());
    return {};
}

} // namespace VT
