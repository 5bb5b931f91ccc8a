#pragma once

// The set-up the daily operations' tests share: game-data writers for rewards, gifts and the common quest
// record, and a capture of the error lines logged.

#include "profile/model/test/ProfileFixture.h"
#include "profile/operations/test/OperationTesting.h"

#include "data/profile/ProfileData.h"
#include "engine/log/Log.h"

#include <string>
#include <vector>

namespace VT::ProfileTest {

// Every error line logged while it lives.
struct ErrorLog {
    std::vector<std::string> lines;
    int id = Engine::Log::AddListener([this](const Engine::LogEntry& entry) {
        if (entry.Level >= Engine::LogLevel::Error) {
            lines.push_back(entry.Message);
        }
    });
    ~ErrorLog() { Engine::Log::RemoveListener(id); }
    bool Has(const std::string& text) const {
        for (const auto& line : lines) {
            if (line.find(text) != std::string::npos) {
                return true;
            }
        }
        return false;
    }
};

struct DailyFixture : ProfileFixture {
    Requests::Testing::StaticsReset statics;
    Requests::Testing::OperationRuntime engine;
    Requests::Testing::FakeServerClock serverClock;
    Requests::Testing::CurrencyLog log;
    std::vector<std::string>& currency = log.values;
    ErrorLog errors;
    DataContainers::ProfileData record;

    // Type: Card 0, Currency 1, QuestPoint 2; price type: Gem 0, Gold 1.
    void Reward(const std::string& id, int type, const std::string& members = "") const {
        Asset("DataContainers/Server/DailyQuests/Rewards/" + id, "VT.DataContainers.DailyQuestRewardServerData",
              "\"Id\": \"" + id + "\", \"Type\": " + std::to_string(type) + (members.empty() ? "" : ", " + members));
    }
    // Type: Card 0, Currency 1, Chest 2.
    void Gift(const std::string& id, int type, const std::string& members = "") const {
        Asset("DataContainers/Server/DailyQuests/Gifts/" + id, "VT.DataContainers.DailyQuestGiftServerData",
              "\"Id\": \"" + id + "\", \"Type\": " + std::to_string(type) + (members.empty() ? "" : ", " + members));
    }
    void Common(const std::string& members) const {
        Asset("DataContainers/Server/DailyQuests/Common", "VT.DataContainers.DailyQuestCommonServerData",
              "\"Id\": \"common\", " + members);
    }
};

} // namespace VT::ProfileTest
