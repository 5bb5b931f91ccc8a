#pragma once

// A rating panel that can be made to show another player's rating, for the rows of player lists.

#include <memory>

namespace VT {
struct ShortProfileModel;
}

namespace VT::Shell {

class IRatingOverride {
public:
    virtual ~IRatingOverride() = default;
    // That player's rating from now on; none leaves the panel as it is.
    virtual void OverrideProfile(std::shared_ptr<ShortProfileModel> profile) = 0;
};

} // namespace VT::Shell
