#pragma once

// The quest triggers the menu raises and the menu's quest badges. MainMenuQuest follows the player's profile,
// friends, purchases and gifts, sends the menu's triggers so that a quest of those kinds starts from the
// player's current state, and keeps the QUESTS and QUESTS_NEW badges; QuestCompletionObserver raises the
// completed-quest trigger for every quest but the beginner ones.

#include "core/observables/ObservableUtils.h"
#include "data/profile/ChestData.h"
#include "data/profile/DailyQuestData.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/reflect/HandlerList.h"
#include "engine/tasks/Task.h"
#include "menu/quests/ReplacedProfile.h"
#include "menu/shell/home/MenuUnits.h"

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace VT {
class Friends;
class ProfileModel;
class ShortProfileModel;
namespace DataContainers {
class IStoreBundleDataContainer;
}
namespace Models {
class CardModel;
class ChestModel;
class DailyQuestGiftModel;
class DailyQuestModel;
} // namespace Models
namespace Shop {
class IBuySystem;
enum class BuyState : std::int32_t;
} // namespace Shop
} // namespace VT

namespace VT::MainMenu {

class DailyQuestsWindow;

class MainMenuQuest : public Engine::MonoBehaviour, public Shell::IMainMenuQuest {
public:
    // Found on start when not set: the menu's buy system and the store catalogue.
    std::function<Shop::IBuySystem*()> _buySystem;
    DataContainers::IStoreBundleDataContainer* _storeBundleDataContainer = nullptr;

    Engine::Event<void()>& OnQuestAddedEvent() override { return _onQuestAdded; }
    Engine::Event<void()>& OnQuestComplete() override { return _onQuestComplete; }
    Engine::Event<void()>& OnFreeGiftReady() override { return _onFreeGiftReady; }
    Engine::Event<void()>& OnQuestLootboxReady() override { return _onQuestLootboxReady; }

    const std::shared_ptr<ProfileModel>& CurrentProfile() const { return _observedProfile; }
    bool Started() const { return _started; }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    template <class V> using Callbacks = std::map<const void*, ObservableUtils::Handler<V>>;

    Engine::Task<> StartUp();
    // Also follows a replaced profile (a new login, a progress reset), from the frame after the holder stored it.
    void FollowProfile(std::shared_ptr<ProfileModel> profile);
    void ObserveProfile(std::shared_ptr<ProfileModel> profile);
    void Unobserve();
    void OnCardAdded(std::shared_ptr<Models::CardModel> card);
    void OnLevelChanged(std::int32_t oldLevel, std::int32_t newLevel);
    void OnActiveCardAdded(std::string cardId);
    void OnChestAdded(std::shared_ptr<Models::ChestModel> chest);
    void OnFriendAdded(const std::shared_ptr<ShortProfileModel>& profile);
    void OnPurchase(const std::string& bundleId, Shop::BuyState state);
    void CheckDecks();
    void CheckTrigger(const std::string& triggerName);
    void OnQuestAdded(std::shared_ptr<Models::DailyQuestModel> quest);
    void OnQuestRemoved(std::shared_ptr<Models::DailyQuestModel> quest);
    void FollowCompletion(const std::shared_ptr<Models::DailyQuestModel>& quest);
    void DropCompletion(const std::shared_ptr<Models::DailyQuestModel>& quest);
    void OnQuestCompleted(const std::shared_ptr<Models::DailyQuestModel>& quest, bool oldValue, bool newValue);
    void OnGiftAdded(std::shared_ptr<Models::DailyQuestGiftModel> gift);
    void OnGiftRemoved(std::shared_ptr<Models::DailyQuestGiftModel> gift);
    void OnGiftState(const std::shared_ptr<Models::DailyQuestGiftModel>& gift, DataContainers::GiftState oldState,
                     DataContainers::GiftState newState);
    void OnQuestChestChanged(std::shared_ptr<Models::ChestModel> oldChest,
                             std::shared_ptr<Models::ChestModel> newChest);
    void OnChestState(const std::shared_ptr<Models::ChestModel>& chest, DataContainers::ChestState oldState,
                      DataContainers::ChestState newState);
    void OnWindowOpened(bool oldValue, bool opened);
    static void AddBadges(bool withNew);
    static void RemoveBadges(int count, bool withNew);

    Engine::Event<void()> _onQuestAdded;
    Engine::Event<void()> _onQuestComplete;
    Engine::Event<void()> _onFreeGiftReady;
    Engine::Event<void()> _onQuestLootboxReady;
    std::shared_ptr<ProfileModel> _observedProfile;
    ReplacedProfileFollow _replaced;
    Engine::Ref<DailyQuestsWindow> _dailyQuestsWindow;
    Shop::IBuySystem* _followedBuySystem = nullptr;
    Engine::Ref<Friends> _friends;
    bool _friendFollowed = false;
    std::shared_ptr<Models::ChestModel> _lastChest;
    std::shared_ptr<Models::ChestModel> _followedChest;
    std::shared_ptr<Models::DailyQuestGiftModel> _lastGift;
    int _newCount = 0;
    bool _started = false;
    Callbacks<DataContainers::ChestState> _chestCallbacks;
    Callbacks<DataContainers::GiftState> _giftCallbacks;
    Callbacks<bool> _questCallbacks;
};

class QuestCompletionObserver : public Engine::MonoBehaviour {
protected:
    void Start() override;
    void OnDestroy() override;

private:
    Engine::Task<> StartUp();
    void Observe(std::shared_ptr<ProfileModel> profile);
    void OnQuestAdded(std::shared_ptr<Models::DailyQuestModel> quest);
    void OnQuestRemoved(std::shared_ptr<Models::DailyQuestModel> quest);
    void OnCompleted(const std::shared_ptr<Models::DailyQuestModel>& quest, bool oldValue, bool newValue);

    std::shared_ptr<ProfileModel> _observedProfile;
    ReplacedProfileFollow _replaced;
    std::map<const void*, ObservableUtils::Handler<bool>> _callbacks;
};

// Both on the menu's canvas.
void AddMenuQuestTriggers(Engine::GameObject& menuCanvas);

} // namespace VT::MainMenu
