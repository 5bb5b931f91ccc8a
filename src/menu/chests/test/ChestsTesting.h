/*
 * Shares one fixture between the menu tests. Its constructor writes small JSON assets into a
 * temporary folder, points the resource loader there and installs a recording operation queue and
 * a hand-driven pop-up queue. A test edits `record`, and the model learns of it through
 * profile->UpdateFrom. Operations stay in Pending until Settle runs them on that same record and
 * refreshes the model from it. The runtime's clock moves through Frames and Seconds, and the
 * destructor takes the global hooks away again.
 */
#pragma once

// The chests unit as the client's menu builds it (AddChests), over a profile edited by a queue that runs
// each profile operation on the stored record when the test settles, with the internet connection and the
// pop-up queue set by hand.

#include "app/Telemetry.h"
#include "app/audio/UISound.h"
#include "core/observables/ObservableValue.h"
#include "data/profile/ProfileData.h"
#include "data/registry/RegistryData.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/log/Log.h"
#include "engine/resources/Resources.h"
#include "engine/time/Clock.h"
#include "engine/ui/RectTransform.h"
#include "menu/cards/currency/CurrencyUnit.h"
#include "menu/chests/CheckContinueChestHarvest.h"
#include "menu/chests/ChestHarvestWindow.h"
#include "menu/chests/ChestsUnit.h"
#include "menu/chests/LootboxManagerModel.h"
#include "menu/chests/RewardItems.h"
#include "menu/shell/WaitingWindowsManager.h"
#include "profile/facade/PlayerClientDataAdapter.h"
#include "profile/model/ChestModel.h"
#include "profile/model/Profile.h"
#include "profile/model/ProfileModel.h"
#include "profile/operations/AUpdateProfileOperation.h"
#include "profile/operations/test/OperationTesting.h"
#include "testing/SoftReset.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace VT::MainMenu::Lootbox::Testing {

// Reports a connection from the start, since StatusValue begins at Yes. Probe does nothing, so the
// status changes only when a test sets the public StatusValue.
class FakeInternet final : public IInternetConnectionProbe {
public:
    ObservableValue<ITelemetryService*>& TelemetryService() override { return _service; }
    IReadOnlyObservable<std::shared_ptr<const AggregateException>>& LastProbeErrors() override { return _errors; }
    IReadOnlyObservable<bool>& IsProbingNow() override { return _probing; }
    void Probe() override {}
    IReadOnlyObservable<ConnectionStatus>& Status() override { return StatusValue; }
    ObservableConnectionStatus StatusValue{ConnectionStatus::Yes};

private:
    ObservableValue<ITelemetryService*> _service{nullptr};
    ObservableAggregateException _errors{nullptr};
    ObservableBoolean _probing{false};
};

// The pop-up queue: keeps what is added; the test hands out the turns.
class FakeWaitingWindows final : public Engine::MonoBehaviour, public Shell::IWaitingWindowsManager {
public:
    // Added is the full history, with one entry per AddWindow call, and Turn does not shorten it;
    // Waiting holds the windows that have not had their turn. Neither list owns its windows, so
    // Turn must not be called for a window that has been destroyed while it waited.
    std::vector<Shell::IWaitingWindow*> Added;
    std::deque<Shell::IWaitingWindow*> Waiting;

    void AddWindow(Shell::IWaitingWindow& window) override {
        Added.push_back(&window);
        Waiting.push_back(&window);
    }
    bool IsHaveWindows() const override { return !Waiting.empty(); }
    // The next pop-up's turn; false when none waits.
    bool Turn() {
        if (Waiting.empty()) {
            return false;
        }
        Shell::IWaitingWindow* window = Waiting.front();
        Waiting.pop_front();
        // The entry has left the queue by now, so IsHaveWindows, if asked during ShowWindow,
        // answers for the windows behind this one.
        window->Opened(true);
        window->ShowWindow();
        return true;
    }
};

// Cards: "201" common, "202" rare, "203" epic, "204" legendary. Chests: "400001" (kind "tome_adept", an hour
// to unlock) and the amulet tome "400002".
struct ChestsFixture : ::testing::Test {
    // Members are built from top to bottom and destroyed in reverse. `clock` must stand before
    // `runtime`, whose initializer reads it, and `statics`, being first, goes last, after the
    // runtime and the temporary folder.
    Requests::Testing::StaticsReset statics;
    FakeInternet internet;
    Requests::Testing::FakeServerClock serverClock;
    Engine::Testing::TempDir root;
    std::shared_ptr<Engine::ManualClock> clock = std::make_shared<Engine::ManualClock>();
    Engine::Runtime runtime{clock};
    Engine::LogCapture log;
    std::shared_ptr<ProfileModel> profile = std::make_shared<ProfileModel>();
    // Plays the stored profile. Changing it has no effect on the model until UpdateFrom is called,
    // so a test can change several fields and deliver them as one update.
    DataContainers::ProfileData record;
    FakeWaitingWindows* popups = nullptr;

