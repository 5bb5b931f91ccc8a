/*
 * Looks up the address of the terms or the privacy policy in the social network data and hands it
 * to the browser callback. The lookup runs on each call, so a changed language counts from the
 * next press. Without an address or a callback the call ends in a log line.
 */
#include "menu/shell/LocalizedDataPolicy.h"

#include "core/util/KLogger.h"
#include "data/balance/BalanceRecords.h"
#include "data/balance/BalanceRegistryData.h"
#include "data/localization/Localization.h"
#include "engine/text/Ascii.h"

#include <memory>

namespace VT::MainMenuClasses::View {

std::string DataPolicyUrl(DataPolicyType type) {
    const std::shared_ptr<DataContainers::SocialNetworksData> data = BalanceRegistryData::SocialNetworksData();
    if (!data) {
        return {};
    }
    const bool privacy = type == DataPolicyType::PrivacyPolicy;
    const auto& localized = privacy ? data->LocalizedPrivacyPolicyUrls : data->LocalizedTermsOfUsageUrls;
    // A missing list and a language without an entry both lead to the default address below.
    if (localized) {
        const std::string language = Localization::SelectedLanguage();
        for (const DataContainers::LocalizedDataPolicyUrl& entry : *localized) {
            // Case is ignored, so "EN" matches "en", and the first match wins.
            if (Engine::EqualsIgnoreCase(entry.Language, language)) {
                return entry.Url;
            }
        }
    }
    return privacy ? data->DefaultPrivacyPolicyUrl : data->DefaultTermsOfUsageUrl;
}

void LocalizedDataPolicy::OpenDataPolicy() {
    const std::string url = DataPolicyUrl(_dataPolicyType);
    if (url.empty()) {
        KLogger::LogError("[LocalizedDataPolicy] No address for the document: the social data is missing");
        return;
    }
    if (!_openUrl) {
        KLogger::LogWarning("[LocalizedDataPolicy] No browser to open " + url);
        return;
    }
    _openUrl(url);
}

} // namespace VT::MainMenuClasses::View
