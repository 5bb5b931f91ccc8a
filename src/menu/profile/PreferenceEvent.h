#pragma once

// The "user_preference" event the settings panels send themselves, to the maker's own collector.

#include "app/AnalyticsHub.h"

#include <optional>
#include <string>
#include <string_view>

namespace VT::MainMenuClasses::View::SettingsWindowClasses {

// Nothing without an installed hub; a failing hub is logged and changes nothing.
void LogUserPreferenceEvent(const AnalyticsProperties& properties);
// "preference_type", "source", "target" and, when given, "setup_type".
void LogPreferenceChange(std::string_view preferenceType, const std::string& source, const std::string& target,
                         std::optional<std::string_view> setupType);

} // namespace VT::MainMenuClasses::View::SettingsWindowClasses
