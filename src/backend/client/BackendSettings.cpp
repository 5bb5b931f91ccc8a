/*
 * Builds the default settings, letting a non-empty environment variable replace the signing text.
 */
#include "backend/client/BackendSettings.h"

#include <cstdlib>

namespace VT {

BackendSettings BackendSettings::FromEnvironment() {
    BackendSettings settings;
    if (const char* text = std::getenv(SigningTextSetting); text && *text) {
        settings.SigningText = text;
    }
    return settings;
}

} // namespace VT
