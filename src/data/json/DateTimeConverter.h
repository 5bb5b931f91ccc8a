#pragma once

#include "engine/json/JsonConverter.h"

namespace VT {

// DateTime in the ISO 8601 round-trip form: "2024-03-05T07:08:09.1234567" followed by "Z" for a UTC
// date, the device's offset ("+03:00") for a local one, nothing for an unspecified one. Reading takes one
// to seven fraction digits or none; an offset makes a local date, "Z" a UTC one.
class DateTimeConverter final : public Engine::JsonConverter {
public:
    bool CanConvert(const Engine::TypeInfo& type) const override;
    Engine::JsonNode Write(const void* value, const Engine::TypeInfo& type,
                           Engine::JsonWriteContext& context) const override;
    void Read(const Engine::JsonNode& node, void* value, const Engine::TypeInfo& type,
              Engine::JsonReadContext& context) const override;
};

} // namespace VT
