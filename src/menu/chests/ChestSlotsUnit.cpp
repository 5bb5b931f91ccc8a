/*
 * Builds the home screen's chest area under one node: the chest slots, the key flight, the opening
 * hint and the amulet panel. AddChestSlots drives it. It switches the node off, adds the views,
 * models and presenters, joins them through Construct calls and installers, and has the unit
 * context set up last. Taps travel from a slot's button to its view, whose events drive the
 * presenter and the hooks wired here. The slots share one state bubble, so it stands over one slot
 * at a time. Callbacks hold Refs and test them before use, so one that fires after its target is
 * gone does nothing.
 */
#include "menu/chests/ChestSlotsUnit.h"

#include "app/audio/UISound.h"
#include "backend/push/ServerTimeInformer.h"
#include "core/util/KLogger.h"
#include "data/adapter/RegistryDataAdapter.h"
#include "data/localization/Localization.h"
#include "data/localization/LocalizedText.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectTemplates.h"
#include "engine/core/Transform.h"
#include "engine/di/DiContext.h"
#include "engine/math/Vector2.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "engine/tasks/WaitUntil.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiChild.h"
#include "engine/ui/UiLayout.h"
#include "menu/chests/AmuletPanel.h"
#include "menu/chests/ChestSlotAnimations.h"
#include "menu/chests/ChestSlotInstallers.h"
#include "menu/chests/ChestSlots.h"
#include "menu/chests/ChestStateInfo.h"
#include "menu/chests/KeyFlyAnimation.h"
#include "menu/chests/LootboxOpeningHelper.h"
#include "menu/chests/UnitContextSetUp.h"
#include "menu/shell/AnimatedPointer.h"
#include "menu/shell/BaseTweenAnimations.h"
#include "menu/shell/home/HomeScreen.h"
#include "menu/shell/home/HomeScreenAnimation.h"
#include "menu/shell/home/MenuHints.h"
#include "menu/shell/widgets/TimeViews.h"
#include "profile/facade/PlayerClientDataAdapter.h"
#include "profile/model/ChestModel.h"
#include "profile/operations/ServerClock.h"

#include <array>
#include <string>
#include <utility>

