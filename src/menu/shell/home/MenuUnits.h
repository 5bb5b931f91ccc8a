#pragma once

// The windows of other menu units that the home screen's hub opens. Until each unit is built, the stand-in
// below answers for it: it records what was asked and logs that the window does not exist yet.

#include "data/profile/ChestData.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/perworld/PerWorld.h"
#include "engine/reflect/HandlerList.h"
#include "menu/shell/home/QuestTipWindow.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace VT::Models {
class ChestModel;
}

namespace VT::DataContainers {
class IStoreBundleData;
}

namespace VT::Shell {

class IStoreWindowPresenter {
public:
    virtual ~IStoreWindowPresenter() = default;
    virtual void Open() = 0;
    // Scrolls to the store's section (StoreSections: SpecialOffers 0, DailyOffers 1, Tomes 2, Gems 3,
    // Golds 4), then runs onShowed when given.
    virtual void ShowSection(int storeSectionIndex, std::function<void()> onShowed) = 0;
};

// The collection window as its presenter shows and hides it.
class ICollectionsWindowView {
public:
    virtual ~ICollectionsWindowView() = default;
    virtual void ShowWindow() = 0;
    virtual void ShowWindowImmediately() = 0;
    virtual void HideWindow() = 0;
};

class ICustomizationWindowPresenter {
public:
    virtual ~ICustomizationWindowPresenter() = default;
    virtual void Open() = 0;
};

class ICollectionsWindowPresenter {
public:
    virtual ~ICollectionsWindowPresenter() = default;
    virtual bool IsOpen() const = 0;
    virtual void Open() = 0;
    virtual void OpenImmediately() = 0;
    virtual void Close() = 0;
    // The window's show has finished.
    virtual void WindowShown() = 0;
};

class ICollectionsTipPresenter {
public:
    virtual ~ICollectionsTipPresenter() = default;
    virtual void HighlightUpgradableCard() = 0;
    virtual void OnWindowShown() = 0;
};

class IGuildWindowPresenter {
public:
    virtual ~IGuildWindowPresenter() = default;
    virtual void Open() = 0;
    virtual void Close() = 0;
};

class IGuildWindowView {
public:
    virtual ~IGuildWindowView() = default;
    virtual void ShowWindow() = 0;
    virtual void HideWindow() = 0;
};

class IProfileWindowManager {
public:
    virtual ~IProfileWindowManager() = default;
    virtual void Open(const std::string& profileId) = 0;
    // The player whose profile window is open; empty while none is.
    virtual std::string OpenedProfileId() const { return {}; }
};

class IFriendsWindowPresenter {
public:
    virtual ~IFriendsWindowPresenter() = default;
    virtual void Show() = 0;
    virtual void Hide() = 0;
};

class ISquadsWindowPresenter {
public:
    virtual ~ISquadsWindowPresenter() = default;
    virtual void Open(bool playSound) = 0;
    // The player became ready from the window.
    virtual Engine::Event<void()>& OnReadyButtonPressed() = 0;
};

// The friends unit's tips: the friend search, the friends window, a team play with a friend.
class IFriendTipPresenter {
public:
    virtual ~IFriendTipPresenter() = default;
    virtual void ShowSearch() = 0;
    virtual void ShowFriends() = 0;
    virtual void ShowPlayWithFriend() = 0;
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
    // The slot was tapped while its chest is not assembled.
    virtual Engine::Event<void()>& OnNotAssembledClicked() = 0;
};

// The amulet chest panel: a tap before the amulet chest can open.
class IAmuletLootboxPanelPresenter {
public:
    virtual ~IAmuletLootboxPanelPresenter() = default;
    virtual Engine::Event<void()>& OnAmuletIsNotReady() = 0;
    // With the number of amulets still missing.
    virtual Engine::Event<void(int)>& OnNeedMoreAmulet() = 0;
};

// The daily quests as the menu follows them.
class IMainMenuQuest {
public:
    virtual ~IMainMenuQuest() = default;
    virtual Engine::Event<void()>& OnQuestAddedEvent() = 0;
    virtual Engine::Event<void()>& OnQuestComplete() = 0;
    virtual Engine::Event<void()>& OnFreeGiftReady() = 0;
    virtual Engine::Event<void()>& OnQuestLootboxReady() = 0;

    // The quests unit's component while it lives, else null.
    static IMainMenuQuest* Current() { return *_current; }
    static void Current(IMainMenuQuest* quests) { *_current = quests; }

private:
    static inline Engine::PerWorld<IMainMenuQuest*> _current;
};

class IDailyQuestWindowView {
public:
    virtual ~IDailyQuestWindowView() = default;
    virtual Engine::Event<void()>& OnOpened() = 0;
    virtual void Open() = 0;

    // The quests unit's window while it lives, else null.
    static IDailyQuestWindowView* Current() { return *_current; }
    static void Current(IDailyQuestWindowView* window) { *_current = window; }

private:
    static inline Engine::PerWorld<IDailyQuestWindowView*> _current;
};

// The settings window the hub's settings button opens.
// The community window (the news) while it lives, else null.
class ICommunityWindow {
public:
    virtual ~ICommunityWindow() = default;
    virtual void Open() = 0;

