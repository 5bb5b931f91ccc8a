#pragma once

// The test set-up of the profile models and operations: the meta records' resource tree (a fresh registry
// per test) with writers for the game data the profile reads.

#include "testing/MetaFixture.h"

#include <string>
#include <utility>
#include <vector>

namespace VT::ProfileTest {

struct ProfileFixture : MetaTest::MetaFixture {
    // Leagues in road order, each (GUID, stage ranges); all of them standard leagues. Each league gets its
    // metadata with the name id "<guid>_name".
    // `roadMembers` adds members of the road record, such as "\"FallDelta\": 20".
    void TrophyRoad(const std::vector<std::pair<std::string, std::vector<std::pair<int, int>>>>& leagues,
                    const std::string& roadMembers = "") const {
        std::string refs;
        int number = 0;
        for (const auto& [guid, stages] : leagues) {
            std::string ranges;
            for (const auto& [x1, x2] : stages) {
                ranges += (ranges.empty() ? "" : ", ") + std::string("{\"X1\": ") + std::to_string(x1) +
                          ", \"X2\": " + std::to_string(x2) + "}";
            }
            const std::string path = "DataContainers/Server/TrophyRoad/Leagues/" + guid;
            Asset(path, "VT.DataContainers.TrophyRoad.NewLeagueServerData",
                  "\"GUID\": \"" + guid + "\", \"Number\": " + std::to_string(number++) + ", \"Stages\": [" + ranges +
                      "]");
            Asset("DataContainers/Server/TrophyRoad/Meta/" + guid, "VT.DataContainers.TrophyRoad.LeagueMetaData",
                  "\"Id\": \"" + guid + "\", \"NameId\": \"" + guid + "_name\"");
            refs += (refs.empty() ? "" : ", ") + std::string("{\"$ref\": \"") + path + "\"}";
        }
        Asset("DataContainers/Server/TrophyRoad/TrophyRoadServerData",
              "VT.DataContainers.TrophyRoad.TrophyRoadServerData",
              "\"StandartLeagues\": [" + refs + "]" + (roadMembers.empty() ? "" : ", " + roadMembers));
    }
    // Three leagues of three stages each.
    void ThreeLeagues(const std::string& roadMembers = "") const {
        TrophyRoad({{"wood", {{0, 99}, {100, 199}, {200, 299}}},
                    {"bronze", {{300, 399}, {400, 499}, {500, 599}}},
                    {"silver", {{600, 699}, {700, 799}, {800, 899}}}},
                   roadMembers);
    }
    void ChestType(const std::string& id, const std::string& members = "") const {
        Asset("DataContainers/Server/Chests/" + id, "VT.DataContainers.ChestServerData",
              "\"Id\": \"" + id + "\", \"CanContainCards\": false" + (members.empty() ? "" : ", " + members));
    }
    void ChestController(float gemsPerTenMinutes) const {
        Asset("DataContainers/Server/ChestControllerData", "VT.DataContainers.ChestControllerData",
              "\"EarlyOpenCurrencyAmountPerTenMinutes\": " + std::to_string(gemsPerTenMinutes));
    }
    void PlayerApplication(int teamBattleLeague) const {
        Asset("DataContainers/Application/PlayerApplicationData", "VT.DataContainers.PlayerApplicationData",
              "\"TeamBattleRequiredLeagueNumber\": " + std::to_string(teamBattleLeague));
    }
    void GameReviews(int matchesCount) const {
        Asset("DataContainers/Server/GameReviewsWindowData", "VT.DataContainers.GameReviewsWindowData",
              "\"MatchesCount\": " + std::to_string(matchesCount));
    }
    // A quest record; `members` such as "\"IsTime\": true, \"Easy\": [90]".
    void Quest(const std::string& id, int type, const std::string& members = "") const {
        Asset("DataContainers/Server/DailyQuests/Quests/" + id, "VT.DataContainers.DailyQuestServerData",
              "\"Id\": \"" + id + "\", \"Type\": " + std::to_string(type) + (members.empty() ? "" : ", " + members));
    }
    void Difficulty(const std::string& id, int difficulty) const {
        Asset("DataContainers/Server/DailyQuests/Difficulties/" + id,
              "VT.DataContainers.DailyQuestDifficultyServerData",
              "\"Id\": \"" + id + "\", \"Difficulty\": " + std::to_string(difficulty));
    }
    void CommonQuestData(int retakePrice) const {
        Asset("DataContainers/Server/DailyQuests/Common", "VT.DataContainers.DailyQuestCommonServerData",
              "\"Id\": \"common\", \"RetakePrice\": " + std::to_string(retakePrice));
    }
};

} // namespace VT::ProfileTest