namespace VT::MainMenu::Lootbox {

namespace {

// Taken from the animation manager so that the build loop and the manager agree on the number of
// slots. The chest node needs a "ChestSlot" child for each index below it.
constexpr int SlotCount = LootboxAnimationManagerPresenter::Slots;
// The arrows point down at a slot from above it.
constexpr float SlotPointerHeight = 160.0F;
// The placeholder pictures' sizes: a slot's frame, its key bar and the small icons beside its texts.
constexpr Engine::Vector2 SlotPictureSize{200.0F, 240.0F};
constexpr Engine::Vector2 KeyBarSize{160.0F, 28.0F};
constexpr Engine::Vector2 KeyIconSize{36.0F, 36.0F};
constexpr Engine::Vector2 AmuletPanelSize{180.0F, 220.0F};

// Each item (a key or an amulet) fans out round the spawn point, pauses and flies in, a tenth of a second after
// the one before.
AnimationParams FlightParams(const char* item) {
    // One item's two moves and its pause add up to 0.3 + 0.2 + 0.5 = 1.0 second. With starts 0.1
    // apart, the third item sets off at 0.2 and ends at about 1.2 seconds. The template is given
    // by path, so it has to be registered under that path before a flight uses it.
    AnimationParams params;
    params.Template = item;
    params.SpawnRadius = 60.0F;
    params.StartInterval = 0.1F;
    params.StartScale = 0.2F;
    params.FirstMoveDuration = 0.3F;
    params.FirstMoveScale = 1.0F;
    params.WaitDuration = 0.2F;
    params.SecondMoveScale = 0.6F;
    params.SecondMoveDuration = 0.5F;
    return params;
}

Engine::Text* SlotText(Engine::GameObject& parent, const std::string& name) {
    return Engine::CreateUIChild(parent, name).AddComponent<Engine::Text>();
}

Engine::Image* SlotImage(Engine::GameObject& parent, const std::string& name) {
    Engine::Image* image = Engine::CreateUIChild(parent, name).AddComponent<Engine::Image>();
    // Decorative pictures must not catch the pointer, or they would lie between the player's tap
    // and the button on the slot or panel beneath them.
    image->setRaycastTarget(false);
    return image;
}

// The placeholder pictures by name, sized to their place, and the fixed captions.
Engine::Image* Picture(Engine::Image* image, const char* sprite, Engine::Vector2 size) {
    image->setSprite(Engine::Sprite::Create(sprite, size));
    return image;
}

Engine::Text* Caption(Engine::Text* text, const char* key) {
    text->setRaycastTarget(false);
    // The text is given by its localization key, not by a literal; the LocalizedText component
    // beside it supplies the wording.
    text->gameObject().AddComponent<LocalizedText>(key);
    return text;
}

// Adds a full-size child and records it in the view with the states it belongs to, one bit for
// each state. Masks may overlap: a chest in NotAcquired matches Keys, Waiting and Time together,
// while one in Acquired matches Unlocking and Time. A child created without this call is not
// switched by state.
Engine::GameObject& SlotLook(LootboxView& view, Engine::GameObject& slot, const std::string& name, std::int32_t mask) {
    Engine::GameObject& look = Engine::StretchOverParent(Engine::CreateUIChild(slot, name));
    view._stateViewList.push_back({&look, mask});
    return look;
}

// Plain pointers to components that live on the slot object; the struct only carries them from
// BuildSlot to its caller and owns nothing.
struct SlotParts {
    LootboxPresenter* Presenter = nullptr;
    LootboxView* View = nullptr;
    LootboxAnimationView* Animation = nullptr;
};

// Creates a slot's children and components and fills in the view's references. It leaves the view
// and the presenter without their Construct calls, which the caller must make once the model and
// timers exist. The SlotLook calls all come before view.Clear(), so that the call finds the
// complete list of looks; a new look belongs above it too.
SlotParts BuildSlot(Engine::GameObject& slot) {
    SlotParts parts;
    parts.View = slot.AddComponent<LootboxView>();
    LootboxView& view = *parts.View;
    using S = ViewState;
    view._chestImage = SlotImage(slot, "Chest");
    view._glowImage = SlotImage(slot, "Glow");
    view._glowImage2 = SlotImage(slot, "Glow2");
    Engine::GameObject& empty = SlotLook(view, slot, "Empty", static_cast<std::int32_t>(S::Empty));
    Picture(SlotImage(empty, "EmptyFrame"), "chest_slot_empty", SlotPictureSize);
    Caption(SlotText(empty, "Caption"), SlotCaptions::Empty);
    // The key bar while the chest collects its keys and while it waits to be started.
    Engine::GameObject& keys = SlotLook(view, slot, "Keys", S::NotAssembling | S::NotAcquired);
    Picture(SlotImage(keys, "KeyBar"), "chest_slot_key_bar", KeyBarSize);
    Picture(SlotImage(keys, "KeyIcon"), "chest_slot_key_icon", KeyIconSize);
    view._keyNeedCountBarFillImage = Picture(SlotImage(keys, "KeyBarFill"), "chest_slot_key_bar_fill", KeyBarSize);
    // Anchors are relative to the parent, which here is the Keys look stretched over the whole
    // slot, not the KeyBar picture, which is only a sibling.
    Engine::RectOf(view._keyNeedCountBarFillImage.Get()->gameObject()).setAnchorMin({0.0F, 0.0F});
    view._keyNeedCountText = SlotText(keys, "KeyCount");
    Engine::GameObject& waiting = SlotLook(view, slot, "Waiting", static_cast<std::int32_t>(S::NotAcquired));
    Caption(SlotText(waiting, "Caption"), SlotCaptions::Waiting);
    Engine::GameObject& unlocking = SlotLook(view, slot, "Unlocking", static_cast<std::int32_t>(S::Acquired));
    Picture(SlotImage(unlocking, "GemIcon"), "chest_slot_gem_icon", KeyIconSize);
    view._unlockText = SlotText(unlocking, "UnlockText");
    view._unlockText.Get()->gameObject().AddComponent<LocalizedText>("UI_CHEST_INFO_BTN_OPEN_NOW");
    view._priceText = SlotText(unlocking, "Price");
    view._freeUnlockText = SlotText(unlocking, "Free");
    view._freeUnlockText.Get()->gameObject().AddComponent<LocalizedText>("UI_SHOP_OFFER_TXT_FREE");
    // Starts off so that the price and the free label do not show together. Being a child of the
    // Unlocking look, it needs both that look and its own flag on to be seen.
    view._freeUnlockText.Get()->gameObject().SetActive(false);
    Engine::GameObject& ready = SlotLook(view, slot, "Ready", static_cast<std::int32_t>(S::Unlocked));
    Picture(SlotImage(ready, "ReadyBadge"), "chest_slot_ready_badge", SlotPictureSize);
    Caption(SlotText(ready, "Caption"), SlotCaptions::Ready);
    // One remaining-time label, shown both while waiting (the full time) and while unlocking.
    Engine::GameObject& time = SlotLook(view, slot, "Time", S::NotAcquired | S::Acquired);
    Picture(SlotImage(time, "ClockIcon"), "chest_slot_clock_icon", KeyIconSize);
    // The view sits on the slot itself while its label sits in the Time look. Hiding the look
    // therefore leaves the component active, and it shares its object with the slot's timer and
    // RemainTimePresenter, as the remaining-time installer expects.
    auto* timeView = slot.AddComponent<ChestRemainTimeView>();
    timeView->_remainText = SlotText(time, "RemainTime");
    // A slot starts empty: only the empty look shows until a chest is given to it.
    view.Clear();

    parts.Animation = slot.AddComponent<LootboxAnimationView>();
    LootboxAnimationView& animation = *parts.Animation;
    animation._unlockedTomeGlow1 = SlotImage(slot, "ReadyGlow");
    animation._unlockedTomeGlow2 = SlotImage(slot, "ReadyFrameGlow");
    // The same image the view uses for the chest, not a second one, so whatever the animation does
    // to it is seen on the view's picture as well.
    animation._tomeImage = view._chestImage.Get();
    animation._chainImage = SlotImage(slot, "Chain");
    // Each slot gets a material of its own, shared between the animation and the chest image. A
    // change the animation makes to it shows on this slot's chest and leaves the other slots
    // alone.
    animation._tomeMaterial = std::make_shared<Engine::Material>("UI/Tome", "TomeMaterial");
    view._chestImage.Get()->setMaterial(animation._tomeMaterial);
    Engine::GameObject& shine = Engine::CreateUIChild(slot, "Shine");
    animation._shiningAnimation = shine.AddComponent<Shell::ShiningAnimationView>();
    animation._shiningAnimation.Get()->_shiningImage = SlotImage(shine, "Shining");
    // Pairs a child's name with the address of the animation field that will refer to it, so the
    // loop can create the object and fill the field in one step. A further effect needs only
    // another row here.
    const std::pair<const char*, Engine::Ref<Engine::GameObject>*> particles[] = {
        {"IronParticles", &animation._iron},
        {"AdeptParticles", &animation._adept},
        {"MysticParticles", &animation._mystic},
        {"RoyalParticles", &animation._royal}};
    for (const auto& [name, field] : particles) {
        Engine::GameObject& effect = Engine::CreateUIChild(slot, name);
        // Off from the start, so that no effect shows merely because the slot was built.
        effect.SetActive(false);
        *field = &effect;
    }

    // The button needs a graphic on its own object to receive taps, since the pictures made by
    // SlotImage let the pointer through.
    slot.AddComponent<Engine::Image>();
    slot.AddComponent<Engine::Button>()->onClick().AddListener([target = Engine::Ref<LootboxView>(parts.View)] {
        if (LootboxView* live = target.Get()) {
            live->ButtonPressed();
        }
    });
    parts.Presenter = slot.AddComponent<LootboxPresenter>();
    return parts;
}

// The bubble over the slot, saying what its chest's state means; off for an empty slot or a state it says
// nothing about.
void ShowChestState(ChestStateInfo& bubble, const LootboxModel& model, Engine::Transform& slot) {
    // Two cases give no key: a slot without chest data, whose state is not even asked for, and a
    // Harvested chest, for which ChestStateInfoKey returns null. Both end with the bubble off,
    // which also clears away a text left from an earlier state.
    const char* key = model.GetData() ? ChestStateInfoKey(model.GetState()) : nullptr;
    if (!key) {
        bubble.gameObject().SetActive(false);
        return;
    }
    bubble.Show(Localization::GetText(key));
    bubble.SetHolder(slot);
}

// The slot's scene hooks. Any tap first takes the state bubble away; a tap on a chest still collecting its keys
// and a chest turning ready put it over the slot; a tap that opens a window bounces the slot.
void WireSlotHooks(LootboxView& view, LootboxModel& model, ChestStateInfo& bubble) {
    // The lambdas below copy these Refs, so they stay valid after this function returns and keep
    // no reference to its parameters.
    const Engine::Ref<ChestStateInfo> info(&bubble);
    const Engine::Ref<LootboxModel> slotModel(&model);
    const Engine::Ref<LootboxView> slotView(&view);
    // This hook only hides. For a chest still collecting keys to end up with the bubble showing,
    // the view has to raise this event before the one for the state.
    view._onChestClickedEvent.Subscribe([info] {
        if (ChestStateInfo* live = info.Get()) {
            live->gameObject().SetActive(false);
        }
    });
    // The state is read when the event fires, not when the hook is wired, so the one lambda serves
    // both events below and gives the text for the chest's state at that moment.
    const auto showState = [info, slotModel, slotView] {
        ChestStateInfo* live = info.Get();
        LootboxModel* liveModel = slotModel.Get();
        LootboxView* liveView = slotView.Get();
        if (live && liveModel && liveView) {
            ShowChestState(*live, *liveModel, liveView->transform());
        }
    };
    view._onNotAssembledLootboxClicked.Subscribe(showState);
    view._onChestUnlockedEvent.Subscribe(showState);
    const auto bounce = [slotView] {
        if (LootboxView* live = slotView.Get()) {
            live->PlayBounceAnimation();
        }
    };
    view._onResearchingLootboxClicked.Subscribe(bounce);
    view._onUnlockedLootboxClicked.Subscribe(bounce);
}

} // namespace

namespace {

// The amulet panel beside the slots: its countdown, bars and looks, its kill chests' unlocker and its own
// amulet flight.
AmuletLootboxPanelPresenter& AddAmuletPanel(Engine::GameObject& chests, IPlayerClientDataAdapter& profile,
                                            IRegistryDataAdapter& registry, IServerTimeInformer& clock,
                                            ILootboxHarvestWindowPresenter& harvest) {
    Engine::GameObject& panel = Engine::CreateUIChild(chests, "AmuletPanel");
    // Inside the chest row's left pair, clear of the slots and the play area.
    Engine::RectOf(panel).setAnchoredPosition({-430.0F, -400.0F});
    // The background pictures use the same size, and the sweep positions further down are fitted
    // to it, so a new panel size has to be carried over to those as well.
    Engine::RectOf(panel).setSizeDelta(AmuletPanelSize);
    auto* view = panel.AddComponent<AmuletLootboxPanelView>();
    // One row ties a child's name to its sprite, its size and the view field that is to refer to
    // it.
    struct Part {
        const char* Name;
        Engine::Ref<Engine::GameObject>* Field;
        const char* Sprite;
        Engine::Vector2 Size;
    };
    const Part pictures[] = {
        {"Background", &view->_background, "amulet_panel_background", AmuletPanelSize},
        {"BackgroundAlternate", &view->_backgroundAlternate, "amulet_panel_background_alternate", AmuletPanelSize},
        {"BackgroundUnlocked", &view->_backgroundUnlocked, "amulet_panel_background_unlocked", AmuletPanelSize},
        {"TimerIcon", &view->_timerIcon, "amulet_panel_timer_icon", KeyIconSize},
        {"Notification", &view->_notification, "amulet_panel_notification", KeyIconSize}};
    for (const Part& part : pictures) {
        // The view's fields hold the game objects rather than the images, so that a whole part can
        // be switched on or off.
        Engine::Image* image = Picture(SlotImage(panel, part.Name), part.Sprite, part.Size);
        *part.Field = &image->gameObject();
    }
    const std::pair<const char*, Engine::Ref<Engine::GameObject>*> captions[] = {
        {"UnlockedText1", &view->_unlockedText1}, {"UnlockedText2", &view->_unlockedText2}};
    for (const auto& [name, field] : captions) {
        *field = &Caption(SlotText(panel, name), SlotCaptions::AmuletReady)->gameObject();
    }
    view->_amuletIcon1 = Picture(SlotImage(panel, "AmuletIcon1"), "amulet_panel_amulet_icon", KeyIconSize);
    view->_amuletIcon2 = Picture(SlotImage(panel, "AmuletIcon2"), "amulet_panel_amulet_icon", KeyIconSize);
    view->_tomeImage = Picture(SlotImage(panel, "Tome"), "amulet_panel_tome", SlotPictureSize);
    view->_chainImage = Picture(SlotImage(panel, "Chain"), "amulet_panel_chain", SlotPictureSize);
    // Walks over the addresses of the two fields, and the address decides the child's name: the
    // first pass matches _processImage1 and makes "Bar1", the second does not and makes "Bar2".
    // Both bars use the same sprite.
    for (auto* bar : {&view->_processImage1, &view->_processImage2}) {
        *bar =
            Picture(SlotImage(panel, bar == &view->_processImage1 ? "Bar1" : "Bar2"), "amulet_panel_bar", KeyBarSize);
        Engine::RectOf(bar->Get()->gameObject()).setAnchorMin({0.0F, 0.0F});
    }
    // A light sweeps over the panel while a kill chest is ready to open.
    Engine::GameObject& shine = Engine::CreateUIChild(panel, "Shine");
    auto* shining = shine.AddComponent<Shell::ShiningAnimationView>();
    shining->_shiningImage = SlotImage(shine, "Shining");
    // The sweep's x values of -90 and 90 are half of the panel's width of 180 to either side of
    // zero, and 220 equals its height. They are written out here and do not follow AmuletPanelSize
    // by themselves.
    shining->_completeMovePosition = {{-90.0F, 0.0F}, {40.0F, 220.0F}, 0.0F, 0.0F};
    shining->_movePositionList = {{{90.0F, 0.0F}, {40.0F, 220.0F}, 1.0F, 0.6F}};
    shining->_intervalTime = 1.5F;
    // The panel view only says whether the light should run; the event's flag goes straight to the
    // sweep, so the view needs no knowledge of the animation.
    view->_shining.Subscribe([target = Engine::Ref<Shell::ShiningAnimationView>(shining)](bool on) {
        if (Shell::ShiningAnimationView* live = target.Get()) {
            live->SetPlay(on);
        }
    });
    view->_progressText1 = SlotText(panel, "Progress1");
    view->_progressText2 = SlotText(panel, "Progress2");
    view->_timerText = SlotText(panel, "Timer");
    // Writes to the panel view's own timer label instead of adding a second one, so the label must
    // have been created by now.
    auto* timeView = panel.AddComponent<ChestRemainTimeView>();
    timeView->_remainText = view->_timerText.Get();
    auto* remain = panel.AddComponent<RemainTimePresenter>();
    view->Construct(registry, *remain);
    panel.AddComponent<Engine::Image>();
    panel.AddComponent<Engine::Button>()->onClick().AddListener([target = Engine::Ref<AmuletLootboxPanelView>(view)] {
        if (AmuletLootboxPanelView* live = target.Get()) {
            live->PressHarvestButton();
        }
    });

    // Built before the model, which takes it as a dependency. The unlocker and the model are given
    // the same clock and profile, so both work from the same time and player data.
    auto* unlocker = panel.AddComponent<LootboxUnlocker>();
    unlocker->Construct(clock, profile);
    auto* model = panel.AddComponent<AmuletLootboxPanelModel>();
    model->Construct(profile, registry, clock, *unlocker);
    auto* timer = panel.AddComponent<TimerPresenter>();

    // The flight has an object of its own with its own sound player and view, separate from the
    // key flight on the chest node. Its flying items are held by this object, and they start from
    // the Spawn child placed 300 units down.
    Engine::GameObject& flight = Engine::StretchOverParent(Engine::CreateUIChild(panel, "AmuletFlight"));
    flight.AddComponent<UISoundPlayer>();
    auto* flightView = flight.AddComponent<LootboxKeyAnimationView>();
    flightView->_animationElementsHolder = &flight.transform();
    Engine::GameObject& spawn = Engine::CreateUIChild(flight, "Spawn");
    Engine::RectOf(spawn).setAnchoredPosition({0.0F, -300.0F});
    flightView->_spawnTransform = &spawn.transform();
    flightView->_animationParams = FlightParams(ChestSlotTemplates::FlyingAmulet);
    flightView->_startItemSound = "AmuletFlyStart";
    flightView->_itemCompleteSound = "AmuletFlyImpact";
    flightView->Construct(profile);
    // The presenter and the amulet flight refer to each other, so both components must exist
    // before either is constructed. The flight is constructed first and receives a presenter whose
    // own Construct has not run yet; its Construct must therefore do no more than keep the
    // reference.
    auto* presenter = panel.AddComponent<AmuletLootboxPanelPresenter>();
    auto* amuletFlight = flight.AddComponent<LootboxAmuletAnimationPresenter>();
    amuletFlight->Construct(*flightView, *presenter);
    presenter->Construct(*model, *view, *timer, registry, harvest, *amuletFlight);
    return *presenter;
}

} // namespace

// Registers a builder for each flying item under the path that FlightParams hands to the flights.
// AddChestSlots calls it before it builds anything else, so the paths are known by the time a
// flight asks for them.
void RegisterChestSlotTemplates() {
    // Static because the builders run after this function has returned; they can use it without
    // capturing it.
    static const Engine::Vector2 ItemSize{64.0F, 64.0F};
    const std::pair<const char*, const char*> items[] = {{ChestSlotTemplates::FlyingKey, "chest_flying_key"},
                                                         {ChestSlotTemplates::FlyingAmulet, "chest_flying_amulet"}};
    for (const auto& [path, sprite] : items) {
        // The sprite name is copied into a string owned by the builder, so the builder does not
        // depend on the local table of items.
        Engine::ObjectTemplates::Register(path, [picture = std::string(sprite)](Engine::GameObject& root) {
            // The root may come with a RectTransform already, so one is added only where it is
            // missing; the size set next needs it.
            if (!root.GetComponent<Engine::RectTransform>()) {
                root.AddComponent<Engine::RectTransform>();
            }
            Engine::RectOf(root).setSizeDelta(ItemSize);
            auto* image = root.AddComponent<Engine::Image>();
            image->setSprite(Engine::Sprite::Create(picture, ItemSize));
            image->setRaycastTarget(false);
        });
    }
}

// Must be called once the registry and the player data adapter exist, on a node that already has
// its slot children. The manager, clock and windows are passed on by reference to components that
// go on living after the call, so they have to outlive the node.
void AddChestSlots(Engine::GameObject& chests, ILootboxManagerModel& manager, IServerTimeInformer& clock,
                   ILootboxInfoWindowPresenter& infoWindow, ILootboxHarvestWindowPresenter& harvestWindow) {
    RegisterChestSlotTemplates();
    // Built asleep: the chest unit's container hands the panel's parts to each other before any wakes.
    const bool active = chests.activeSelf();
    // The node's own flag is read before this line overwrites it, and it is handed to
    // SetUpUnitContext at the end. Components added in between sit on an inactive object, which is
    // what puts off their waking.
    chests.SetActive(false);
    // The instance is dereferenced without a test, so the registry adapter has to be set up before
    // the chest area is built.
    IRegistryDataAdapter& registry = *RegistryDataAdapter::Instance();
    IPlayerClientDataAdapter& profile = PlayerClientDataAdapter::Instance();
    auto* animations = chests.AddComponent<LootboxAnimationManagerPresenter>();
    auto* panelView = chests.AddComponent<LootboxPanelView>();
    auto* panel = chests.AddComponent<LootboxPanelPresenter>();

    // One bubble for the whole row. It is made before the loop because the hooks of each slot
    // refer to it.
    ChestStateInfo& stateInfo = AddChestStateInfo(chests);
    std::vector<LootboxPresenter*> presenters;
    auto* slotBindings = chests.AddComponent<LootboxInstaller>();
    slotBindings->_lootboxAnimationManagerPresenter = animations;
    for (int i = 0; i < SlotCount; ++i) {
        // Slots are looked up by name, from "ChestSlot0" upwards, so renaming a child in the scene
        // breaks the lookup. A missing slot ends the build here: the context is not set up, the
        // home screen gets no panel, and the node stays off.
        Engine::Transform* found = chests.transform().Find("ChestSlot" + std::to_string(i));
        if (!found) {
            KLogger::LogError("AddChestSlots: the chest node has no ChestSlot" + std::to_string(i));
            return;
        }
        Engine::GameObject& slot = found->gameObject();
        SlotParts parts = BuildSlot(slot);
        auto* model = slot.AddComponent<LootboxModel>();
        // The slot models share one manager and differ only in the object they sit on. The model
        // comes before the hooks and the presenter, which both refer to it.
        model->Construct(manager, registry);
        auto* timer = slot.AddComponent<TimerPresenter>();
        auto* remain = slot.AddComponent<RemainTimePresenter>();
        parts.View->Construct(*animations, slot.GetComponent<Shell::StoreItemBouncingAnimation>());
        WireSlotHooks(*parts.View, *model, stateInfo);
        parts.Presenter->Construct(*parts.View, *model, *timer, clock, *remain, registry, infoWindow, harvestWindow);
        // The slot's hint shows when a chest still collecting its keys is tapped.
        if (auto* hint = slot.GetComponentInChildren<Shell::LootboxHintPresenter>(true)) {
            // The search includes inactive children, which matters because the whole node is
            // switched off at this point.
            hint->SetLootboxPresenter(parts.Presenter);
        }
        // Added in slot order, so position i in the list is ChestSlot i; the panel view and the
        // hint's list of places both take over that order.
        presenters.push_back(parts.Presenter);
        slotBindings->Chest(i) = &slot;
    }
    panelView->SetChestPresenterList(presenters);

    // The keys fly from below the slots, over the flight's holder; the flight's view and presenter are the panel's.
    Engine::GameObject& flight = Engine::StretchOverParent(Engine::CreateUIChild(chests, "KeyFlight"));
    chests.AddComponent<UISoundPlayer>();
    auto* keyView = chests.AddComponent<LootboxKeyAnimationView>();
    keyView->_animationElementsHolder = &flight.transform();
    Engine::GameObject& spawn = Engine::CreateUIChild(flight, "Spawn");
    Engine::RectOf(spawn).setAnchoredPosition({0.0F, -300.0F});
    keyView->_spawnTransform = &spawn.transform();
    keyView->_animationParams = FlightParams(ChestSlotTemplates::FlyingKey);
    keyView->_startItemSound = "KeyFlyStart";
    keyView->_itemCompleteSound = "KeyFlyImpact";
    keyView->Construct(profile);
    auto* keyPresenter = chests.AddComponent<LootboxKeyAnimationPresenter>();
    chests.AddComponent<LootboxManagerPresenter>()->Construct(*panel, manager, *keyPresenter);
    auto* panelBindings = chests.AddComponent<LootboxPanelInstaller>();
    // The installer keeps the manager's address, not a copy, so the manager must still be there
    // when the context is set up.
    panelBindings->_lootboxManagerModel = &manager;

    // The opening hint's arrow, over the slots, with one place above each slot to point at.
    auto* prefs = chests.AddComponent<LootboxOpeningHelperDataHandler>();
    auto* helperModel = chests.AddComponent<LootboxOpeningHelperModel>();
    helperModel->Construct(profile, *prefs);
    auto* helperView = chests.AddComponent<LootboxOpeningHelperView>();
    helperView->_animatedPointerPresenter = &AnimatedPointer::AddLootboxHelperPointer(chests, "OpeningHintPointer");
    // The hint and the tutorial get separate places on each slot. The hint's places go into a list
    // in slot order, while the tutorial's place is kept by the slot's own view.
    for (LootboxPresenter* presenter : presenters) {
        Engine::GameObject& place = Engine::CreateUIChild(presenter->gameObject(), "OpeningArrow");
        Engine::RectOf(place).setAnchoredPosition({0.0F, SlotPointerHeight});
        helperView->_pointerTargetList.emplace_back(&AnimatedPointer::AddPointerTarget(place));
        presenter->gameObject().GetComponent<LootboxView>()->_pointerTarget =
            &AnimatedPointer::AddPointerTarget(Engine::CreateUIChild(presenter->gameObject(), "TutorialArrow"));
    }
    // Outside a home screen there is no show animation, so this pointer and homeAnimation both
    // stay null and the helper presenter is given two null pointers. Inside one, both are set.
    Engine::Event<void()>* showComplete = nullptr;
    auto* homeAnimation = chests.GetComponentInParent<Shell::HomeScreenAnimationView>(true);
    if (homeAnimation) {
        showComplete = &homeAnimation->OnShowAnimationComplete();
    }
    chests.AddComponent<LootboxOpeningHelperPresenter>()->Construct(manager, *helperModel, *panel, *helperView,
                                                                    showComplete, homeAnimation);

    AmuletLootboxPanelPresenter& amulets = AddAmuletPanel(chests, profile, registry, clock, harvestWindow);
    // Sits on the panel's object, unlike the other installers, which sit on the chest node; the
    // context is given it explicitly all the same.
    auto* amuletBindings = amulets.gameObject().AddComponent<AmuletLootboxPanelInstaller>();
    amuletBindings->_lootboxPanelPresenter = &amulets;
    // Installers are added after their fields are filled in and before the context is set up. One
    // added after SetUpUnitContext would come too late to supply parts before the components wake.
    auto* context = chests.AddComponent<Engine::UnitContext>();
    context->AddInstaller(*panelBindings);
    context->AddInstaller(*slotBindings);
    context->AddInstaller(*chests.AddComponent<LootboxOpeningHelperInstaller>());
    context->AddInstaller(*amuletBindings);
    // Each slot's and the amulet panel's countdown, remaining time and its view, on its own object.
    context->AddInstaller(*chests.AddComponent<RemainTimeInstaller>());

    if (auto* home = chests.GetComponentInParent<Shell::HomeScreenInstaller>(true)) {
        // The panel presenter is passed twice because it fills two of the home screen's roles; the
        // amulet presenter fills the third.
        home->SetChests(*panel, *panel, amulets);
    } else {
        // Unlike a missing slot, this is logged but does not stop the build: the context is still
        // set up and the slots come up without a home screen.
        KLogger::LogError("AddChestSlots: the chest node is not on a home screen");
    }
    // Has to stay last, since it works with everything added above and receives the active flag
    // the node had at the start.
    SetUpUnitContext(chests, active);
}

} // namespace VT::MainMenu::Lootbox
