#pragma once

// Stand-in for the platform's protected credential storage: values kept apart from the preferences, in a file
// only the owning user may read or write. Credentials live here, never in the preferences. Main thread only.

#include <optional>
#include <string>
#include <string_view>

namespace Sdk {

class ProtectedStore {
public:
    static constexpr std::string_view FileName = "ProtectedStore.json";

    // The stored value; none when the key is missing or the store cannot be read.
    static std::optional<std::string> Get(std::string_view key);
    // False, leaving the store as it was, when it cannot be written.
    static bool Set(std::string_view key, std::string_view value);
    static bool Delete(std::string_view key);
};

} // namespace Sdk
