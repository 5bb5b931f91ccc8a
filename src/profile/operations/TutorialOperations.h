#pragma once

// The tutorial's progress in the profile (big stage, menu step, finishing date) and its scripted chests,
// keys and deck cards.

#include "data/profile/ChestData.h"
#include "profile/operations/AUpdateProfileOperation.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace VT::DataContainers {
class ChestServerData;
}

namespace VT::Requests {

// Reaching the required stage (re)writes the finishing date; jumping past it writes the date only once.
class TutorialSaveBigStepRequest : public AUpdateProfileOperation {
public:
    std::int32_t StepId = 0;

    // Sets the stage and applies the finishing-date rule.
    static void SaveBigStep(DataContainers::ProfileData& rod, std::int32_t stage);

    std::optional<std::vector<std::string>> Fields() const override {
        return {{"Tutorial_Big_State", "TutorialFinishingDate"}};
    }
    std::optional<std::string> SenderType() const override { return FullClassName(); }
    std::optional<Engine::Task<>> UpdateProfile(DataContainers::ProfileData& rod, UpdateComplete onComplete) override;
};

// The menu step, and the big stage when given (a finishing date written here goes with a later save).
class TutorialSaveStepRequest : public AUpdateProfileOperation {
public:
    std::string UITutorialStepId;
    std::optional<std::string> TutorialBigStepId;

    std::optional<std::vector<std::string>> Fields() const override {
        return {{"UI_Tutorial_Step", "Tutorial_Big_State"}};
    }
    std::optional<std::string> SenderType() const override { return FullClassName(); }
    std::optional<Engine::Task<>> UpdateProfile(DataContainers::ProfileData& rod, UpdateComplete onComplete) override;
};

class TutorialUpdateRequest : public AUpdateProfileOperation {
public:
    std::int32_t TutorialBigState = 0;

    std::optional<std::vector<std::string>> Fields() const override { return {{"Tutorial_Big_State"}}; }
    std::optional<Engine::Task<>> UpdateProfile(DataContainers::ProfileData& rod, UpdateComplete onComplete) override;
};

class TutorialResetRequest : public AUpdateProfileOperation {
public:
    static constexpr const char* FirstStep = "1_-1_BattleWindow_WaitMainMenuLoaded";

    std::optional<std::vector<std::string>> Fields() const override {
        return {{"Tutorial_Big_State", "UI_Tutorial_Step"}};
    }
    std::optional<Engine::Task<>> UpdateProfile(DataContainers::ProfileData& rod, UpdateComplete onComplete) override;
};

class TutorialAddChestKeyRequest : public AUpdateProfileOperation {
public:
    std::int32_t KeyCount = 0;

    std::optional<std::vector<std::string>> Fields() const override { return {{"CurrentChestKeys"}}; }
    std::optional<Engine::Task<>> UpdateProfile(DataContainers::ProfileData& rod, UpdateComplete onComplete) override;
};

// Adds the cards to the active deck (at most six) and makes the first three decks copies of it.
class TutorialAddActiveCardsRequest : public AUpdateProfileOperation {
public:
    static constexpr std::size_t MaxActiveCards = 6;

    std::vector<std::string> AddedCardIds;

    std::optional<std::string> SenderType() const override { return FullClassName(); }
    std::optional<Engine::Task<>> UpdateProfile(DataContainers::ProfileData& rod, UpdateComplete onComplete) override;
};

// A tutorial chest of the type with three keys; OnComplete gets the free slot.
class TutorialAddTomeRequest : public AUpdateProfileOperation {
public:
    std::shared_ptr<DataContainers::ChestServerData> ChestData;
    DataContainers::ChestType ChestType = DataContainers::ChestType::Common;
    std::function<void(std::int32_t)> OnComplete;

    // The lowest slot no chest holds; 0 when all four are taken.
    static std::int32_t FreeSlot(const DataContainers::ProfileData& rod);

    std::optional<Engine::Task<>> UpdateProfile(DataContainers::ProfileData& rod, UpdateComplete onComplete) override;
    void OnOperationComplete(bool success) override;

private:
    Engine::Task<> Run(DataContainers::ProfileData& rod, UpdateComplete onComplete);

    std::int32_t _slot = 0;
};

// A scripted tutorial chest with fixed contents in slot 0.
class TutorialNewTomeStepRequest : public AUpdateProfileOperation {
public:
    std::string ChestId;
    // Card id and count, in order.
    std::vector<std::pair<std::string, std::int32_t>> Cards;
    std::int32_t SoftCurrencyCount = 0;
    std::int32_t HardCurrencyCount = 0;
    bool WithClear = false;
    std::function<void(std::int32_t)> OnComplete;

    std::optional<Engine::Task<>> UpdateProfile(DataContainers::ProfileData& rod, UpdateComplete onComplete) override;
    void OnOperationComplete(bool success) override;

private:
    Engine::Task<> Run(DataContainers::ProfileData& rod, UpdateComplete onComplete);

    std::int32_t _slot = 0;
};

} // namespace VT::Requests
