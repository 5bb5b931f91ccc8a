#pragma once

#include <map>
#include <string>
#include <vector>

namespace Sdk {

// A stand-in for the crash reporter and for the engine's own crash-report metadata: the custom keys, log
// lines and user id a crash report would carry, kept as the game sets them. Each world has its own. Main
// thread only.
class CrashReporter {
public:
    // The crash reporter's custom keys and the engine's crash metadata, written alike.
    static void SetCustomKey(const std::string& key, const std::string& value);
    static void SetEngineMetadata(const std::string& key, const std::string& value);
    static void Log(const std::string& line);
    static void SetUserId(const std::string& userId);

    static const std::map<std::string, std::string>& CustomKeys();
    static const std::map<std::string, std::string>& EngineMetadata();
    static const std::vector<std::string>& Logs();
    static const std::string& UserId();
    static void Reset();
};

} // namespace Sdk
