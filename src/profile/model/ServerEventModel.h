#pragma once

#include "core/util/DateTime.h"
#include "data/messages/ActivityData.h"
#include "engine/json/Json.h"
#include "profile/model/ACachedModel.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace VT {

enum class ServerEventType : std::int32_t { Unknown = 0, SeasonEnd = 1 };

// One of the backend's timed events (a season and its end), as the trophy road reads it.
class ServerEventModel : public ACachedModel<DataContainers::IServerEventData> {
public:
    std::string Id;
    bool Enabled = false;
    // UTC.
    DateTime StartTime;
    DateTime EndTime;
    ServerEventType Type = ServerEventType::Unknown;
    // The content object as received (the values share the record's JSON nodes).
    std::map<std::string, Engine::JsonValue> Content;
    // The members of the content's "payload" object as text ("seasonId", "nextSeasonId", ...); none until
    // a record brings a payload.
    std::optional<std::map<std::string, std::string>> Payload;

protected:
    void UpdateFromData(const DataContainers::IServerEventData& data) override;
};

} // namespace VT
