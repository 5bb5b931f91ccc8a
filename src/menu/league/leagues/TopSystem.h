#pragma once

// Global ranks of players for the menu's screens: a rank exists only in the legendary league, so the others
// answer -1 (or are absent from a map of ranks) without asking the backend.

#include "data/adapter/IRegistryDataAdapter.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/di/Inject.h"
#include "menu/shell/ITopSystemAccess.h"
#include "profile/facade/PlayerClientDataAdapter.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace VT {
class IPlayerClientDataAdapter;
class IRegistryDataAdapter;
class ProfileModel;
class ShortProfileModel;
namespace DataContainers {
class ProfileData;
}
} // namespace VT

namespace VT::MainMenu {

// The top service's one operation the rank readers need.
class ITopService {
public:
    using Ranks = std::shared_ptr<RankMap>;
    virtual ~ITopService() = default;
    virtual void GetPlayerRanksInTop(const std::vector<std::string>& userIds,
                                     std::function<void(bool success, Ranks ranks)> callback) = 0;
};

// The registry's top service, looked up at each call; without one the answer is a failure.
class TopServiceAccess final : public ITopService {
public:
    void GetPlayerRanksInTop(const std::vector<std::string>& userIds,
                             std::function<void(bool success, Ranks ranks)> callback) override;
};

class ITopSystem {
public:
    virtual ~ITopSystem() = default;
    virtual void GetTopRank(const std::string& userId, std::int32_t leagueNumber, RankCallback callback) = 0;
    virtual void GetTopRanks(const ShortProfiles& profiles, RanksCallback callback) = 0;
};

class TopSystem : public Engine::MonoBehaviour, public ITopSystem, public Engine::IInjectable {
    VT_INJECTABLE(TopSystem);

public:
    void Construct(IRegistryDataAdapter& registryDataAdapter, ITopService& topService) {
        _registryDataAdapter = &registryDataAdapter;
        _topService = &topService;
    }
    void GetTopRank(const std::string& userId, std::int32_t leagueNumber, RankCallback callback) override;
    void GetTopRanks(const ShortProfiles& profiles, RanksCallback callback) override;

private:
    bool IsLegendary(std::int32_t leagueNumber) const;

    IRegistryDataAdapter* _registryDataAdapter = nullptr;
    ITopService* _topService = nullptr;
};

class TopSystemAccess : public Engine::MonoBehaviour, public ITopSystemAccess, public Engine::IInjectable {
    VT_INJECTABLE(TopSystemAccess);

public:
    void Construct(ITopSystem& topSystem, IPlayerClientDataAdapter& playerClientDataAdapter) {
        _topSystem = &topSystem;
        _playerClientDataAdapter = &playerClientDataAdapter;
    }
    void GetMyTopRank(RankCallback callback) override;
    void GetTopRank(const ShortProfileModel& profile, RankCallback callback) override;
    void GetTopRank(const ProfileModel& profile, RankCallback callback) override;
    void GetTopRanks(const ShortProfiles& profiles, RanksCallback callback) override;

private:
    ITopSystem* _topSystem = nullptr;
    IPlayerClientDataAdapter* _playerClientDataAdapter = nullptr;
};

// Ordinal comparison of user ids ignoring case: <0, 0 or >0.
int CompareUserIds(const std::string& a, const std::string& b);

// The board orders: the higher score first (-1), then the user id ascending ignoring case.
struct ShortProfileCompare {
    int Compare(const ShortProfileModel& x, const ShortProfileModel& y) const;
    bool operator()(const std::shared_ptr<ShortProfileModel>& x, const std::shared_ptr<ShortProfileModel>& y) const {
        return Compare(*x, *y) < 0;
    }
};

struct ProfileDataCompare {
    int Compare(const DataContainers::ProfileData& x, const DataContainers::ProfileData& y) const;
    bool operator()(const DataContainers::ProfileData& x, const DataContainers::ProfileData& y) const {
        return Compare(x, y) < 0;
    }
};

} // namespace VT::MainMenu
