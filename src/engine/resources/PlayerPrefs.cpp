/*
 * Keeps typed preferences in memory and in one text file with a line per entry. A store reads its
 * file at the first access and writes it whole in `Save`, or in its destructor when changes are
 * left. `_dirty` marks changes not yet written, and `_unreadable` stops every write over a file
 * that could not be read or kept aside. From a damaged file the good lines are taken, the original
 * is kept under another name and the rest is written back. The static calls at the end share one
 * store, replaced when the data path changes.
 */
#include "engine/resources/PlayerPrefs.h"

#include "engine/log/Log.h"
#include "engine/resources/AtomicFile.h"
#include "engine/resources/KeepAside.h"
#include "engine/resources/Paths.h"

#include <sys/stat.h>

#include <algorithm>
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
#include <vector>

namespace Engine {
namespace fs = std::filesystem;

namespace {

// Compared whole with the first line. After a change here, files already written count as damaged:
// their entries are still read, but each file is kept aside and rewritten.
constexpr std::string_view Header = "VoidtidePrefs 1";

// Escaping tabs and line ends lets the reader split on the raw characters. The backslash is
// escaped as well, or a text holding a backslash and a "t" would come back as a tab.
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

// A raw CR or NUL is never written, so one read is damage, like an unknown escape.
std::optional<std::string> Unescape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' || text[i] == '\0') {
            return std::nullopt;
        }
        if (text[i] != '\\') {
            out += text[i];
            continue;
        }
        // Steps onto the character after the backslash. A backslash at the very end has none,
        // which means the text was cut.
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

// The number must fill the whole text: "12x" stops before `end` and is refused, as are an empty
// text, a leading space and a value out of range. `from_chars` ignores the locale, so a file reads
// the same everywhere.
template <class T> std::optional<T> ParseNumber(std::string_view text) {
    T value{};
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end || text.empty()) {
        return std::nullopt;
    }
    return value;
}

// Without a precision, `to_chars` writes the shortest text that reads back as the same value, so a
// float survives saving and loading unchanged.
template <class T> void AppendNumber(std::string& out, T value) {
    char buffer[64];
    auto [ptr, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, ec == std::errc() ? ptr : buffer);
}

// A line left out while reading, and why; never its text, which may hold a secret.
struct DroppedLine {
    std::size_t Line;
    // Views a string literal, so it does not depend on the text that was parsed.
    std::string_view Reason;
};

struct ReadOutcome {
    std::vector<DroppedLine> Dropped;
    // Told apart from the dropped lines because it leads to a warning and not to the handling of a
    // damaged file.
    bool Unterminated = false;
};

// Reads one "<kind>\t<key>\t<value>" line into `values`: the reason it is left out, or empty.
template <class Map, class Value> std::string_view ReadEntry(std::string_view line, Map& values) {
    // Exactly two tabs, the first right after the one-letter kind. In "i\tscore\t12" they are at 1
    // and 7, so the key is the 5 characters from 2 and the value starts at 8. Tabs inside a text
    // are escaped, so a third one is damage. The check also makes `line[0]` valid below, since an
    // empty line has no tab.
    const std::size_t tab1 = line.find('\t');
    const std::size_t tab2 = tab1 == std::string_view::npos ? tab1 : line.find('\t', tab1 + 1);
    if (tab2 == std::string_view::npos || tab1 != 1 || line.find('\t', tab2 + 1) != std::string_view::npos) {
        return "not <kind>\\t<key>\\t<value>";
    }
    auto key = Unescape(line.substr(2, tab2 - 2));
    if (!key) {
        return "bad key";
    }
    const std::string_view raw = line.substr(tab2 + 1);
    // Stays empty when the value does not parse, so all three kinds share the one "bad value"
    // answer.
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
        if (auto text = Unescape(raw)) {
            value = std::move(*text);
        }
        break;
    default:
        return "unknown kind";
    }
    if (!value) {
        return "bad value";
    }
    // Keys are written once each: of two lines with one key the later is the damaged one as likely as not.
    if (!values.emplace(std::move(*key), std::move(*value)).second) {
        return "a key read already";
    }
    return {};
}

