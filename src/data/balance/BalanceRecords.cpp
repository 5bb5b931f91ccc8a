/*
 * Tells the reflection system which members the balance and configuration records have, so that
 * the JSON reader and the overlay merge can reach them by name. Each record lists its base and its
 * own fields; the ones loaded as assets are then registered as data assets, while the small entry
 * types are only described, because they live inside the lists of the records that hold them.
 * Besides these tables there are three hand-written functions: a constructor that makes an
 * identifier and two linear lookups over data filled in from outside.
 */
#include "data/balance/BalanceRecords.h"

#include "core/util/KLogger.h"
#include "data/meta/CurrencyServerData.h"
#include "data/records/RecordRegistration.h"
#include "engine/math/Uuid.h"

#include <algorithm>

namespace VT {

VT_DESCRIBE(CardDonationData) {
    VT_BASE(Engine::DataAsset);
    VT_FIELD(GUID);
    VT_FIELD(RequestDelay);
    VT_FIELD(CommonMaxDonate);
    VT_FIELD(CommonMaxRequest);
    VT_FIELD(CommonExpReward);
    VT_FIELD(CommonSoftReward);
    VT_FIELD(RareMaxDonate);
    VT_FIELD(RareMaxRequest);
    VT_FIELD(RareExpReward);
    VT_FIELD(RareSoftReward);
    VT_FIELD(DayDonateLimit);
}
VT_DATA_ASSET(CardDonationData);

} // namespace VT

