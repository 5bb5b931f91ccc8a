#pragma once

// The daily gifts as the menu follows them: a row of gift slots with the current gift (the one waited for
// or claimable now), the window's gift model that knows whether a claim is allowed and runs it, and the
// presenter that keeps the gift button on the current gift and plays the hand-over after a claim. Also the
// main-menu button's view of the quest chest.

#include "core/observables/ReadOnlyObservable.h"
#include "data/meta/DailyQuestServerData.h"
#include "data/profile/ChestData.h"
#include "data/profile/DailyQuestData.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/reflect/HandlerList.h"
#include "engine/tasks/Task.h"
#include "engine/tasks/TaskScheduler.h"
#include "profile/model/ProfileModel.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Engine {
class Image;
class Sprite;
} // namespace Engine

namespace VT {
class IPlayerClientDataAdapter;
class IRegistryDataAdapter;
namespace Models {
class ChestModel;
class DailyQuestGiftModel;
} // namespace Models
namespace DataContainers {
class ChestServerData;
}
namespace MainMenuClasses::View::DailyQuestsWindowClasses {
class QuestTipTextBox;
}
} // namespace VT

namespace VT::MainMenuClasses::DailyQuests::Model {

using DataContainers::ChestState;
using DataContainers::DailyQuestGiftType;
using DataContainers::GiftState;
using GiftPtr = std::shared_ptr<Models::DailyQuestGiftModel>;

// The quest chest as the main-menu quests button sees it. The getters are for after IsInitialized.
class IQuestChestModel {
public:
    virtual ~IQuestChestModel() = default;
    virtual bool IsInitialized() const = 0;
    virtual Engine::Event<void()>& OnInitialized() = 0;
    virtual Engine::Event<void()>& OnChestChanged() = 0;
    virtual Engine::Event<void(ChestState)>& OnStateChanged() = 0;
    virtual Engine::Event<void(std::int32_t)>& OnTokenCountChanged() = 0;
    virtual std::shared_ptr<Engine::Sprite> GetIcon() const = 0;
    virtual std::shared_ptr<Engine::Sprite> GetGlow() const = 0;
    virtual ChestState GetState() const = 0;
    virtual std::int32_t GetTokenCount() const = 0;
    virtual std::int32_t GetPriceInToken() const = 0;
};

class QuestChestModel : public Engine::MonoBehaviour, public IQuestChestModel {
public:
    // Binds to the adapter's chest and quest points at once.
    void Construct(IPlayerClientDataAdapter& playerClientDataAdapter, IRegistryDataAdapter& registryDataAdapter);

    bool IsInitialized() const override { return _isInitialized; }
    Engine::Event<void()>& OnInitialized() override { return _onInitialized; }
    Engine::Event<void()>& OnChestChanged() override { return _onChestChanged; }
    Engine::Event<void(ChestState)>& OnStateChanged() override { return _onStateChanged; }
    Engine::Event<void(std::int32_t)>& OnTokenCountChanged() override { return _onTokenCountChanged; }
    std::shared_ptr<Engine::Sprite> GetIcon() const override;
    std::shared_ptr<Engine::Sprite> GetGlow() const override;
    ChestState GetState() const override;
    std::int32_t GetTokenCount() const override;
    std::int32_t GetPriceInToken() const override;

protected:
    void OnDestroy() override;

private:
    void OnChest(std::shared_ptr<Models::ChestModel> oldChest, std::shared_ptr<Models::ChestModel> newChest);
    void OnChestContent();
    void OnChestState(ChestState oldState, ChestState newState);
    void OnTokens(std::int32_t oldCount, std::int32_t newCount);

