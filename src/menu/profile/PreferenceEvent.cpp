/*
 * Builds a preference change into a property set and passes it to the installed analytics hub as
 * one "user_preference" event. LogPreferenceChange fills the properties and hands them to
 * LogUserPreferenceEvent, which looks the hub up on each call and keeps standard exceptions from
 * reaching the settings code.
 */
#include "menu/profile/PreferenceEvent.h"

#include "core/util/KLogger.h"

#include <exception>

namespace VT::MainMenuClasses::View::SettingsWindowClasses {

void LogUserPreferenceEvent(const AnalyticsProperties& properties) {
    IAnalyticsHub* hub = AnalyticsHub::Instance();
    if (!hub) {
        return;
    }
    try {
        hub->LogEvent(IAnalyticsHub::KSTATS, "user_preference", properties);
    } catch (const std::exception& exception) {
        // No stack trace in a C++ exception; the line break stays where it would begin.
        KLogger::LogError(std::string(exception.what()) + "\n");
    }
}

void LogPreferenceChange(std::string_view preferenceType, const std::string& source, const std::string& target,
                         std::optional<std::string_view> setupType) {
    AnalyticsProperties properties;
    properties.Set("preference_type", std::string(preferenceType));
    properties.Set("source", source);
    properties.Set("target", target);
    // Left out entirely when not given, so an absent setup type differs from an empty one.
    if (setupType) {
        properties.Set("setup_type", std::string(*setupType));
    }
    LogUserPreferenceEvent(properties);
}

} // namespace VT::MainMenuClasses::View::SettingsWindowClasses
