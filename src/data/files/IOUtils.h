#pragma once

#include "core/util/KLogger.h"
#include "engine/json/Json.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace VT {

class IOUtils {
public:
    // Small records kept as JSON files under the persistent data directory (UTF-8 without a byte-order
    // mark). A record is addressed by a relative path without extension, to which ".json" is added; paths
    // that are absolute or hold "..", a backslash or a NUL are refused (logged), so nothing is written
    // outside the data directory. Content: the compact JSON of the mapping's default settings. Main thread
    // only.
    class Provider {
    public:
        static constexpr std::string_view Extension = ".json";
        static constexpr std::string_view MatchDataFolder = "MatchData/";

        // Writes the record, creating its folder, replacing an earlier file. Nothing is written when it
        // cannot be serialised; a failure is returned for the caller to log.
        template <class T> static Engine::JsonStatus Save(std::string_view relativePath, const T& data) {
            JsonSettings settings;
            settings.Indented = false;
            auto text = Engine::Json::Serialize(data, settings);
            if (!text) {
                return Engine::JsonError{text.Error()};
            }
            return WriteText(relativePath, *text);
        }

        // The record; nothing when there is no file, and (logged) when it cannot be read or parsed.
        template <class T> static std::optional<T> Get(std::string_view relativePath) {
            auto file = FullPath(relativePath, true);
            if (!file) {
                return std::nullopt;
            }
            return Load<T>(*file);
        }

        // The record of a file read once, whose file goes with the reading: deleted once read; when it cannot
        // be read or parsed (logged) it is kept aside (Engine::KeepAside), not deleted, and gives nothing.
        template <class T> static std::optional<T> Take(std::string_view relativePath) {
            auto file = FullPath(relativePath, true);
            if (!file) {
                return std::nullopt;
            }
            bool damaged = false;
            std::optional<T> record = Load<T>(*file, &damaged);
            if (record) {
                RemoveFile(*file);
            } else if (damaged) {
                SetAside(*file);
            }
            return record;
        }

        // The records of every "*.json" file directly in the folder, by file name; nothing for a file
        // that fails (logged). Empty when the folder does not exist.
        template <class T> static std::vector<std::optional<T>> GetFiles(std::string_view folderPath) {
            std::vector<std::optional<T>> records;
            for (const std::string& file : JsonFiles(folderPath)) {
                records.push_back(Load<T>(file));
            }
            return records;
        }

        // The number of "*.json" files directly in the folder; 0 when it does not exist or cannot be listed.
        static int GetFileCount(std::string_view folderPath);
        static void Delete(std::string_view relativePath);
        // Deletes every "*.json" file directly in the folder; other files and subfolders stay.
        static void ClearFolder(std::string_view folderPath);
        // The record's file, and a folder's location; nothing (logged) for a refused path.
        static std::optional<std::string> GetFullPath(std::string_view relativePath);
        static std::optional<std::string> GetFolderPath(std::string_view folderPath);

        // The record path of a match's statistics, "MatchData/" + the match identifier. An identifier
        // other than letters, digits, '-' and '_' is refused (logged), so no backend value can place a
        // file outside "MatchData/".
        static std::optional<std::string> MatchDataPath(std::string_view matchId);

    private:
        using JsonSettings = Engine::JsonSettings;

        // `damaged`, when given, tells a file that is there but cannot be read or parsed from no file.
        template <class T> static std::optional<T> Load(const std::string& file, bool* damaged = nullptr) {
            auto text = ReadText(file, damaged);
            if (!text) {
                return std::nullopt;
            }
            auto record = Engine::Json::Deserialize<T>(*text, JsonSettings{});
            if (!record) {
                KLogger::LogError("[IOUtils] Cannot read \"" + file + "\": " + record.Error());
                if (damaged) {
                    *damaged = true;
                }
                return std::nullopt;
            }
            return std::move(record).Value();
        }

        static std::optional<std::string> FullPath(std::string_view path, bool withExtension);
        static Engine::JsonStatus WriteText(std::string_view relativePath, const std::string& text);
        // The file's text; nothing when it does not exist, and (logged, `damaged` set) when something that
        // is no readable file is in its place.
        static std::optional<std::string> ReadText(const std::string& file, bool* damaged = nullptr);
        static void RemoveFile(const std::string& file);
        static void SetAside(const std::string& file);
        static std::vector<std::string> JsonFiles(std::string_view folderPath);
    };
};

} // namespace VT
