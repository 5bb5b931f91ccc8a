// Arbitrary text against the JSON mapping, as the game reads it: a registered record with a list, maps, a
// nested record, an owning pointer, an enumeration and a point, read with the engine's own settings, with
// the game's reader and safe-reader converters and as push frames and configuration answers. A record
// that reads must write and read back to the same text; the object cutter must give balanced braces.
// Nothing may crash, leak or read out of bounds.

#include "FuzzSupport.h"

#include "data/json/Envelopes.h"
#include "data/json/JsonSerializationExtension.h"
#include "engine/json/Json.h"
#include "engine/log/Log.h"
#include "engine/math/Vector3.h"
#include "engine/reflect/Reflect.h"
#include "engine/reflect/TypeBuilder.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace FuzzJson {

enum class Tier : std::uint8_t { Low, Mid = 3, High };
VT_ENUM(Tier, Low, Mid, High);

struct Span {
    VT_REFLECTABLE(Span);
    int From = 0;
    int To = 0;
};

struct Entry {
    VT_REFLECTABLE(Entry);
    std::string Name;
    std::int64_t Count = 0;
    double Weight = 0;
    bool On = false;
    Tier Level = Tier::Low;
    Engine::Vector3 Point;
    std::vector<int> Levels;
    std::vector<Span> Spans;
    std::map<std::string, float> Prices;
    std::map<int, std::string> Labels;
    std::optional<std::uint16_t> Small;
    Span Window;
    std::shared_ptr<Entry> Next;
};

VT_DESCRIBE(Span) {
    VT_STRUCT();
    VT_FIELD(From);
    VT_FIELD(To);
}

VT_DESCRIBE(Entry) {
    VT_FIELD(Name).FormerName("Title");
    VT_FIELD(Count);
    VT_FIELD(Weight);
    VT_FIELD(On);
    VT_FIELD(Level);
    VT_FIELD(Point);
    VT_FIELD(Levels);
    VT_FIELD(Spans);
    VT_FIELD(Prices);
    VT_FIELD(Labels);
    VT_FIELD(Small);
    VT_FIELD(Window);
    VT_FIELD(Next);
}

} // namespace FuzzJson

namespace {

using VT::Fuzz::Check;

// Written, read back and written again: the two texts agree.
void RoundTrip(const FuzzJson::Entry& entry, const Engine::JsonSettings& settings) {
    auto text = Engine::Json::Serialize(entry, settings);
    if (!text) {
        return; // nesting deeper than the limit
    }
    auto back = Engine::Json::Deserialize<FuzzJson::Entry>(*text, settings);
    Check(back.Ok());
    auto again = Engine::Json::Serialize(*back, settings);
    Check(again.Ok() && *again == *text);
}

void CheckExtracted(std::string_view text, int depth) {
    std::string cut = VT::JsonSerializationExtension::ExtractObject(text, depth);
    Check(cut == "{}" ||
          (cut.size() >= 2 && cut.front() == '{' && cut.back() == '}' && text.find(cut) != std::string_view::npos));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    VT::Fuzz::Quiet();
    std::string_view text(reinterpret_cast<const char*>(data), size);
    using VT::JsonSerializationExtension;

    Engine::JsonSettings shallow;
    shallow.MaxDepth = 8;
    if (auto entry = Engine::Json::Deserialize<FuzzJson::Entry>(text, shallow)) {
        RoundTrip(*entry, shallow);
    }
    if (auto entry = JsonSerializationExtension::Deserialize<FuzzJson::Entry>(text)) {
        auto written = JsonSerializationExtension::Serialize(*entry);
        Check(written.Ok());
        auto back = JsonSerializationExtension::Deserialize<FuzzJson::Entry>(*written);
        Check(back.Ok());
        auto again = JsonSerializationExtension::Serialize(*back);
        Check(again.Ok() && *again == *written);
    }
    FuzzJson::Entry kept;
    (void)JsonSerializationExtension::TryDeserialize(text, kept);
    (void)JsonSerializationExtension::Deserialize<std::vector<FuzzJson::Entry>>(text);
    std::shared_ptr<FuzzJson::Entry> owned;
    (void)JsonSerializationExtension::TryDeserialize(text, owned);
    (void)JsonSerializationExtension::Deserialize(text, Engine::TypeOf<FuzzJson::Entry>());

    auto frame = JsonSerializationExtension::Deserialize<VT::Packet<>>(text);
    if (frame) {
        (void)frame->payload.Dump();
        (void)Engine::Json::Deserialize<FuzzJson::Entry>(frame->payload, JsonSerializationExtension::ReaderSettings());
    }
    (void)JsonSerializationExtension::Deserialize<VT::Packet<FuzzJson::Entry>>(text);
    (void)VT::Config<FuzzJson::Entry>::Read(text);
    (void)VT::Config<std::string>::Read(text);
    (void)VT::Config<Engine::JsonValue>::Read(text);

    (void)VT::ConfigKey::Parse(text);
    for (int depth : {0, 1, 3}) {
        CheckExtracted(text, depth);
    }
    return 0;
}