// Reads every line that parses; the rest are left out and named. A last line without its line end is read
// like the others.
template <class Map, class Value> ReadOutcome Parse(std::string_view text, Map& values) {
    ReadOutcome outcome;
    if (text.empty()) {
        outcome.Dropped.push_back({1, "the file is empty"});
        return outcome;
    }
    outcome.Unterminated = text.back() != '\n';
    std::size_t lineNumber = 0;
    // A missing line end gives `npos`, which `min` turns into the end of the text. A final line
    // end puts `start` at the size and ends the loop, so it adds no empty line.
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        const std::string_view line = text.substr(start, end - start);
        start = end + 1;
        ++lineNumber;
        std::string_view problem;
        // A wrong header costs only its own line: the entries after it are still read.
        if (lineNumber == 1) {
            problem = line == Header ? std::string_view() : std::string_view("not the header");
        } else {
            problem = ReadEntry<Map, Value>(line, values);
        }
        if (!problem.empty()) {
            outcome.Dropped.push_back({lineNumber, problem});
        }
    }
    return outcome;
}

// "line 3 (bad value), lines 5-7 (unknown kind)": neighbours left out for one reason make one range.
std::string Describe(const std::vector<DroppedLine>& dropped) {
    std::string out;
    // Joins neighbours, so it relies on the ascending line numbers that `Parse` gives.
    for (std::size_t first = 0; first < dropped.size();) {
        std::size_t last = first;
        while (last + 1 < dropped.size() && dropped[last + 1].Line == dropped[last].Line + 1 &&
               dropped[last + 1].Reason == dropped[first].Reason) {
            ++last;
        }
        if (!out.empty()) {
            out += ", ";
        }
        out += last == first
                   ? "line " + std::to_string(dropped[first].Line)
                   : "lines " + std::to_string(dropped[first].Line) + "-" + std::to_string(dropped[last].Line);
        out += " (" + std::string(dropped[first].Reason) + ")";
        first = last + 1;
    }
    return out;
}

} // namespace

PlayerPrefsStore::PlayerPrefsStore(std::string filePath) : _filePath(std::move(filePath)) {}

// Nobody receives the result of this last save; a failure shows only in the log.
PlayerPrefsStore::~PlayerPrefsStore() {
    if (_dirty) {
        Save();
    }
}

void PlayerPrefsStore::EnsureLoaded() {
    if (_loaded) {
        return;
    }
    // Set before the reading, because `Save` at the end calls back into this method and would
    // start it over. It also means a failed read is not tried again by this store.
    _loaded = true;
    struct stat info {};
    if (::stat(_filePath.c_str(), &info) != 0) {
        // A missing file is the normal first start: no values, no error, and no file until
        // something changes.
        if (errno != ENOENT) {
            KeepUnreadable(std::strerror(errno));
        }
        return;
    }
    // On Linux a directory can be opened for reading and fails only at the read, so it is caught
    // here with a clear reason.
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
    // Parsed after the whole text has arrived, so a read that breaks off leaves `_values` empty
    // and not half filled.
    const ReadOutcome read = Parse<decltype(_values), Value>(text, _values);
    if (read.Unterminated) {
        Log::Warning("[PlayerPrefs] The last line of \"" + _filePath + "\" has no line end: it is read as it is");
    }
    if (read.Dropped.empty()) {
        return;
    }
    const std::string damage = "[PlayerPrefs] Damaged preferences file \"" + _filePath + "\": left out " +
                               Describe(read.Dropped) + ", entries read: " + std::to_string(_values.size());
    // The damaged file stays in place until what was read is written over it, so that no moment leaves the
    // preferences with no file.
    const KeptAside aside = KeepAside(_filePath, KeepBy::Linking);
    if (!aside.Kept) {
        // Its only copy: written over by the next save, what was left out would be gone for good.
        _unreadable = true;
        Log::Error(damage + "; it cannot be kept aside (" + aside.Failure +
                   "): it is left as it is, and changes are kept in memory only");
        return;
    }
    Log::Error(damage + "; the file is kept as \"" + aside.Path + "\"");
    // Nothing was changed through a setter, and `Save` skips a clean store, so the flag is raised
    // by hand. The save renames a new file over the path, which leaves the damaged bytes under the
    // second name. Should it fail, the flag stays up for the next `Save`.
    _dirty = true;
    Save();
}

