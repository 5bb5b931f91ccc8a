#include "engine/resources/PlayerPrefs.h"

#include "engine/log/Log.h"
#include "engine/resources/AtomicFile.h"
#include "engine/resources/KeepAside.h"
#include "engine/resources/Paths.h"

#include <sys/stat.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <system_error>
#include <utility>

namespace Engine {
namespace fs = std::filesystem;

namespace {

constexpr std::string_view Header = "VoidtidePrefs 1";

void AppendEscaped(std::string& out, std::string_view text) {
    for (char c : text) {
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\0':
            out += "\\0";
            break;
        default:
            out += c;
        }
    }
}

std::optional<std::string> Unescape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            out += text[i];
            continue;
        }
        if (++i == text.size()) {
            return std::nullopt;
        }
        switch (text[i]) {
        case '\\':
            out += '\\';
            break;
        case 't':
            out += '\t';
            break;
        case 'n':
            out += '\n';
            break;
        case 'r':
            out += '\r';
            break;
        case '0':
            out += '\0';
            break;
        default:
            return std::nullopt;
        }
    }
    return out;
}

template <class T> std::optional<T> ParseNumber(std::string_view text) {
    T value{};
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end || text.empty()) {
        return std::nullopt;
    }
    return value;
}

template <class T> void AppendNumber(std::string& out, T value) {
    char buffer[64];
    auto [ptr, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, ec == std::errc() ? ptr : buffer);
}

// Parses the whole file, or gives the reason it is corrupt.
template <class Map, class Value> std::optional<std::string> Parse(std::string_view text, Map& values) {
    if (!text.empty() && text.back() != '\n') {
        return "the last line is incomplete";
    }
    std::size_t lineNumber = 0;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        ++lineNumber;
        std::string where = "line " + std::to_string(lineNumber) + ": ";
        if (lineNumber == 1) {
            if (line != Header) {
                return where + "not a preferences file";
            }
            continue;
        }
        std::size_t tab1 = line.find('\t');
        std::size_t tab2 = tab1 == std::string_view::npos ? tab1 : line.find('\t', tab1 + 1);
        if (tab2 == std::string_view::npos || tab1 != 1 || line.find('\t', tab2 + 1) != std::string_view::npos) {
            return where + "expected <kind>\\t<key>\\t<value>";
        }
        auto key = Unescape(line.substr(2, tab2 - 2));
        std::string_view raw = line.substr(tab2 + 1);
        if (!key) {
            return where + "bad escape in the key";
        }
        std::optional<Value> value;
        switch (line[0]) {
        case 'i':
            if (auto n = ParseNumber<int>(raw)) {
                value = *n;
            }
            break;
        case 'f':
            if (auto f = ParseNumber<float>(raw)) {
                value = *f;
            }
            break;
        case 's':
            if (auto s = Unescape(raw)) {
                value = std::move(*s);
            }
            break;
        default:
            return where + "unknown kind '" + std::string(1, line[0]) + "'";
        }
        if (!value) {
            return where + "bad value";
        }
        if (!values.emplace(std::move(*key), std::move(*value)).second) {
            return where + "duplicate key";
        }
    }
    if (lineNumber == 0) {
        return std::string("the file is empty");
    }
    return std::nullopt;
}

} // namespace

PlayerPrefsStore::PlayerPrefsStore(std::string filePath) : _filePath(std::move(filePath)) {}

PlayerPrefsStore::~PlayerPrefsStore() {
    if (_dirty) {
        Save();
    }
}

void PlayerPrefsStore::EnsureLoaded() {
    if (_loaded) {
        return;
    }
    _loaded = true;
    struct stat info {};
    if (::stat(_filePath.c_str(), &info) != 0) {
        if (errno != ENOENT) {
            KeepUnreadable(std::strerror(errno));
        }
        return;
    }
    if (S_ISDIR(info.st_mode)) {
        KeepUnreadable("it is a directory");
        return;
    }
    std::ifstream in(_filePath, std::ios::binary);
    if (!in.is_open()) {
        KeepUnreadable(std::strerror(errno));
        return;
    }
    std::string text;
    try {
        text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    } catch (const std::exception& e) {
        // The file buffer throws on a read error whatever the stream's exception mask.
        KeepUnreadable(std::string("reading failed: ") + e.what());
        return;
    }
    if (in.bad()) {
        KeepUnreadable("reading failed");
        return;
    }
    std::optional<std::string> problem = Parse<decltype(_values), Value>(text, _values);
    if (!problem) {
        return;
    }
    // Read in full and not ours: kept aside for inspection, and the store starts over.
    _values.clear();
    KeptAside aside = KeepAside(_filePath);
    if (aside.Kept) {
        Log::Error("[PlayerPrefs] Corrupt preferences file \"" + _filePath + "\" (" + *problem + "): kept as \"" +
                   aside.Path + "\", starting empty");
        return;
    }
    // Its only copy: written over by the next save, the values would be gone for good.
    _unreadable = true;
    Log::Error("[PlayerPrefs] Corrupt preferences file \"" + _filePath + "\" (" + *problem +
               "), and it cannot be kept aside (" + aside.Failure +
               "): it is left as it is, and changes are kept in memory only");
}

