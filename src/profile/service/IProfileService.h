#pragma once

#include "data/backend/AsyncOperation.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace VT {

class ShortProfileModel;

// What the player search and the friends' screens need of the profile service.
class IProfileService {
public:
    using ShortProfileList = std::optional<std::vector<std::shared_ptr<ShortProfileModel>>>;
    using ShortProfilesReceived = std::function<void(bool success, const ShortProfileList& profiles)>;
    using ProfileUsernameSearchResult = ShortProfilesReceived;

    virtual ~IProfileService() = default;

    // Players by the start of their name (or by id), in a rating range, a page at a time.
    virtual std::shared_ptr<AsyncOperation<ShortProfileList>>
    ProfileSearch(const std::string& textOrId, bool byId,
                  std::optional<std::pair<std::int32_t, std::int32_t>> ratingRange, std::int32_t count,
                  std::int32_t page, std::optional<bool> allowsFind, const std::optional<std::string>& ignoredId,
                  ProfileUsernameSearchResult callback) = 0;
    virtual std::shared_ptr<AsyncOperation<ShortProfileList>> GetShortProfiles(const std::vector<std::string>& ids,
                                                                               ShortProfilesReceived callback) = 0;
};

} // namespace VT