    static ICommunityWindow* Current() { return *_current; }
    static void Current(ICommunityWindow* window) { *_current = window; }

private:
    static inline Engine::PerWorld<ICommunityWindow*> _current;
};

class ISettingsWindow {
public:
    virtual ~ISettingsWindow() = default;
    virtual void Open() = 0;

    // The settings window while it lives, else null.
    static ISettingsWindow* Current() { return *_current; }
    static void Current(ISettingsWindow* window) { *_current = window; }

private:
    static inline Engine::PerWorld<ISettingsWindow*> _current;
};

using StoreBundles = std::vector<std::shared_ptr<DataContainers::IStoreBundleData>>;

// The daily offers: raised with the new bundles (never empty) and the slot they start at.
class IDailyOfferControllerPresenter {
public:
    virtual ~IDailyOfferControllerPresenter() = default;
    virtual Engine::Event<void(const StoreBundles& bundles, int startSlot)>& OnNewOffersGenerated() = 0;
};

class IStoreWindowView {
public:
    virtual ~IStoreWindowView() = default;
    virtual Engine::Event<void()>& OnOpened() = 0;
};

class ISpecialOfferManagerView {
public:
    virtual ~ISpecialOfferManagerView() = default;
    virtual Engine::Event<void()>& OnNotifyForNewOffers() = 0;
};

class ILootboxPanelPresenter {
public:
    virtual ~ILootboxPanelPresenter() = default;
    // The first slot whose chest's opening timer runs, or none.
    virtual ILootboxPresenter* FindAcquiringChest() = 0;
    // The first slot whose chest's timer has not started, or none.
    virtual ILootboxPresenter* FindNotAcquiringChest() = 0;
};

// The leaderboards window, as the hub's rank button opens it: the leagues unit's window presenter holds the
// slot while it lives.
class ILeaderBoardsWindow {
public:
    virtual ~ILeaderBoardsWindow() = default;
    virtual void Open() = 0;

    static ILeaderBoardsWindow* Current();
    static void Current(ILeaderBoardsWindow* window);
};

// The chest opening window, as the menu's other units reach it: the chests unit's window holds the slot while
// it lives.
class IChestHarvestWindow {
public:
    virtual ~IChestHarvestWindow() = default;
    virtual bool IsOpen() const = 0;
    // Opens the chest the profile marks as being opened, when the connection is fine; otherwise nothing.
    virtual void HarvestOpening() = 0;
    // Opens this chest in the window, as a chest of the type.
    virtual void Harvest(std::shared_ptr<Models::ChestModel> chest, DataContainers::ChestType type) = 0;

    static IChestHarvestWindow* Instance() { return *_instance; }
    static void Instance(IChestHarvestWindow* window) { *_instance = window; }

private:
    static inline Engine::PerWorld<IChestHarvestWindow*> _instance;
};

// Stands in for what the home screen reaches of units not built yet: the store, customization, profile,
// friends and squads windows; the faces of the guild and quest tip windows; the daily quests,
// community and settings windows' single instances; the chest panel and its slots, which
// have no chests until the chests unit is; and the event sources of the menu hints (daily quests, daily
// and special offers, the store window, the amulet chest panel), which raise nothing until their units
// do. `Requests` lists each request as "<window>.<operation>[ <argument>]".
class UnbuiltMenuWindows : public Engine::MonoBehaviour {
public:
    static UnbuiltMenuWindows* Instance() { return _instance->Get(); }

    std::vector<std::string> Requests;
    void Record(const std::string& request);

