#pragma once

// The windows of other menu units that the home screen's hub opens. Until each unit is built, the stand-in
// below answers for it: it records what was asked and logs that the window does not exist yet.

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/perworld/PerWorld.h"
#include "engine/reflect/HandlerList.h"

#include <functional>
#include <string>
#include <vector>

namespace VT::DataContainers {
class IStoreBundleData;
}

namespace VT::Shell {

class IStoreWindowPresenter {
public:
    virtual ~IStoreWindowPresenter() = default;
    virtual void Open() = 0;
};

class ICollectionsWindowPresenter {
public:
    virtual ~ICollectionsWindowPresenter() = default;
    virtual void Open() = 0;
    virtual void OpenImmediately() = 0;
};

class ICustomizationWindowPresenter {
public:
    virtual ~ICustomizationWindowPresenter() = default;
    virtual void Open() = 0;
};

class IGuildWindowPresenter {
public:
    virtual ~IGuildWindowPresenter() = default;
    virtual void Open() = 0;
};

class IProfileWindowManager {
public:
    virtual ~IProfileWindowManager() = default;
    virtual void Open(const std::string& profileId) = 0;
};

class IFriendsWindowPresenter {
public:
    virtual ~IFriendsWindowPresenter() = default;
    virtual void Show() = 0;
};

class ISquadsWindowPresenter {
public:
    virtual ~ISquadsWindowPresenter() = default;
    virtual void Open(bool playSound) = 0;
};

// The friends window as the menu's other units reach it.
class IFriendsAccess {
public:
    virtual ~IFriendsAccess() = default;
    virtual void OpenFriendsWindow() = 0;
};

// The store as the menu's other units reach it.
class IStoreAccess {
public:
    virtual ~IStoreAccess() = default;
    // Calls onComplete at once when the store window is open, otherwise opens it and calls it once it has
    // fully opened.
    virtual void StoreWindowFullyOpen(std::function<void()> onComplete) = 0;
    // Scrolls the store to its gems section, then calls onComplete (may be empty).
    virtual void ShowGems(std::function<void()> onComplete) = 0;
    virtual void ShowGold() = 0;
};

// Purchases as the store reports them, once each ends.
class IPurchaseReporter {
public:
    virtual ~IPurchaseReporter() = default;
    virtual Engine::Event<void(bool success, const DataContainers::IStoreBundleData& bundle)>&
    OnPurchaseCompleted() = 0;
};

// One chest slot of a chest panel.
class ILootboxPresenter {
public:
    virtual ~ILootboxPresenter() = default;
    // Opens the chest's info window with a pointer at it.
    virtual void OpenInfoWindowWithTip() = 0;
};

class ILootboxPanelPresenter {
public:
    virtual ~ILootboxPanelPresenter() = default;
    // The first slot whose chest's opening timer runs, or none.
    virtual ILootboxPresenter* FindAcquiringChest() = 0;
    // The first slot whose chest's timer has not started, or none.
    virtual ILootboxPresenter* FindNotAcquiringChest() = 0;
};

// Stands in for the store, collections, customization, guild, profile, friends and squads windows and for
// the leaderboards, daily quests, community and settings windows' single instances, none of which is built
// yet, and for the home screen's chest panel, which has no chests until the chests unit is. `Requests` lists each
// request as "<window>.<operation>[ <argument>]".
class UnbuiltMenuWindows : public Engine::MonoBehaviour {
public:
    static UnbuiltMenuWindows* Instance() { return _instance->Get(); }

    std::vector<std::string> Requests;
    void Record(const std::string& request);