// After this the store works on from no values: getters give their defaults, setters still take
// effect in memory, and `Save` refuses once there are changes.
void PlayerPrefsStore::KeepUnreadable(const std::string& reason) {
    // The values may all be there: nothing is moved or written over them.
    _unreadable = true;
    Log::Error("[PlayerPrefs] The preferences file \"" + _filePath + "\" cannot be read (" + reason +
               "): it is left as it is, and changes are kept in memory only");
}

// Replaces the kind along with the value: setting an int over a float leaves an int, and
// `GetFloat` then gives its default. Setting an equal value still marks the store as changed.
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

// The stored kind must match, here and in the other getters. Nothing is converted: a stored int 3
// read with `GetFloat` gives the default, not 3.0.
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

// True for a value of any kind, so it does not promise that a given getter will find its own.
bool PlayerPrefsStore::HasKey(std::string_view key) {
    EnsureLoaded();
    return _values.find(key) != _values.end();
}

// Deleting a key that is not there causes no write.
void PlayerPrefsStore::DeleteKey(std::string_view key) {
    EnsureLoaded();
    if (auto it = _values.find(key); it != _values.end()) {
        _values.erase(it);
        _dirty = true;
    }
}

void PlayerPrefsStore::DeleteAll() {
    // Loaded even though everything goes: a load after the clearing would bring the old entries
    // back from the file.
    EnsureLoaded();
    _values.clear();
    _dirty = true;
}

// True also when there is nothing to write, even for a file that could not be read. The load comes
// first because it decides `_unreadable`, and for a damaged file it may save already.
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
        // The letters must match those in `ReadEntry`. A further type in `Value` needs one in both
        // places; here it would be marked 's' and `std::get<std::string>` below would throw.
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
    // On failure `_dirty` stays set, so a later `Save` or the destructor tries again.
    if (auto failure = WriteAtomically(_filePath, text)) {
        Log::Error("[PlayerPrefs] Cannot save the preferences: " + *failure);
        return false;
    }
    _dirty = false;
    return true;
}

namespace {

struct StoreHolder {
    // The log's state is made first so that it outlives the store, which saves (and may log) at exit.
    StoreHolder() { Log::MinimumLevel(); }
    std::unique_ptr<PlayerPrefsStore> store;
};

StoreHolder& Holder() {
    static StoreHolder holder;
    return holder;
}

} // namespace

// Asks for the path at every call, so a new data directory takes effect at the next use. The
// reference holds until the path changes or `Release` is called, so callers should not keep it.
PlayerPrefsStore& PlayerPrefs::Store() {
    StoreHolder& holder = Holder();
    std::string path = (fs::path(Paths::PersistentDataPath()) / FileName).string();
    if (!holder.store || holder.store->FilePath() != path) {
        holder.store.reset(); // saves the previous path's changes first
        holder.store = std::make_unique<PlayerPrefsStore>(std::move(path));
    }
    return *holder.store;
}

// Destroying the store saves its changes to the path it was made with, without asking `Paths`
// again. The next `Store` call makes a new one, which reads its file afresh.
void PlayerPrefs::Release() {
    Holder().store.reset();
}

} // namespace Engine
