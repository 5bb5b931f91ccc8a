#include "menu/shop/daily_offers/CustomizationOffers.h"

#include "app/audio/UISound.h"
#include "core/util/IdHelper.h"
#include "core/util/KLogger.h"
#include "core/util/TimeUtils.h"
#include "data/localization/LocalizedText.h"
#include "data/meta/SkinServerData.h"
#include "data/profile/StoreBundleData.h"
#include "data/records/CardServerData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Color.h"
#include "engine/math/Uuid.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/tasks/YieldInstruction.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiChild.h"
#include "engine/ui/UiLayout.h"
#include "menu/shell/MenuNotificationSystem.h"
#include "menu/shop/store/StoreWindow.h"
#include "profile/model/CustomizationModels.h"
#include "profile/model/OfferModels.h"
#include "profile/operations/CustomizationOfferOperations.h"
#include "profile/operations/ServerClock.h"

#include <algorithm>
#include <utility>

namespace VT::Shop::Customization {

namespace {

constexpr const char* ModuleName = "CustomizationOffers";
constexpr const char* SlotNames[SlotCount] = {"CustomizationSlot1", "CustomizationSlot2", "CustomizationSlot3"};

bool IsNoItems(const BundlePtr& bundle) {
    return bundle && bundle->GetGUID() == NoItemsGuid;
}

} // namespace

// ---- DailyOfferManagerModel ----

void DailyOfferManagerModel::Construct(IPlayerClientDataAdapter& player, IRegistryDataAdapter& registry,
                                       DataContainers::IStoreBundleDataContainer& catalogue) {
    _player = &player;
    _registry = &registry;
    _catalogue = &catalogue;
    _offerType = DataContainers::StoreOfferType::CustomizationOffer;
}

int DailyOfferManagerModel::Lifetime() const {
    return _slotIndex >= 0 && _slotIndex < SlotCount ? SlotLifetimeDays[static_cast<std::size_t>(_slotIndex)] : 1;
}

std::shared_ptr<Models::DailyOfferModel> DailyOfferManagerModel::SlotOffer() {
    if (!_player || _slotIndex < 0) {
        return nullptr;
    }
    const auto& offers = _player->CustomizationOffers();
    const auto slot = static_cast<std::size_t>(_slotIndex);
    return slot < offers.size() ? offers[slot] : nullptr;
}

const OfferList& DailyOfferManagerModel::GetCurrentOffers() {
    _current.clear();
    if (auto offer = SlotOffer()) {
        _current.push_back(std::move(offer));
    }
    return _current;
}

DateTime DailyOfferManagerModel::GetReceivedDateTime() {
    if (!_player || _slotIndex < 0) {
        return DateTime();
    }
    return TimeUtils::InnerTimeToUtc(_player->GetCustomizationOfferReceivedTime(static_cast<std::size_t>(_slotIndex)));
}

bool DailyOfferManagerModel::LifetimePassed(const DateTime& now, const DateTime& received, int lifetimeDays) {
    return (now - received).Days() > lifetimeDays;
}

bool DailyOfferManagerModel::DayPassed() {
    return LifetimePassed(Requests::ServerClock::Now(), GetReceivedDateTime(), Lifetime());
}

bool DailyOfferManagerModel::IsHaveGeneratedOffers() {
    const auto offer = SlotOffer();
    // An empty slot is asked again as soon as something can be offered.
    if (offer && offer->GUID == NoItemsGuid && CanPopulateItemPool()) {
        return false;
    }
    return offer && !offer->GUID.empty();
}

bool DailyOfferManagerModel::CanPopulateItemPool() {
    if (!_registry || !_player) {
        return false;
    }
    std::vector<std::string> owned;
    for (const auto& entry : _player->Inventory().Value()) {
        if (entry) {
            owned.push_back(entry->ItemId);
        }
    }
    for (const auto& skin : _registry->GetAllSkinServerData()) {
        if (!skin || skin->GetHide() || skin->GetSlot() == DataContainers::Customization::SlotType::Emote ||
            IdHelper::Customization::Random::IsRandomSkin(skin->GetId())) {
            continue;
        }
        if (std::find(owned.begin(), owned.end(), skin->GetId()) == owned.end()) {
            return true;
        }
    }
    return false;
}

BundlePtr DailyOfferManagerModel::GetCardStoreBundleData(int /*offerIndex*/,
                                                         const Models::DailyOfferModel& dailyOffer) {
    if (!_catalogue || !_registry) {
        return nullptr;
    }
    const auto card = _registry->GetDataById<DataContainers::CardServerData>(dailyOffer.ItemId);
    if (!card) {
        KLogger::LogErrorFormat("[DailyOfferManagerModel] the card offer \"{0}\" has no card record",
                                dailyOffer.ItemId);
        return nullptr;
    }
    auto bundle = std::make_shared<DataContainers::StoreBundleData>();
    auto item = std::make_shared<DataContainers::ItemData>();
    item->ItemId = dailyOffer.ItemId;
    item->Count = 10;
    bundle->SetItemList(DataContainers::NullableList<std::shared_ptr<DataContainers::ItemData>>{{item}});
    bundle->SetPriceType(DataContainers::PriceType::Gold);
    bundle->Name = card->NameId();
    bundle->Id = CardBundlePrefix + dailyOffer.ItemId + "_" + Engine::Uuid::NewV4().ToString();
    bundle->Price = 100.0F;
    bundle->Type = DataContainers::StoreBundleType::Card;
    if (!_catalogue->AddBundleData(bundle)) {
        return nullptr;
    }
    AddOfferRecords(bundle->Id, dailyOffer.ItemId, dailyOffer.Purchased);
    return bundle;
}

BundlePtr DailyOfferManagerModel::GetCustomizationBundleData(int /*i*/, const Models::DailyOfferModel& dailyOffer) {
    if (!_catalogue || !_registry) {
        return nullptr;
    }
    auto bundle = std::make_shared<DataContainers::StoreBundleData>();
    auto item = std::make_shared<DataContainers::ItemData>();
    item->ItemId = dailyOffer.ItemId;
    item->Count = 1;
    bundle->SetItemList(DataContainers::NullableList<std::shared_ptr<DataContainers::ItemData>>{{item}});
    if (dailyOffer.FixedPrice) {
        bundle->SetPriceType(dailyOffer.FixedPrice->Type);
        bundle->Price = static_cast<float>(dailyOffer.FixedPrice->Count);
    }
    if (const auto meta = _registry->GetSkinMetaData(dailyOffer.ItemId)) {
        bundle->Name = meta->GetNameId();
    } else {
        KLogger::LogErrorFormat("[DailyOfferManagerModel] the skin \"{0}\" has no display data", dailyOffer.ItemId);
    }
    // "DailyOffer_{item}_{guid}", as the common row's cards.
    bundle->Id = CardBundlePrefix + dailyOffer.ItemId + "_" + Engine::Uuid::NewV4().ToString();
    bundle->Type = DataContainers::StoreBundleType::Customization;
    if (!_catalogue->AddBundleData(bundle)) {
        return nullptr;
    }
    AddOfferRecords(bundle->Id, dailyOffer.ItemId, dailyOffer.Purchased);
    return bundle;
}

void DailyOfferManagerModel::GenerateNewOffers(OffersGenerated offersGenerated) {
    SendRequest(std::move(offersGenerated));
}

void DailyOfferManagerModel::GenerateOldOffers(OffersGenerated offersGenerated) {
    SendRequest(std::move(offersGenerated));
}

void DailyOfferManagerModel::GenerateNewOffersWhenLeagueUpdated(OffersGenerated offersGenerated) {
    SendRequest(std::move(offersGenerated));
}

void DailyOfferManagerModel::SendRequest(OffersGenerated offersGenerated) {
    std::shared_ptr<Requests::CustomizationOfferGetRequest> request;
    try {
        request = std::make_shared<Requests::CustomizationOfferGetRequest>(
            _slotIndex,
            [self = Engine::Ref<DailyOfferManagerModel>(this), offersGenerated = std::move(offersGenerated)](
                const DataContainers::DailyOfferData& /*offer*/, std::int32_t index) {
                if (self.Get() && offersGenerated) {
                    offersGenerated(index);
                }
            });
    } catch (const std::out_of_range&) {
        KLogger::LogErrorFormat("[DailyOfferManagerModel] there is no customization offer slot {0}", _slotIndex);
        return;
    }
    request->Execute();
}

void DailyOfferManagerModel::RemoveStoreItemData(const BundlePtr& storeBundleData) {
    if (IsNoItems(storeBundleData)) {
        return;
    }
    DailyOfferGenerator::RemoveStoreItemData(storeBundleData);
}

// ---- DailyOfferInterfaceView ----

int DailyOfferInterfaceView::GetDailyOfferPresenterIndex(IDailyOfferControllerPresenter* sender) {
    for (std::size_t i = 0; i < _presenterList.size(); ++i) {
        if (DailyOffers::DailyOfferControllerPresenter* entry = _presenterList[i].Get();
            entry && static_cast<IDailyOfferControllerPresenter*>(entry) == sender) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

IDailyOfferControllerPresenter* DailyOfferInterfaceView::GetDailyOfferPresenter(int senderIndex) {
    if (senderIndex < 0 || static_cast<std::size_t>(senderIndex) >= _presenterList.size()) {
        return nullptr;
    }
    return _presenterList[static_cast<std::size_t>(senderIndex)].Get();
}

void DailyOfferInterfaceView::ShowBundle(Engine::RectTransform* bundle, std::function<void()> onComplete) {
    auto pop = std::make_shared<Pop>();
    pop->Bundle = bundle;
    pop->EndScale = 1.0F;
    pop->OnComplete = std::move(onComplete);
    if (bundle) {
        bundle->setLocalScale(Engine::Vector3::zero);
    }
    // The show reverses the hide: the pop takes the hide's duration, the settle the pop's.
    StartPop(std::move(pop), _itemHideDuration, _itemsUpScalingDuration);
}

void DailyOfferInterfaceView::HideBundle(Engine::RectTransform* bundle, std::function<void()> onComplete) {
    if (!bundle) {
        if (onComplete) {
            onComplete();
        }
        return;
    }
    auto pop = std::make_shared<Pop>();
    pop->Bundle = bundle;
    pop->EndScale = 0.0F;
    pop->OnComplete = std::move(onComplete);
    StartPop(std::move(pop), _itemsUpScalingDuration, _itemHideDuration);
}

void DailyOfferInterfaceView::StartPop(std::shared_ptr<Pop> pop, float upDuration, float settleDuration) {
    // While the store is closed there is nothing to watch: the pop ends at once.
    if (!gameObject().activeInHierarchy()) {
        Finish(pop);
        return;
    }
    if (Engine::RectTransform* rect = pop->Bundle.Get()) {
        pop->Sequence = Engine::Tweens::NewSequence();
        pop->Sequence->Append(Engine::Tweens::ScaleTo(*rect, _itemsUpScalingValue, upDuration));
        pop->Sequence->Append(Engine::Tweens::ScaleTo(*rect, pop->EndScale, settleDuration));
    }
    _running.push_back(pop);
    pop->Routine = StartCoroutine(Run(pop));
}

Engine::Task<> DailyOfferInterfaceView::Run(std::shared_ptr<Pop> pop) {
    co_await Engine::WaitForSeconds(_itemsUpScalingDuration + _itemHideDuration);
    std::erase(_running, pop);
    if (auto onComplete = std::exchange(pop->OnComplete, nullptr)) {
        onComplete();
    }
}

void DailyOfferInterfaceView::Finish(const std::shared_ptr<Pop>& pop) {
    if (pop->Sequence) {
        pop->Sequence->Kill();
    }
    if (Engine::RectTransform* rect = pop->Bundle.Get()) {
        rect->setLocalScale(Engine::Vector3::one * pop->EndScale);
    }
    if (auto onComplete = std::exchange(pop->OnComplete, nullptr)) {
        onComplete();
    }
}

void DailyOfferInterfaceView::OnDisable() {
    for (const std::shared_ptr<Pop>& pop : std::exchange(_running, {})) {
        StopCoroutine(pop->Routine);
        Finish(pop);
    }
}

void DailyOfferInterfaceView::PlayAppearSound() {
    if (UISoundPlayer* player = _soundPlayer.Get()) {
        player->Play(AppearSound);
    }
}

void DailyOfferInterfaceView::ShowSectionPlay() {
    if (Engine::RectTransform* background = _backgroundTransform.Get()) {
        background->setLocalScale(Engine::Vector3::zero);
        Engine::Tweens::ScaleTo(*background, 1.0F, _preferredSizeChangingDuration);
    }
}

void DailyOfferInterfaceView::HideSection(std::function<void()> onComplete) {
    auto sequence = Engine::Tweens::NewSequence();
    if (Engine::RectTransform* background = _backgroundTransform.Get()) {
        background->setLocalScale(Engine::Vector3::one);
    }
    if (Engine::LayoutElement* layout = _layoutElement.Get()) {
        const Engine::Ref<Engine::LayoutElement> element(layout);
        sequence->Join(Engine::Tweens::To(
            [element] {
                const Engine::LayoutElement* live = element.Get();
                return live ? Engine::Vector2{live->preferredWidth(), live->preferredHeight()} : Engine::Vector2{};
            },
            [element](Engine::Vector2 size) {
                if (Engine::LayoutElement* live = element.Get()) {
                    live->setPreferredWidth(size.x);
                    live->setPreferredHeight(size.y);
                }
            },
            Engine::Vector2{0.0F, _hideSectionPreferredSize}, _preferredSizeChangingDuration));
    }
    if (Engine::CanvasGroup* holder = _bundlesHolderCanvasGroup.Get()) {
        sequence->Join(Engine::Tweens::FadeTo(*holder, 0.0F, _preferredSizeChangingDuration));
    }
    if (Engine::RectTransform* background = _backgroundTransform.Get()) {
        sequence->Join(Engine::Tweens::ScaleTo(*background, 0.0F, _preferredSizeChangingDuration));
    }
    if (Engine::CanvasGroup* group = _backgroundCanvasGroup.Get()) {
        sequence->Join(Engine::Tweens::FadeTo(*group, 0.0F, _preferredSizeChangingDuration));
    }
    sequence->OnComplete([onComplete = std::move(onComplete)] {
        if (onComplete) {
            onComplete();
        }
    });
}

void DailyOfferInterfaceView::ShowComingSoonState(std::function<void()> onComplete) {
    auto sequence = Engine::Tweens::NewSequence();
    if (Engine::RectTransform* content = _comingSoonContentTransform.Get()) {
        auto grow = Engine::Tweens::ScaleTo(*content, Engine::Vector3{1.0F, 1.0F, 0.0F}, _comingSoonDuration);
        grow->SetEase(Engine::Ease::OutBack);
        sequence->Append(grow);
    }
    if (Engine::Graphic* text = _comingSoonContentText.Get()) {
        sequence->Append(Engine::Tweens::FadeTo(*text, 1.0F, _comingSoonDuration));
    }
    sequence->OnComplete([onComplete = std::move(onComplete)] {
        if (onComplete) {
            onComplete();
        }
    });
}

void DailyOfferInterfaceView::CompleteHideSection() {
    if (Engine::LayoutElement* layout = _layoutElement.Get()) {
        layout->setPreferredHeight(_hideSectionPreferredSize);
    }
    if (Engine::CanvasGroup* holder = _bundlesHolderCanvasGroup.Get()) {
        holder->setAlpha(0.0F);
    }
    if (Engine::CanvasGroup* group = _backgroundCanvasGroup.Get()) {
        group->setAlpha(0.0F);
    }
    if (Engine::RectTransform* background = _backgroundTransform.Get()) {
        background->setLocalScale(Engine::Vector3::one);
    }
}

void DailyOfferInterfaceView::CompleteShowComingSoonState() {
    if (Engine::RectTransform* content = _comingSoonContentTransform.Get()) {
        content->setLocalScale(Engine::Vector3::one);
    }
    if (Engine::Graphic* text = _comingSoonContentText.Get()) {
        Engine::Color color = text->color();
        color.a = 1.0F;
        text->setColor(color);
    }
}

void DailyOfferInterfaceView::ShowNotification() {
    if (Shell::IMenuNotificationSystem* badges = Shell::MenuNotificationSystem::Instance()) {
        for (const Shell::MenuNotificationKey key :
             {Shell::MenuNotificationKey::SHOP, Shell::MenuNotificationKey::SHOP_WITH_SPECIAL_BG}) {
            badges->Add(key, Shell::MenuNotificationType::Regular, {}, true);
        }
    }
}

// ---- DailyOfferInterfacePresenter ----

void DailyOfferInterfacePresenter::Construct(IDailyOfferInterfaceView& view,
                                             ICustomizationSectionPresenter& storeSectionPresenter,
                                             IStoreWindowView& storeWindowView) {
    _view = &view;
    _storeSectionPresenter = &storeSectionPresenter;
    _storeWindowView = &storeWindowView;
    _storeWindowView->OnOpened() += {this, &DailyOfferInterfacePresenter::StoreWindowOpenedHandler};
    _animationList = {};
}

void DailyOfferInterfacePresenter::OnDestroy() {
    if (_storeWindowView) {
        _storeWindowView->OnOpened() -= {this, &DailyOfferInterfacePresenter::StoreWindowOpenedHandler};
    }
    _storeWindowView = nullptr;
}

bool DailyOfferInterfacePresenter::Pending(int slot) const {
    return slot >= 0 && slot < SlotCount && _animationList[static_cast<std::size_t>(slot)].has_value();
}

void DailyOfferInterfacePresenter::ShowNewOffers(const std::shared_ptr<StoreBundles>& bundleDataList, bool isNew,
                                                 int /*startSlot*/, IDailyOfferControllerPresenter* sender) {
    const int slot = _view->GetDailyOfferPresenterIndex(sender);
    if (slot < 0 || slot >= SlotCount) {
        KLogger::LogError("[Customization.DailyOfferInterfacePresenter] the sender is not one of the slots");
        return;
    }
    const BundlePtr bundle = bundleDataList && !bundleDataList->empty() ? bundleDataList->front() : nullptr;
    if (!isNew) {
        _storeSectionPresenter->SetBundleData(bundle, slot);
        _isSectionShowAnimationPlayed = true;
        SetBundleData(bundle, slot);
        CheckBundles(false);
        return;
    }
    _animationList[static_cast<std::size_t>(slot)] = AnimationParam{slot, bundle};
    if (_storeWindowView && _storeWindowView->IsOpened()) {
        PlayUpdateAnimation();
        return;
    }
    if (!IsNoItems(bundle)) {
        _view->ShowNotification();
    }
    if (!_onShowAnimation) {
        _onShowAnimation = [self = Engine::Ref<DailyOfferInterfacePresenter>(this)] {
            if (DailyOfferInterfacePresenter* live = self.Get()) {
                live->PlayUpdateAnimation();
            }
        };
    }
}

void DailyOfferInterfacePresenter::SetBundleData(const BundlePtr& bundle, int slot) {
    if (!_storeBundleDataList) {
        _storeBundleDataList.emplace();
    }
    (*_storeBundleDataList)[static_cast<std::size_t>(slot)] = bundle;
}

void DailyOfferInterfacePresenter::PlayUpdateAnimation() {
    // A running animation goes on to the next pending slot itself.
    if (_animationStarted) {
        return;
    }
    const auto next = std::find_if(_animationList.begin(), _animationList.end(),
                                   [](const std::optional<AnimationParam>& entry) { return entry.has_value(); });
    if (next == _animationList.end()) {
        CheckBundles(true);
        return;
    }
    if (!_isSectionShowAnimationPlayed) {
        _isSectionShowAnimationPlayed = true;
        _view->ShowSectionPlay();
    }
    _animationStarted = true;
    _senderIndex = (*next)->SenderIndex;
    SetBundleData((*next)->BundleData, _senderIndex);
    _view->HideBundle(_storeSectionPresenter->GetBundleTransform(_senderIndex),
                      [self = Engine::Ref<DailyOfferInterfacePresenter>(this)] {
                          if (DailyOfferInterfacePresenter* live = self.Get()) {
                              live->HideBundleCompleteHandler();
                          }
                      });
}

void DailyOfferInterfacePresenter::HideBundleCompleteHandler() {
    const int slot = _senderIndex;
    _storeSectionPresenter->SetBundleData((*_storeBundleDataList)[static_cast<std::size_t>(slot)], slot);
    IDailyOfferControllerPresenter* controller = _view->GetDailyOfferPresenter(slot);
    Engine::RectTransform* rect = _storeSectionPresenter->GetBundleTransform(slot);
    if (rect && controller) {
        _storeSectionPresenter->SetRemainTime(slot, controller->GetRemainTime());
    }
    _view->PlayAppearSound();
    _view->ShowBundle(rect, [self = Engine::Ref<DailyOfferInterfacePresenter>(this)] {
        if (DailyOfferInterfacePresenter* live = self.Get()) {
            live->ShowBundleCompleteHandler();
        }
    });
}

void DailyOfferInterfacePresenter::ShowBundleCompleteHandler() {
    _animationStarted = false;
    _animationList[static_cast<std::size_t>(_senderIndex)].reset();
    PlayUpdateAnimation();
}

void DailyOfferInterfacePresenter::SetRemainTime(TimeSpan time, IDailyOfferControllerPresenter* sender) {
    const int slot = _view->GetDailyOfferPresenterIndex(sender);
    // A slot waiting for its animation shows its time once the new bundle is in.
    if (slot < 0 || slot >= SlotCount || Pending(slot)) {
        return;
    }
    _storeSectionPresenter->SetRemainTime(slot, time);
}

void DailyOfferInterfacePresenter::StoreWindowOpenedHandler() {
    _onOpened.Invoke();
    if (auto pending = std::exchange(_onShowAnimation, nullptr)) {
        pending();
    }
}

void DailyOfferInterfacePresenter::CheckBundles(bool isAnim) {
    if (!_storeBundleDataList || !std::all_of(_storeBundleDataList->begin(), _storeBundleDataList->end(),
                                              [](const BundlePtr& bundle) { return IsNoItems(bundle); })) {
        return;
    }
    if (!isAnim) {
        _view->CompleteHideSection();
        _view->CompleteShowComingSoonState();
        return;
    }
    _view->HideSection([self = Engine::Ref<DailyOfferInterfacePresenter>(this)] {
        if (DailyOfferInterfacePresenter* live = self.Get()) {
            live->_view->ShowComingSoonState(nullptr);
        }
    });
}

// ---- DailyOfferInterfacePresenterProxy ----

void DailyOfferInterfacePresenterProxy::Construct(IStoreWindowView& storeWindowView) {
    Unsubscribe();
    _storeWindowView = &storeWindowView;
    _storeWindowView->OnOpened() += {this, &DailyOfferInterfacePresenterProxy::StoreWindowOpenedHandler};
}

void DailyOfferInterfacePresenterProxy::Unsubscribe() {
    if (_storeWindowView) {
        _storeWindowView->OnOpened() -= {this, &DailyOfferInterfacePresenterProxy::StoreWindowOpenedHandler};
    }
    _storeWindowView = nullptr;
}

void DailyOfferInterfacePresenterProxy::OnDestroy() {
    Unsubscribe();
}

void DailyOfferInterfacePresenterProxy::ShowNewOffers(const std::shared_ptr<StoreBundles>& bundleDataList, bool isNew,
                                                      int startSlot, IDailyOfferControllerPresenter* sender) {
    if (DailyOfferInterfacePresenter* presenter = _presenter.Get()) {
        presenter->ShowNewOffers(bundleDataList, isNew, startSlot, sender);
    }
}

void DailyOfferInterfacePresenterProxy::SetRemainTime(TimeSpan time, IDailyOfferControllerPresenter* sender) {
    if (DailyOfferInterfacePresenter* presenter = _presenter.Get()) {
        presenter->SetRemainTime(time, sender);
    }
}

// ---- EmptyBundlePresenter ----

void EmptyBundlePresenter::Destroy() {
    Engine::Object::Destroy(&gameObject());
}

void EmptyBundlePresenter::SetParent(Engine::RectTransform& parent, bool worldPositionStays) {
    transform().SetParent(&parent, worldPositionStays);
}

Engine::RectTransform* EmptyBundlePresenter::GetViewTransform() {
    return dynamic_cast<Engine::RectTransform*>(&transform());
}

// ---- assembly ----

std::array<DailyOffers::DailyOfferControllerPresenter*, SlotCount> AddCustomizationOffers(Engine::GameObject& unit,
                                                                                          Engine::GameObject& content) {
    Engine::GameObject& module = Engine::CreateUIChild(unit, ModuleName);
    // The section's face in the store's list: the background, the slots' holder and the coming-soon content.
    Engine::GameObject& section = Engine::CreateUIChild(content, "CustomizationSection");
    auto* view = section.AddComponent<DailyOfferInterfaceView>();
    view->_soundPlayer = section.AddComponent<UISoundPlayer>();
    view->_layoutElement = section.AddComponent<Engine::LayoutElement>();
    Engine::GameObject& background = Engine::CreateUIChild(section, "Background");
    view->_backgroundTransform = &Engine::RectOf(background);
    view->_backgroundCanvasGroup = background.AddComponent<Engine::CanvasGroup>();
    view->_bundlesHolderCanvasGroup = Engine::CreateUIChild(section, "Bundles").AddComponent<Engine::CanvasGroup>();
    // The coming-soon content tells the player that new skins are on their way; it scales in once the section
    // has nothing to offer.
    Engine::GameObject& comingSoon = Engine::CreateUIChild(section, "ComingSoon");
    Engine::PinToParent(comingSoon, {0.5F, 0.5F}, ComingSoonSize);
    Engine::RectOf(comingSoon).setLocalScale(Engine::Vector3::zero);
    view->_comingSoonContentTransform = &Engine::RectOf(comingSoon);
    Engine::GameObject& label = Engine::StretchOverParent(Engine::CreateUIChild(comingSoon, "Text"));
    auto* comingSoonText = label.AddComponent<Engine::Text>();
    comingSoonText->setAlignment(Engine::TextAlignment::Center);
    comingSoonText->setColor({1.0F, 1.0F, 1.0F, 0.0F});
    // A notice, not a control: the tiles it is drawn over keep their taps.
    comingSoonText->setRaycastTarget(false);
    label.AddComponent<LocalizedText>(ComingSoonTextKey);
    view->_comingSoonContentText = comingSoonText;
    auto* presenter = section.AddComponent<DailyOfferInterfacePresenter>();
    std::array<DailyOffers::DailyOfferControllerPresenter*, SlotCount> controllers{};
    for (int slot = 0; slot < SlotCount; ++slot) {
        Engine::GameObject& object = Engine::CreateUIChild(module, SlotNames[slot]);
        object.AddComponent<DailyOfferManagerModel>()->_slotIndex = slot;
        object.AddComponent<DailyOffers::ServerTimeController>();
        object.AddComponent<OfferUpdateController>();
        object.AddComponent<DailyOfferInterfacePresenterProxy>()->_presenter = presenter;
        auto* controller = object.AddComponent<DailyOffers::DailyOfferControllerPresenter>();
        // The countdown ends with the slot's lifetime.
        controller->_remainDayDuration = static_cast<float>(SlotLifetimeDays[static_cast<std::size_t>(slot)]);
        controllers[static_cast<std::size_t>(slot)] = controller;
        view->_presenterList.emplace_back(controller);
    }
    return controllers;
}

std::vector<IDailyOfferControllerPresenter*>
ConstructCustomizationOffers(Engine::GameObject& unit, IStoreWindowView& storeWindowView,
                             IPlayerClientDataAdapter& player, IRegistryDataAdapter& registry,
                             DataContainers::IStoreBundleDataContainer& catalogue) {
    Engine::Transform* node = unit.transform().Find(ModuleName);
    auto* presenter = unit.GetComponentInChildren<DailyOfferInterfacePresenter>(true);
    auto* view = presenter ? presenter->gameObject().GetComponent<DailyOfferInterfaceView>() : nullptr;
    auto* section = presenter ? presenter->gameObject().GetComponent<ICustomizationSectionPresenter>() : nullptr;
    if (!node || !presenter || !view || !section) {
        KLogger::LogError("ConstructCustomizationOffers: the store lacks its customization offers");
        return {};
    }
    presenter->Construct(*view, *section, storeWindowView);
    std::vector<IDailyOfferControllerPresenter*> controllers;
    for (int slot = 0; slot < SlotCount; ++slot) {
        Engine::Transform* slotNode = node->Find(SlotNames[slot]);
        Engine::GameObject* object = slotNode ? &slotNode->gameObject() : nullptr;
        auto* model = object ? object->GetComponent<DailyOfferManagerModel>() : nullptr;
        auto* clock = object ? object->GetComponent<DailyOffers::ServerTimeController>() : nullptr;
        auto* update = object ? object->GetComponent<OfferUpdateController>() : nullptr;
        auto* proxy = object ? object->GetComponent<DailyOfferInterfacePresenterProxy>() : nullptr;
        auto* controller = object ? object->GetComponent<DailyOffers::DailyOfferControllerPresenter>() : nullptr;
        if (!model || !clock || !update || !proxy || !controller) {
            KLogger::LogErrorFormat("ConstructCustomizationOffers: the slot {0} lacks its parts", slot);
            return {};
        }
        model->Construct(player, registry, catalogue);
        proxy->Construct(storeWindowView);
        controller->Construct(*model, *clock, *update, *proxy);
        controllers.push_back(controller);
    }
    return controllers;
}

} // namespace VT::Shop::Customization
