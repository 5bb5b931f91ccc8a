#pragma once

#include <string>

namespace VT::AnalyticsClasses {

// The application's version text, as the backend client sends it ("1.4.0").
std::string ApplicationVersion();

} // namespace VT::AnalyticsClasses
