/*
 * Queues events in memory and appends each added one as a JSON line to a file. The constructor
 * reads the file back into the buffer before new lines are added; taking the queue hands over the
 * buffer and empties the file in the same call. The open file sits behind a shared pointer to its
 * handle. Closing it sets the handle to null, and by that sign later calls know to use memory
 * alone.
 */
#include "analytics/hub/PropertyCache.h"

#include "analytics/hub/EventLine.h"
#include "core/lifetime/DontDestroyOnLoadRegistry.h"
#include "core/util/KLogger.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/resources/Paths.h"

#include <nlohmann/json.hpp>

#include <unistd.h>

#include <charconv>
#include <filesystem>
#include <fstream>
#include <utility>

namespace kstats {

namespace {

// Takes the handle by reference so that it is null afterwards: a second close does nothing, and
// whoever shares the handle sees the file as closed.
void CloseFile(std::FILE*& file) {
    if (file) {
        std::fflush(file);
        std::fclose(file);
        file = nullptr;
    }
}

// The line's record, when it is one.
std::optional<PropertyCache::Cache> ReadLine(const std::string& line) {
    // With exceptions off, broken text parses to a discarded value, which is no object and so
    // fails the check below. The ordered form keeps the properties in the order of the line.
    const nlohmann::ordered_json json = nlohmann::ordered_json::parse(line, nullptr, false);
    if (!json.is_object() || !json.contains("ServiceId") || !json.contains("Type") || !json["ServiceId"].is_string() ||
        !json["Type"].is_string()) {
        return std::nullopt;
    }
    PropertyCache::Cache record;
    const std::string service = json["ServiceId"].get<std::string>();
    const auto [end, error] = std::from_chars(service.data(), service.data() + service.size(), record.ServiceId);
    // The whole text must be a number that fits 32 bits: "12" passes, while "12x", "" and
    // "3000000000" drop the line.
    if (error != std::errc{} || end != service.data() + service.size()) {
        return std::nullopt;
    }
    record.Type = json["Type"].get<std::string>();
    if (json.contains("Id") && json["Id"].is_string()) {
        record.Id = json["Id"].get<std::string>();
    }
    if (json.contains("Data")) {
        if (!json["Data"].is_object()) {
            return std::nullopt;
        }
        for (const auto& [key, value] : json["Data"].items()) {
            record.Data.emplace_back(key, value.is_string() ? value.get<std::string>() : value.dump());
        }
    }
    return record;
}

} // namespace

void PropertyCache::CacheBody::OnDestroy() {
    // The carrier holds the handle weakly, so if the cache has gone first there is nothing left to
    // close.
    if (const std::shared_ptr<std::FILE*> file = File.lock()) {
        CloseFile(*file);
    }
}

PropertyCache::PropertyCache(std::string fileName)
    : _name(std::move(fileName)), _file(std::make_shared<std::FILE*>(nullptr)) {
    _path = (std::filesystem::path(Engine::Paths::PersistentDataPath()) / _name).string();
    _buffer.reserve(BufferCapacity);
    *_file = std::fopen(_path.c_str(), "a+b");
    // Append mode creates a missing file and puts each write at its end, so the restored lines
    // stay in place when new ones follow.
    if (*_file) {
        RestoreCachedEvents();
    }
    Engine::GameObject& body = Engine::GameObject::Create(_name);
    body.SetActive(false);
    VT::DontDestroyOnLoadRegistry::DontDestroyOnLoad(body);
    _body = body.AddComponent<CacheBody>();
    _body->File = _file;
}

PropertyCache::~PropertyCache() {
    Dispose();
    if (CacheBody* body = _body.Get()) {
        body->File.reset();
        Engine::Object::Destroy(&body->gameObject());
    }
}

void PropertyCache::RestoreCachedEvents() {
    try {
        std::ifstream file(_path, std::ios::binary);
        std::string line;
        while (std::getline(file, line)) {
            if (!line.empty() && line.back() == '\r') {
                line.pop_back();
            }
            if (line.find_first_not_of(" \t") == std::string::npos) {
                break;
            }
            // A line cut off by a crash is left out.
            if (!line.ends_with("}}")) {
                continue;
            }
            if (std::optional<Cache> record = ReadLine(line)) {
                _buffer.push_back({record->ServiceId, std::move(record->Type), std::move(record->Data)});
            }
        }
    } catch (const std::exception& failure) {
        VT::KLogger::LogException(failure);
        // Lines read before the failure stay in the buffer; with the handle null the cache goes on
        // without the file.
        CloseFile(*_file);
        return;
    }
    if (_buffer.size() > MaxEntries) {
        // Keeps the newest entries: of 1200 restored lines the first 200 go. DropOldest then only
        // writes the file anew from the buffer.
        _buffer.erase(_buffer.begin(), _buffer.end() - static_cast<std::ptrdiff_t>(MaxEntries));
        DropOldest();
    }
}

void PropertyCache::AddProperties(std::int32_t serviceId, std::string eventId, VT::AnalyticsProperties properties) {
    if (_buffer.size() >= MaxEntries) {
        // A tenth goes at once so that the file is not rewritten for every event at the limit:
        // 1000 entries become 900, and the added one gets the Id "901".
        _buffer.erase(_buffer.begin(), _buffer.begin() + static_cast<std::ptrdiff_t>(MaxEntries / 10));
        DropOldest();
    }
    _buffer.push_back({serviceId, std::move(eventId), std::move(properties)});
    if (FileCacheInitialized()) {
        const Entry& added = _buffer.back();
        WriteCache(std::to_string(_buffer.size()), added.ServiceId, added.EventId, added.Properties);
    }
}

void PropertyCache::DropOldest() {
    if (!FileCacheInitialized()) {
        return;
    }
    // Text still waiting in the stream must go out before the cut, or it would land in the emptied
    // file. In append mode the next write then starts at the new end, offset 0.
    std::fflush(*_file);
    if (::ftruncate(::fileno(*_file), 0) != 0) {
        VT::KLogger::LogError("[PropertyCache] The cache file cannot be rewritten; it is no longer used");
        CloseFile(*_file);
        return;
    }
    std::size_t id = 0;
    for (const Entry& entry : _buffer) {
        WriteCache(std::to_string(++id), entry.ServiceId, entry.EventId, entry.Properties);
    }
}

std::vector<PropertyCache::Entry> PropertyCache::GetCachedProperties() {
    std::vector<Entry> entries = std::move(_buffer);
    _buffer = {};
    _buffer.reserve(BufferCapacity);
    if (FileCacheInitialized()) {
        std::fflush(*_file);
        if (::ftruncate(::fileno(*_file), 0) != 0) {
            VT::KLogger::LogError("[PropertyCache] The cache file cannot be emptied; it is no longer used");
            CloseFile(*_file);
        }
    }
    return entries;
}

void PropertyCache::CacheEventProperties(const Cache& record) {
    // Writes to the file alone; the buffer and its count stay as they are.
    if (FileCacheInitialized()) {
        WriteCache(record.Id, record.ServiceId, record.Type, record.Data);
    }
}

void PropertyCache::WriteCache(const std::string& id, std::int32_t serviceId, const std::string& type,
                               const VT::AnalyticsProperties& data) {
    _line.clear();
    _line += "{\"Id\":";
    AppendJsonString(_line, id);
    _line += ",\"ServiceId\":";
    AppendJsonString(_line, std::to_string(serviceId));
    _line += ",\"Type\":";
    AppendJsonString(_line, type);
    _line += ",\"Data\":{";
    bool first = true;
    for (const auto& [key, value] : data) {
        if (!first) {
            _line += ',';
        }
        first = false;
        AppendJsonString(_line, key);
        _line += ':';
        AppendJsonString(_line, VT::Requests::AnalyticValueText(value));
    }
    // RestoreCachedEvents takes the closing "}}" as the mark of a complete line; an event without
    // properties ends the same way, with "{}}".
    _line += "}}\n";
    std::fwrite(_line.data(), 1, _line.size(), *_file);
    if (_flushAfterEachLine) {
        std::fflush(*_file);
    }
}

void PropertyCache::Dispose() {
    CloseFile(*_file);
}

void PropertyCache::Delete() {
    _buffer.clear();
    CloseFile(*_file);
    std::error_code error;
    std::filesystem::remove(_path, error);
    if (error) {
        VT::KLogger::LogError("[PropertyCache] The cache file could not be deleted");
    }
}

} // namespace kstats
