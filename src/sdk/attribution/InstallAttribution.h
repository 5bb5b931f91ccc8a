#pragma once

#include <string>

namespace Sdk {

// The install-attribution client's current attribution record.
struct AttributionRecord {
    std::string trackerName;
    std::string clickLabel;
};

// A stand-in for the install-attribution client and the platform's application link: the attribution of the
// install with the deep link it received, and the URL the application was opened with. Tests and the demo
// script them. Each world has its own. Main thread only.
class InstallAttribution {
public:
    static AttributionRecord Attribution();
    static void SetAttribution(AttributionRecord record);
    // Empty: no deep link arrived.
    static std::string DeepLinkUrl();
    static void SetDeepLinkUrl(std::string url);
    // Empty: opened without a link.
    static std::string OpeningUrl();
    static void SetOpeningUrl(std::string url);
    static void Reset();
};

} // namespace Sdk
