#pragma once

// The small companions of a store tile: its presentation context (the daily offers' theme), the free-offer
// button glow, the highlight the menu's pointer aims at, and the tip that points at a daily offer.

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/di/Inject.h"
#include "engine/reflect/HandlerList.h"
#include "menu/shell/TutorialSystemAccess.h"

#include <memory>

namespace Engine {
class GameObject;
class Image;
class CanvasGroup;
class Sprite;
class Tween;
} // namespace Engine

namespace VT::Shop {

class IStoreBundleModel;
class IStoreWindowPresenter;
class StoreBundlePresenter;

// What a themed section hands its tiles; the theme is the one kind there is.
class IStoreContext {
public:
    virtual ~IStoreContext() = default;
};

class IStoreContextPresenter {
public:
    virtual ~IStoreContextPresenter() = default;
    virtual IStoreContext* GetContext() = 0;
};

class IStoreBundleButtonTheme {
public:
    virtual ~IStoreBundleButtonTheme() = default;
    virtual std::shared_ptr<Engine::Sprite> FreeSprite() const = 0;
    virtual std::shared_ptr<Engine::Sprite> PriceSprite() const = 0;
    virtual float GlowPeriod() const = 0;
};

class IStoreBundleContextModel {
public:
    virtual ~IStoreBundleContextModel() = default;
    virtual IStoreContext* Context() const = 0;
    virtual void Context(IStoreContext* context) = 0;
    virtual Engine::Event<void(IStoreContext* oldContext, IStoreContext* newContext)>& OnContextChanged() = 0;
};

class StoreBundleContextModel : public Engine::MonoBehaviour, public IStoreBundleContextModel {
public:
    IStoreContext* Context() const override { return _context; }
    // Listeners of the change still read the old context.
    void Context(IStoreContext* context) override;
    Engine::Event<void(IStoreContext* oldContext, IStoreContext* newContext)>& OnContextChanged() override {
        return _onContextChanged;
    }

private:
    IStoreContext* _context = nullptr;
    Engine::Event<void(IStoreContext*, IStoreContext*)> _onContextChanged;
};

// The daily-offer section's theme: the buy-button pictures of free and of priced offers and the glow period.
class StoreDailyOfferThemePresenter : public Engine::MonoBehaviour,
                                      public IStoreContextPresenter,
                                      public IStoreContext,
                                      public IStoreBundleButtonTheme {
public:
    std::shared_ptr<Engine::Sprite> _freeSprite;
    std::shared_ptr<Engine::Sprite> _priceSprite;
    float _glowPeriod = 1.0F;

    IStoreContext* GetContext() override { return this; }
    std::shared_ptr<Engine::Sprite> FreeSprite() const override { return _freeSprite; }
    std::shared_ptr<Engine::Sprite> PriceSprite() const override { return _priceSprite; }
    float GlowPeriod() const override { return _glowPeriod; }
};

// A themed tile's buy button: the theme's picture, and a glow on a free offer until it is bought.
class StoreBundleButtonController : public Engine::MonoBehaviour {
public:
    Engine::Ref<Engine::Image> _buyButtonImage;
    Engine::Ref<Engine::CanvasGroup> _glow;

    // The tile's Construct has stored its context before this runs.
    void Init(StoreBundlePresenter& presenter, IStoreBundleModel& model, IStoreBundleContextModel& context);
    void StartGlow(float period);
    void StopGlow();

protected:
    void OnDestroy() override;

private:
    Engine::Ref<StoreBundlePresenter> _presenter;
    std::shared_ptr<Engine::Tween> _glowTween;
    bool _subscribed = false;
};

using MainMenu::IPointerTarget;

class IStoreHighlightController {
public:
    virtual ~IStoreHighlightController() = default;
    virtual void Prepare() = 0;
    virtual void Highlight() = 0;
};

class StoreHighlightController : public Engine::MonoBehaviour, public IStoreHighlightController {
public:
    IPointerTarget* _pointerTarget = nullptr;

    void Prepare() override;
    void Highlight() override;
};

class IStoreTipPresenter {
public:
    virtual ~IStoreTipPresenter() = default;
    virtual void ShowDailyOfferTip() = 0;
};

// Opens the store and, once it is fully open, points at the first daily offer not yet bought.
class StoreTipPresenter final : public IStoreTipPresenter {
public:
    using InjectConstructor = Engine::InjectArgs<IStoreWindowPresenter&>;
    explicit StoreTipPresenter(IStoreWindowPresenter& storeWindow) : _storeWindow(&storeWindow) {}
    void ShowDailyOfferTip() override;

private:
    IStoreWindowPresenter* _storeWindow;
};

} // namespace VT::Shop
