#pragma once

#include <nlohmann/json.hpp>

#include <string>

namespace VT::DataContainers::Transport {

// A payload body on one line, as the backend's chat and clan endpoints store it; invalid UTF-8 is replaced
// rather than thrown on, since message texts come from players.
inline std::string CompactJson(const nlohmann::ordered_json& body) {
    return body.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

} // namespace VT::DataContainers::Transport
