/*
 * Keeps string values by key in one JSON object in a file under the persistent data path. Nothing
 * is cached: each call reads the whole file again, and a change rewrites all of it. Values are
 * registered with the log as secrets on their way in and out.
 */
#include "sdk/signin/ProtectedStore.h"

#include "engine/log/Log.h"
#include "engine/resources/AtomicFile.h"
#include "engine/resources/Paths.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace Sdk {
namespace {

std::filesystem::path StorePath() {
    return std::filesystem::path(Engine::Paths::PersistentDataPath()) / ProtectedStore::FileName;
}

// A damaged store reads as empty rather than failing every sign-in after it.
nlohmann::json Load() {
    std::ifstream in(StorePath(), std::ios::binary);
    if (!in) {
        return nlohmann::json::object();
    }
    std::stringstream text;
    text << in.rdbuf();
    // With exceptions turned off, a parse error gives a discarded value, which is not an object.
    // The check below therefore catches broken text as well as valid JSON of another kind, such as
    // [].
    nlohmann::json stored = nlohmann::json::parse(text.str(), nullptr, false);
    if (!stored.is_object()) {
        Engine::Log::Write(Engine::LogLevel::Error, "[ProtectedStore] The store is unreadable and is taken as empty");
        return nlohmann::json::object();
    }
    return stored;
}

bool Write(const nlohmann::json& stored) {
    const std::filesystem::path path = StorePath();
    if (const std::optional<std::string> failure = Engine::WriteAtomically(path.string(), stored.dump())) {
        Engine::Log::Write(Engine::LogLevel::Error, "[ProtectedStore] Cannot write the store: " + *failure);
        return false;
    }
    // Narrowing the file to its owner is best effort: a failure here does not turn a completed
    // write into a failed one.
    std::error_code ignored;
    std::filesystem::permissions(path, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::replace, ignored);
    return true;
}

} // namespace

std::optional<std::string> ProtectedStore::Get(std::string_view key) {
    const nlohmann::json stored = Load();
    const auto found = stored.find(std::string(key));
    // A value that is not a string counts as absent.
    if (found == stored.end() || !found->is_string()) {
        return std::nullopt;
    }
    std::string value = found->get<std::string>();
    Engine::Log::AddSecret(value);
    return value;
}

bool ProtectedStore::Set(std::string_view key, std::string_view value) {
    // Registered before the write, so it is known to the log even if writing fails and logs an
    // error.
    Engine::Log::AddSecret(std::string(value));
    nlohmann::json stored = Load();
    stored[std::string(key)] = std::string(value);
    return Write(stored);
}

bool ProtectedStore::Delete(std::string_view key) {
    nlohmann::json stored = Load();
    // Deleting an absent key succeeds without touching the file.
    if (stored.erase(std::string(key)) == 0) {
        return true;
    }
    return Write(stored);
}

} // namespace Sdk
