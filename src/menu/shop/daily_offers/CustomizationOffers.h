#pragma once

// The store's customization offers: three slots, each run by its own daily-offer controller over a one-slot
// model, shown one slot at a time with a pop-out and pop-in in the customization section, which collapses into
// its coming-soon state when none of the slots has anything to offer.

#include "engine/core/InterfaceRef.h"
#include "engine/math/Vector2.h"
#include "menu/shop/daily_offers/DailyOfferController.h"
#include "menu/shop/daily_offers/DailyOfferGenerator.h"
#include "menu/shop/store/StoreItemViews.h"

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Engine {
class CanvasGroup;
class GameObject;
class Graphic;
class LayoutElement;
class RectTransform;
class Sequence;
class Transform;
} // namespace Engine

namespace VT {
class UISoundPlayer;
}

// Apart from the common row's presenter, view and update source, which share the names.
namespace VT::Shop::Customization {

using DailyOffers::BundlePtr;
using DailyOffers::IDailyOfferControllerPresenter;
using DailyOffers::OfferList;
using DailyOffers::OffersGenerated;
using DailyOffers::StoreBundles;

inline constexpr int SlotCount = 3;
inline constexpr const char* NoItemsGuid = "NO_ITEMS";
inline constexpr std::array<int, SlotCount> SlotLifetimeDays{1, 2, 7};
// What the collapsed section shows instead of its slots.
inline constexpr const char* ComingSoonTextKey = "UI_SHOP_CUSTOMIZATION_TXT_COMING_SOON";
inline constexpr Engine::Vector2 ComingSoonSize{720.0F, 160.0F};

// One slot's offer as a store bundle: the profile's customization offer of the slot, drawn by the profile's
// customization request.
class DailyOfferManagerModel : public DailyOffers::DailyOfferGenerator {
public:
    int _slotIndex = 0;

    void Construct(IPlayerClientDataAdapter& player, IRegistryDataAdapter& registry,
                   DataContainers::IStoreBundleDataContainer& catalogue);

    DateTime GetReceivedDateTime() override;
    const OfferList& GetCurrentOffers() override;
    bool DayPassed() override;
    BundlePtr GetCardStoreBundleData(int offerIndex, const Models::DailyOfferModel& dailyOffer) override;
    BundlePtr GetCustomizationBundleData(int i, const Models::DailyOfferModel& dailyOffer) override;
    bool IsHaveGeneratedOffers() override;
    // All three ask for the slot's next offer; a league plays no part.
    void GenerateNewOffers(OffersGenerated offersGenerated) override;
    void GenerateOldOffers(OffersGenerated offersGenerated) override;
    void GenerateNewOffersWhenLeagueUpdated(OffersGenerated offersGenerated) override;
    void RemoveStoreItemData(const BundlePtr& storeBundleData) override;

    void SendRequest(OffersGenerated offersGenerated);
    // Some skin can still be offered: shown, not an emote or a random pick, and not owned.
    bool CanPopulateItemPool();
    // Whole days since the slot's receive time, cut toward zero.
    static bool LifetimePassed(const DateTime& now, const DateTime& received, int lifetimeDays);

private:
    std::shared_ptr<Models::DailyOfferModel> SlotOffer();
    int Lifetime() const;

    OfferList _current;
};

// Part of the customization section this presenter drives: its slots' bundles, their rectangles and their
// remaining times. The section itself comes with the customization screens.
class ICustomizationSectionPresenter {
public:
    virtual ~ICustomizationSectionPresenter() = default;
    virtual void SetBundleData(const BundlePtr& bundle, int slot) = 0;
    virtual Engine::RectTransform* GetBundleTransform(int slot) = 0;
    virtual void SetRemainTime(int slot, TimeSpan time) = 0;
};

// The section's face: one holder per slot, which a slot's tile is placed under.
class ICustomizationSectionView : public IStoreSectionView {
public:
    using IStoreSectionView::AddItem;
    virtual void AddItem(Engine::Transform& tile, int slot) = 0;
};

class IDailyOfferInterfaceView {
public:
    virtual ~IDailyOfferInterfaceView() = default;
    virtual int GetDailyOfferPresenterIndex(IDailyOfferControllerPresenter* sender) = 0;
    virtual void ShowBundle(Engine::RectTransform* bundle, std::function<void()> onComplete) = 0;
    virtual void HideBundle(Engine::RectTransform* bundle, std::function<void()> onComplete) = 0;
    virtual void PlayAppearSound() = 0;
    virtual void ShowSectionPlay() = 0;
    virtual IDailyOfferControllerPresenter* GetDailyOfferPresenter(int senderIndex) = 0;
    virtual void HideSection(std::function<void()> onComplete) = 0;
    virtual void ShowComingSoonState(std::function<void()> onComplete) = 0;
    virtual void CompleteHideSection() = 0;
    virtual void CompleteShowComingSoonState() = 0;
    virtual void ShowNotification() = 0;
};

class DailyOfferInterfaceView : public Engine::MonoBehaviour, public IDailyOfferInterfaceView {
public:
    static constexpr const char* AppearSound = "shop_custom_offer_app";

