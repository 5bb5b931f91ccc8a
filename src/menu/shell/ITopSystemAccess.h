#pragma once

// The menu's way to global ranks. The leagues unit implements it; the shell binds it for the whole menu, so
// the interface lives where both can see it.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace VT {
class ProfileModel;
class ShortProfileModel;
} // namespace VT

namespace VT::MainMenu {

using RankMap = std::map<std::string, std::int32_t>;
using RankCallback = std::function<void(std::int32_t rank)>;
using RanksCallback = std::function<void(const RankMap& ranks)>;
using ShortProfiles = std::vector<std::shared_ptr<ShortProfileModel>>;

class ITopSystemAccess {
public:
    virtual ~ITopSystemAccess() = default;
    virtual void GetMyTopRank(RankCallback callback) = 0;
    virtual void GetTopRank(const ShortProfileModel& profile, RankCallback callback) = 0;
    virtual void GetTopRank(const ProfileModel& profile, RankCallback callback) = 0;
    virtual void GetTopRanks(const ShortProfiles& profiles, RanksCallback callback) = 0;
};

} // namespace VT::MainMenu
