/*
 * Turns relative record paths into files under the persistent data directory, and reads, writes,
 * lists and deletes them there. A path from a caller goes through FullPath before the disk is
 * touched, while ReadText, RemoveFile and SetAside expect a path already resolved. File system
 * calls take an error code, so their failures become log lines or returned errors instead of
 * exceptions. Reading tells an absent file from a damaged one, which lets Take decide whether
 * there is something to set aside.
 */
#include "data/files/IOUtils.h"

#include "engine/resources/KeepAside.h"
#include "engine/resources/Paths.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

namespace VT {

namespace fs = std::filesystem;

namespace {

// The UTF-8 byte-order mark; ReadText drops it so that the parser starts at the JSON itself.
constexpr std::string_view Bom = "\xEF\xBB\xBF";

// Writes a NUL as the two characters \0, so that a refused path cannot cut the log message short
// where it is handled as a C string.
std::string Printable(std::string_view text) {
    std::string out;
    for (char c : text) {
        out += c == '\0' ? std::string("\\0") : std::string(1, c);
    }
    return out;
}

// Why the relative path is refused; null when it is fine.
const char* RefusalOf(std::string_view path) {
    // System calls end a path at its first NUL, so the file opened would not be the one the text
    // names.
    if (path.find('\0') != std::string_view::npos) {
        return "it contains a NUL";
    }
    // The scan below splits at '/' only and would take "..\x" for one ordinary name, though
    // Windows treats the backslash as a separator.
    if (path.find('\\') != std::string_view::npos) {
        return "it contains a backslash";
    }
    // Joining an absolute path to the data directory with operator/ would discard the data
    // directory.
    if (!path.empty() && path.front() == '/') {
        return "it is absolute";
    }
    // Compares whole segments: "a..b" passes, while "a/.." gives "a" and then "..", and is
    // refused. At the last segment end is the path's size, so start moves past it and the loop
    // ends.
    for (std::size_t start = 0; start <= path.size();) {
        std::size_t end = path.find('/', start);
        if (end == std::string_view::npos) {
            end = path.size();
        }
        if (path.substr(start, end - start) == "..") {
            return "it contains \"..\"";
        }
        start = end + 1;
    }
    return nullptr;
}

// The extension must match in case, and an entry whose type cannot be read counts as no JSON file.
bool IsJsonFile(const fs::directory_entry& entry) {
    std::error_code ec;
    return entry.is_regular_file(ec) && entry.path().extension() == ".json";
}

} // namespace

std::optional<std::string> IOUtils::Provider::FullPath(std::string_view path, bool withExtension) {
    if (const char* reason = RefusalOf(path)) {
        KLogger::LogError("[IOUtils] Refused path \"" + Printable(path) + "\": " + reason);
        return std::nullopt;
    }
    fs::path full = fs::path(Engine::Paths::PersistentDataPath()) / fs::path(std::string(path));
    std::string text = full.string();
    // Appended, not substituted, so a record "a.b" becomes "a.b.json" and does not share a file
    // with "a".
    if (withExtension) {
        text += Extension;
    }
    return text;
}

std::optional<std::string> IOUtils::Provider::GetFullPath(std::string_view relativePath) {
    return FullPath(relativePath, true);
}

std::optional<std::string> IOUtils::Provider::GetFolderPath(std::string_view folderPath) {
    return FullPath(folderPath, false);
}

std::optional<std::string> IOUtils::Provider::MatchDataPath(std::string_view matchId) {
    // The empty test is needed because all_of is true for an empty range. Explicit ranges keep the
    // check independent of the locale and refuse the bytes of non-ASCII letters.
    const bool safe = !matchId.empty() && std::all_of(matchId.begin(), matchId.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
    });
    if (!safe) {
        KLogger::LogError("[IOUtils] Refused match identifier \"" + Printable(matchId) +
                          "\": only letters, digits, '-' and '_' may name a match file");
        return std::nullopt;
    }
    return std::string(MatchDataFolder) + std::string(matchId);
}

