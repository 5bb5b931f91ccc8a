/*
 * Pairs each gift record with an abstract interface of getters: readers use the interface, while
 * the reflection code works on the public fields of the concrete class. A campaign owns its gifts
 * by value and shows them through the gift interface.
 */
#pragma once

// Gifts and global gift campaigns.

#include "data/profile/RecordView.h"
#include "engine/reflect/Reflect.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace VT::DataContainers {

class IGiftData {
public:
    virtual ~IGiftData() = default;
    VT_VIEW(const std::string&, Id);
    VT_VIEW(std::int32_t, Count);
};

// One gift.
class GiftData : public IGiftData {
    VT_REFLECTABLE(GiftData);

public:
    std::string _id;
    std::int32_t _count = 0;

    // Refers to the field itself, so the reference lasts no longer than the record.
    const std::string& GetId() const override { return _id; }
    std::int32_t GetCount() const override { return _count; }
};

class IGlobalGiftData {
public:
    virtual ~IGlobalGiftData() = default;
    VT_VIEW(const std::string&, Id);
    VT_VIEW(const std::string&, Name);
    VT_VIEW(std::int64_t, Start);
    VT_VIEW(std::int64_t, End);
    VT_VIEW(bool, Enabled);
    VT_VIEW(ViewList<IGiftData>, Gifts);
    // The commas in this map type would split it into several macro arguments, so the getter is
    // written out in full instead of using VT_VIEW.
    virtual const std::map<std::string, std::map<std::string, std::string>>& GetLocalisations() const = 0;
};

// One global gift campaign (GET "/gifts/global/v1/").
class GlobalGiftData : public IGlobalGiftData {
    VT_REFLECTABLE(GlobalGiftData);

public:
    std::string Id;
    std::string Name;
    std::int64_t Start = 0;
    std::int64_t End = 0;
    bool Enabled = false;
    // Read by callers through GetGifts.
    std::vector<GiftData> GiftList;
    // Language to text identifier to text.
    std::map<std::string, std::map<std::string, std::string>> Localisations;

    VT_VIEW_OF(Id)
    VT_VIEW_OF(Name)
    VT_VIEW_OF(Start)
    VT_VIEW_OF(End)
    VT_VIEW_OF(Enabled)
    ViewList<IGiftData> GetGifts() const override { return GiftList; }
    VT_VIEW_OF(Localisations)
};

} // namespace VT::DataContainers