    // Executed shares each operation for later inspection, while Pending holds the entry with its
    // callbacks until Settle takes it. Nothing runs on queueing, so a test can look at a request
    // before it has touched the record.
    struct Queue final : Requests::IProfileOperationQueue {
        std::vector<std::shared_ptr<Requests::AUpdateProfileOperation>> Executed;
        std::deque<Requests::ProfileOperationQueue::Entry> Pending;
        void QueueForProcessing(std::shared_ptr<Requests::AUpdateProfileOperation> operation,
                                Requests::ProfileUpdatedCallback updated,
                                Requests::PersistedCallback persisted) override {
            // Copied first, because the next line moves `operation` away; in the reverse order a
            // null pointer would be recorded.
            Executed.push_back(operation);
            Pending.push_back({std::move(operation), std::move(updated), std::move(persisted)});
        }
    } queue;

    // Wraps the members in a typed JSON object, so callers pass only what stands between the
    // braces. Type CardServerData with the member "Id": "201" gives {"$type":
    // "VT.DataContainers.CardServerData, VT.DataContainer", "Id": "201"}. The members must not be
    // empty, or a comma would be left before the closing brace.
    void Asset(const std::string& path, const std::string& type, const std::string& members) const {
        root.Write(path + ".json",
                   R"({"$type": "VT.DataContainers.)" + type + R"(, VT.DataContainer", )" + members + "}");
    }

