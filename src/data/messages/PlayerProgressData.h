#pragma once

// A player's progress as a match's progress report gives it.

#include "data/profile/RecordView.h"

#include <cstdint>
#include <string>

namespace VT::DataContainers {

class IPlayerProgressData {
public:
    virtual ~IPlayerProgressData() = default;
    VT_VIEW(const std::string&, Nickname);
    VT_VIEW(std::int32_t, RealRating);
};

} // namespace VT::DataContainers