namespace VT::DataContainers {

VT_DESCRIBE(StartMatchData) {
    VT_BASE(Engine::DataAsset);
    VT_FIELD(GUID);
    VT_FIELD(WaitTimeBeforeStartSearch);
    VT_FIELD(WaitTimeBeforeStartSearchDuelPvE);
    VT_FIELD(WaitTimeBeforeStartSearchDuelPvEFast);
    VT_FIELD(ProhibitedLatency);
    VT_FIELD(SuboptimalLatency);
    VT_FIELD(PingPeriodMilliseconds);
    VT_FIELD(PingAttemptsCount);
    VT_FIELD(PingTimeoutMilliseconds);
    VT_FIELD(PingMinMeanCoefficient);
}
VT_DATA_ASSET(StartMatchData);

// The identifier is drawn before any data is read, so a record whose data names no GUID still has
// one, and it differs from one instance to the next. Code that compares two such records must not
// expect equal GUIDs.
StartMatchData::StartMatchData() : GUID(Engine::Uuid::NewV4().ToString()) {}

VT_DESCRIBE(WeakDevicesServerData) {
    VT_BASE(Engine::DataAsset);
    VT_FIELD(AndroidWeakDeviceSystemMemorySize);
    VT_FIELD(AndroidHighEndDevices);
}
VT_DATA_ASSET(WeakDevicesServerData);

// Scans the whole list and compares complete strings: with "AB-100" listed, neither "AB-10" nor
// "ab-100" matches. An empty list gives false for every model.
bool WeakDevicesServerData::IsHighEndDevice(std::string_view model) const {
    return std::find(AndroidHighEndDevices.begin(), AndroidHighEndDevices.end(), model) != AndroidHighEndDevices.end();
}

VT_DESCRIBE(GameReviewsWindowData) {
    VT_BASE(Engine::DataAsset);
    VT_FIELD(MatchesCount);
    VT_FIELD(IOS_StoreURL);
    VT_FIELD(Android_StoreURL);
    VT_FIELD(RateUsInfoTextId);
    VT_FIELD(CommentInfoTextId);
    VT_FIELD(RewardInfoTextHighId);
    VT_FIELD(RewardInfoTextLowId);
    VT_FIELD(RewardCount);
    VT_FIELD(RewardData);
}
VT_DATA_ASSET(GameReviewsWindowData);

// An entry type: it has no asset of its own and reaches the data through the two localized lists
// of SocialNetworksData.
VT_DESCRIBE(LocalizedDataPolicyUrl) {
    VT_FIELD(Language);
    VT_FIELD(Url);
}

VT_DESCRIBE(SocialNetworksData) {
    VT_BASE(Engine::DataAsset);
    VT_FIELD(ITunesURL);
    VT_FIELD(GooglePlayURL);
    VT_FIELD(OrvantaYoutubeURL);
    VT_FIELD(OrvantaFacebookURL);
    VT_FIELD(OrvantaTwitterURL);
    VT_FIELD(OrvantaInstagramURL);
    VT_FIELD(VoidtideDiscordUrl);
    VT_FIELD(VoidtideTwitterUrl);
    VT_FIELD(VoidtideYouTubeUrl);
    VT_FIELD(VoidtideInstagramUrl);
    VT_FIELD(VoidtideFacebookUrl);
    VT_FIELD(VoidtideRedditUrl);
    VT_FIELD(VoidtideVkUrl);
    VT_FIELD(LocalizedPrivacyPolicyUrls);
    VT_FIELD(DefaultPrivacyPolicyUrl);
    VT_FIELD(LocalizedTermsOfUsageUrls);
    VT_FIELD(DefaultTermsOfUsageUrl);
}
VT_DATA_ASSET(SocialNetworksData);

// Key and Value come from the CustomData template, which has no description of its own. Each of
// the three concrete entry types therefore lists both members itself instead of naming a base.
VT_DESCRIBE(AnalyticParamsData::CustomString) {
    VT_FIELD(Key);
    VT_FIELD(Value);
}
VT_DESCRIBE(AnalyticParamsData::CustomInt) {
    VT_FIELD(Key);
    VT_FIELD(Value);
}
VT_DESCRIBE(AnalyticParamsData::CustomFloat) {
    VT_FIELD(Key);
    VT_FIELD(Value);
}

VT_DESCRIBE(AnalyticParamsData) {
    VT_BASE(Identified);
    VT_FIELD(_stringList);
    VT_FIELD(_intList);
    VT_FIELD(_floatList);
}
VT_DATA_ASSET(AnalyticParamsData);

// With the entries {"x", 1.5} and {"x", 2}, asking for "x" gives 1.5. A null list and a list
// without the key end the same way, in the log line and 0, so a caller cannot tell a stored 0 from
// a missing key by the result.
float AnalyticParamsData::GetFloat(std::string_view key) const {
    if (_floatList) {
        for (const CustomFloat& entry : *_floatList) {
            if (entry.Key == key) {
                return entry.Value;
            }
        }
    }
    // The view is copied into a std::string so that it can be joined to the literal.
    KLogger::LogError("[AnalyticParamsData] no float parameter " + std::string(key));
    return 0;
}

VT_DESCRIBE(GameServerRegionsServerData) {
    VT_BASE(Engine::DataAsset);
    VT_FIELD(Regions);
}
VT_DATA_ASSET(GameServerRegionsServerData);

// SandboxAnalytics starts as true in the class, so an entry that leaves it out stays on the
// sandbox.
VT_DESCRIBE(GameBuildVersionInfo) {
    VT_FIELD(Type);
    VT_FIELD(Version);
    VT_FIELD(Environment);
    VT_FIELD(SandboxAnalytics);
}

VT_DESCRIBE(GameBuildsServerData) {
    VT_BASE(Engine::DataAsset);
    VT_FIELD(ActualPptosTextVersion);
    VT_FIELD(Versions);
}
VT_DATA_ASSET(GameBuildsServerData);

VT_DESCRIBE(PairBundleIdVersion) {
    VT_FIELD(BundleId);
    VT_FIELD(CRC);
    VT_FIELD(Version);
}

VT_DESCRIBE(BundlesVersionsServerData) {
    VT_BASE(Engine::DataAsset);
    VT_FIELD(BundlesVersions);
}
VT_DATA_ASSET(BundlesVersionsServerData);

VT_DESCRIBE(AnalyticsServerData) {
    VT_BASE(Engine::DataAsset);
    VT_FIELD(DisabledEvents);
}
VT_DATA_ASSET(AnalyticsServerData);

// Adds no member; DisabledEvents comes in through the base description.
VT_DESCRIBE(KStatsAnalyticsServerData) {
    VT_BASE(AnalyticsServerData);
}
VT_DATA_ASSET(KStatsAnalyticsServerData);

VT_DESCRIBE(RegionsListData) {
    VT_BASE(Engine::DataAsset);
    VT_FIELD(RegionsArray);
}
VT_DATA_ASSET(RegionsListData);

} // namespace VT::DataContainers
