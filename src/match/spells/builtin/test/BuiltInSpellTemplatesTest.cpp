#include "match/spells/builtin/BuiltInSpellTemplates.h"

#include "engine/core/ObjectTemplates.h"
#include "engine/log/Log.h"
#include "engine/net/NetworkIdentity.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace VT::Gameplay::Abilities {
namespace {

// Every built-in card's spell template exists but these. Melee and spirit haste are behaviours every avatar
// carries, not deck spells. The game has no spells yet for the hoofstomp, mystery-of-enigma and puppet super
// abilities, nor for the surge, whose card data has no cone.
const std::set<std::string> CardsWithoutSpell = {
    "200044_SpiritHaste Spells/SpiritHaste",          "200045_Melee Templates/Abilities/Melee",
    "200047_Hoofstomp Templates/Abilities/Hoofstomp", "200049_MysteryOfEnigma Templates/Abilities/MysteryOfEnigma",
    "200054_Surge Templates/Abilities/Surge",         "200059_Puppet Templates/Abilities/Puppet",
};

TEST(BuiltInSpellTemplatesTest, EveryBuiltInCardsSpellIsRegisteredForTheNetwork) {
    const Engine::LogCapture log;
    RegisterBuiltInSpellTemplates();
    RegisterBuiltInSpellTemplates(); // a second call changes nothing
    // The bots' parts complete templates by path: each finds its template.
    EXPECT_EQ(log.Messages(Engine::LogLevel::Error), std::vector<std::string>{});

    std::set<std::string> missing;
    const std::filesystem::path cards =
        std::filesystem::path(VT_SOURCE_DIR) / "resources" / "DataContainers" / "Server" / "Cards";
    for (const auto& entry : std::filesystem::directory_iterator(cards)) {
        if (entry.path().extension() != ".json") {
            continue;
        }
        std::ifstream file(entry.path());
        const nlohmann::json card = nlohmann::json::parse(file, nullptr, false);
        ASSERT_FALSE(card.is_discarded()) << entry.path();
        const std::string path = card.value("AbilityBehaviourPrefabPath", std::string());
        if (path.empty()) {
            continue;
        }
        const auto& network = Engine::NetworkTemplatePaths();
        if (!Engine::ObjectTemplates::Contains(path) ||
            std::find(network.begin(), network.end(), path) == network.end()) {
            missing.insert(entry.path().stem().string() + " " + path);
        }
    }
    EXPECT_EQ(missing, CardsWithoutSpell);
}

} // namespace
} // namespace VT::Gameplay::Abilities