void PlayerPrefsStore::KeepUnreadable(const std::string& reason) {
    // The values may all be there: nothing is moved or written over them.
    _unreadable = true;
    Log::Error("[PlayerPrefs] The preferences file \"" + _filePath + "\" cannot be read (" + reason +
               "): it is left as it is, and changes are kept in memory only");
}

template <class T> void PlayerPrefsStore::Set(std::string_view key, T value) {
    EnsureLoaded();
    auto it = _values.find(key);
    if (it == _values.end()) {
        _values.emplace(std::string(key), Value(std::move(value)));
    } else {
        it->second = Value(std::move(value));
    }
    _dirty = true;
}

void PlayerPrefsStore::SetInt(std::string_view key, int value) {
    Set(key, value);
}
void PlayerPrefsStore::SetFloat(std::string_view key, float value) {
    Set(key, value);
}
void PlayerPrefsStore::SetString(std::string_view key, std::string_view value) {
    Set(key, std::string(value));
}

int PlayerPrefsStore::GetInt(std::string_view key, int defaultValue) {
    EnsureLoaded();
    auto it = _values.find(key);
    return it != _values.end() && std::holds_alternative<int>(it->second) ? std::get<int>(it->second) : defaultValue;
}

float PlayerPrefsStore::GetFloat(std::string_view key, float defaultValue) {
    EnsureLoaded();
    auto it = _values.find(key);
    return it != _values.end() && std::holds_alternative<float>(it->second) ? std::get<float>(it->second)
                                                                            : defaultValue;
}

std::string PlayerPrefsStore::GetString(std::string_view key, std::string_view defaultValue) {
    EnsureLoaded();
    auto it = _values.find(key);
    return it != _values.end() && std::holds_alternative<std::string>(it->second) ? std::get<std::string>(it->second)
                                                                                  : std::string(defaultValue);
}

bool PlayerPrefsStore::HasKey(std::string_view key) {
    EnsureLoaded();
    return _values.find(key) != _values.end();
}

void PlayerPrefsStore::DeleteKey(std::string_view key) {
    EnsureLoaded();
    if (auto it = _values.find(key); it != _values.end()) {
        _values.erase(it);
        _dirty = true;
    }
}

void PlayerPrefsStore::DeleteAll() {
    EnsureLoaded();
    _values.clear();
    _dirty = true;
}

bool PlayerPrefsStore::Save() {
    EnsureLoaded();
    if (!_dirty) {
        return true;
    }
    if (_unreadable) {
        Log::Error("[PlayerPrefs] Cannot save the preferences: \"" + _filePath +
                   "\" could not be read or kept aside, so it is not written over");
        return false;
    }
    std::string text(Header);
    text += '\n';
    for (const auto& [key, value] : _values) {
        text += std::holds_alternative<int>(value) ? 'i' : std::holds_alternative<float>(value) ? 'f' : 's';
        text += '\t';
        AppendEscaped(text, key);
        text += '\t';
        if (const int* n = std::get_if<int>(&value)) {
            AppendNumber(text, *n);
        } else if (const float* f = std::get_if<float>(&value)) {
            AppendNumber(text, *f);
        } else {
            AppendEscaped(text, std::get<std::string>(value));
        }
        text += '\n';
    }
    if (auto failure = WriteAtomically(_filePath, text)) {
        Log::Error("[PlayerPrefs] Cannot save the preferences: " + *failure);
        return false;
    }
    _dirty = false;
    return true;
}

PlayerPrefsStore& PlayerPrefs::Store() {
    struct Holder {
        // The log's state is made first so that it outlives the store, which saves (and may log) at exit.
        Holder() { Log::MinimumLevel(); }
        std::unique_ptr<PlayerPrefsStore> store;
    };
    static Holder holder;
    std::string path = (fs::path(Paths::PersistentDataPath()) / FileName).string();
    if (!holder.store || holder.store->FilePath() != path) {
        holder.store.reset(); // saves the previous path's changes first
        holder.store = std::make_unique<PlayerPrefsStore>(std::move(path));
    }
    return *holder.store;
}

} // namespace Engine
