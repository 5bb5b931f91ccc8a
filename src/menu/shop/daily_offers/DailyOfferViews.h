#pragma once

// The faces of the daily offers: the store row's staggered hide and show with the SHOP badge, the dialog that
// tells an open buy window's offer has expired, and the looping glow of the store's daily offer area.

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/tasks/Task.h"

#include <functional>
#include <memory>
#include <vector>

namespace Engine {
class Image;
class LayoutElement;
class RectTransform;
class Sequence;
class Transform;
} // namespace Engine

namespace VT {
class UISoundPlayer;
}

namespace VT::Shop::DailyOffers {

class IDailyOfferInterfaceView {
public:
    using Bundles = std::vector<Engine::Transform*>;

    virtual ~IDailyOfferInterfaceView() = default;
    virtual void HideBundles(Bundles bundlesTransform, int startSlot, std::function<void()> onComplete) = 0;
    virtual void ShowBundles(Bundles bundlesTransform, int startSlot, std::function<void()> onComplete) = 0;
    virtual void PlayAppearSound() = 0;
    virtual void ShowNotification() = 0;
};

class DailyOfferInterfaceView : public Engine::MonoBehaviour, public IDailyOfferInterfaceView {
public:
    static constexpr const char* AppearSound = "shop_daily_appear";

    Engine::Ref<Engine::LayoutElement> _gridLayoutElement;
    Engine::Ref<Engine::RectTransform> _itemGridRectTransform;
    Engine::Ref<UISoundPlayer> _soundPlayer;
    float _itemsUpScalingValue = 1.1F;
    float _itemsUpScalingDuration = 0.1F;
    float _itemHideDuration = 0.15F;
    float _preferredSizeChangingDuration = 0.2F;
    float _itemsHideInterval = 0.05F;

    void HideBundles(Bundles bundlesTransform, int startSlot, std::function<void()> onComplete) override;
    void ShowBundles(Bundles bundlesTransform, int startSlot, std::function<void()> onComplete) override;
    void PlayAppearSound() override;
    void ShowNotification() override;

private:
    Engine::Task<> Hide(Bundles bundles, int startSlot, std::function<void()> onComplete);
    Engine::Task<> Show(Bundles bundles, int startSlot, std::function<void()> onComplete);
    void FreezeGridHeight();
};

class IBuyWindowControlView {
public:
    virtual ~IBuyWindowControlView() = default;
    virtual void ShowInfoDialog() = 0;
};

class BuyWindowControlView : public Engine::MonoBehaviour, public IBuyWindowControlView {
public:
    static constexpr const char* DialogType = "DailyOfferUpdated";

    void ShowInfoDialog() override;
};

// Two glow images pulsing twice per period, the first also growing, then a rest of 3 seconds, for ever.
class StoreDailyOfferAnimatorController : public Engine::MonoBehaviour {
public:
    Engine::Ref<Engine::Image> _glowImage;
    Engine::Ref<Engine::Image> _glowImage2;
    float _period = 3.0F;

    const std::shared_ptr<Engine::Sequence>& Sequence() const { return _sequence; }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    std::shared_ptr<Engine::Sequence> _sequence;
};

} // namespace VT::Shop::DailyOffers
