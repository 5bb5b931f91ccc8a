#pragma once

// The day cycle of the store's daily offers: when a row is asked for, its bundles built and handed to the
// store's daily section, the countdown to the row's end, the buy windows an expiring row closes, and the
// sources that ask for more: a league promotion and the server clock's synchronisations.

#include "core/observables/ObservableField.h"
#include "core/util/DateTime.h"
#include "data/meta/TrophyRoadServerData.h"
#include "engine/core/InterfaceRef.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/perworld/PerWorld.h"
#include "engine/reflect/HandlerList.h"
#include "engine/tasks/Task.h"
#include "engine/tasks/TaskScheduler.h"
#include "engine/tasks/YieldInstruction.h"
#include "menu/services/ServerTimeController.h"
#include "menu/shell/home/MenuUnits.h"
#include "menu/shop/daily_offers/DailyOfferGenerator.h"
#include "profile/facade/PlayerClientDataAdapter.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace Engine {
class Transform;
}

namespace VT {
class IRemainTimePresenter;
namespace Shop {
class IBuyWindowPresenter;
class IStoreSectionPresenter;
class IStoreWindowView;
} // namespace Shop
} // namespace VT

namespace VT::Shop::DailyOffers {

using StoreBundles = Shell::StoreBundles;
class IDailyOfferInterfaceView;
class IBuyWindowControlView;

enum class State : int { None = 0, NewOffersCreated = 1, OldOffersCreated = 2, Empty = 3 };

// Takes the home screen's face of the controller (its new offers) and adds the rest.
class IDailyOfferControllerPresenter : public Shell::IDailyOfferControllerPresenter {
public:
    virtual Engine::Event<void()>& OnGenerateOffersStarted() = 0;
    virtual void GenerateCurrentOffers() = 0;
    virtual State GetState() = 0;
    virtual TimeSpan GetRemainTime() = 0;
    // The row now shown; null before the first build.
    virtual const std::shared_ptr<StoreBundles>& GetCurrentStoreBundleDatas() = 0;
};

// The server clock, shared with the trophy road's season countdown.
using VT::IServerTimeController;
using VT::ServerTimeController;

class IOfferUpdateController {
public:
    virtual ~IOfferUpdateController() = default;
    virtual Engine::Event<void()>& OnUpdate() = 0;
};

// Raised by a promotion to a league above the highest the player had reached.
class OfferUpdateController : public Engine::MonoBehaviour, public IOfferUpdateController {
public:
    using PromotionEvent = Engine::Event<void(DataContainers::TrophyRoad::League newLeague)>;
    // The league promotion model's event while that model lives, else null; the leagues unit stands beside the
    // store in the menu's assembly, which sets this.
    static inline Engine::PerWorld<std::function<PromotionEvent*()>> PromotionSource;

    void Construct(IPlayerClientDataAdapter& player) { _player = &player; }
    Engine::Event<void()>& OnUpdate() override { return _onUpdate; }
    void LeaguePromotionHandler(DataContainers::TrophyRoad::League newLeague);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    static PromotionEvent* Promotions();

    IPlayerClientDataAdapter* _player = nullptr;
    // The highest league the player had reached, as last seen: from the start on, and raised by each promotion.
    std::optional<std::int32_t> _maxAchievedLeagueId;
    PromotionEvent* _promotions = nullptr;
    Engine::Event<void()> _onUpdate;
};

class IDailyOfferInterfacePresenter {
public:
    virtual ~IDailyOfferInterfacePresenter() = default;
    virtual Engine::Event<void()>& OnOpened() = 0;
    virtual void ShowNewOffers(const std::shared_ptr<StoreBundles>& bundleDataList, bool isNew, int startSlot,
                               IDailyOfferControllerPresenter* sender) = 0;
    virtual void SetRemainTime(TimeSpan time, IDailyOfferControllerPresenter* sender) = 0;
};

class DailyOfferControllerPresenter : public Engine::MonoBehaviour, public IDailyOfferControllerPresenter {
public:
    static constexpr const char* NoItemsGuid = "NO_ITEMS";

    // The lifetime of a row, in days.
    float _remainDayDuration = 1.0F;

    void Construct(IDailyOfferGenerator& generator, IServerTimeController& serverTime,
                   IOfferUpdateController& offerUpdate, IDailyOfferInterfacePresenter& interfacePresenter);

    Engine::Event<void(const StoreBundles& bundles, int startSlot)>& OnNewOffersGenerated() override {
        return _onNewOffersGenerated;
    }
    Engine::Event<void()>& OnGenerateOffersStarted() override { return _onGenerateOffersStarted; }
    void GenerateCurrentOffers() override;
    State GetState() override { return _state; }
    TimeSpan GetRemainTime() override;
    const std::shared_ptr<StoreBundles>& GetCurrentStoreBundleDatas() override { return _oldStoreItemDataList; }

    void CheckCurrentOffers();
    void GenerateNewOffer();
    void InitDailyOffersByLeagueUp();
    void NewOffersGeneratedHandler(int startBySlot);
    void ForceShowNewOffers();
    void RestartCheckDailyOffer() { CheckCurrentOffers(); }
    bool CountdownRunning() const { return _timer.IsRunning(); }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void CreateOffers(bool isNewOffers, int startBySlot);
    void ClearFromStoreItemContainer(const std::shared_ptr<StoreBundles>& list);
    static BundlePtr CreateCustomizationEmptyBundle();
    void RunTimer();
    Engine::Task<> Countdown();
    TimeSpan RowLifetime() const;

