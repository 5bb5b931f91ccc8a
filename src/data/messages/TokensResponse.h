#pragma once

// The answer to the authentication by a stored token.

#include "data/messages/Profile.h"
#include "engine/reflect/Reflect.h"

#include <optional>
#include <string>

namespace VT {

// The answer to the authentication by a stored token.
class TokensResponse {
    VT_REFLECTABLE(TokensResponse);

public:
    std::optional<DataContainers::Transport::Profile> profile;
    std::string tokenType;
};

} // namespace VT
