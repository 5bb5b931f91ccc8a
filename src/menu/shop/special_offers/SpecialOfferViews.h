/*
 * Declares engine components that sit behind the interfaces the presenters use, so the presenters
 * can drive a panel without knowing its widgets. References to engine objects are held as Ref and
 * tested at the point of use, which lets a panel work with some parts left out or already
 * destroyed. An offer panel must be readied before it is shown, because readying records the
 * layout that the show returns to. The titles listen for language changes from waking until
 * destruction and rewrite themselves from what they have stored.
 */
#pragma once

// The special offers' faces: the manager view between the unit and the store window, the offer panel with its
// show and hide animation, the titles, and the parts an offer's bundle tile carries in place of the store's
// (the beginner tile's title and animation, and the purchase flight of an offer bundle).

#include "engine/core/InterfaceRef.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Vector2.h"
#include "engine/reflect/HandlerList.h"
#include "menu/cards/currency/BuyCurrencyAnimation.h"
#include "menu/shop/special_offers/SpecialOfferPresenters.h"
#include "menu/shop/store/StoreBundleAnimations.h"
#include "menu/shop/store/StoreCurrencyBundleBuyView.h"
#include "menu/shop/store/StoreItemViews.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Engine {
// Forward declarations are enough because the classes below hold these types only through
// references and pointers. Code that calls into them needs the full headers, as the source file
// includes them.
class CanvasGroup;
class GameObject;
class LayoutElement;
class RectTransform;
class Sequence;
class Text;
} // namespace Engine
namespace VT {
class IRegistryDataAdapter;
class UISoundPlayer;
} // namespace VT
namespace VT::Shop {
class IStoreBundleModel;
class IStoreWindowView;
} // namespace VT::Shop

namespace VT::Shop::SpecialOffers {

// Turns the store window's opening into the presenter's activation event, so the presenter does
// not deal with the window itself. Construct must run before activation can be reported.
class SpecialOfferManagerView : public Engine::MonoBehaviour, public ISpecialOfferManagerView {
public:
    void Construct(IStoreWindowView& storeWindowView);

    Engine::Event<void()>& OnActivated() override { return _onActivated; }
    Engine::Event<void()>& OnNotifyForNewOffers() override { return _onNotifyForNewOffers; }
    bool IsActivated() const override;
    // Badges the menu's shop buttons, then tells the home screen's hint.
    void ShowNewOfferNotification() override;
    void HideNewOfferNotification() override {}

protected:
    void OnDestroy() override;

private:
    // Kept as a named method so that the same object and method pair can be both added to and
    // removed from the window's event.
    void StoreOpened() { _onActivated.Invoke(); }
    void Detach();
    // A store window that is a component may be destroyed first.

    Engine::InterfaceRef<IStoreWindowView> _storeWindowView;
    Engine::Event<void()> _onActivated;
    Engine::Event<void()> _onNotifyForNewOffers;
};

// Owns the timing of one panel's show and hide. At most one sequence is remembered at a time, and
// the hide kills the one it finds before building its own.
class SpecialOfferAnimation : public Engine::MonoBehaviour {
public:
    Engine::Ref<Engine::RectTransform> _shineRectTransform;
    Engine::Ref<Engine::RectTransform> _bundleHolderRectTransform;
    Engine::Ref<Engine::RectTransform> _offerTimerRectTransform;
    Engine::Ref<Engine::CanvasGroup> _offerTimerCanvasGroup;
    Engine::Ref<Engine::RectTransform> _offerTitleRectTransform;
    Engine::Ref<Engine::CanvasGroup> _offerTitleCanvasGroup;
    // Used both for opening the height at the start of the show and for collapsing it at the end
    // of the hide.
    float _changePreferredHeightDuration = 0.2F;
    // Despite its name this times the panel's scaling, from 0 to 1 in the show and back in the
    // hide.
    float _viewMoveDuration = 0.2F;
    // A duration in use: the time a single bundle takes to grow or shrink.
    float _cellScaleDirection = 0.2F;
    // The gap between neighbouring bundles, multiplied by the list position. Being shorter than
    // the scale time by default, it makes the bundles overlap: the second starts at 0.1, while the
    // first runs until 0.2.
    float _cellScaleDelay = 0.1F;
    // Where the timer and title begin their slide in the show. The end of the slide is the
    // position found by Init, so equal values mean no visible movement.
    float _offerTimerPositionY = 0.0F;
    float _offerTitlePositionY = 0.0F;
    float _offerTimerShowDuration = 0.2F;
    float _offerTitleShowDuration = 0.2F;
    // Eases the panel in both directions and the bundles when they appear. The bundles' shrink
    // uses a linear ease instead.
    Engine::AnimationCurve _offerScaleCurve = Engine::AnimationCurve::Linear(0.0F, 0.0F, 1.0F, 1.0F);
    // The shine's resting anchors, set by Init. The end pair below is reached at the close of the
    // show.
    Engine::Vector2 _startMinAnchor{};
    Engine::Vector2 _startMaxAnchor{};
    Engine::Vector2 _endMinAnchor{};
    Engine::Vector2 _endMaxAnchor{};
    float _shineMoveDuration = 1.0F;

    // Raised at the end of the show only. The hide reports through the function passed to
    // PlayHideAnimation.
    Engine::Event<void()> OnAnimationComplete;

    void Init();
    void ResetAnimation() { Init(); }
    void PlayAnimation();
    void PlayHideAnimation(std::function<void()> onComplete);

