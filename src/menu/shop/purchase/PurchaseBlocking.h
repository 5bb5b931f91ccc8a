#pragma once

// What keeps purchases from running where they must not: a blocker over the menu while a platform-store
// purchase or restore runs, and the lock of the platform-store tiles while a match search is prepared or runs.

#include "app/Matchmaking.h"
#include "app/TelemetryInterfaces.h"
#include "engine/core/InterfaceRef.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/tasks/Task.h"
#include "sdk/store/AppStore.h"

#include <functional>
#include <memory>

namespace Engine {
class GameObject;
class Transform;
class Tweener;
} // namespace Engine

namespace VT::MainMenu {
class IMatchmakingSystem;
}

namespace VT::Shop {

class IIAPSystem;
class IStoreWindowPresenter;

class IUIBlockerView {
public:
    virtual ~IUIBlockerView() = default;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual void PlayLoadingAnimation() = 0;
    virtual void StopLoadingAnimation() = 0;
};

class UIBlockerView : public Engine::MonoBehaviour, public IUIBlockerView {
public:
    Engine::Ref<Engine::GameObject> _blocker;
    Engine::Ref<Engine::Transform> _loadingImage;
    // Seconds per full turn.
    float _rotateSpeed = 1.0F;

    void Show() override;
    void Hide() override;
    void PlayLoadingAnimation() override;
    void StopLoadingAnimation() override;
    const std::shared_ptr<Engine::Tweener>& RotateTween() const { return _rotateTween; }

protected:
    void OnDestroy() override;

private:
    std::shared_ptr<Engine::Tweener> _rotateTween;
};

// Shown from the platform store's start of a purchase until its end with the internet back, and for at least
// the cancel wait after the player cancelled, so a late answer of the store cannot start a second purchase.
class UIBlockerPresenter : public Engine::MonoBehaviour {
public:
    float _cancelWaitDuration = 1.0F;
    // The internet status the hide waits on: the environment's telemetry unless another source is set.
    std::function<ConnectionStatus()> _internetStatus;

    void Construct(IIAPSystem& iapSystem, IUIBlockerView& uiBlockerView);

protected:
    void OnDestroy() override;

private:
    void ActiveHandler(bool isActive);
    void FailedHandler(Sdk::PurchaseFailureReason reason);
    bool InternetIsUp() const;
    Engine::Task<> HideWhenConnected();
    Engine::Task<> HoldAfterCancel();
    void Unsubscribe();

    Engine::InterfaceRef<IIAPSystem> _iapSystem;
    IUIBlockerView* _uiBlockerView = nullptr;
    bool _isActive = false;
    bool _hasCancelled = false;
};

// The special offers' side of the block: all their offers at once.
class ISpecialOfferPurchaseBlock {
public:
    virtual ~ISpecialOfferPurchaseBlock() = default;
    virtual void BlockPurchase(std::function<void()> blockAction) = 0;
    virtual void UnblockPurchase() = 0;
};

// Locks the platform-store purchases while a match search is prepared or runs; a tap on a locked tile warns.
class BlockPurchase : public Engine::MonoBehaviour {
public:
    static constexpr const char* WarningKey = "ID_TECHWIN_TXT_BLOCK_PURCHASE";
    static constexpr const char* WarningSource = "BlockPurchase";

    // The special offers may be absent.
    void Construct(IStoreWindowPresenter& storeWindowPresenter,
                   ISpecialOfferPurchaseBlock* specialOfferManagerPresenter,
                   MainMenu::IMatchmakingSystem& matchmakingSystem);
    bool Subscribed() const { return _subscribed; }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    Engine::Task<> SubscribeOnceProfileLoaded();
    void StateChangedHandler(MatchmakingState oldState, MatchmakingState newState);
    static void ShowBlockWarning();

    IStoreWindowPresenter* _storeWindowPresenter = nullptr;
    ISpecialOfferPurchaseBlock* _specialOfferManagerPresenter = nullptr;
    Engine::InterfaceRef<MainMenu::IMatchmakingSystem> _matchmakingSystem;
    bool _subscribed = false;
};

// The blocker over the whole menu under the store unit, with its spinning image, and the search block beside
// it; BlockPurchase is wired by ConstructPurchaseBlocking.
void AddPurchaseBlocking(Engine::GameObject& unit);
// The matchmaking system is the play area's on the menu canvas; without one the search block stays inert.
void ConstructPurchaseBlocking(Engine::GameObject& unit, IIAPSystem& iapSystem,
                               IStoreWindowPresenter& storeWindowPresenter,
                               ISpecialOfferPurchaseBlock* specialOfferManagerPresenter);

} // namespace VT::Shop