    Engine::Ref<UISoundPlayer> _soundPlayer;
    // The three slot controllers, in slot order.
    std::vector<Engine::Ref<DailyOffers::DailyOfferControllerPresenter>> _presenterList;
    float _itemsUpScalingValue = 1.1F;
    float _itemsUpScalingDuration = 0.1F;
    float _itemHideDuration = 0.15F;
    Engine::Ref<Engine::RectTransform> _backgroundTransform;
    Engine::Ref<Engine::LayoutElement> _layoutElement;
    Engine::Ref<Engine::CanvasGroup> _bundlesHolderCanvasGroup;
    Engine::Ref<Engine::CanvasGroup> _backgroundCanvasGroup;
    float _hideSectionPreferredSize = 0.0F;
    float _preferredSizeChangingDuration = 0.3F;
    Engine::Ref<Engine::RectTransform> _comingSoonContentTransform;
    Engine::Ref<Engine::Graphic> _comingSoonContentText;
    float _comingSoonDuration = 0.3F;

    int GetDailyOfferPresenterIndex(IDailyOfferControllerPresenter* sender) override;
    void ShowBundle(Engine::RectTransform* bundle, std::function<void()> onComplete) override;
    void HideBundle(Engine::RectTransform* bundle, std::function<void()> onComplete) override;
    void PlayAppearSound() override;
    void ShowSectionPlay() override;
    IDailyOfferControllerPresenter* GetDailyOfferPresenter(int senderIndex) override;
    void HideSection(std::function<void()> onComplete) override;
    void ShowComingSoonState(std::function<void()> onComplete) override;
    void CompleteHideSection() override;
    void CompleteShowComingSoonState() override;
    void ShowNotification() override;

protected:
    // The routines die with the store's window: what runs is finished here, so its completion still comes.
    void OnDisable() override;

private:
    // One pop of a slot's bundle: to its end scale, then its completion, once.
    struct Pop {
        Engine::Ref<Engine::RectTransform> Bundle;
        float EndScale = 1.0F;
        std::shared_ptr<Engine::Sequence> Sequence;
        std::function<void()> OnComplete;
        Engine::TaskHandle Routine;
    };
    void StartPop(std::shared_ptr<Pop> pop, float upDuration, float settleDuration);
    Engine::Task<> Run(std::shared_ptr<Pop> pop);
    void Finish(const std::shared_ptr<Pop>& pop);

    std::vector<std::shared_ptr<Pop>> _running;
};

// Replaces one slot at a time with a pop-out and pop-in while the store is open; while it is closed a real
// offer badges the SHOP button and the animation waits for the next opening.
class DailyOfferInterfacePresenter : public Engine::MonoBehaviour, public DailyOffers::IDailyOfferInterfacePresenter {
public:
    struct AnimationParam {
        int SenderIndex = 0;
        BundlePtr BundleData;
    };

    void Construct(IDailyOfferInterfaceView& view, ICustomizationSectionPresenter& storeSectionPresenter,
                   IStoreWindowView& storeWindowView);