Engine::JsonStatus IOUtils::Provider::WriteText(std::string_view relativePath, const std::string& text) {
    auto file = FullPath(relativePath, true);
    if (!file) {
        return Engine::JsonError{"refused path \"" + Printable(relativePath) + "\""};
    }
    std::error_code ec;
    // An existing folder is no error here.
    fs::create_directories(fs::path(*file).parent_path(), ec);
    if (ec) {
        return Engine::JsonError{"cannot create the folder of \"" + *file + "\": " + ec.message()};
    }
    std::ofstream out(*file, std::ios::binary | std::ios::trunc);
    if (!out) {
        return Engine::JsonError{"cannot open \"" + *file + "\" for writing"};
    }
    out << text;
    // Without the flush, a full disk might show only when the destructor closes the file, after
    // success was reported.
    out.flush();
    if (!out) {
        return Engine::JsonError{"cannot write \"" + *file + "\""};
    }
    return {};
}

std::optional<std::string> IOUtils::Provider::ReadText(const std::string& file, bool* damaged) {
    // Failures of a file that is present end here. The flag is only ever set to true, so the
    // caller must start it as false.
    const auto unreadable = [&](const std::string& reason) -> std::optional<std::string> {
        KLogger::LogError("[IOUtils] Cannot read \"" + file + "\": " + reason);
        if (damaged) {
            *damaged = true;
        }
        return std::nullopt;
    };
    std::error_code ec;
    const fs::file_status status = fs::status(file, ec);
    // Tested before ec, as the library may set an error code for an absent file too; absence is
    // neither logged nor damage.
    if (status.type() == fs::file_type::not_found) {
        return std::nullopt;
    }
    if (ec) {
        return unreadable(ec.message());
    }
    // A directory or a pipe in the file's place: opening one blocks or fails only once reading starts.
    if (status.type() != fs::file_type::regular) {
        return unreadable("it is not a file");
    }
    std::ifstream in(file, std::ios::binary);
    if (!in.is_open()) {
        return unreadable("it cannot be opened");
    }
    std::string text;
    try {
        text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    } catch (const std::exception& e) {
        // The file buffer throws on a read error whatever the stream's exception mask.
        return unreadable(e.what());
    }
    if (in.bad()) {
        return unreadable("reading failed");
    }
    if (std::string_view(text).starts_with(Bom)) {
        text.erase(0, Bom.size());
    }
    return text;
}

void IOUtils::Provider::RemoveFile(const std::string& file) {
    std::error_code ec;
    // Removing an absent file sets no error, so deleting a record twice is silent.
    fs::remove(file, ec);
    if (ec) {
        KLogger::LogError("[IOUtils] Cannot delete \"" + file + "\": " + ec.message());
    }
}

void IOUtils::Provider::SetAside(const std::string& file) {
    const Engine::KeptAside aside = Engine::KeepAside(file);
    if (aside.Kept) {
        KLogger::LogWarning("[IOUtils] Kept the damaged \"" + file + "\" as \"" + aside.Path + "\"");
    } else {
        KLogger::LogError("[IOUtils] Cannot keep the damaged \"" + file + "\" aside (" + aside.Failure +
                          "): it is left in place");
    }
}

std::vector<std::string> IOUtils::Provider::JsonFiles(std::string_view folderPath) {
    std::vector<std::string> files;
    auto folder = FullPath(folderPath, false);
    std::error_code ec;
    if (!folder || !fs::is_directory(*folder, ec)) {
        return files;
    }
    // The error-code increment is used because ++ would throw. An error part way ends the loop,
    // and the names found so far are still returned.
    for (fs::directory_iterator it(*folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (IsJsonFile(*it)) {
            files.push_back(it->path().string());
        }
    }
    if (ec) {
        KLogger::LogError("[IOUtils] Cannot list \"" + *folder + "\": " + ec.message());
    }
    // Directory order is unspecified. Names sort as text, so "10.json" comes before "2.json".
    std::sort(files.begin(), files.end());
    return files;
}

int IOUtils::Provider::GetFileCount(std::string_view folderPath) {
    // Only names and file types are looked at, so a file that would fail to parse counts too.
    return static_cast<int>(JsonFiles(folderPath).size());
}

void IOUtils::Provider::Delete(std::string_view relativePath) {
    if (auto file = FullPath(relativePath, true)) {
        RemoveFile(*file);
    }
}

void IOUtils::Provider::ClearFolder(std::string_view folderPath) {
    // The list is complete before the first deletion, so the directory is not changed while it is
    // being walked.
    for (const std::string& file : JsonFiles(folderPath)) {
        RemoveFile(file);
    }
}

} // namespace VT
