#pragma once

// Checks of the built-in game data (resources/DataContainers and resources/Localization): every file loads,
// and the records hold what the code relies on. Each problem names the file, the record and the rule.

#include "engine/json/DataAsset.h"

#include <memory>
#include <string>
#include <vector>

namespace VT::DataValidation {

struct Problem {
    std::string File;   // resource path of the asset ("DataContainers/Server/Cards/200002_Fireball")
    std::string Record; // the record's Id, or its class when it has none
    std::string Rule;   // what it breaks, in a sentence

    friend bool operator==(const Problem&, const Problem&) = default;
};

// "<file>: <record>: <rule>"
std::string ToString(const Problem& problem);

struct LoadedData {
    // Every asset under "DataContainers" of the current resources root, by asset path.
    std::vector<std::shared_ptr<Engine::DataAsset>> Records;
    // Files that did not load, with the loader's reason.
    std::vector<Problem> Problems;
};

// Loads every file under "DataContainers" as a data asset of its own class.
LoadedData LoadBuiltInData();

} // namespace VT::DataValidation