    Engine::Event<void()>& OnOpened() override { return _onOpened; }
    void ShowNewOffers(const std::shared_ptr<StoreBundles>& bundleDataList, bool isNew, int startSlot,
                       IDailyOfferControllerPresenter* sender) override;
    void SetRemainTime(TimeSpan time, IDailyOfferControllerPresenter* sender) override;
    bool ShowPending() const { return static_cast<bool>(_onShowAnimation); }
    bool Pending(int slot) const;

protected:
    void OnDestroy() override;

private:
    void SetBundleData(const BundlePtr& bundle, int slot);
    void PlayUpdateAnimation();
    void HideBundleCompleteHandler();
    void ShowBundleCompleteHandler();
    void StoreWindowOpenedHandler();
    void CheckBundles(bool isAnim);

    IDailyOfferInterfaceView* _view = nullptr;
    ICustomizationSectionPresenter* _storeSectionPresenter = nullptr;
    Engine::InterfaceRef<IStoreWindowView> _storeWindowView;
    std::optional<std::array<BundlePtr, SlotCount>> _storeBundleDataList;
    int _senderIndex = 0;
    bool _animationStarted = false;
    bool _isSectionShowAnimationPlayed = false;
    std::array<std::optional<AnimationParam>, SlotCount> _animationList;
    std::function<void()> _onShowAnimation;
    Engine::Event<void()> _onOpened;
};

// A slot controller's interface presenter: hands everything to the one customization presenter and tells the
// controller of each store opening.
class DailyOfferInterfacePresenterProxy : public Engine::MonoBehaviour,
                                          public DailyOffers::IDailyOfferInterfacePresenter {
public:
    Engine::Ref<DailyOfferInterfacePresenter> _presenter;

    void Construct(IStoreWindowView& storeWindowView);

    Engine::Event<void()>& OnOpened() override { return _onOpened; }
    void ShowNewOffers(const std::shared_ptr<StoreBundles>& bundleDataList, bool isNew, int startSlot,
                       IDailyOfferControllerPresenter* sender) override;
    void SetRemainTime(TimeSpan time, IDailyOfferControllerPresenter* sender) override;

protected:
    void OnDestroy() override;

private:
    void StoreWindowOpenedHandler() { _onOpened.Invoke(); }
    void Unsubscribe();

    Engine::InterfaceRef<IStoreWindowView> _storeWindowView;
    Engine::Event<void()> _onOpened;
};

// A slot with nothing to offer: a bundle presenter that shows no bundle and is never bought.
class EmptyBundlePresenter : public Engine::MonoBehaviour {
public:
    Engine::Event<void()> OnPurchased;

    BundlePtr GetData() const { return nullptr; }
    void Initialize() {}
    // The slot's copy of the placeholder goes with the slot's next offer.
    void Destroy();
    void SetParent(Engine::RectTransform& parent, bool worldPositionStays);
    void SetBonus(std::shared_ptr<DataContainers::IStoreBundleBonusData> /*bonus*/) {}
    void InitializeView() {}
    void InitializeItemsBonus() {}
    void PlayPurchaseAnimation() {}
    void PlayBouncingAnimation() {}
    Engine::RectTransform* GetViewTransform();
    void PrepareHighlight() {}
    void Highlight() {}
    void BlockPurchase(std::function<void()> /*blockAction*/) {}
    void UnblockPurchase() {}
};

// The slots' update source: nothing raises it, so a slot never asks for league-up offers.
class OfferUpdateController : public Engine::MonoBehaviour, public DailyOffers::IOfferUpdateController {
public:
    Engine::Event<void()>& OnUpdate() override { return _onUpdate; }

private:
    Engine::Event<void()> _onUpdate;
};

// The customization offers' objects under the unit: the section with its offer view and presenter (the
// customization screens add the section's own presenter and view), and one object per slot with its model, clock,
// update source, proxy and controller. Gives the slot controllers.
std::array<DailyOffers::DailyOfferControllerPresenter*, SlotCount> AddCustomizationOffers(Engine::GameObject& unit,
                                                                                          Engine::GameObject& content);
// Wires them to the store window, the profile and the catalogue; gives the slot controllers, or none when the
// unit lacks them.
std::vector<IDailyOfferControllerPresenter*>
ConstructCustomizationOffers(Engine::GameObject& unit, IStoreWindowView& storeWindowView,
                             IPlayerClientDataAdapter& player, IRegistryDataAdapter& registry,
                             DataContainers::IStoreBundleDataContainer& catalogue);

} // namespace VT::Shop::Customization
