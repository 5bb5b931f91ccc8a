#pragma once

#include "engine/log/Log.h"

#include <string>
#include <string_view>

namespace Engine {

// Lines of the root store and the certificate verifier carry this tag.
inline constexpr std::string_view CertificateVerifierLogTag = "DefaultCertificateVerifier";

inline void LogCertificateVerifier(LogLevel level, std::string_view message) {
    std::string line(CertificateVerifierLogTag);
    line += ": ";
    line += message;
    Log::Write(level, line);
}

} // namespace Engine
