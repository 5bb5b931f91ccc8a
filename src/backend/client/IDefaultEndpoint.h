#pragma once

#include <string>

namespace VT {

// A component that takes the backend host name (no scheme, no path) from the endpoint holder.
class IDefaultEndpoint {
public:
    virtual ~IDefaultEndpoint() = default;
    virtual void SetDefaultEndpoint(std::string endpoint) = 0;
};

} // namespace VT
