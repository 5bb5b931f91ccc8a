#pragma once

#include "engine/core/MonoBehaviour.h"

#include <cstdint>
#include <functional>
#include <string>

namespace VT::MainMenuClasses::View {

enum class DataPolicyType : std::int32_t { TermsOfService = 0, PrivacyPolicy = 1 };

// The document's address for the selected language, else the data's default; empty without the social data.
std::string DataPolicyUrl(DataPolicyType type);

// A link button's component: opens the terms or the privacy policy in the system browser.
class LocalizedDataPolicy : public Engine::MonoBehaviour {
public:
    void OpenDataPolicy();

    DataPolicyType _dataPolicyType = DataPolicyType::TermsOfService;
    // The platform's browser; handed in when the button is built.
    std::function<void(const std::string& url)> _openUrl;
};

} // namespace VT::MainMenuClasses::View
