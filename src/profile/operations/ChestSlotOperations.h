#pragma once

// The battle chest slots and their keys, the unlock timers, the amulet chests, the chest marks and the
// queue of chests waiting to be opened.

#include "data/profile/ChestData.h"
#include "profile/operations/AUpdateProfileOperation.h"
#include "profile/operations/ChestOperations.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace VT::Models {
class ChestModel;
}

namespace VT::Requests {

// Spreads the earned keys over the four slots, fullest chest first (ties by slot), the overflow going to the
// next; a slot without a chest that receives keys gets the next battle chest.
class PlayerSpendKeysRequest : public AUpdateProfileOperation {
public:
    // The keys added per slot index.
    std::function<void(std::array<std::int32_t, 4>)> OnKeysAdded;

    std::optional<std::vector<std::string>> Fields() const override {
        return {{"Chests", "CurrentChestKeys", "StartTomesOpen"}};
    }
    std::optional<Engine::Task<>> UpdateProfile(DataContainers::ProfileData& rod, UpdateComplete onComplete) override;
    void OnOperationComplete(bool success) override;

private:
    Engine::Task<> Run(DataContainers::ProfileData& rod, UpdateComplete onComplete);

    std::array<std::int32_t, 4> _added{};
};

// The next battle chest into a slot: the tutorial tomes, ten start chests, then the seeded cycle, whose
// positions advance with the chest (they reach the backend with the next whole save). Fails with four chests.
class PlayerAddNextBattleChestRequest : public AUpdateProfileOperation {
public:
    std::int32_t ChestIndex = -1;

    std::optional<std::vector<std::string>> Fields() const override { return {{"Chests"}}; }
    std::optional<Engine::Task<>> UpdateProfile(DataContainers::ProfileData& rod, UpdateComplete onComplete) override;

private:
    Engine::Task<> Run(DataContainers::ProfileData& rod, UpdateComplete onComplete);
};

class PlayerStartTomesRequest : public AUpdateProfileOperation {
public:
    std::optional<std::vector<std::string>> Fields() const override { return {{"StartTomesOpen"}}; }
    std::optional<Engine::Task<>> UpdateProfile(DataContainers::ProfileData& rod, UpdateComplete onComplete) override;
};

// Starts the unlock timer of a waiting slot chest or free tome. Only one chest unlocks at a time: a refusal
// is logged and succeeds without change (and reports no chest).
class PlayerAcquireChestRequest : public AUpdateProfileOperation {
public:
    std::string ChestGUID;
    std::function<void(std::shared_ptr<Models::ChestModel>)> OnSuccess;

    std::optional<std::vector<std::string>> Fields() const override { return {{"Chests"}}; }
    std::optional<Engine::Task<>> UpdateProfile(DataContainers::ProfileData& rod, UpdateComplete onComplete) override;
    void OnOperationComplete(bool success) override;

private:
    Engine::Task<> Run(DataContainers::ProfileData& rod, UpdateComplete onComplete);

    std::optional<DataContainers::ChestData> _chest;
};

// Unlocks a chest at once for the gems its remaining time costs; free once its timer has run out.
class PlayerUnlockChestRequest : public AUpdateProfileOperation {
public:
    std::string ChestGUID;
    bool SaveOpeningChest = false;
    // The gems missing.
    std::function<void(std::int32_t)> OnNotEnoughGems;
    std::function<void(std::shared_ptr<Models::ChestModel>)> OnSuccess;

    std::optional<std::string> SenderType() const override {
        return FullClassName() + " " + (SaveOpeningChest ? "SetOpeningChestId" : "");
    }
    std::optional<Engine::Task<>> UpdateProfile(DataContainers::ProfileData& rod, UpdateComplete onComplete) override;
    void OnOperationComplete(bool success) override;

private:
    Engine::Task<> Run(DataContainers::ProfileData& rod, UpdateComplete onComplete);

    std::optional<DataContainers::ChestData> _chest;
};

// The adder of a ready chest record.
class PlayerAddChestRequest : public AddChestRequestBase {
public:
    PlayerAddChestRequest(DataContainers::ChestData chest, DataContainers::ChestType type)
        : AddChestRequestBase(type, false), _chest(std::move(chest)) {}

protected:
    DataContainers::ChestData GetChest(DataContainers::ProfileData&) override { return _chest; }

private:
    DataContainers::ChestData _chest;
};

// Moves the first queued chest into the opening one; an empty queue fails.
class PutOpeningChestFromQueue : public AUpdateProfileOperation {
public:
    std::function<void(bool)> OnSuccess;

    std::optional<std::vector<std::string>> Fields() const override { return {{"OpeningChestList", "OpeningChest"}}; }
    std::optional<std::string> SenderType() const override { return ClassName(); }
    std::optional<Engine::Task<>> UpdateProfile(DataContainers::ProfileData& rod, UpdateComplete onComplete) override;
    void OnOperationComplete(bool success) override;
};

class PlayerAddGettedChestCountRequest : public AUpdateProfileOperation {
public:
    std::optional<std::vector<std::string>> Fields() const override { return {{"GettedTomesCount"}}; }
    std::optional<Engine::Task<>> UpdateProfile(DataContainers::ProfileData& rod, UpdateComplete onComplete) override;
};

// One-time migration of the slot chests' animation flags into AnimatedChests.
class PlayerChangeAnimatedChestsRequest : public AUpdateProfileOperation {
public:
    std::optional<std::vector<std::string>> Fields() const override { return {{"AnimatedChests", "ChestDataVersion"}}; }
    std::optional<Engine::Task<>> UpdateProfile(DataContainers::ProfileData& rod, UpdateComplete onComplete) override;
};

class PlayerChangeChestAnimationStatusRequest : public AUpdateProfileOperation {
public:
    std::string GUID;
    // Not consulted: a shown animation is only ever added.
    bool AnimationStatus = false;

    std::optional<std::vector<std::string>> Fields() const override { return {{"AnimatedChests"}}; }
    std::optional<std::string> SenderType() const override { return FullClassName(); }
    std::optional<Engine::Task<>> UpdateProfile(DataContainers::ProfileData& rod, UpdateComplete onComplete) override;
};

} // namespace VT::Requests
