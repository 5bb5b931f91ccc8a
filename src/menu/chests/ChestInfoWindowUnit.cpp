#include "menu/chests/ChestInfoWindowUnit.h"

#include "app/audio/UISound.h"
#include "data/adapter/RegistryDataAdapter.h"
#include "data/localization/LocalizedText.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector2.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiChild.h"
#include "engine/ui/UiLayout.h"
#include "menu/chests/ChestInfoWindow.h"
#include "menu/chests/LootboxRewards.h"
#include "menu/chests/LootboxWindowHosts.h"
#include "menu/shell/AnimatedPointer.h"
#include "menu/shell/RegisteringPanelController.h"
#include "menu/shell/TutorialSystemAccess.h"
#include "menu/shell/WindowAnimators.h"
#include "menu/shop/purchase/LowCurrency.h"
#include "profile/facade/PlayerClientDataAdapter.h"

#include <memory>
#include <string>

namespace VT::MainMenu::Lootbox {

namespace {

// The buttons' fixed captions.
constexpr const char* StartUnlockKey = "UI_CHEST_INFO_BTN_START_UNLOCK";
constexpr const char* OpenNowKey = "UI_CHEST_INFO_BTN_OPEN_NOW";
constexpr const char* FreeKey = "UI_SHOP_OFFER_TXT_FREE";
// The one action button sits low in the window, the close button in its top corner; the tutorial's arrow
// points down at the action button from above it.
constexpr Engine::Vector2 ActionButtonPlace{0.0F, -300.0F};
constexpr Engine::Vector2 ActionButtonSize{360.0F, 120.0F};
constexpr Engine::Vector2 CloseButtonPlace{320.0F, 420.0F};
constexpr Engine::Vector2 CloseButtonSize{96.0F, 96.0F};
constexpr float ButtonPointerHeight = 120.0F;
// The reward rows run down from here and end above the action button.
constexpr Engine::Vector2 RewardsPlace{0.0F, -40.0F};

// Texts take no taps, so that none covers a button.
Engine::Text* InfoText(Engine::GameObject& parent, const std::string& name) {
    auto* text = Engine::CreateUIChild(parent, name).AddComponent<Engine::Text>();
    text->setRaycastTarget(false);
    return text;
}

template <class Target>
Engine::Button* InfoButton(Engine::GameObject& parent, const std::string& name, Target* target,
                           void (Target::*handler)(), Engine::Vector2 place, Engine::Vector2 size) {
    Engine::GameObject& object = Engine::CreateUIChild(parent, name);
    Engine::RectOf(object).setAnchoredPosition(place);
    Engine::RectOf(object).setSizeDelta(size);
    object.AddComponent<Engine::Image>();
    auto* button = object.AddComponent<Engine::Button>();
    button->onClick().AddListener([ref = Engine::Ref<Target>(target), handler] {
        if (Target* live = ref.Get()) {
            (live->*handler)();
        }
    });
    return button;
}

std::shared_ptr<const Shell::WindowAnimatorParams> InfoWindowAnimation() {
    auto params = std::make_shared<Shell::WindowAnimatorParams>();
    params->ScaleDuration = 0.2F;
    params->ScaleRange = {0.8F, 1.0F};
    params->ScaleCurve = Engine::AnimationCurve::EaseInOut(0.0F, 0.0F, 1.0F, 1.0F);
    params->FadeRange = {1.0F, 1.0F};
    return params;
}

} // namespace

ExactLootboxRewardsPresenter& AddExactLootboxRewards(Engine::GameObject& rewards) {
    LootboxRewardsView& rewardsView = AddLootboxRewardsView(rewards, "GoldCount");
    auto* rewardsModel = rewards.AddComponent<ExactLootboxRewardsModel>();
    if (IRegistryDataAdapter* registry = RegistryDataAdapter::Instance().get()) {
        rewardsModel->Construct(*registry);
    }
    auto* rewardsPresenter = rewards.AddComponent<ExactLootboxRewardsPresenter>();
    rewardsPresenter->Construct(*rewardsModel, rewardsView);
    return *rewardsPresenter;
}

ChestInfoWindow& AddChestInfoWindow(Engine::GameObject& menuCanvas, Engine::GameObject& unit,
                                    ILootboxManagerModel& manager, IServerTimeInformer& clock) {
    Engine::GameObject& windowObject = Engine::StretchOverParent(Engine::CreateUIChild(unit, "ChestInfoWindow"));
    Engine::GameObject& content = Engine::StretchOverParent(Engine::CreateUIChild(windowObject, "Content"));
    // The window pops up from a little smaller; it is taken by the window as it wakes.
    auto* animator = windowObject.AddComponent<Shell::PopupWindowAnimator>();
    animator->_window = &content.transform();
    animator->_canvasGroup = content.AddComponent<Engine::CanvasGroup>();
    animator->_params = InfoWindowAnimation();
    // Over the whole menu under the window, so that a tap beside the window reaches nothing behind it.
    Engine::GameObject& backdrop = Engine::StretchOverParent(Engine::CreateUIChild(content, "Backdrop"));
    backdrop.AddComponent<Engine::Image>()->setColor({0.0F, 0.0F, 0.0F, 0.6F});
    auto* window = windowObject.AddComponent<ChestInfoWindow>();
    window->_content = &content;
    window->_chestImage = Engine::CreateUIChild(content, "Chest").AddComponent<Engine::Image>();
    window->_chestTitle = InfoText(content, "Title");
    window->_chestLeague = InfoText(content, "League");
    window->_textInfo = InfoText(content, "Info");
    window->_softCurrencyAmountRangeLabel = InfoText(content, "Gold");
    window->_unlockingTextInfoFormat = "UI_CHEST_INFO_UNLOCKING";
    window->_notAcquiredTextInfoFormat = "UI_CHEST_INFO_NOT_ACQUIRED";
    window->_anotherTomeIsOpeningTextInfoFormat = "UI_CHEST_INFO_ANOTHER_OPENING";
    Engine::GameObject& loading = Engine::CreateUIChild(content, "Loading");
    loading.SetActive(false);
    window->_loading = &loading;

    auto* buttons = content.AddComponent<ChestHarvestButtons>();
    buttons->_acquireButton = InfoButton(content, "StartUnlockButton", buttons, &ChestHarvestButtons::AcquireClicked,
                                         ActionButtonPlace, ActionButtonSize);
    InfoText(buttons->_acquireButton.Get()->gameObject(), "Label")
        ->gameObject()
        .AddComponent<LocalizedText>(StartUnlockKey);
    Engine::Button* unlock = InfoButton(content, "OpenNowButton", buttons, &ChestHarvestButtons::UnlockClicked,
                                        ActionButtonPlace, ActionButtonSize);
    buttons->_unlockButton = unlock;
    window->_unlockButtonCostText = InfoText(unlock->gameObject(), "Cost");
    // The cost reads as gems, as the slot's does.
    window->_unlockButtonCostTextFormat = "<sprite=0> {0}";
    window->_unlockButtonText = InfoText(unlock->gameObject(), "OpenNow");
    window->_unlockButtonText.Get()->gameObject().AddComponent<LocalizedText>(OpenNowKey);
    window->_unlockButtonFreeText = InfoText(unlock->gameObject(), "Free");
    window->_unlockButtonFreeText.Get()->gameObject().AddComponent<LocalizedText>(FreeKey);
    buttons->HideAllButtons();
    window->_buttons = buttons;
    InfoButton(content, "CloseButton", window, static_cast<void (ChestInfoWindow::*)()>(&ChestInfoWindow::HideWindow),
               CloseButtonPlace, CloseButtonSize);

    Engine::GameObject& rewards = Engine::CreateUIChild(content, "Rewards");
    Engine::RectOf(rewards).setAnchoredPosition(RewardsPlace);
    ExactLootboxRewardsPresenter* rewardsPresenter = &AddExactLootboxRewards(rewards);
    LootboxRewardsView& rewardsView = *rewards.GetComponent<LootboxRewardsView>();
    // A chest kind's approximate rewards, drawn into the same view.
    auto* approximateModel = rewards.AddComponent<ApproximateLootboxRewardsModel>();
    approximateModel->Construct(PlayerClientDataAdapter::Instance());
    rewards.AddComponent<ApproximateLootboxRewardsPresenter>()->Construct(*approximateModel, rewardsView);

    auto* lowCurrency = menuCanvas.GetComponentInChildren<Shop::ILowCurrencyPresenter>(true);
    window->Construct(manager, clock, PlayerClientDataAdapter::Instance(), rewardsPresenter, lowCurrency,
                      menuCanvas.GetComponent<TutorialSystemAccess>());
    // A chest that starts unlocking is when the player may want to hear that it is ready.
    window->_onTomeResearchStartEvent.Subscribe([ref = Engine::Ref<ChestInfoWindow>(window)] {
        if (ChestInfoWindow* live = ref.Get()) {
            live->CheckNotification();
        }
    });
    // The window's sounds: a chest shown while it unlocks, and one opened before its time.
    const Engine::Ref<UISoundPlayer> sounds(windowObject.AddComponent<UISoundPlayer>());
    const auto play = [sounds](const char* id) {
        return [sounds, id] {
            if (UISoundPlayer* live = sounds.Get()) {
                live->Play(id);
            }
        };
    };
    window->_onTomeResearchingEvent.Subscribe(play(ChestInfoSounds::Researching));
    window->_onTomeResearchBoostStartEvent.Subscribe(play(ChestInfoSounds::ResearchBoost));
    content.SetActive(false);
    // In the menu's window stack while its content shows; added hidden, so that it first looks once set.
    auto* registration = content.AddComponent<Shell::RegisteringWindow>();
    registration->_parent = &windowObject;
    registration->_isPopupWindow = true;

    // The host the slots open the window through, with the tutorial's pointer at the window's button.
    AnimatedPointer::AddMenuPointer(menuCanvas);
    Engine::GameObject& buttonPlace = Engine::CreateUIChild(content, "ButtonPointer");
    Engine::RectOf(buttonPlace).setAnchoredPosition({ActionButtonPlace.x, ActionButtonPlace.y + ButtonPointerHeight});
    auto* hostView = windowObject.AddComponent<LootboxInfoWindowView>();
    hostView->Construct(&AnimatedPointer::AddPointerTarget(buttonPlace));
    windowObject.AddComponent<LootboxInfoWindowPresenter>()->Construct(*hostView);
    window->_onHidden.Subscribe([ref = Engine::Ref<LootboxInfoWindowView>(hostView)] {
        if (LootboxInfoWindowView* live = ref.Get()) {
            live->HidePointer();
        }
    });
    return *window;
}

} // namespace VT::MainMenu::Lootbox
