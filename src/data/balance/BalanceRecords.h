#pragma once

// The records of the balance document that belong to no other record family (card donation, match start,
// weak devices, the rate-the-game window, social links, analytics parameters, server regions), the records of
// the backend's other configuration documents, the clan region list and the build's own services record.

#include "data/profile/RecordView.h"
#include "data/registry/Identified.h"
#include "engine/json/DataAsset.h"
#include "engine/math/Vector2.h"
#include "engine/reflect/Reflect.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace VT::DataContainers {
class CurrencyServerData;
}

namespace VT {

// Clan card help; per-league lists hold element n for league index n.
class CardDonationData : public Engine::DataAsset {
    VT_REFLECTABLE(CardDonationData);

public:
    std::string GUID;
    // Time between a player's card requests.
    std::int32_t RequestDelay = 0;
    // Most common cards one player may give to one request, and one request may ask.
    DataContainers::NullableList<std::int32_t> CommonMaxDonate;
    DataContainers::NullableList<std::int32_t> CommonMaxRequest;
    std::int32_t CommonExpReward = 0;
    std::int32_t CommonSoftReward = 0;
    DataContainers::NullableList<std::int32_t> RareMaxDonate;
    DataContainers::NullableList<std::int32_t> RareMaxRequest;
    std::int32_t RareExpReward = 0;
    std::int32_t RareSoftReward = 0;
    // Cards a player may give per day.
    DataContainers::NullableList<std::int32_t> DayDonateLimit;
};

} // namespace VT

namespace VT::DataContainers {

// Match search and region latency settings.
class StartMatchData : public Engine::DataAsset {
    VT_REFLECTABLE(StartMatchData);

public:
    // A fresh random identifier for every instance.
    StartMatchData();

    std::string GUID;
    // Ranges of the wait before a search starts, seconds.
    Engine::Vector2 WaitTimeBeforeStartSearch;
    Engine::Vector2 WaitTimeBeforeStartSearchDuelPvE{5, 10};
    Engine::Vector2 WaitTimeBeforeStartSearchDuelPvEFast{5, 10};
    // Milliseconds.
    std::int32_t ProhibitedLatency = 500;
    std::int32_t SuboptimalLatency = 150;
    std::int32_t PingPeriodMilliseconds = 100;
    std::int32_t PingAttemptsCount = 5;
    std::int32_t PingTimeoutMilliseconds = 1000;
    float PingMinMeanCoefficient = 100;
};

class WeakDevicesServerData : public Engine::DataAsset {
    VT_REFLECTABLE(WeakDevicesServerData);

public:
    // Megabytes of system memory below which a device counts as weak.
    std::int32_t AndroidWeakDeviceSystemMemorySize = 1740;
    // Device model names.
    std::vector<std::string> AndroidHighEndDevices;

    // Exact, case-sensitive.
    bool IsHighEndDevice(std::string_view model) const;
};

// The rate-the-game prompt.
class GameReviewsWindowData : public Engine::DataAsset {
    VT_REFLECTABLE(GameReviewsWindowData);

public:
    // Wins a player needs before the prompt shows.
    std::int32_t MatchesCount = 0;
    std::string IOS_StoreURL;
    std::string Android_StoreURL;
    std::string RateUsInfoTextId;
    std::string CommentInfoTextId;
    std::string RewardInfoTextHighId;
    std::string RewardInfoTextLowId;
    std::int32_t RewardCount = 0;
    std::shared_ptr<CurrencyServerData> RewardData;
};

// A policy page for one language.
class LocalizedDataPolicyUrl {
    VT_REFLECTABLE(LocalizedDataPolicyUrl);

public:
    std::string Language;
    std::string Url;
};

class SocialNetworksData : public Engine::DataAsset {
    VT_REFLECTABLE(SocialNetworksData);

public:
    std::string ITunesURL;
    std::string GooglePlayURL;
    std::string OrvantaYoutubeURL;
    std::string OrvantaFacebookURL;
    std::string OrvantaTwitterURL;
    std::string OrvantaInstagramURL;
    std::string VoidtideDiscordUrl;
    std::string VoidtideTwitterUrl;
    std::string VoidtideYouTubeUrl;
    std::string VoidtideInstagramUrl;
    std::string VoidtideFacebookUrl;
    std::string VoidtideRedditUrl;
    std::string VoidtideVkUrl;
    NullableList<LocalizedDataPolicyUrl> LocalizedPrivacyPolicyUrls;
    // For languages without an entry.
    std::string DefaultPrivacyPolicyUrl;
    NullableList<LocalizedDataPolicyUrl> LocalizedTermsOfUsageUrls;
    std::string DefaultTermsOfUsageUrl;
};

// Analytics parameters: key-value entries of three value types.
class AnalyticParamsData : public Identified {
    VT_REFLECTABLE(AnalyticParamsData);

public:
    template <class T> class CustomData {
    public:
        std::string Key;
        T Value{};
    };
    class CustomString : public CustomData<std::string> {
        VT_REFLECTABLE(CustomString);
    };
    class CustomInt : public CustomData<std::int32_t> {
        VT_REFLECTABLE(CustomInt);
    };
    class CustomFloat : public CustomData<float> {
        VT_REFLECTABLE(CustomFloat);
    };

    // Carried in the data; nothing reads the string and int lists.
    NullableList<CustomString> _stringList;
    NullableList<CustomInt> _intList;
    NullableList<CustomFloat> _floatList;

    // The value of the first float entry with exactly that key; 0 (logged) when none has it.
    float GetFloat(std::string_view key) const;
};

// The match server regions the latency probes test.
class GameServerRegionsServerData : public Engine::DataAsset {
    VT_REFLECTABLE(GameServerRegionsServerData);

public:
    NullableList<std::string> Regions;
};

// One build: its kind, version, backend environment, and whether analytics go to the sandbox.
class GameBuildVersionInfo {
    VT_REFLECTABLE(GameBuildVersionInfo);

public:
    std::string Type;
    std::string Version;
    std::string Environment;
    bool SandboxAnalytics = true;
};

// The "gamebuilds" document.
class GameBuildsServerData : public Engine::DataAsset {
    VT_REFLECTABLE(GameBuildsServerData);

public:
    // The current version of the privacy and terms text.
    std::int32_t ActualPptosTextVersion = 1;
    std::vector<GameBuildVersionInfo> Versions;
};

class PairBundleIdVersion {
    VT_REFLECTABLE(PairBundleIdVersion);

public:
    std::string BundleId;
    std::string CRC;
    std::uint32_t Version = 0;
};

// The "bundles" document: the asset bundle manifest.
class BundlesVersionsServerData : public Engine::DataAsset {
    VT_REFLECTABLE(BundlesVersionsServerData);

public:
    std::vector<PairBundleIdVersion> BundlesVersions;
};

// The "kstats_analytics" document: event names that are not sent.
class AnalyticsServerData : public Engine::DataAsset {
    VT_REFLECTABLE(AnalyticsServerData);

public:
    std::vector<std::string> DisabledEvents;
};

// A named variant of the analytics document; its fetch and push read AnalyticsServerData itself.
class KStatsAnalyticsServerData : public AnalyticsServerData {
    VT_REFLECTABLE(KStatsAnalyticsServerData);
};

// The regions of the clan screens' region selection; the first stands for no region filter.
class RegionsListData : public Engine::DataAsset {
    VT_REFLECTABLE(RegionsListData);

public:
    NullableList<std::string> RegionsArray;
};

} // namespace VT::DataContainers
