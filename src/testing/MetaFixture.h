#pragma once

// The test set-up of the meta records: a resource tree of built-in records written per test (the meta
// records and the card, upgrade, nickname and avatar records they read) and a fresh registry.

#include "data/registry/RegistryData.h"
#include "testing/SoftReset.h"
#include "engine/resources/Resources.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace VT::MetaTest {

struct MetaFixture : ::testing::Test {
    Engine::Testing::TempDir root;

    MetaFixture() {
        root.Write("Localization/English.json", "{\"Culture\": \"en-US\"}");
        Engine::Resources::SetRoot(root.Path().string());
        RegistryData::Holder();
        Testing::SimulateSoftReset();
    }
    ~MetaFixture() override { Engine::Resources::SetRoot({}); }

    // A built-in record of the class (its "$type" name without the module) with the members (JSON object
    // members, without braces).
    void Asset(std::string_view path, std::string_view type, std::string_view members) const {
        std::string text = "{\"$type\": \"" + std::string(type) + ", VT.DataContainer\"";
        if (!members.empty()) {
            text += ", " + std::string(members);
        }
        root.Write(std::string(path) + ".json", text + "}");
    }
    void RemoveAsset(std::string_view path) const { std::filesystem::remove(root / (std::string(path) + ".json")); }
    // Everything is read from the files again, as after a soft reset.
    static void Reload() {
        Engine::Resources::UnloadAll();
        Testing::SimulateSoftReset();
    }
    void Localize(std::string_view texts) const {
        root.Write("Localization/English.json", "{\"Culture\": \"en-US\", " + std::string(texts) + "}");
        Reload();
    }

    // A card record named "NAME_<id>"; `members` adds members such as "\"Hide\": true".
    void Card(const std::string& id, int rarity, int unlockedInLeague = 0, const std::string& members = "") const {
        Asset("DataContainers/Server/Cards/" + id, "VT.DataContainers.CardServerData",
              "\"Id\": \"" + id + "\", \"NameId\": \"NAME_" + id + "\", \"Rarity\": " + std::to_string(rarity) +
                  ", \"UnlockedInLeague\": " + std::to_string(unlockedInLeague) +
                  (members.empty() ? "" : ", " + members));
    }
    void UpgradeCounts(const std::string& common, const std::string& rare, const std::string& epic,
                       const std::string& legendary) const {
        Asset("DataContainers/Server/UpgradeCardBalance", "VT.DataContainers.CardUpgradeServerData",
              "\"CommonCount\": " + common + ", \"RareCount\": " + rare + ", \"EpicCount\": " + epic +
                  ", \"LegendaryCount\": " + legendary);
    }
    void Nicknames(const std::string& names) const {
        Asset("DataContainers/Application/AI/BotNicknames", "VT.DataContainers.BotNicknames", "\"Names\": " + names);
    }
    void Avatars(int count) const {
        std::string list;
        for (int i = 0; i < count; ++i) {
            list += (i ? ", " : "") + std::string("{\"Id\": \"avatar") + std::to_string(i) + "\"}";
        }
        Asset("DataContainers/Application/Avatars/AvatarData", "VT.DataContainers.AvatarList",
              "\"Avatars\": [" + list + "]");
    }
};

} // namespace VT::MetaTest
