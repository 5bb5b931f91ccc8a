#pragma once

#include "engine/json/DataAsset.h"
#include "engine/reflect/Reflect.h"

#include <string>
#include <vector>

namespace VT {

// One language of the backend's localization document: the language name and a JSON object of key to
// text (the shape of a language file), carried as a string.
struct LocalizationData {
    VT_REFLECTABLE(LocalizationData);
    std::string Id;
    std::string Text;
};

// The backend's localization document: texts that override or add to the built-in ones per language.
class LocalizationsServerData : public Engine::DataAsset {
    VT_REFLECTABLE(LocalizationsServerData);

public:
    std::vector<LocalizationData> LocalizationDictionary;
};

} // namespace VT
