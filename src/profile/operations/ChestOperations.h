#pragma once

// The last steps of a chest: opening (crediting what the chest holds), the next free tome, adding a chest of
// a type, the quest chest cycle, and the marker of the chest being opened.

#include "data/profile/ChestData.h"
#include "profile/operations/AUpdateProfileOperation.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace VT::DataContainers {
class ChestServerData;
}

namespace VT::Models {
class ChestModel;
}

namespace VT::Requests {

// An empty GUID clears the opening chest (the queue stays); else the chest becomes the opening one, or joins
// the queue when another is opening. A chest already opening or queued changes nothing. Always succeeds.
class SetOpeningChestId : public AUpdateProfileOperation {
public:
    std::string NewChestGUID;
    DataContainers::ChestType NewChestType = DataContainers::ChestType::Common;

    std::optional<Engine::Task<>> UpdateProfile(DataContainers::ProfileData& rod, UpdateComplete onComplete) override;
};

// Base of the chest adders: a Bought chest joins BoughtChests, a Common one Chests while it holds fewer than
// four; others are not stored. With setOpening the chest is also marked as the one being opened.
class AddChestRequestBase : public AUpdateProfileOperation {
public:
    static constexpr std::size_t ChestSlots = 4;

    std::optional<std::vector<std::string>> Fields() const override { return {{"Chests", "BoughtChests"}}; }
    std::optional<Engine::Task<>> UpdateProfile(DataContainers::ProfileData& rod, UpdateComplete onComplete) override;

protected:
    AddChestRequestBase(DataContainers::ChestType type, bool setOpening) : _type(type), _setOpening(setOpening) {}
    virtual DataContainers::ChestData GetChest(DataContainers::ProfileData& rod) = 0;

private:
    Engine::Task<> Run(DataContainers::ProfileData& rod, UpdateComplete onComplete);

    DataContainers::ChestType _type;
    bool _setOpening;
};

// A chest of the type, made for the profile's cards and league, in the given state (the gift window's).
class PlayerCreateAndAddChestRequest : public AddChestRequestBase {
public:
    PlayerCreateAndAddChestRequest(std::shared_ptr<DataContainers::ChestServerData> chestType,
                                   DataContainers::ChestType type, DataContainers::ChestSource source,
                                   DataContainers::ChestState state, bool setOpening);

protected:
    DataContainers::ChestData GetChest(DataContainers::ProfileData& rod) override;

private:
    std::shared_ptr<DataContainers::ChestServerData> _chestType;
    DataContainers::ChestSource _source;
    DataContainers::ChestState _state;
};

// Opens an unlocked chest: credits its gold, gems and cards, takes it from its place and clears the opening
// marker on every path. A missing, not unlocked or unknown chest credits nothing and still succeeds.
class PlayerHarvestChestRequest : public AUpdateProfileOperation {
public:
    std::string ChestGUID;
    DataContainers::ChestType ChestType = DataContainers::ChestType::Common;
    std::function<void(std::shared_ptr<Models::ChestModel>)> OnSuccess;

    // A nested run of it resets the opening chest to none.
    static std::shared_ptr<SetOpeningChestId> ClearOpeningChest();

    std::optional<std::string> SenderType() const override { return "SetOpeningChestId, " + ClassName(); }
    std::optional<Engine::Task<>> UpdateProfile(DataContainers::ProfileData& rod, UpdateComplete onComplete) override;
    void OnOperationComplete(bool success) override;

private:
    Engine::Task<> Run(DataContainers::ProfileData& rod, UpdateComplete onComplete);
    static void CreditCards(DataContainers::ProfileData& rod, const DataContainers::ChestData& chest,
                            std::int32_t counter, const std::string& value, const std::optional<std::string>& window);
    // Takes the chest from its place by kind; false when a nested step fails.
    Engine::Task<> Remove(DataContainers::ProfileData& rod, const DataContainers::ChestData& chest, bool& removed);

    std::optional<DataContainers::ChestData> _chest;
};

// The next free tome: the first ever is unlocked at once; in a cycle of four the tomes unlock one unlock
// duration after the previous was opened, and the one after the third waits for the next server day.
// Fails while a free tome exists.
class PlayerProcessFreeChestRequest : public AUpdateProfileOperation {
public:
    static constexpr std::int32_t TomesInCycle = 4;

    std::function<void(std::shared_ptr<Models::ChestModel>)> OnGenerateFreeTome;

    std::optional<std::vector<std::string>> Fields() const override { return {{"FreeTome", "FreeTomesOpen"}}; }
    std::optional<Engine::Task<>> UpdateProfile(DataContainers::ProfileData& rod, UpdateComplete onComplete) override;
    void OnOperationComplete(bool success) override;

private:
    Engine::Task<> Run(DataContainers::ProfileData& rod, UpdateComplete onComplete);
};

// Appends an amulet chest of the kill chest type: Acquired, unlocking one unlock duration after the last one
// (at once when it is the first). Fails when KillsMaxChests are held.
class PlayerAddKillChestRequest : public AUpdateProfileOperation {
public:
    std::optional<std::vector<std::string>> Fields() const override { return {{"ChestsForKills"}}; }
    std::optional<std::string> SenderType() const override { return FullClassName(); }
    std::optional<Engine::Task<>> UpdateProfile(DataContainers::ProfileData& rod, UpdateComplete onComplete) override;

private:
    Engine::Task<> Run(DataContainers::ProfileData& rod, UpdateComplete onComplete);
};

// The chest's ChestIndex; fails for an unknown chest. OnSuccess gets the outcome.
class SetChestIndexRequest : public AUpdateProfileOperation {
public:
    std::string ChestGUID;
    std::int32_t ChestIndex = 0;
    std::function<void(bool)> OnSuccess;

    std::optional<Engine::Task<>> UpdateProfile(DataContainers::ProfileData& rod, UpdateComplete onComplete) override;
    void OnOperationComplete(bool success) override;
};

// Unlocks the quest chest once enough quest points are collected, or makes the next one (two start chests,
// then the seeded cycle). Always succeeds.
class DailyQuestProcessChestRequest : public AUpdateProfileOperation {
public:
    std::function<void()> OnChestCreated;
    bool ShowLogs = false;

    std::optional<Engine::Task<>> UpdateProfile(DataContainers::ProfileData& rod, UpdateComplete onComplete) override;

private:
    Engine::Task<> Run(DataContainers::ProfileData& rod, UpdateComplete onComplete);
};

} // namespace VT::Requests