    struct Store final : IStoreWindowPresenter {
        explicit Store(UnbuiltMenuWindows* owner) : Owner(owner) {}
        UnbuiltMenuWindows* Owner;
        void Open() override { Owner->Record("Store.Open"); }
    } StoreWindow{this};
    struct Collections final : ICollectionsWindowPresenter {
        explicit Collections(UnbuiltMenuWindows* owner) : Owner(owner) {}
        UnbuiltMenuWindows* Owner;
        void Open() override { Owner->Record("Collections.Open"); }
        void OpenImmediately() override { Owner->Record("Collections.OpenImmediately"); }
    } CollectionsWindow{this};
    struct Customization final : ICustomizationWindowPresenter {
        explicit Customization(UnbuiltMenuWindows* owner) : Owner(owner) {}
        UnbuiltMenuWindows* Owner;
        void Open() override { Owner->Record("Customization.Open"); }
    } CustomizationWindow{this};
    struct Guild final : IGuildWindowPresenter {
        explicit Guild(UnbuiltMenuWindows* owner) : Owner(owner) {}
        UnbuiltMenuWindows* Owner;
        void Open() override { Owner->Record("Guild.Open"); }
    } GuildWindow{this};
    struct Profile final : IProfileWindowManager {
        explicit Profile(UnbuiltMenuWindows* owner) : Owner(owner) {}
        UnbuiltMenuWindows* Owner;
        void Open(const std::string& profileId) override { Owner->Record("Profile.Open " + profileId); }
    } ProfileWindow{this};
    struct Friends final : IFriendsWindowPresenter {
        explicit Friends(UnbuiltMenuWindows* owner) : Owner(owner) {}
        UnbuiltMenuWindows* Owner;
        void Show() override { Owner->Record("Friends.Show"); }
    } FriendsWindow{this};
    struct Squads final : ISquadsWindowPresenter {
        explicit Squads(UnbuiltMenuWindows* owner) : Owner(owner) {}
        UnbuiltMenuWindows* Owner;
        void Open(bool playSound) override { Owner->Record(playSound ? "Squads.Open sound" : "Squads.Open"); }
    } SquadsWindow{this};
    // As if the store opened at once, so that what follows its opening is asked too.
    struct StoreAccessPart final : IStoreAccess {
        explicit StoreAccessPart(UnbuiltMenuWindows* owner) : Owner(owner) {}
        UnbuiltMenuWindows* Owner;
        void StoreWindowFullyOpen(std::function<void()> onComplete) override {
            Owner->Record("Store.FullyOpen");
            if (onComplete) {
                onComplete();
            }
        }
        void ShowGems(std::function<void()> onComplete) override {
            Owner->Record("Store.ShowGems");
            if (onComplete) {
                onComplete();
            }
        }
        void ShowGold() override { Owner->Record("Store.ShowGold"); }
    } StoreAccess{this};
    struct FriendsAccessPart final : IFriendsAccess {
        explicit FriendsAccessPart(UnbuiltMenuWindows* owner) : Owner(owner) {}
        UnbuiltMenuWindows* Owner;
        void OpenFriendsWindow() override { Owner->Record("Friends.OpenFriendsWindow"); }
    } FriendsAccess{this};
    // Reports nothing until the store raises it.
    struct Purchases final : IPurchaseReporter {
        Engine::Event<void(bool success, const DataContainers::IStoreBundleData& bundle)> Completed;
        Engine::Event<void(bool success, const DataContainers::IStoreBundleData& bundle)>&
        OnPurchaseCompleted() override {
            return Completed;
        }
    } PurchaseReporter;
    struct Chests final : ILootboxPanelPresenter {
        ILootboxPresenter* FindAcquiringChest() override { return nullptr; }
        ILootboxPresenter* FindNotAcquiringChest() override { return nullptr; }
    } ChestPanel;

    // The single-instance windows the hub's view opens.
    void OpenLeaderBoards() { Record("Leaders.Open"); }
    void OpenDailyQuests() { Record("DailyQuests.Open"); }
    void OpenCommunity() { Record("Community.Open"); }
    void OpenSettings() { Record("Settings.Open"); }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    static inline Engine::PerWorld<Engine::Ref<UnbuiltMenuWindows>> _instance;
};

} // namespace VT::Shell
