// Arbitrary text as a language file and as the backend's localization document (the document itself, and
// the same text as its entry for the selected language), then the look-ups the screens make: texts,
// counted texts by the language's plural rule, and dates in the culture the file names. Nothing may crash,
// leak or read out of bounds.

#include "FuzzSupport.h"

#include "data/json/JsonSerializationExtension.h"
#include "data/localization/Localization.h"
#include "data/localization/LocalizationsServerData.h"
#include "engine/resources/Paths.h"
#include "engine/resources/Resources.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace VT;
    static const bool ready = [] {
        Fuzz::Quiet();
        Fuzz::WriteScratch("Localization/English.json", R"({"Culture": "en-US"})");
        Engine::Resources::SetRoot(Fuzz::ScratchRoot().string());
        Engine::Paths::SetPersistentDataPath((Fuzz::ScratchRoot() / "data").string());
        return true;
    }();
    (void)ready;
    const std::string text(reinterpret_cast<const char*>(data), size);

    Fuzz::WriteScratch("Localization/English.json", text);
    Engine::Resources::UnloadAll();
    auto document = std::make_shared<LocalizationsServerData>();
    document->LocalizationDictionary.push_back({"English", text});
    (void)Localization::SetDynamic(document);
    if (auto read = JsonSerializationExtension::Deserialize<LocalizationsServerData>(text)) {
        (void)Localization::SetDynamic(std::make_shared<LocalizationsServerData>(*read));
    }

    for (std::string_view key : {"A", "COUNT", "Culture", ""}) {
        (void)Localization::GetText(key);
        (void)Localization::GetKeyExists(key);
        for (int count : {0, 1, 2, 5, 21, -3}) {
            (void)Localization::GetPlural(key, count, "; ");
        }
    }
    (void)Localization::GetCulture();
    (void)Localization::ToDate(DateTime(2024, 2, 29, 13, 5, 9, 0, DateTimeKind::Utc));
    (void)Localization::ToTime(DateTime(2024, 2, 29, 13, 5, 9, 0, DateTimeKind::Utc));
    (void)Localization::GetLocalizatedTime(TimeSpan(1, 3, 0, 0));
    return 0;
}