    IPlayerClientDataAdapter* _playerClientDataAdapter = nullptr;
    IRegistryDataAdapter* _registryDataAdapter = nullptr;
    std::shared_ptr<Models::ChestModel> _chestModel;
    std::shared_ptr<DataContainers::ChestServerData> _chestServerData;
    std::string _previousGuid;
    bool _isInitialized = false;
    Engine::Event<void()> _onInitialized;
    Engine::Event<void()> _onChestChanged;
    Engine::Event<void(ChestState)> _onStateChanged;
    Engine::Event<void(std::int32_t)> _onTokenCountChanged;
};

// One gift slot.
class IDailyGiftModel {
public:
    virtual ~IDailyGiftModel() = default;
    virtual Engine::Event<void(GiftState)>& OnStateChanged() = 0;
    virtual void SetData(GiftPtr gift) = 0;
    virtual void ClearData() = 0;
    virtual bool HasData() const = 0;
    // The rest are for a slot that holds a gift; GetGiftData answers null for an empty one.
    virtual std::string GetGUID() const = 0;
    virtual std::string GetId() const = 0;
    virtual std::shared_ptr<Engine::Sprite> GetIcon() const = 0;
    virtual DailyQuestGiftType GetContentType() const = 0;
    virtual GiftPtr GetGiftData() const = 0;
    virtual GiftState GetState() const = 0;
};

class DailyGiftModel : public Engine::MonoBehaviour, public IDailyGiftModel {
public:
    void Construct(IRegistryDataAdapter& registryDataAdapter) { _registryDataAdapter = &registryDataAdapter; }

    Engine::Event<void(GiftState)>& OnStateChanged() override { return _onStateChanged; }
    void SetData(GiftPtr gift) override;
    void ClearData() override;
    bool HasData() const override { return _dailyQuestGiftModel != nullptr; }
    std::string GetGUID() const override;
    std::string GetId() const override;
    std::shared_ptr<Engine::Sprite> GetIcon() const override;
    DailyQuestGiftType GetContentType() const override;
    GiftPtr GetGiftData() const override { return _dailyQuestGiftModel; }
    GiftState GetState() const override;

protected:
    void OnDestroy() override { ClearData(); }

private:
    void OnGiftState(GiftState oldState, GiftState newState);

    IRegistryDataAdapter* _registryDataAdapter = nullptr;
    GiftPtr _dailyQuestGiftModel;
    std::shared_ptr<DataContainers::DailyQuestGiftServerData> _dailyQuestGiftServerData;
    Engine::Event<void(GiftState)> _onStateChanged;
};

class IDailyGiftController {
public:
    virtual ~IDailyGiftController() = default;
    virtual Engine::Event<void(IDailyGiftModel* oldGift, IDailyGiftModel* newGift)>& OnGiftChanged() = 0;
    virtual IDailyGiftModel* GetCurrentGift() const = 0;
};

// Spreads the profile's gifts over its slots, in slot order, and follows the current one.
class DailyGiftController : public Engine::MonoBehaviour, public IDailyGiftController {
public:
    // The slots, in display order.
    std::vector<Engine::Ref<DailyGiftModel>> _gifts;

    ~DailyGiftController() override;

    // Subscribes to the adapter's gift list and takes in the gifts already there.
    void Construct(IPlayerClientDataAdapter& playerClientDataAdapter);

    Engine::Event<void(IDailyGiftModel*, IDailyGiftModel*)>& OnGiftChanged() override { return _onGiftChanged; }
    IDailyGiftModel* GetCurrentGift() const override { return _currentGift.Get(); }

protected:
    void OnDestroy() override;

private:
    void Unsubscribe();
    void OnGiftsChanged(const std::vector<GiftPtr>& added, const std::vector<GiftPtr>& removed);
    void OnGiftsCleared();
    void SetCurrentGift(DailyGiftModel* gift);
    void OnCurrentGiftState(GiftState state);

    IPlayerClientDataAdapter* _playerClientDataAdapter = nullptr;
    Engine::Ref<DailyGiftModel> _currentGift;
    Engine::Event<void(IDailyGiftModel*, IDailyGiftModel*)> _onGiftChanged;
    ProfileModel::ModelCollection<Models::DailyQuestGiftModel>* _subscribedGifts = nullptr;
    std::shared_ptr<ProfileModel> _profileHold;
};

} // namespace VT::MainMenuClasses::DailyQuests::Model