    struct Store final : IStoreWindowPresenter {
        explicit Store(UnbuiltMenuWindows* owner) : Owner(owner) {}
        UnbuiltMenuWindows* Owner;
        void Open() override { Owner->Record("Store.Open"); }
        void ShowSection(int storeSectionIndex, std::function<void()> onShowed) override {
            Owner->Record("Store.ShowSection " + std::to_string(storeSectionIndex));
            if (onShowed) {
                onShowed();
            }
        }
    } StoreWindow{this};
    struct Customization final : ICustomizationWindowPresenter {
        explicit Customization(UnbuiltMenuWindows* owner) : Owner(owner) {}
        UnbuiltMenuWindows* Owner;
        void Open() override { Owner->Record("Customization.Open"); }
    } CustomizationWindow{this};
    struct Guild final : IGuildWindowView {
        explicit Guild(UnbuiltMenuWindows* owner) : Owner(owner) {}
        UnbuiltMenuWindows* Owner;
        void ShowWindow() override { Owner->Record("Guild.ShowWindow"); }
        void HideWindow() override { Owner->Record("Guild.HideWindow"); }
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
        void Hide() override { Owner->Record("Friends.Hide"); }
    } FriendsWindow{this};
    struct Squads final : ISquadsWindowPresenter {
        explicit Squads(UnbuiltMenuWindows* owner) : Owner(owner) {}
        UnbuiltMenuWindows* Owner;
        void Open(bool playSound) override { Owner->Record(playSound ? "Squads.Open sound" : "Squads.Open"); }
        Engine::Event<void()>& OnReadyButtonPressed() override { return ReadyButtonPressed; }
        Engine::Event<void()> ReadyButtonPressed;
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
    struct ChestSlot final : ILootboxPresenter {
        explicit ChestSlot(UnbuiltMenuWindows* owner) : Owner(owner) {}
        UnbuiltMenuWindows* Owner;
        Engine::Event<void()> NotAssembledClicked;
        void OpenInfoWindowWithTip() override { Owner->Record("Chest.OpenInfoWindowWithTip"); }
        Engine::Event<void()>& OnNotAssembledClicked() override { return NotAssembledClicked; }
    };
    std::vector<ChestSlot> ChestSlots = std::vector<ChestSlot>(4, ChestSlot(this));
    struct AmuletPanel final : IAmuletLootboxPanelPresenter {
        Engine::Event<void()> AmuletIsNotReady;
        Engine::Event<void(int)> NeedMoreAmulet;
        Engine::Event<void()>& OnAmuletIsNotReady() override { return AmuletIsNotReady; }
        Engine::Event<void(int)>& OnNeedMoreAmulet() override { return NeedMoreAmulet; }
    } AmuletLootboxPanel;
    struct Quests final : IMainMenuQuest {
        Engine::Event<void()> QuestAdded, QuestComplete, FreeGiftReady, QuestLootboxReady;
        Engine::Event<void()>& OnQuestAddedEvent() override { return QuestAdded; }
        Engine::Event<void()>& OnQuestComplete() override { return QuestComplete; }
        Engine::Event<void()>& OnFreeGiftReady() override { return FreeGiftReady; }
        Engine::Event<void()>& OnQuestLootboxReady() override { return QuestLootboxReady; }
    } MainMenuQuest;
    struct QuestWindow final : IDailyQuestWindowView {
        explicit QuestWindow(UnbuiltMenuWindows* owner) : Owner(owner) {}
        UnbuiltMenuWindows* Owner;
        Engine::Event<void()> Opened;
        Engine::Event<void()>& OnOpened() override { return Opened; }
        void Open() override { Owner->OpenDailyQuests(); }
    } DailyQuestWindowView{this};
    struct DailyOffers final : IDailyOfferControllerPresenter {
        Engine::Event<void(const StoreBundles& bundles, int startSlot)> NewOffersGenerated;
        Engine::Event<void(const StoreBundles& bundles, int startSlot)>& OnNewOffersGenerated() override {
            return NewOffersGenerated;
        }
    } DailyOfferController;
    struct StoreView final : IStoreWindowView {
        Engine::Event<void()> Opened;
        Engine::Event<void()>& OnOpened() override { return Opened; }
    } StoreWindowView;
    // The quest tip window's face: six cards at a time, recorded as "QuestTip.<operation>[ <argument>]".
    struct QuestTipView final : IQuestTipWindowView {
        explicit QuestTipView(UnbuiltMenuWindows* owner) : Owner(owner) {}
        UnbuiltMenuWindows* Owner;
        Engine::Event<void()> CloseButtonClicked;
        Engine::Event<void(int index, int lastIndex)> ScrollIndexChanged;
        int MaxVisibleCardCount() const override { return 6; }
        Engine::Event<void()>& OnCloseButtonClicked() override { return CloseButtonClicked; }
        Engine::Event<void(int index, int lastIndex)>& OnScrollIndexChanged() override { return ScrollIndexChanged; }
        void SetName(const std::string& name) override { Owner->Record("QuestTip.SetName " + name); }
        void SetDescription(const std::string& text) override { Owner->Record("QuestTip.SetDescription " + text); }
        void Show() override { Owner->Record("QuestTip.Show"); }
        void Hide() override { Owner->Record("QuestTip.Hide"); }
        void AddCard(const std::shared_ptr<DataContainers::CardServerData>& card) override;
        void ClearCards() override { Owner->Record("QuestTip.ClearCards"); }
        void AttachCardsToCenter() override { Owner->Record("QuestTip.AttachCardsToCenter"); }
        void AttachCardsToLeft() override { Owner->Record("QuestTip.AttachCardsToLeft"); }
        void ShowLeftArrow() override { Owner->Record("QuestTip.ShowLeftArrow"); }
        void HideLeftArrow() override { Owner->Record("QuestTip.HideLeftArrow"); }
        void ShowRightArrow() override { Owner->Record("QuestTip.ShowRightArrow"); }
        void HideRightArrow() override { Owner->Record("QuestTip.HideRightArrow"); }
    } QuestTipWindowView{this};
    // Only for a menu built without the store, which brings the real one.
    struct SpecialOffers final : ISpecialOfferManagerView {
        Engine::Event<void()> NotifyForNewOffers;
        Engine::Event<void()>& OnNotifyForNewOffers() override { return NotifyForNewOffers; }
    } SpecialOfferManagerView;

    // The single-instance windows the hub's view opens.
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
