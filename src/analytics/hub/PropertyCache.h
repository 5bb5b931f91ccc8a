#pragma once

// The analytics events the hub could not hand to its sinks yet, in memory and in a line-per-event file of the
// persistent data folder, so that events of a run that ends before the hub is ready are replayed in the next.
// Each line is {"Id":<buffer size after adding>,"ServiceId":<id>,"Type":<event id>,"Data":{...}} with every
// value as text. The cache holds at most MaxEntries events: past that the oldest tenth is dropped. A file that
// cannot be opened or read leaves the cache working in memory alone. Main thread only.

#include "app/AnalyticsHub.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace kstats {

class PropertyCache {
public:
    static constexpr std::size_t BufferCapacity = 1;
    static constexpr std::size_t MaxEntries = 1000;

    // One cached event.
    struct Entry {
        std::int32_t ServiceId = 0;
        std::string EventId;
        VT::AnalyticsProperties Properties;
    };
    // A file line as it is read.
    struct Cache {
        std::string Id;
        std::int32_t ServiceId = 0;
        std::string Type;
        VT::AnalyticsProperties Data;
    };

    // The carrier: a hidden object named after the file, kept across scene loads; its end closes the file.
    class CacheBody : public Engine::MonoBehaviour {
    public:
        std::weak_ptr<std::FILE*> File;

    protected:
        void OnDestroy() override;
    };

    // Opens (creating) the file in the persistent data folder and restores its entries.
    explicit PropertyCache(std::string fileName);
    ~PropertyCache();
    PropertyCache(const PropertyCache&) = delete;
    PropertyCache& operator=(const PropertyCache&) = delete;

    void AddProperties(std::int32_t serviceId, std::string eventId, VT::AnalyticsProperties properties);
    bool HasCachedProperties() const { return !_buffer.empty(); }
    // Every entry in order; empties the buffer and the file.
    std::vector<Entry> GetCachedProperties();
    // Writes a prepared record's line.
    void CacheEventProperties(const Cache& record);
    // Flushes and closes the file.
    void Dispose();
    // Drops every entry, closes the file and deletes it: the cache goes on in memory alone.
    void Delete();

    bool FileCacheInitialized() const { return _file && *_file; }
    const std::string& Path() const { return _path; }
    std::size_t Count() const { return _buffer.size(); }

private:
    void RestoreCachedEvents();
    void WriteCache(const std::string& id, std::int32_t serviceId, const std::string& type,
                    const VT::AnalyticsProperties& data);
    // Drops the oldest tenth and writes the rest anew.
    void DropOldest();

    std::string _name;
    std::string _path;
    std::vector<Entry> _buffer;
    std::shared_ptr<std::FILE*> _file;
    bool _flushAfterEachLine = true;
    Engine::Ref<CacheBody> _body;
    std::string _line;
};

} // namespace kstats
