// Arbitrary text as the backend's balance document laid over the build's own records (every step of the
// overlay: single records, offers, keyed records and buffs, card meta, tutorial steps; all or nothing), and
// as the networking document merged over the built-in networking record. A document the overlay refuses must
// leave every record as it was. Nothing may crash, leak or read out of bounds.

#include "FuzzSupport.h"

#include "core/merge/MergeUtility.h"
#include "data/balance/BalanceRegistryData.h"
#include "data/json/DataAssets.h"
#include "data/json/JsonSerializationExtension.h"
#include "data/records/EngineNetworkingServerData.h"
#include "data/records/PlayerServerData.h"
#include "data/records/RecordsRegistryData.h"
#include "engine/json/Json.h"
#include "engine/resources/Resources.h"

#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <string_view>

namespace {

using namespace VT;
namespace DC = VT::DataContainers;

// The hero record's text: a refused document must leave it (like every record) unchanged.
std::string HeroText() {
    const auto hero = RecordsRegistryData::PlayerServerData();
    auto written = hero ? DataAssets::Write(*hero) : Engine::JsonResult<std::string>(std::string());
    return written ? *written : std::string();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool ready = [] {
        Fuzz::Quiet();
        Engine::Resources::SetRoot(std::string(VT_SOURCE_DIR) + "/resources");
        return true;
    }();
    (void)ready;
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    if (auto document = Engine::JsonValue::Parse(text)) {
        const std::string before = HeroText();
        if (!BalanceRegistryData::SetDynamic(*document)) {
            Fuzz::Check(HeroText() == before);
        }
    }
    if (auto fetched = JsonSerializationExtension::Deserialize<DC::EngineNetworkingServerData>(text)) {
        if (auto builtIn =
                Engine::Resources::Load<DC::EngineNetworkingServerData>(DC::EngineNetworkingServerData::BuiltInPath)) {
            try {
                MergeUtility::Merge(builtIn.get(), &*fetched);
            } catch (const std::exception&) {
                // a merge error is the caller's to report
            }
        }
    }
    return 0;
}