    float DefaultPreferredHeight() const { return _defaultPreferredHeight; }
    // Filled when a show or hide begins, so it is empty before the first one and afterwards
    // reflects the bundles present at that time.
    const std::vector<Engine::Ref<Engine::RectTransform>>& BundleTransforms() const { return _bundleTransformList; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Parts();
    void CollectBundles(bool hide);
    void PlayScaleTimeline();

    Engine::Ref<Engine::RectTransform> _viewRectTransform;
    Engine::Ref<Engine::LayoutElement> _layoutElement;
    // Measured by Init just before it collapses the panel, and used as the target height of the
    // show.
    float _defaultPreferredHeight = 0.0F;
    float _timerStartPosY = 0.0F;
    float _titleStartPosY = 0.0F;
    // Held as references because a bundle can be destroyed while its delayed tween is still to be
    // started. Each entry is tested before use.
    std::vector<Engine::Ref<Engine::RectTransform>> _bundleTransformList;
    std::shared_ptr<Engine::Sequence> _sequence;
};

// Thin front for the panel: it forwards the show and hide to the animation component on the same
// object, and a missing component does not break the presenter's flow.
class SpecialOfferView : public Engine::MonoBehaviour, public ISpecialOfferView {
public:
    std::string _appearSound;
    Engine::Ref<Engine::CanvasGroup> _canvasGroup;

    void SetDescription(const std::string& /*key*/) override {}
    void SetHolder(Engine::RectTransform& holder) override;
    void SetFirstSibling() override;
    void PlayAppearSound() override;
    void PlayShowAnimation() override;
    void ReadyShowAnimation() override;
    void PlayHideAnimation(std::function<void()> onComplete) override;
    void SetBlock(bool block) override;

protected:
    void Awake() override;

private:
    void Parts();

    Engine::Ref<SpecialOfferAnimation> _specialOfferAnimation;
    Engine::Ref<UISoundPlayer> _soundPlayer;
};

class SpecialOfferTitleView : public Engine::MonoBehaviour, public ISpecialOfferTitleView {
public:
    Engine::Ref<Engine::Text> _titleText;

    void ShowTitle(const std::string& key) override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void UpdateText();

    // Empty until ShowTitle is called, which tells a title not yet set from one set to an empty
    // key.
    std::optional<std::string> _titleID;
};

class TriumphalOfferTitleView : public Engine::MonoBehaviour, public ITriumphalOfferTitleView {
public:
    Engine::Ref<Engine::Text> _titleText;
    Engine::Ref<Engine::Text> _profitText;
    std::vector<Engine::Ref<Engine::GameObject>> _badgeObjects;

    void ShowTitle(const std::string& key) override;
    void ShowProfit(int profit) override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void UpdateText();

    std::optional<std::string> _titleID;
    std::optional<int> _profit;
};

// The beginner tile's title: the bundle's name, a line per item (chests by name and count, currencies by icon
// and count) and the value badge from the bundle's profit record.
class SpecialOfferBeginnerBundleTitleView : public Engine::MonoBehaviour, public IStoreBundleTitleView {
public:
    Engine::Ref<Engine::Text> _titleText;
    Engine::Ref<Engine::Text> _profitText;
    std::vector<Engine::Ref<Engine::GameObject>> _badgeObjects;
    std::vector<Engine::Ref<Engine::Text>> _itemTitleTextList;

    // Stores plain pointers without taking ownership, so the model and the adapter must outlive
    // this view's use of them. It has to run before SetTitle, which rejects the bundle when there
    // is no model.
    void Construct(IStoreBundleModel& storeBundleModel, IRegistryDataAdapter& registryDataAdapter) {
        _storeBundleModel = &storeBundleModel;
        _registryDataAdapter = &registryDataAdapter;
    }
    void SetTitle(DataContainers::IStoreBundleData& bundle) override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void UpdateText();

    IStoreBundleModel* _storeBundleModel = nullptr;
    IRegistryDataAdapter* _registryDataAdapter = nullptr;
    // Shared with the model, so the record stays alive for later language changes. Null means that
    // there is nothing to show.
    std::shared_ptr<DataContainers::IStoreBundleData> _data;
};

// The item row has no lock state: lock and unlock reach the bundle's part only.
class SpecialOfferBeginnerBundleAnimation : public Engine::MonoBehaviour, public IStoreBundleAnimation {
public:
    Engine::Ref<BundleAnimation> _itemsAnimation;
    Engine::Ref<StoreBundleAnimation> _bundleAnimation;

    void PlayPurchasedAnimation() override;
    void CompletePurchasedAnimation() override;
    void PlayBouncingAnimation() override {}
    void CompleteBouncingAnimation() override {}
    void ResetAnimation() override;
    void PlayLockAnimation() override;
    void PlayUnlockAnimation() override;
};

// An offer bundle's purchase: its currencies fly one after another, then its chest opens.
class SpecialOfferBundleBuyView : public Engine::MonoBehaviour, public IStoreBundleBuyView {
public:
    void InitView() override;
    void PrepareCurrencyAnimation(const DataContainers::CurrencyServerData* currency, int count, int initialCount,
                                  bool restore) override;
    void PrepareChestAnimation(const DataContainers::ChestServerData* chest, bool restore) override;
    void PlaySuccessAnimation() override;
    void PlayFailedAnimation() override;

    // The number of queued flights, which returns to 0 once the outcome has been played.
    std::size_t Prepared() const { return _animationParams.size(); }
    bool HasChest() const { return _isHaveChest; }

private:
    std::vector<MainMenu::BuyCurrencyAnimation::CurrencyAnimationParams> _animationParams;
    // Set by PrepareChestAnimation and cleared only by InitView. It is a flag and not a count: two
    // chests in a bundle still lead to one opening of the harvest window.
    bool _isHaveChest = false;
};

} // namespace VT::Shop::SpecialOffers
