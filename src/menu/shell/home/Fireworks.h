/*
 * Declares the purchase fireworks, split into a view that plays the effects, a presenter that
 * decides when, and an installer that binds both, along with the separate store icon glow. The
 * presenter can be reached by injection or through its static Instance, and both ways lead to the
 * same Play.
 */
#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/di/Inject.h"
#include "engine/di/MonoInstaller.h"
#include "engine/perworld/PerWorld.h"
#include "menu/shell/home/MenuUnits.h"

#include <memory>

namespace Engine {
class Graphic;
class ParticleSystem;
class Sequence;
} // namespace Engine

namespace VT::DataContainers {
class IStoreBundleData;
}

namespace VT::Shell {

class IPurchaseReporter;

class IFireworksView {
public:
    virtual ~IFireworksView() = default;
    virtual void Play() = 0;
    virtual void PlayBuySound() = 0;
};

class FireworksView : public Engine::MonoBehaviour, public IFireworksView {
public:
    static constexpr const char* BuySound = "shop_buy_offer";
    Engine::Ref<Engine::ParticleSystem> _fireworkSystem;
    void Play() override;
    void PlayBuySound() override;
};

class IFireworksPresenter {
public:
    virtual ~IFireworksPresenter() = default;
    virtual void Play() = 0;
};

// Celebrates bought gems, customization items and special offers; other units fire it too.
class FireworksPresenter : public Engine::MonoBehaviour, public IFireworksPresenter, public Engine::IInjectable {
    VT_INJECTABLE(FireworksPresenter);

public:
    // Null before a presenter has woken and after the registered one is destroyed, so callers have
    // to check the result.
    static FireworksPresenter* Instance() { return _instance->Get(); }

    void Construct(IPurchaseReporter& purchaseReporter, IFireworksView& fireworksView);
    void Play() override;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void PurchaseCompleted(bool success, const DataContainers::IStoreBundleData& bundle);

    // Not owned; it must stay valid until OnDestroy, which unsubscribes through it.
    IPurchaseReporter* _purchaseReporter = nullptr;
    IFireworksView* _fireworksView = nullptr;
    // True only between a successful subscription in Start and its removal in OnDestroy.
    bool _subscribed = false;
    // Filled in Awake and cleared in OnDestroy by the presenter it holds; being a Ref, it does not
    // own that presenter.
    static inline Engine::PerWorld<Engine::Ref<FireworksPresenter>> _instance;
};

class FireworksInstaller : public Engine::MonoInstaller {
public:
    Engine::Ref<FireworksPresenter> _fireworksPresenter;
    void InstallBindings() override;
};

// A looping glow over the store icon, paused until asked to play.
class StoreIconGlow : public Engine::MonoBehaviour {
public:
    Engine::Ref<Engine::Graphic> _glowImage;
    // Restarts the glow from its beginning, or rewinds it and holds it there.
    void SetPlay(bool value);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    // Stays null when there is no glow image, and SetPlay then does nothing.
    std::shared_ptr<Engine::Sequence> _glowAnimation;
};

} // namespace VT::Shell