namespace VT::MainMenuClasses::Model::DailyQuestsWindowClasses {

using DailyQuests::Model::GiftPtr;
using DataContainers::DailyQuestGiftType;
using DataContainers::GiftState;

// The gift of the daily quests window: the one gift it holds, whether it may be claimed now and why not,
// and the claim.
class DailyGiftModelOLD : public Engine::MonoBehaviour {
public:
    CustomObservable<GiftPtr> GiftObservation{
        [](const GiftPtr& current, const GiftPtr& candidate) { return current == candidate; }, nullptr};
    Engine::Event<void()> Initialized;
    Engine::Event<void(GiftState)> StateChanged;
    Engine::Event<void(DailyQuestGiftType)> OnGiftClicked;
    Engine::Event<void(GiftPtr)> ClaimStarted;
    Engine::Event<void(GiftPtr)> Claimed;
    Engine::Event<void(const std::string&)> OnCannotClaim;
    Engine::Event<void()> OnAcquiringClicked;
    Engine::Event<void()> OnAlreadyClaimed;
    Engine::Event<void(bool)> CanClaimChanged;

    bool CanClaim() const { return _canClaim; }
    void SetCanClaim(bool value, std::string reason);
    // The gift's button.
    void OnClick();
    void Clear();
    bool Claiming() const { return _claim.IsRunning(); }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void OnGift(GiftPtr oldGift, GiftPtr newGift);
    void OnGiftState(GiftState oldState, GiftState newState);
    Engine::Task<> Claim();

    bool _canClaim = false;
    std::string _canClaimReason;
    Engine::TaskHandle _claim;
    GiftPtr _held;
    bool _started = false;
};

} // namespace VT::MainMenuClasses::Model::DailyQuestsWindowClasses

namespace VT::MainMenuClasses::DailyQuests::Presenter {

using DataContainers::DailyQuestGiftType;
using DataContainers::GiftState;

// The gift button's hand-over animations.
class IDailyGiftProxyView {
public:
    virtual ~IDailyGiftProxyView() = default;
    virtual void ShowNewGifts() = 0;
    // swapped runs once, at the swap's midpoint.
    virtual void ShowSwap(std::function<void()> swapped) = 0;
    virtual void ShowClaimButton() = 0;
    virtual void ShowComplete() = 0;
    virtual void ResetView() = 0;
};

class IDailyGiftProxyPresenter {
public:
    virtual ~IDailyGiftProxyPresenter() = default;
};

// Keeps the window's gift button (the gift model on its own scene object) on the controller's current gift.
class DailyGiftProxyPresenter : public Engine::MonoBehaviour, public IDailyGiftProxyPresenter {
public:
    static constexpr float HandOverPause = 0.5F;

    Engine::Ref<View::DailyQuestsWindowClasses::QuestTipTextBox> _tips;
    Engine::Ref<Engine::Image> _tipButton;

    void Construct(IDailyGiftProxyView& proxyView) { _proxyView = &proxyView; }
    void Init(Model::IDailyGiftController& controller);
    void ShowTip();

protected:
    void OnDisable() override;
    void OnDestroy() override;

private:
    void OnGiftChanged(Model::IDailyGiftModel* oldGift, Model::IDailyGiftModel* newGift);
    void OnGiftState(GiftState state);
    void ShowGift(Model::IDailyGiftModel* gift);
    Engine::Task<> HandOver(DailyQuestGiftType oldType, Model::IDailyGiftModel* newGift);
    void UpdateLegacyModel(Model::IDailyGiftModel* gift);
    MainMenuClasses::Model::DailyQuestsWindowClasses::DailyGiftModelOLD* LegacyModel();

    IDailyGiftProxyView* _proxyView = nullptr;
    Model::IDailyGiftController* _giftController = nullptr;
    Model::IDailyGiftModel* _followed = nullptr;
    Engine::Ref<MainMenuClasses::Model::DailyQuestsWindowClasses::DailyGiftModelOLD> _legacyModel;
    Engine::TaskHandle _handOver;
    Model::IDailyGiftModel* _handOverGift = nullptr;
};

} // namespace VT::MainMenuClasses::DailyQuests::Presenter