    ChestsFixture() {
        root.Write("Localization/English.json", "{\"Culture\": \"en-US\"}");
        const char* rarities[] = {"201", "202", "203", "204"};
        for (int rarity = 0; rarity < 4; ++rarity) {
            // The loop index is also the rarity, so "201" gets 0 and "204" gets 3.
            Asset(std::string("DataContainers/Server/Cards/") + rarities[rarity], "CardServerData",
                  std::string(R"("Id": ")") + rarities[rarity] + R"(", "Rarity": )" + std::to_string(rarity));
        }
        Asset("DataContainers/Server/UpgradeCardBalance", "CardUpgradeServerData",
              R"("CommonCount": [0, 2, 4, 10], "CommonLimit": 4, "RareCount": [0, 2, 4], "RareLimit": 3,)"
              R"( "EpicCount": [0, 2, 4], "EpicLimit": 3, "LegendaryCount": [0, 2], "LegendaryLimit": 2)");
        Asset("DataContainers/Server/Currencies/gold", "CurrencyServerData",
              R"("Id": "gold", "PriceType": 1, "ShardCount": 50)");
        Asset("DataContainers/Server/Currencies/gems", "CurrencyServerData",
              R"("Id": "gems", "PriceType": 0, "ShardCount": 50)");
        Asset("DataContainers/Server/Chests/400001", "ChestServerData",
              R"("Id": "400001", "GUID": "tome_adept", "UnlockingDuration": 3600)");
        Asset("DataContainers/Server/Chests/400002", "ChestServerData",
              R"("Id": "400002", "GUID": "tome_amulet", "UnlockingDuration": 3600)");
        Asset("DataContainers/Server/ChestControllerData", "ChestControllerData",
              R"("CycleNeedKeyCount": 4, "EarlyOpenCurrencyAmountPerTenMinutes": 2, "KillsNeedCount": 3)");
        Engine::Resources::SetRoot(root.Path().string());
        RegistryData::Holder();
        VT::Testing::SimulateSoftReset();
        Engine::AudioSystem::Reset();
        Requests::ProfileOperationQueue::Install(queue);
        record.Tutorial_Big_State = 3;
        record.Monet = 1000;
        record.Gems = 50;
        // Filled before it becomes the current profile, so whatever binds to it finds 1000 gold
        // and 50 gems and not the defaults.
        profile->UpdateFrom(record);
        Engine::GameObject::Create("Profile").AddComponent<Profile>()->CurrentProfile(profile);
        Engine::GameObject& environment = Engine::GameObject::Create("Environment");
        Telemetry* telemetry = environment.AddComponent<Telemetry>();
        telemetry->InternetConnectionProbe.Value(&internet);
        environment.AddComponent<EnvironmentSingleton>();
        popups = Engine::GameObject::Create("Popups").AddComponent<FakeWaitingWindows>();
        Shell::WaitingWindowsManager::Instance(popups);
    }
    // Runs before any member is destroyed, so the pop-up manager and the operation queue are
    // detached while `popups` and `queue` still exist. Left in place, the global hooks would point
    // at dead objects in the next test.
    ~ChestsFixture() override {
        Shell::WaitingWindowsManager::Instance(nullptr);
        Requests::ProfileOperationQueue::Uninstall(queue);
        Engine::AudioSystem::Reset();
        Engine::Resources::UnloadAll();
        Engine::Resources::SetRoot({});
    }

    // The menu's canvas with the currency flights and the chests unit, as the client builds them.
    Engine::GameObject& Menu() {
        Engine::GameObject& canvas = Engine::CreateUIObject("MenuCanvas");
        AddCurrencyFlights(canvas);
        Engine::GameObject& unit = AddChests(canvas);
        Frames(1);
        // The caller gets the chests unit and not the canvas, which can be reached as the root of
        // the unit's transform.
        return unit;
    }

    // Builds an unlocked chest whose loot is already decided. The card list is created even when
    // `cards` is empty, so the chest then carries an empty list and not a missing one.
    static DataContainers::ChestData Chest(const std::string& guid, std::int32_t gems, std::int32_t gold,
                                           std::vector<std::pair<std::string, std::int32_t>> cards,
                                           const std::string& id = "400001") {
        DataContainers::ChestData chest;
        chest.GUID = guid;
        chest.Id = id;
        chest.State = DataContainers::ChestState::Unlocked;
        chest.HardCurrencyAmount = gems;
        chest.SoftCurrencyAmount = gold;
        auto& list = chest.Cards.emplace();
        for (auto& [card, count] : cards) {
            auto& entry = list.emplace_back();
            entry.Id = card;
            entry.Count = count;
        }
        return chest;
    }
    // Goes through the record because operations run on the record and Settle refreshes the model
    // from it; a chest put into the model alone would be unknown to both.
    void AddSlotChest(DataContainers::ChestData chest) {
        record.Chests.push_back(std::move(chest));
        profile->UpdateFrom(record);
    }
    void AddBoughtChest(DataContainers::ChestData chest) {
        record.BoughtChests.push_back(std::move(chest));
        profile->UpdateFrom(record);
    }
    std::shared_ptr<Models::ChestModel> ProfileChest(const std::string& guid) const { return profile->GetChest(guid); }

    // Runs the queued operations in order on the record, each to its end, and hands the model each edit.
    void Settle(int rounds = 10) {
        // Each round gives the menu one frame and then drains the queue, including operations that
        // are queued while another one settles, as Pending is tested afresh each time. Later
        // rounds catch requests that the menu makes some frames afterwards. With nothing queued,
        // the default ten rounds still advance the clock by 10 x 0.02 = 0.2 s.
        for (int round = 0; round < rounds; ++round) {
            Frames(1);
            while (!queue.Pending.empty()) {
                // Moved out and popped before it runs, so frames run while it settles find only
                // the operations behind it in Pending.
                auto entry = std::move(queue.Pending.front());
                queue.Pending.pop_front();
                Requests::Testing::SettleEntry(
                    std::move(entry), record, runtime.Tasks(), [this] { Frames(1); },
                    [this] { profile->UpdateFrom(record); });
            }
        }
    }
    // Filters by dynamic cast, so operations derived from T are found too. The result keeps the
    // queueing order and includes operations that have not been settled yet, because Executed is
    // filled on queueing.
    template <class T> std::vector<std::shared_ptr<T>> Executed() const {
        std::vector<std::shared_ptr<T>> found;
        for (const auto& operation : queue.Executed) {
            if (auto typed = std::dynamic_pointer_cast<T>(operation)) {
                found.push_back(typed);
            }
        }
        return found;
    }
    void Frames(int count, double dt = 0.02) { runtime.RunFrames(count, dt); }
    // Adding 0.5 rounds to the nearest whole frame: 0.06 s at 0.02 s a frame gives about 3.5, cut
    // to 3. Plain truncation could lose a frame when the division lands just below 3.
    void Seconds(double seconds, double dt = 0.02) { Frames(static_cast<int>(seconds / dt + 0.5), dt); }
};

} // namespace VT::MainMenu::Lootbox::Testing