    IDailyOfferGenerator* _dailyOfferGenerator = nullptr;
    IServerTimeController* _serverTimeController = nullptr;
    IOfferUpdateController* _offerUpdateController = nullptr;
    IDailyOfferInterfacePresenter* _dailyOfferInterfacePresenter = nullptr;
    std::shared_ptr<StoreBundles> _oldStoreItemDataList;
    Engine::TaskHandle _timer;
    int _timerGeneration = 0;
    const Engine::WaitForSeconds _waitOneSecond{1.0};
    State _state = State::None;
    Engine::Event<void(const StoreBundles& bundles, int startSlot)> _onNewOffersGenerated;
    Engine::Event<void()> _onGenerateOffersStarted;
};

// Puts a row into the store's daily section: at once, without animation, for the stored row; with the
// hide-and-show animation for a new one while the store is open, else at its next opening with the SHOP badge
// in between.
class DailyOfferInterfacePresenter : public Engine::MonoBehaviour, public IDailyOfferInterfacePresenter {
public:
    Engine::Event<void()> OnBundleHideComplete;

    void Construct(IDailyOfferInterfaceView& view, IStoreWindowView& storeWindowView,
                   IStoreSectionPresenter& storeSectionPresenter, IRemainTimePresenter* remainTimePresenter);

    Engine::Event<void()>& OnOpened() override { return _onOpened; }
    void ShowNewOffers(const std::shared_ptr<StoreBundles>& bundleDataList, bool isNew, int startSlot,
                       IDailyOfferControllerPresenter* sender) override;
    void SetRemainTime(TimeSpan time, IDailyOfferControllerPresenter* sender) override;
    bool ShowPending() const { return static_cast<bool>(_onShowAnimation); }

protected:
    void OnDestroy() override;

private:
    void PlayShowAnimation();
    void BundleHideCompleteHandler();
    void StoreWindowOpenedHandler();
    std::vector<Engine::Transform*> GetPresentersTransforms() const;

    IDailyOfferInterfaceView* _dailyOfferInterfaceView = nullptr;
    Engine::InterfaceRef<IStoreWindowView> _storeWindowView;
    IStoreSectionPresenter* _storeSectionPresenter = nullptr;
    IRemainTimePresenter* _remainTimePresenter = nullptr;
    std::shared_ptr<StoreBundles> _newBundleDataList;
    int _startSlot = 0;
    std::function<void()> _onShowAnimation;
    Engine::Event<void()> _onOpened;
};

// Closes a buy window whose bundle belongs to a row about to be replaced, and tells the player why.
class BuyWindowControlPresenter : public Engine::MonoBehaviour {
public:
    struct Windows {
        IBuyWindowPresenter* Card = nullptr;
        IBuyWindowPresenter* Currency = nullptr;
        IBuyWindowPresenter* Chest = nullptr;
        IBuyWindowPresenter* Customization = nullptr;
    };
    // The customization slots' controllers may be absent.
    void Construct(IBuyWindowControlView& view, IDailyOfferControllerPresenter& commonController,
                   std::vector<IDailyOfferControllerPresenter*> customizationSlotControllers, Windows windows);

protected:
    void OnDestroy() override;

private:
    void GenerateOffersStartedHandler();
    void GenerateCustomization1OffersStartedHandler();
    void GenerateCustomization2OffersStartedHandler();
    void GenerateCustomization3OffersStartedHandler();
    void CheckFor(IBuyWindowPresenter* window, IDailyOfferControllerPresenter* controller);
    void Unsubscribe();

    IBuyWindowControlView* _view = nullptr;
    IDailyOfferControllerPresenter* _commonController = nullptr;
    IDailyOfferControllerPresenter* _customizationSlotControllers[3] = {nullptr, nullptr, nullptr};
    Windows _windows;
};

// Re-raises the controllers' new rows for listeners outside the store; one instance per scene.
class DailyOfferControllerAdapter : public Engine::MonoBehaviour {
public:
    using InstanceField = Nimbra::ObservableField<DailyOfferControllerAdapter, DailyOfferControllerAdapter*>;

    static DailyOfferControllerAdapter* Instance();
    // Announces each change of the instance (old, new) to its subscribers.
    static InstanceField& InstanceObservation();

    Engine::Event<void(const StoreBundles& bundles, int startBySlot)> OnNewOffersGenerated;
    Engine::Event<void(const StoreBundles& bundles, int slotIndex)> OnCustomizationOffersGenerated;

    // Binds at once: the adapter is made after its controllers.
    void Construct(IDailyOfferControllerPresenter& common,
                   std::vector<IDailyOfferControllerPresenter*> customizationSlotControllers);

protected:
    void OnDestroy() override;

private:
    void HandleOnNewOffersGenerated(const StoreBundles& newOffers, int startBySlot);
    void CustomizationSlotOfferGeneratedHandler1(const StoreBundles& newOffers, int ignored);
    void CustomizationSlotOfferGeneratedHandler2(const StoreBundles& newOffers, int ignored);
    void CustomizationSlotOfferGeneratedHandler3(const StoreBundles& newOffers, int ignored);
    void UnbindEvents();

    IDailyOfferControllerPresenter* _dailyOfferControllerPresenter = nullptr;
    IDailyOfferControllerPresenter* _customizationOfferControllerPresenters[3] = {nullptr, nullptr, nullptr};
    struct InstanceState {
        Engine::Ref<DailyOfferControllerAdapter> Value;
        std::unique_ptr<InstanceField> Field;
    };
    static inline Engine::PerWorld<InstanceState> _instance;
};

} // namespace VT::Shop::DailyOffers
