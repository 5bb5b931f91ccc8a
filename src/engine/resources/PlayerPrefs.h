#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace Engine {

// One preferences file: 32-bit integer, float and text values by key. The file is read on first access
// and written by Save (and by the destructor when changes are unsaved) through a temporary file renamed
// over it, so it always holds either the previous or the new values in full. A key has the type of its
// last Set: a getter of another type answers its default.
//
// A file that was read but holds lines that do not parse keeps every line that does: the others are left out
// and named by number in the log (never their text, a value may be a secret), the file is kept aside
// (KeepAside: "<file>.corrupt", earlier copies never replaced) and what was read is written in its place at
// once. A file that cannot be read at all (no permission, not a file, an I/O error), or a damaged one that
// cannot be kept aside, is logged and left exactly as it is: the store starts with what it read, if anything,
// and Save refuses to write over it.
//
// File format (UTF-8 text, LF line ends, every line ending in LF; a last line without one is read all the same):
//   VoidtidePrefs 1
//   <kind>\t<key>\t<value>          one line per key, keys in byte order
// kind: 'i' decimal 32-bit integer; 'f' float as the shortest decimal that reads back to the same value
// ("nan", "inf" and "-inf" included); 's' text. In keys and texts a backslash, tab, LF, CR and NUL are
// written as \\, \t, \n, \r and \0; any other escape, or a raw CR or NUL, damages the line.
//
// Main thread only.
class PlayerPrefsStore {
public:
    explicit PlayerPrefsStore(std::string filePath);
    ~PlayerPrefsStore();
    PlayerPrefsStore(const PlayerPrefsStore&) = delete;
    PlayerPrefsStore& operator=(const PlayerPrefsStore&) = delete;

    void SetInt(std::string_view key, int value);
    int GetInt(std::string_view key, int defaultValue = 0);
    void SetFloat(std::string_view key, float value);
    float GetFloat(std::string_view key, float defaultValue = 0.0f);
    void SetString(std::string_view key, std::string_view value);
    std::string GetString(std::string_view key, std::string_view defaultValue = {});
    bool HasKey(std::string_view key);
    void DeleteKey(std::string_view key);
    void DeleteAll();
    // Writes unsaved changes. False (logged) when the file could not be written, or could not be read
    // when it was loaded; the changes stay unsaved and the previous file stays as it was.
    bool Save();

    const std::string& FilePath() const { return _filePath; }

private:
    using Value = std::variant<int, float, std::string>;
    void EnsureLoaded();
    void KeepUnreadable(const std::string& reason);
    template <class T> void Set(std::string_view key, T value);

    std::string _filePath;
    std::map<std::string, Value, std::less<>> _values;
    bool _loaded = false;
    bool _dirty = false;
    bool _unreadable = false;
};

// The application's preferences: the file FileName in the persistent data path (Paths). Unsaved changes
// are written by Save, when the data path changes, and at exit.
class PlayerPrefs {
public:
    static constexpr std::string_view FileName = "PlayerPrefs.txt";

    static void SetInt(std::string_view key, int value) { Store().SetInt(key, value); }
    static int GetInt(std::string_view key, int defaultValue = 0) { return Store().GetInt(key, defaultValue); }
    static void SetFloat(std::string_view key, float value) { Store().SetFloat(key, value); }
    static float GetFloat(std::string_view key, float defaultValue = 0.0f) {
        return Store().GetFloat(key, defaultValue);
    }
    static void SetString(std::string_view key, std::string_view value) { Store().SetString(key, value); }
    static std::string GetString(std::string_view key, std::string_view defaultValue = {}) {
        return Store().GetString(key, defaultValue);
    }
    static bool HasKey(std::string_view key) { return Store().HasKey(key); }
    static void DeleteKey(std::string_view key) { Store().DeleteKey(key); }
    static void DeleteAll() { Store().DeleteAll(); }
    static bool Save() { return Store().Save(); }

    // The store of the current persistent data path; a new one (the old one saved) after it changed.
    static PlayerPrefsStore& Store();
    // Saves the current store's changes and drops it, while its folder is still there: the path is about to change.
    static void Release();
};

} // namespace Engine
