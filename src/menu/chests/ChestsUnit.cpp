/*
 * Puts the menu's chest, login reward and gift interfaces together in code: objects, components,
 * named tweens and click handlers are made here, and the components carry the behaviour. Pages,
 * tiles and queued windows are registered as templates and built when their name is instantiated,
 * while AddChests and AddGiftWindows build their standing objects under the menu canvas at once.
 * AddChests registers the templates and sets the login reward override before anything is
 * constructed with them, and gives one manager model to the windows it makes. The windows keep
 * what they show in a "Content" child that starts inactive, while their outer object holds the
 * components that switch it.
 */
#include "menu/chests/ChestsUnit.h"

#include "app/TweenController.h"
#include "app/audio/UISound.h"
#include "backend/client/BackendServices.h"
#include "backend/client/ServiceManager.h"
#include "core/util/KLogger.h"
#include "data/adapter/RegistryDataAdapter.h"
#include "data/meta/ChestServerData.h"
#include "data/meta/CurrencyServerData.h"
#include "data/registry/RegistryData.h"
#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectTemplates.h"
#include "engine/core/Transform.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiChild.h"
#include "engine/ui/UiLayout.h"
#include "menu/cards/currency/NewCardsWindow.h"
#include "menu/cards/views/CardCountViews.h"
#include "menu/cards/views/ItemBinders.h"
#include "menu/cards/views/ItemDataView.h"
#include "menu/chests/BuyChestRewards.h"
#include "menu/chests/CheckContinueChestHarvest.h"
#include "menu/chests/ChestAnalyticObserver.h"
#include "menu/chests/ChestHarvestWindow.h"
#include "menu/chests/ChestInfoWindow.h"
#include "menu/chests/ChestInfoWindowUnit.h"
#include "menu/chests/ChestSlotsUnit.h"
#include "menu/chests/CurrentServerTime.h"
#include "menu/chests/GiftWindow.h"
#include "menu/chests/LevelUpWindow.h"
#include "menu/chests/LoginRewards.h"
#include "menu/chests/LootboxManagerModel.h"
#include "menu/chests/LootboxWindowHosts.h"
#include "menu/chests/RewardItems.h"
#include "menu/chests/StoreTilePointer.h"
#include "menu/friends/GiftsManagerController.h"
#include "menu/shell/BlurImageGenerator.h"
#include "menu/shell/RegisteringPanelController.h"
#include "menu/shell/SmallViewBehaviours.h"
#include "menu/shell/TutorialSystemAccess.h"
#include "menu/shell/home/HomeScreen.h"
#include "menu/shell/widgets/MagneticScroll.h"
#include "menu/shell/widgets/ScrollRectEx.h"
#include "menu/shell/widgets/TimeViews.h"
#include "profile/facade/PlayerClientDataAdapter.h"

#include <algorithm>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>

namespace VT::MainMenu::Lootbox {

namespace {

using LoginRewards::LoginRewardItemPresenter;
using LoginRewards::LoginRewardItemView;
namespace Items = MainMenuClasses::View::BaseItemClasses;

// Resource path of the skins' rarity gems, which BuildSkinTile loads; the rarity text beside the
// gem draws on the shared card resources instead.
constexpr const char* SkinGemsPath = "DataContainers/Server/Store/SkinCardViewResources";

// The text gets a child object of its own, so one parent can carry several, as the card page's
// content does with its name and rarity.
Engine::Text* AddText(Engine::GameObject& parent, const std::string& name) {
    return Engine::CreateUIChild(parent, name).AddComponent<Engine::Text>();
}

// Makes an object tappable and ties the tap to a member function. The image is the surface that
// takes the touch. The listener keeps a Ref and not a bare pointer, so a tap that comes after the
// target is gone does nothing. The button stays on the object, and callers that need it fetch it
// with GetComponent after this call.
template <class Target> void OnClick(Engine::GameObject& object, Target* target, void (Target::*handler)()) {
    object.AddComponent<Engine::Image>();
    object.AddComponent<Engine::Button>()->onClick().AddListener([ref = Engine::Ref<Target>(target), handler] {
        if (Target* live = ref.Get()) {
            (live->*handler)();
        }
    });
}

// The windows a chest hand-out opens sit in the chests unit, but come over whatever screen handed it out
// (the quests window is a later sibling of the unit): their own canvas draws and takes touches above the
// menu's windows, the league information window's included.
constexpr int OpeningSortingOrder = 2;
// One above the opening window, so the two never tie when both are up and the new cards are drawn
// in front.
constexpr int NewCardsSortingOrder = 3;
// Four gift tiles make a page.
constexpr float GiftTileWidth = 220.0F;

// Gives a window a canvas of its own inside the menu's. The order counts only because sorting is
// overridden; without that line a nested canvas would sort with its parent. The raycaster belongs
// to the same canvas, as the parent canvas's raycaster does not reach graphics on a nested one.
void DrawOverTheMenu(Engine::GameObject& window, int order) {
    auto* canvas = window.AddComponent<Engine::Canvas>();
    canvas->setOverrideSorting(true);
    canvas->setSortingOrder(order);
    window.AddComponent<Engine::GraphicRaycaster>();
}

// Adds the rect only where there is none, so a builder can be run on a root that already has one.
void AddRect(Engine::GameObject& root) {
    if (!root.GetComponent<Engine::RectTransform>()) {
        root.AddComponent<Engine::RectTransform>();
    }
}

// The login reward service of the backend registry that is current when it is asked.
class CurrentLoginRewardService final : public Services::ILoginRewardService {
public:
    // This query, like the others below, looks the service up afresh, so a holder can keep one
    // reference to this object while the registry's service changes beneath it. With no service
    // the yes-or-no answers are false, IsCampaignEnded excepted.
    bool IsReady() const override { return Service() && Service()->IsReady(); }
    bool IsCampaignStarted() const override { return Service() && Service()->IsCampaignStarted(); }
    bool IsCampaignOn() const override { return Service() && Service()->IsCampaignOn(); }
    // A subscriber gets the event of the service that is current at this moment, and the
    // subscription stays with that event. With no service it lands on _none, which nothing in this
    // class raises.
    RewardAcquired& OnRewardAcquired() override { return Service() ? Service()->OnRewardAcquired() : _none; }
    // The default is turned round here: no service counts as an ended campaign, which agrees with
    // IsCampaignOn and IsCampaignStarted answering false.
    bool IsCampaignEnded() const override { return !Service() || Service()->IsCampaignEnded(); }
    // With no service the callback hears false before the call returns, and the result is null, so
    // a caller must test the operation before using it. An empty callback is allowed on that path.
    std::shared_ptr<AsyncOperation<bool>> AcquireReward(std::shared_ptr<const Services::ILoginRewardData> reward,
                                                        std::int32_t dayNumber,
                                                        std::function<void(bool)> callback) override {
        if (Services::ILoginRewardService* service = Service()) {
            return service->AcquireReward(std::move(reward), dayNumber, std::move(callback));
        }
        if (callback) {
            callback(false);
        }
        return nullptr;
    }
    bool IsNewLoginRewardDay() const override { return Service() && Service()->IsNewLoginRewardDay(); }
    std::shared_ptr<AsyncOperation<bool>> RegisterNewLoginRewardDay(std::function<void(bool)> callback) override {
        if (Services::ILoginRewardService* service = Service()) {
            return service->RegisterNewLoginRewardDay(std::move(callback));
        }
        return nullptr;
    }
    std::vector<RewardStatus> GetRewardsStatus() const override {
        return Service() ? Service()->GetRewardsStatus() : std::vector<RewardStatus>{};
    }
    std::optional<TimeSpan> GetCampaignRemainingTime() const override {
        return Service() ? Service()->GetCampaignRemainingTime() : std::nullopt;
    }
    // The adapter is passed on to the service of the moment and not kept here, so a service that
    // comes later has to be given it again.
    void Inject(std::shared_ptr<IPlayerClientDataAdapter> adapter) override {
        if (Services::ILoginRewardService* service = Service()) {
            service->Inject(std::move(adapter));
        }
    }

private:
    // Finds the service in two steps. The manager is tested first, since the registry may not be
    // up yet. The dynamic_cast then turns both an absent service and one that does not implement
    // the interface into null, so the methods above have a single pointer to test.
    static Services::ILoginRewardService* Service() {
        if (!ServiceManager::Instance()) {
            return nullptr;
        }
        return dynamic_cast<Services::ILoginRewardService*>(ServiceManager::GetService<VT::LoginRewardService>().Get());
    }
    // Lets OnRewardAcquired return a reference even when there is no service; it lives as long as
    // this object, so the reference does not dangle.
    RewardAcquired _none;
};

// Returns the static pointer by reference, so AddChests sets the override by assigning to the
// call. Null means no override. The pointer is not owned: whoever passes a service in must keep it
// alive for as long as the login reward objects use it.
Services::ILoginRewardService*& LoginRewardOverride() {
    static Services::ILoginRewardService* service = nullptr;
    return service;
}

// Chooses between the override and the registry-backed service on each call, but a caller that
// keeps the reference keeps the choice made then. The override therefore has to be set before a
// model is constructed with the result, which is the order AddChests follows.
Services::ILoginRewardService& LoginRewardServiceAccess() {
    static CurrentLoginRewardService service;
    return LoginRewardOverride() ? *LoginRewardOverride() : service;
}

// Finds or adds, so repeated calls with the same root give the same access and the units that
// share the root share it too.
ITutorialSystemAccess& Tutorial(Engine::GameObject& root) {
    auto* access = root.GetComponent<TutorialSystemAccess>();
    return access ? *access : *root.AddComponent<TutorialSystemAccess>();
}

// One tome look per chest kind of the game data, each with a tint of its own.
void AddTomeLooks(TomeController& tome) {
    static const Engine::Color Tints[] = {
        {0.55F, 0.35F, 0.2F, 1.0F}, {0.75F, 0.75F, 0.8F, 1.0F}, {0.95F, 0.75F, 0.2F, 1.0F}, {0.3F, 0.8F, 0.4F, 1.0F},
        {0.35F, 0.5F, 0.95F, 1.0F}, {0.7F, 0.3F, 0.9F, 1.0F},   {0.95F, 0.45F, 0.15F, 1.0F}};
    std::size_t index = 0;
    for (const auto& record : RegistryData::GetDataList<DataContainers::ChestServerData>()) {
        TomeController::TomesData look;
        look.Id = record->GUID;
        // The seven tints are dealt out in record order and then start again: the eighth record
        // has index 7, and 7 % 7 = 0 gives it the first tint. Kinds beyond the seventh therefore
        // share a colour with an earlier one.
        look.TomeColor = Tints[index++ % std::size(Tints)];
        // The look is made as a child of the tome's mesh, so _tomeMesh must be set before this
        // function is called. It starts hidden, and the GUID in its entry ties it to its chest
        // kind.
        Engine::GameObject& object = Engine::CreateUIChild(*tome._tomeMesh.Get(), "Look " + record->GUID);
        object.SetActive(false);
        look.Object.emplace_back(&object);
        tome._tomesDataArray.push_back(std::move(look));
    }
}

// The presets of a page's named tweens: what each moves, turns or fades.
struct PageTweens {
    // A reference, not ownership: the entries live in the controller, so a PageTweens can be a
    // temporary, as the one BuildResultPage makes for each layout is.
    TweenController& Controller;

    // The id is the one link between a preset and the code that plays it. Renaming it here without
    // renaming it there still compiles, and the tween is then simply not found under the old name.
    void Fade(const char* id, Engine::CanvasGroup& group, float from, float to, float duration) {
        Add(id, Type::CanvasGroupFade, from, to, duration).m_CanvasGroupTarget = &group;
    }
    // The target is looked up as a RectTransform when the preset is made, so the object must have
    // one by then; the objects passed in this code come from CreateUIChild.
    void Move(const char* id, Engine::GameObject& target, Engine::Vector3 from, Engine::Vector3 to, float duration) {
        Add(id, Type::RectTransformLocalMove, from, to, duration).m_RectTransformTarget =
            target.GetComponent<Engine::RectTransform>();
    }
    void Scale(const char* id, Engine::GameObject& target, float from, float to, float duration) {
        Add(id, Type::TransformScale, from, to, duration).m_TransformTarget = &target.transform();
    }
    // The vectors are angles around x, y and z; the card page uses this to turn pictures edge-on
    // and back.
    void Turn(const char* id, Engine::GameObject& target, Engine::Vector3 from, Engine::Vector3 to, float duration) {
        auto& entry = Add(id, Type::TransformLocalRotate, from, to, duration);
        entry.m_TransformTarget = &target.transform();
        entry.m_RotateMode = 1;
    }
    // Puts plain code under a tween name. The entry has no values and no duration, just a
    // listener, so whoever plays the window's steps by name can mix instant actions with fades and
    // moves.
    void Call(const char* id, std::function<void()> action) {
        auto& entry = Controller.Add(id);
        entry.m_Type = TweenControllerClasses::TweenAnimationType::Invoke;
        entry.m_BoundEvent.AddListener(std::move(action));
    }

private:
    using Type = TweenControllerClasses::TweenAnimationType;

    // One named tween of the type from one value to another; floats and vectors have fields of their own.
    template <class Value>
    TweenControllerClasses::TweenAnimation& Add(const char* id, Type type, Value from, Value to, float duration) {
        // The entry is handed back half filled: type, values and duration are common to the
        // presets, while the target field differs by type and is set by the caller.
        auto& entry = Controller.Add(id);
        entry.m_Type = type;
        // Decided at compile time, because the float and vector fields are of different types and
        // the unused branch could not compile. Both ends are deduced as one Value, so a call
        // cannot mix a float with a vector.
        if constexpr (std::is_same_v<Value, float>) {
            entry.m_FloatInitValue = from;
            entry.m_FloatTargetValue = to;
        } else {
            entry.m_Vector3InitValue = from;
            entry.m_Vector3TargetValue = to;
        }
        entry.m_DurationValue = duration;
        return entry;
    }
};

// The opening window's looks: its content fades in and out and takes taps only once up, and a legendary
// card's vignette comes, breathes and goes.
void AddWindowTweens(PageTweens& tweens, ChestHarvestWindowAnimations& animations, Engine::GameObject& content,
                     Engine::GameObject& vignette) {
    // One canvas group on the content governs the whole window, since its alpha and its
    // interactable flag reach everything beneath it. The steps below hold it through a Ref, so a
    // step that runs after the content is gone does nothing.
    auto* group = content.AddComponent<Engine::CanvasGroup>();
    const Engine::Ref<Engine::CanvasGroup> window(group);
    tweens.Call("WindowInit", [window] {
        if (Engine::CanvasGroup* shown = window.Get()) {
            shown->setAlpha(0.0F);
        }
    });
    // A function that makes a function: the outer call binds the flag and returns the step to
    // register, so "Active" and "Deactive" differ by one value.
    auto takesTaps = [window](bool takes) {
        return [window, takes] {
            if (Engine::CanvasGroup* shown = window.Get()) {
                shown->setInteractable(takes);
            }
        };
    };
    tweens.Call("Deactive", takesTaps(false));
    tweens.Call("Active", takesTaps(true));
    // The durations are copied from the animations component as they are now, so it must exist
    // before this call, and later changes to its show or close time do not reach these two
    // presets.
    tweens.Fade("WindowAppear", *group, 0.0F, 1.0F, animations._showTime);
    tweens.Fade("WindowHide", *group, 1.0F, 0.0F, animations._closeTime);
    tweens.Call("WindowDeactive", [window] {
        if (Engine::CanvasGroup* shown = window.Get()) {
            shown->setAlpha(0.0F);
        }
    });
    // The vignette has its own group under the content's, so it can breathe while the window stays
    // fully shown. Its object is also switched on and off by the two Call steps, and a fade shows
    // nothing unless "ShowLegendaryCardVignette" has run first.
    auto* shade = vignette.AddComponent<Engine::CanvasGroup>();
    shade->setAlpha(0.0F);
    const Engine::Ref<Engine::GameObject> shadeObject(&vignette);
    auto shown = [shadeObject](bool active) {
        return [shadeObject, active] {
            if (Engine::GameObject* object = shadeObject.Get()) {
                object->SetActive(active);
            }
        };
    };
    tweens.Call("ShowLegendaryCardVignette", shown(true));
    tweens.Call("HideLegendaryCardVignette", shown(false));
    tweens.Fade("AppearLegendaryCardVignette", *shade, 0.0F, 0.8F, 0.3F);
    // The breath starts at 0.8, where the appearing fade ends, so the vignette does not jump as
    // one follows the other; it then sinks to 0.5.
    tweens.Fade("LegendaryCardVignette", *shade, 0.8F, 0.5F, 0.6F);
    tweens.Fade("DisappearLegendaryCardVignette", *shade, 0.8F, 0.0F, 0.3F);
}

// What the scene hangs on the opening window's hooks: its sounds.
void AddWindowSounds(ChestHarvestWindow& window) {
    // The player sits on the window's outer object and not in the content, which is switched off
    // between chests.
    auto* sounds = window.gameObject().AddComponent<UISoundPlayer>();
    const Engine::Ref<UISoundPlayer> player(sounds);
    // The id is captured as a bare pointer, so it must name a string that outlives the window,
    // such as the constants used below. Each call makes a one-shot sound; the idle sound is a loop
    // and is handled apart.
    auto play = [player](const char* id) {
        return [player, id] {
            if (UISoundPlayer* live = player.Get()) {
                live->Play(id);
            }
        };
    };
    window._onTomeSpawnEvent += play(TomeSounds::Spawn);
    window._onTomeOpenEvent += play(TomeSounds::PageTurn);
    window._onTomeOpenReviewEvent += play(TomeSounds::Review);
    // The loop is started and stopped by a pair of events. Both must name the same id, or the stop
    // would leave the loop running.
    window._onTomeIdlePlayEvent += [player] {
        if (UISoundPlayer* live = player.Get()) {
            live->PlayLoop(TomeSounds::IdleLoop);
        }
    };
    window._onTomeIdleStopEvent += [player] {
        if (UISoundPlayer* live = player.Get()) {
            live->Stop(TomeSounds::IdleLoop);
        }
    };
    window._onHarvested += play(TomeSounds::Harvested);
    window._onBoostedTome += play(TomeSounds::Boosted);
    window._onHarvestAmuletTome += play(TomeSounds::AmuletHarvested);
    window._onWindowClosed += play(TomeSounds::Closed);
}

// A page is unseen until its show fades it in, and fades out when the next page comes.
Engine::CanvasGroup& AddPageLook(Engine::GameObject& root, PageTweens& tweens, const char* appear) {
    // Both fades work on the root's group, so the zero alpha set here hides everything on the
    // page, whatever its parts are doing. The name of the appearing tween is passed in because the
    // currency page calls it "AppearReward" and the card page "Appear"; "Hide" is common to both.
    auto* group = root.AddComponent<Engine::CanvasGroup>();
    group->setAlpha(0.0F);
    tweens.Fade(appear, *group, 0.0F, 1.0F, 0.3F);
    tweens.Fade("Hide", *group, 1.0F, 0.0F, 0.2F);
    return *group;
}

// The captions get a second group inside the page's one, and are seen only when both are raised.
// That lets a page bring in its picture first and the words afterwards. The move carries them down
// from -40 to -60 over the same 0.3 as the fade.
Engine::GameObject& AddContent(Engine::GameObject& root, PageTweens& tweens) {
    Engine::GameObject& content = Engine::CreateUIChild(root, "Content");
    auto* group = content.AddComponent<Engine::CanvasGroup>();
    group->setAlpha(0.0F);
    tweens.Move("MoveContent", content, {0.0F, -40.0F, 0.0F}, {0.0F, -60.0F, 0.0F}, 0.3F);
    tweens.Fade("AppearContent", *group, 0.0F, 1.0F, 0.3F);
    return content;
}

// Builds the gem and the gold page alike; the price type stored on the page is what tells them
// apart.
void BuildCurrencyPage(Engine::GameObject& root, DataContainers::PriceType type) {
    AddRect(root);
    PageTweens tweens{*root.AddComponent<TweenController>()};
    AddPageLook(root, tweens, "AppearReward");
    auto* page = root.AddComponent<CurrencyRewardItem>();
    page->_priceType = type;
    Engine::GameObject& icon = Engine::CreateUIChild(root, "Icon");
    icon.AddComponent<Engine::Image>();
    tweens.Move("MoveCard", icon, {0.0F, -80.0F, 0.0F}, {0.0F, 0.0F, 0.0F}, 0.3F);
    tweens.Scale("Scaling", icon, 0.6F, 1.0F, 0.3F);
    // Starts where "MoveCard" ends, at zero, and lifts the icon by 40 as the content below it
    // sinks, which makes room for the count.
    tweens.Move("MoveCard1", icon, {0.0F, 0.0F, 0.0F}, {0.0F, 40.0F, 0.0F}, 0.2F);
    page->_rewardCountLabel = AddText(AddContent(root, tweens), "Count");
    // A child of the icon, so the point it marks follows the icon's moves and scaling.
    page->_fromPosition = &Engine::CreateUIChild(icon, "From").transform();
}

Engine::ParticleSystem* AddParticles(Engine::GameObject& parent, const std::string& name) {
    Engine::GameObject& object = Engine::CreateUIChild(parent, name);
    auto* particles = object.AddComponent<Engine::ParticleSystem>();
    // Without this the particles would start by themselves as soon as their object is switched on.
    // The object is off as well, so the owner has to activate it and then play the system.
    particles->main().playOnAwake = false;
    object.SetActive(false);
    return particles;
}

// The object is switched off before it gets its image, so a glow is not seen until its owner turns
// the object on. The returned image leads back to that object through gameObject().
Engine::Image* AddGlow(Engine::GameObject& parent, const std::string& name) {
    Engine::GameObject& object = Engine::CreateUIChild(parent, name);
    object.SetActive(false);
    return object.AddComponent<Engine::Image>();
}

// A card's picture: the item view with its icon, border and name.
Items::ItemDataView& AddCardPicture(Engine::GameObject& object) {
    // The icon, border and name views go on the same object as the item view, which is the one
    // handed back. The card page, the result card and the gift card tile share this picture, so a
    // change here shows in all three.
    auto* view = object.AddComponent<Items::ItemDataView>();
    object.AddComponent<Items::CardIconView>()->_icon =
        Engine::CreateUIChild(object, "Icon").AddComponent<Engine::Image>();
    auto* border = object.AddComponent<Items::CardBorderView>();
    border->_resources = Items::SharedCardViewResources();
    border->_border = Engine::CreateUIChild(object, "Border").AddComponent<Engine::Image>();
    object.AddComponent<Items::CardNameView>()->_nameText = AddText(object, "CardName");
    return *view;
}

// The page is a card with a cover over it. Both are children of the root, the cover made later and
// so drawn in front, and they rise together until the cover turns away and the card turns in. The
// opening window and the new-cards window both use this template.
void BuildCardPage(Engine::GameObject& root) {
    AddRect(root);
    PageTweens tweens{*root.AddComponent<TweenController>()};
    AddPageLook(root, tweens, "Appear");
    auto* page = root.AddComponent<CardsRewardItem>();
    Engine::GameObject& content = AddContent(root, tweens);
    page->_nameText = AddText(content, "Name");
    page->_rarityText = AddText(content, "Rarity");
    page->_rarityResources = Items::SharedCardViewResources();
    Engine::GameObject& card = Engine::CreateUIChild(root, "Card");
    page->_cardDataView = &AddCardPicture(card);
    tweens.Move("MoveCard", card, {0.0F, -80.0F, 0.0F}, {0.0F, 0.0F, 0.0F}, 0.3F);
    // Turned 90 degrees around y a flat picture is edge-on and cannot be seen. The cover goes from
    // 0 to 90 and the card from 90 to 0, so one ends where the other begins and the two read as a
    // single flip.
    tweens.Turn("RotateCard", card, {0.0F, 90.0F, 0.0F}, {0.0F, 0.0F, 0.0F}, 0.2F);
    tweens.Move("MoveCard1", card, {0.0F, 0.0F, 0.0F}, {0.0F, 40.0F, 0.0F}, 0.2F);
    // The cover over the card until it turns away.
    Engine::GameObject& cover = Engine::CreateUIChild(root, "Cover");
    cover.AddComponent<Engine::Image>();
    auto* coverGroup = cover.AddComponent<Engine::CanvasGroup>();
    tweens.Move("MoveCover", cover, {0.0F, -80.0F, 0.0F}, {0.0F, 0.0F, 0.0F}, 0.3F);
    tweens.Fade("AppearCover", *coverGroup, 0.0F, 1.0F, 0.3F);
    tweens.Scale("ScalingCover", cover, 0.8F, 1.0F, 0.3F);
    tweens.Turn("RotateCover", cover, {0.0F, 0.0F, 0.0F}, {0.0F, 90.0F, 0.0F}, 0.4F);
    // The same numbers as the plain cover's turn under a second name: changing the timing of one
    // leaves the other as it is.
    tweens.Turn("RotateLegendaryCover", cover, {0.0F, 0.0F, 0.0F}, {0.0F, 90.0F, 0.0F}, 0.4F);
    // The bar toward the next level follows the picture's card.
    auto* fill = card.AddComponent<Items::CardFillingAnimation>();
    fill->_rarityResources = Items::SharedCardViewResources();
    fill->_fillImage = Engine::CreateUIChild(card, "Fill").AddComponent<Engine::Image>();
    fill->_countLabel = AddText(card, "Count");
    // The two values are put in by position: 3 and 10 read "3/10". The coin format below puts a
    // plus before its single value, so 5 reads "+5".
    fill->_cardCountLabelFormat = "{0}/{1}";
    fill->_coinLabel = AddText(card, "Coins");
    fill->_coinAmountLabelFormat = "+{0}";
    page->_cardFillingAnimation = fill;
    page->_cardReveal = AddParticles(root, "Reveal");
    page->_cardSparks = AddParticles(root, "Sparks");
    page->_legendaryCardCharge = AddParticles(root, "LegendaryCharge");
    page->_cardBackGlow = AddGlow(root, "BackGlow");
    page->_cardBackGlow_Epic = AddGlow(root, "BackGlowEpic");
    page->_cardBackGlow_Legendary = AddGlow(root, "BackGlowLegendary");
    // These three presets reach the glows through the page's fields, so they must come after the
    // AddGlow calls; before them the fields are empty and Get() has nothing to give.
    tweens.Scale("CardBackGlow", page->_cardBackGlow.Get()->gameObject(), 0.9F, 1.1F, 1.0F);
    tweens.Turn("CardBackEpicLegRotate", page->_cardBackGlow_Epic.Get()->gameObject(), {0.0F, 0.0F, 0.0F},
                {0.0F, 0.0F, 180.0F}, 2.0F);
    tweens.Scale("CardBackEpicLegendaryGlow", page->_cardBackGlow_Legendary.Get()->gameObject(), 0.9F, 1.1F, 1.0F);
}

void BuildResultPage(Engine::GameObject& root) {
    AddRect(root);
    // The page itself shows at once; each layout's entries fade in with its "Appear".
    PageTweens tweens{*root.AddComponent<TweenController>()};
    tweens.Fade("Hide", *root.AddComponent<Engine::CanvasGroup>(), 1.0F, 0.0F, 0.2F);
    auto* page = root.AddComponent<ResultRewardItem>();
    // These are template names and not objects. The three names must be registered by the time the
    // page makes its entries, which RegisterChestTemplates sees to along with the page itself.
    page->_gemItemTemplate = ChestTemplates::ResultGem;
    page->_goldItemTemplate = ChestTemplates::ResultGold;
    page->_cardItemTemplate = ChestTemplates::ResultCard;
    // Layout i has i + 1 slots, in centred rows of up to four.
    constexpr int Columns = 4;
    constexpr float Column = 170.0F;
    constexpr float Row = 220.0F;
    // One ready layout for each number of entries, from one up to ResultLayouts, so a page picks a
    // layout instead of working out positions.
    for (int count = 1; count <= ChestTemplates::ResultLayouts; ++count) {
        Engine::GameObject& layout = Engine::CreateUIChild(root, "Layout" + std::to_string(count));
        auto* group = layout.AddComponent<Engine::CanvasGroup>();
        group->setAlpha(0.0F);
        // Each layout has a controller of its own, so the name "Appear" can be used again in every
        // one of them and fades just that layout.
        PageTweens{*layout.AddComponent<TweenController>()}.Fade("Appear", *group, 0.0F, 1.0F, 0.3F);
        auto* positions = layout.AddComponent<ResultRewardPositions>();
        // Division rounded up: 4 entries give (4 + 3) / 4 = 1 row, and 5 give (5 + 3) / 4 = 2.
        const int rows = (count + Columns - 1) / Columns;
        for (int slot = 0; slot < count; ++slot) {
            const int row = slot / Columns;
            // The last row may be short, and it is centred by its own number of entries: with 5
            // entries, slot 4 is in row 1, which holds min(4, 5 - 4) = 1.
            const int inRow = std::min(Columns, count - row * Columns);
            Engine::Transform& placed = Engine::CreateUIChild(layout, "Slot" + std::to_string(slot)).transform();
            // Centres the grid on the layout's origin. With 5 entries the first row stands at x =
            // -255, -85, 85 and 255 with y = 110, and the fifth entry at x = 0, y = -110. Rows run
            // downwards, hence the row being subtracted.
            placed.setLocalPosition({(static_cast<float>(slot % Columns) - (inRow - 1) * 0.5F) * Column,
                                     ((rows - 1) * 0.5F - static_cast<float>(row)) * Row, 0.0F});
            positions->_transforms.emplace_back(&placed);
        }
        // Past its slots, a chest's further entries go on in rows below the layout's own.
        positions->_overflowStep = {0.0F, -static_cast<float>(rows) * Row, 0.0F};
        // Appended in the order of the loop, which is what makes the index the number of slots
        // less one; the order must not change.
        page->_resultRewardPositions.emplace_back(positions);
    }
}

void BuildResultCurrency(Engine::GameObject& root, DataContainers::PriceType type) {
    AddRect(root);
    auto* item = root.AddComponent<ResultCurrencyItem>();
    item->_priceType = type;
    item->_countLabel = AddText(root, "Count");
    auto* counter = root.AddComponent<FromToIntegerText>();
    // The counter writes to the item's own label, so the label must be made first. The running
    // number and the final one appear in the same text.
    counter->_text = item->_countLabel;
    item->_counter = counter;
}

// Builds one card entry of the result page: the picture and count, with three extras that belong
// to the card's state. The "New" mark, the upgrade arrow and the rarity glow start hidden, so an
// ordinary card needs nothing switched off.
void BuildResultCard(Engine::GameObject& root) {
    AddRect(root);
    auto* item = root.AddComponent<ResultCardItem>();
    item->_itemView = &AddCardPicture(Engine::CreateUIChild(root, "Card"));
    item->_countLabel = AddText(root, "Count");
    item->_isNewContent = &Engine::CreateUIChild(root, "New");
    item->_isNewContent.Get()->SetActive(false);
    // The upgrade arrow over the card.
    Engine::GameObject& upgrade = Engine::CreateUIChild(root, "UpgradeReady");
    auto* arrowView = upgrade.AddComponent<UpgradeReadyView>();
    arrowView->_holder = &Engine::CreateUIChild(upgrade, "Holder");
    arrowView->_upgradeArrow =
        Engine::CreateUIChild(*arrowView->_holder.Get(), "Arrow").GetComponent<Engine::RectTransform>();
    arrowView->_upgradeArrowOffset = 12.0F;
    // Called after the holder and the arrow are in place. The view sits on the outer object and
    // the arrow under the holder, so the arrow can be hidden without switching the view itself
    // off.
    arrowView->Hide();
    item->_upgradeReadyPresenter = upgrade.AddComponent<UpgradeReadyPresenter>();
    // The rarity glow behind a new card.
    Engine::GameObject& effects = Engine::CreateUIChild(root, "Effects");
    auto* effectsView = effects.AddComponent<CardEffectsView>();
    effectsView->_cardSparks = AddParticles(effects, "Sparks");
    effectsView->_cardBackGlow = AddGlow(effects, "BackGlow");
    effectsView->_cardBackGlow_Epic = AddGlow(effects, "BackGlowEpic");
    effectsView->_cardBackGlow_Legendary = AddGlow(effects, "BackGlowLegendary");
    auto* effectsPresenter = effects.AddComponent<CardEffectsPresenter>();
    // The view's particles and glows are filled in before the presenter is given it, and the card
    // item gets the presenter last, once it is ready for use.
    effectsPresenter->Initialize(effectsView, Items::SharedCardViewResources());
    item->_cardEffectsPresenter = effectsPresenter;
}

// A login reward tile: the day, the three looks and the reward's picture, drawn by the kind's binders.
Engine::GameObject& BuildTile(Engine::GameObject& root) {
    // Makes the part common to the login reward tiles and returns the "Item" child, not the root.
    // The kind's own views go on that child beside the ItemDataView, while the tile's view and
    // presenter stay on the root. It has to run first in each tile builder, since those that show
    // a count then fetch the root's LoginRewardItemView and use it unchecked.
    AddRect(root);
    auto* view = root.AddComponent<LoginRewardItemView>();
    root.AddComponent<LoginRewardItemPresenter>();
    view->_dayText = AddText(root, "Day");
    view->_claimed = &Engine::CreateUIChild(root, "Claimed");
    view->_unlocked = &Engine::CreateUIChild(root, "Unlocked");
    view->_locked = &Engine::CreateUIChild(root, "Locked");
    Engine::GameObject& item = Engine::CreateUIChild(root, "Item");
    view->_itemView = item.AddComponent<Items::ItemDataView>();
    return item;
}

void BuildCardTile(Engine::GameObject& root) {
    Engine::GameObject& item = BuildTile(root);
    item.AddComponent<Items::CardIconView>()->_icon = Engine::CreateUIChild(item, "Icon").AddComponent<Engine::Image>();
    auto* count = item.AddComponent<Items::CardTitleAndCountView>();
    count->_text = AddText(item, "Count");
    // Title first, then count: a title of "Axe" with a count of 5 reads "Axe x5".
    count->_format = "{0} x{1}";
    // The tile's view has a field for each kind of count view, and a builder sets the one of its
    // kind; a skin or avatar tile shows no count and sets none.
    root.GetComponent<LoginRewardItemView>()->_cardTitleAndCountView = count;
}

void BuildChestTile(Engine::GameObject& root) {
    Engine::GameObject& item = BuildTile(root);
    auto* icon = item.AddComponent<Items::ChestItemIconView>();
    icon->_icon = Engine::CreateUIChild(item, "Icon").AddComponent<Engine::Image>();
    icon->_glow = Engine::CreateUIChild(item, "Glow").AddComponent<Engine::Image>();
    auto* count = item.AddComponent<Items::ItemTitleAndCountView>();
    count->_text = AddText(item, "Count");
    count->_format = "{0} x{1}";
    root.GetComponent<LoginRewardItemView>()->_titleAndCountView = count;
}

void BuildCurrencyTile(Engine::GameObject& root) {
    Engine::GameObject& item = BuildTile(root);
    item.AddComponent<Items::CurrencyItemIconView>()->_icon =
        Engine::CreateUIChild(item, "Icon").AddComponent<Engine::Image>();
    auto* count = item.AddComponent<Items::CurrencyItemCountView>();
    // A rich-text sprite tag followed by the amount: sprite 2 with 50 gives "<sprite=2>50", which
    // draws the currency's picture in front of the number.
    count->_format = "<sprite={0}>{1}";
    count->CountText(AddText(item, "Count"));
    root.GetComponent<LoginRewardItemView>()->_currencyCountView = count;
}

void BuildSkinTile(Engine::GameObject& root) {
    Engine::GameObject& item = BuildTile(root);
    item.AddComponent<Items::SkinItemIconView>()->_icon =
        Engine::CreateUIChild(item, "Icon").AddComponent<Engine::Image>();
    // The skin's rarity: its gem and its coloured name.
    auto* gem = item.AddComponent<Items::SkinItemGemView>();
    gem->_gem = Engine::CreateUIChild(item, "Gem").AddComponent<Engine::Image>();
    gem->_resources = Engine::Resources::Load<DataContainers::SkinCardViewResources>(SkinGemsPath);
    auto* rarity = item.AddComponent<Items::SkinItemRarityTextView>();
    rarity->_rarityText = AddText(item, "Rarity");
    rarity->_resources = Items::SharedCardViewResources();
}

// An avatar tile adds just the icon to the common part, as there is neither a count nor a rarity
// to show.
void BuildAvatarTile(Engine::GameObject& root) {
    Engine::GameObject& item = BuildTile(root);
    item.AddComponent<Items::AvatarItemIconView>()->_icon =
        Engine::CreateUIChild(item, "Icon").AddComponent<Engine::Image>();
}

// Builds the window's object tree and hangs the model, view, presenter and factories on the outer
// object. The model and the presenter are not usable yet: MakeLoginRewardWindow fetches the
// components by type and constructs them. It does so without testing for null, so a component
// taken away here must be taken away there too.
void BuildLoginRewardWindow(Engine::GameObject& window) {
    AddRect(window);
    // What the window shows comes with its turn in the pop-up queue.
    Engine::GameObject& root = Engine::StretchOverParent(Engine::CreateUIChild(window, "Content"));
    window.AddComponent<ContentWindowAnimator>()->_content = &root;
    window.AddComponent<LoginRewards::LoginRewardWindowModel>();
    auto* view = window.AddComponent<LoginRewards::LoginRewardWindowView>();
    window.AddComponent<LoginRewards::LoginRewardWindowPresenter>();
    // Six small holders and the big one: a seven-day campaign.
    for (int slot = 0; slot < 6; ++slot) {
        view->_smallItemHolders.emplace_back(&Engine::CreateUIChild(root, "Small" + std::to_string(slot)).transform());
    }
    view->_bigItemHolder = &Engine::CreateUIChild(root, "Big").transform();
    // Filled by position: card, chest, currency, skin, avatar. The entries are of one kind of
    // name, so a swapped pair would still compile and show the wrong tile. The big set below
    // follows the same order.
    LoginRewards::LoginRewardItemFactoryContainer::Templates small{
        ChestTemplates::SmallCardTile, ChestTemplates::SmallChestTile, ChestTemplates::SmallCurrencyTile,
        ChestTemplates::SmallSkinTile, ChestTemplates::SmallAvatarTile};
    window.AddComponent<LoginRewards::SmallLoginRewardItemFactoryContainer>()->Construct(small);
    LoginRewards::LoginRewardItemFactoryContainer::Templates big{
        ChestTemplates::BigCardTile, ChestTemplates::BigChestTile, ChestTemplates::BigCurrencyTile,
        ChestTemplates::BigSkinTile, ChestTemplates::BigAvatarTile};
    window.AddComponent<LoginRewards::BigLoginRewardItemFactoryContainer>()->Construct(big);
    // The campaign's remaining time, a localized caption and duration.
    window.AddComponent<TimerPresenter>();
    Engine::GameObject& remain = Engine::CreateUIChild(root, "RemainTime");
    auto* remainView = remain.AddComponent<RemainTimeView>();
    remainView->_remainTextKey = ChestTemplates::LoginRewardRemainKey;
    remainView->_remainTextFormat = "{0} {1}";
    remainView->_remainText = remain.AddComponent<Engine::Text>();
    window.AddComponent<RemainTimePresenter>()->Construct(*remainView);
    Engine::GameObject& claim = Engine::CreateUIChild(root, "Claim");
    OnClick(claim, view, &LoginRewards::LoginRewardWindowView::ClaimClicked);
    // OnClick adds the button, so it can be fetched only after that call.
    view->_claimButton = claim.GetComponent<Engine::Button>();
    Engine::GameObject& close = Engine::CreateUIChild(root, "Close");
    OnClick(close, view, &LoginRewards::LoginRewardWindowView::CloseClicked);
    view->_closeButton = &close;
    // Close starts hidden, so the window opens with the claim button alone until the view brings
    // this one in.
    close.SetActive(false);
    // The content is switched off before the registration is added to it. The registration then
    // wakes with the content's first showing, when its parent and its pop-up flag are already set.
    root.SetActive(false);
    // In the menu's window stack while it shows, so the back key stops at it instead of what lies beneath.
    auto* registration = root.AddComponent<Shell::RegisteringWindow>();
    registration->_parent = &window;
    registration->_isPopupWindow = true;
}

// The factory handed to the login reward manager's presenter: one call makes one window from the
// template and wires it. The model is constructed before the presenter, which receives it along
// with the view, factories and timers. The result is null when the template gives no object, so
// the caller must test it.
LoginRewards::LoginRewardWindowPresenter* MakeLoginRewardWindow(LoginRewards::RewardList rewards) {
    Engine::GameObject* window = Engine::Object::Instantiate(ChestTemplates::LoginRewardWindow);
    if (!window) {
        return nullptr;
    }
    auto* model = window->GetComponent<LoginRewards::LoginRewardWindowModel>();
    auto* view = window->GetComponent<LoginRewards::LoginRewardWindowView>();
    auto* presenter = window->GetComponent<LoginRewards::LoginRewardWindowPresenter>();
    // The registry adapter is dereferenced here, so it must exist before the first window is made.
    // The service is the override or the registry's, as chosen at this moment.
    model->Construct(LoginRewardServiceAccess(), PlayerClientDataAdapter::Instance(), *RegistryDataAdapter::Instance());
    presenter->Construct({*model, *view, *window->GetComponent<LoginRewards::SmallLoginRewardItemFactoryContainer>(),
                          *window->GetComponent<LoginRewards::BigLoginRewardItemFactoryContainer>(),
                          *window->GetComponent<TimerPresenter>(), *window->GetComponent<RemainTimePresenter>()},
                         std::move(rewards));
    return presenter;
}

// ---- the gift window ----

// A gift tile: the item's picture over its count, its kind's parts drawn by binders.
Engine::GameObject& GiftTileItem(Engine::GameObject& root) {
    // Fixes the tile's size and returns the child that carries the picture. The width matters
    // beyond looks: the paging of the gift window counts on tiles of exactly this width.
    AddRect(root);
    Engine::RectOf(root).setSizeDelta({GiftTileWidth, 260.0F});
    return Engine::CreateUIChild(root, "Item");
}

// The base for the gift tiles whose picture is not a card: the item child with a data view already
// on it.
Engine::GameObject& BuildGiftTile(Engine::GameObject& root) {
    Engine::GameObject& item = GiftTileItem(root);
    item.AddComponent<Items::ItemDataView>();
    return item;
}

void BuildGiftCardTile(Engine::GameObject& root) {
    // Starts from GiftTileItem and not from BuildGiftTile, because AddCardPicture adds the item
    // view itself; the other way the item would have two.
    Engine::GameObject& card = GiftTileItem(root);
    AddCardPicture(card);
    auto* count = card.AddComponent<Items::CardTitleAndCountView>();
    count->_text = AddText(card, "Count");
    count->_format = "{0} x{1}";
    // The bar toward the card's next level, which fills as the card arrives.
    auto* fill = card.AddComponent<Items::CardFillingAnimation>();
    fill->_rarityResources = Items::SharedCardViewResources();
    fill->_fillImage = Engine::CreateUIChild(card, "Fill").AddComponent<Engine::Image>();
    fill->_countLabel = AddText(card, "Copies");
    fill->_cardCountLabelFormat = "{0}/{1}";
    fill->_coinLabel = AddText(card, "Coins");
    fill->_coinAmountLabelFormat = "+{0}";
}

void BuildGiftCurrencyTile(Engine::GameObject& root) {
    Engine::GameObject& item = BuildGiftTile(root);
    item.AddComponent<Items::CurrencyItemIconView>()->_icon =
        Engine::CreateUIChild(item, "Icon").AddComponent<Engine::Image>();
    auto* count = item.AddComponent<Items::CurrencyItemCountView>();
    count->_format = "<sprite={0}>{1}";
    count->CountText(AddText(item, "Count"));
}

void BuildGiftChestTile(Engine::GameObject& root) {
    Engine::GameObject& item = BuildGiftTile(root);
    auto* icon = item.AddComponent<Items::ChestItemIconView>();
    icon->_icon = Engine::CreateUIChild(item, "Icon").AddComponent<Engine::Image>();
    icon->_glow = Engine::CreateUIChild(item, "Glow").AddComponent<Engine::Image>();
    auto* count = item.AddComponent<Items::ItemTitleAndCountView>();
    count->_text = AddText(item, "Count");
    count->_format = "{0} x{1}";
}

// A skin gift shows its picture alone, with neither count nor rarity, unlike the login reward's
// skin tile.
void BuildGiftSkinTile(Engine::GameObject& root) {
    Engine::GameObject& item = BuildGiftTile(root);
    item.AddComponent<Items::SkinItemIconView>()->_icon =
        Engine::CreateUIChild(item, "Icon").AddComponent<Engine::Image>();
}

// Builds the gift window: texts, a sideways list with arrows, and a confirm button. The list is
// nested three deep: the scroll object, a viewport of the same size, and a holder that the tiles
// go into. GiftWindow and its animation are both given the same scroll and holder, so what one
// fills the other moves.
void BuildGiftWindow(Engine::GameObject& window) {
    AddRect(window);
    Engine::StretchOverParent(window);
    // What the window shows comes with its turn in the pop-up queue.
    Engine::GameObject& root = Engine::StretchOverParent(Engine::CreateUIChild(window, "Content"));
    window.AddComponent<ContentWindowAnimator>()->_content = &root;
    auto* animation = window.AddComponent<GiftWindowAnimation>();
    auto* view = window.AddComponent<GiftWindow>();
    view->_titleText = AddText(root, "Title");
    view->_titleText.Get()->setText("UI_GIFT_WINDOW_TXT_TITLE");
    view->_bodyText = AddText(root, "Body");
    view->_bodyText.Get()->setText("UI_GIFT_WINDOW_TXT_DESCRIPTION");
    // The items page sideways, four to a page.
    Engine::GameObject& list = Engine::CreateUIChild(root, "Items");
    // Four tiles of 220 make 880. The list, the paging step and the arrows are placed from this
    // one value, so a change of tile width carries through.
    const float pageWidth = GiftTileWidth * static_cast<float>(GiftWindow::GiftsAmount);
    Engine::RectOf(list).setSizeDelta({pageWidth, 300.0F});
    auto* scroll = list.AddComponent<ScrollRectEx>();
    scroll->setVertical(false);
    Engine::GameObject& viewport = Engine::CreateUIChild(list, "Viewport");
    Engine::RectOf(viewport).setSizeDelta(Engine::RectOf(list).sizeDelta());
    scroll->setViewport(&Engine::RectOf(viewport));
    Engine::GameObject& holder = Engine::CreateUIChild(viewport, "Holder");
    // The pivot is on the left edge, so the holder grows to the right as tiles come in and the
    // first tile stays where it is.
    Engine::RectOf(holder).setPivot({0.0F, 0.5F});
    auto* layout = holder.AddComponent<Engine::HorizontalLayoutGroup>();
    // The layout must not resize the tiles: stretched or squeezed, four of them would no longer
    // fill a page and the pages would stop out of line.
    layout->setChildControlWidth(false);
    scroll->setContent(&Engine::RectOf(holder));
    auto* paging = list.AddComponent<MagneticScroll>();
    paging->_itemsHolder = &Engine::RectOf(holder);
    // The step is a whole page and not a tile, so one press of an arrow moves the list by four
    // gifts.
    paging->_itemSpacing = pageWidth;
    view->_itemsHolder = &Engine::RectOf(holder);
    view->_scrollRect = scroll;
    animation->_scrollRect = scroll;
    animation->_magneticScroll = paging;
    animation->_itemsHolder = &holder.transform();
    // The arrows stand 80 beyond the page's edges: with a page of 880, this one at -440 - 80 =
    // -520 and the right one at 520.
    animation->_leftArrow =
        &AddPageArrow(root, "LeftArrow", -pageWidth / 2 - 80.0F, *paging, &MagneticScroll::MoveToLeft);
    animation->_rightArrow =
        &AddPageArrow(root, "RightArrow", pageWidth / 2 + 80.0F, *paging, &MagneticScroll::MoveToRight);
    view->_currencyTemplate = ChestTemplates::GiftCurrencyTile;
    view->_cardTemplate = ChestTemplates::GiftCardTile;
    view->_chestTemplate = ChestTemplates::GiftChestTile;
    view->_skinTemplate = ChestTemplates::GiftSkinTile;
    Engine::GameObject& confirm = Engine::CreateUIChild(root, "Confirm");
    OnClick(confirm, view, &GiftWindow::Confirm);
    view->_confirmButton = confirm.GetComponent<Engine::Button>();
    // Off before the registration below is added, for the same reason as in the login reward
    // window: it should wake with the content, not while the window is being built.
    root.SetActive(false);
    // In the menu's window stack while it shows: Back hides it, leaving the gift for the next start-up.
    auto* registration = root.AddComponent<Shell::RegisteringWindow>();
    registration->_parent = &window;
    registration->_isPopupWindow = true;
}

} // namespace

// Ties names to builders and builds nothing yet; a builder runs when its name is instantiated. The
// window names the four tile templates, so they are registered together with it.
void RegisterGiftTemplates() {
    Engine::ObjectTemplates::Register(GiftsManagerView::WindowTemplate, BuildGiftWindow);
    Engine::ObjectTemplates::Register(ChestTemplates::GiftCardTile, BuildGiftCardTile);
    Engine::ObjectTemplates::Register(ChestTemplates::GiftCurrencyTile, BuildGiftCurrencyTile);
    Engine::ObjectTemplates::Register(ChestTemplates::GiftChestTile, BuildGiftChestTile);
    Engine::ObjectTemplates::Register(ChestTemplates::GiftSkinTile, BuildGiftSkinTile);
}

// Sets up the holder, view and controller for gifts; the windows themselves come later from the
// template. The view and the controller keep a pointer to the model, so the caller must keep it
// alive as long as the returned object.
Engine::GameObject& AddGiftWindows(Engine::GameObject& menuCanvas, Friend::GiftsManagerModel& model) {
    RegisterGiftTemplates();
    // Over the menu's windows, as the other pop-ups of the queue.
    Engine::GameObject& gifts = Engine::StretchOverParent(Engine::CreateUIChild(menuCanvas, "Gifts"));
    DrawOverTheMenu(gifts, OpeningSortingOrder);
    auto* view = gifts.AddComponent<GiftsManagerView>();
    // Windows made by the view go under this object, and so inside the canvas that draws over the
    // menu.
    view->_holder = &gifts.transform();
    view->_giftsManagerModel = &model;
    auto* controller = gifts.AddComponent<Friend::GiftsManagerController>();
    controller->_giftsManagerModel = &model;
    // The view is handed over last, after both sides have the model, so the controller does not
    // meet a view without one.
    controller->SetView(*view);
    gifts.AddComponent<APDataView>();
    return gifts;
}

namespace {} // namespace

// Must run before any chest page, result entry or login reward window is instantiated by name, and
// so comes first in AddChests.
void RegisterChestTemplates() {
    using DataContainers::PriceType;
    // A builder is given just the root, so a small lambda fixes the price type; gem and gold share
    // the builder this way.
    Engine::ObjectTemplates::Register(ChestTemplates::GemPage,
                                      [](Engine::GameObject& root) { BuildCurrencyPage(root, PriceType::Gem); });
    Engine::ObjectTemplates::Register(ChestTemplates::GoldPage,
                                      [](Engine::GameObject& root) { BuildCurrencyPage(root, PriceType::Gold); });
    Engine::ObjectTemplates::Register(ChestTemplates::CardPage, BuildCardPage);
    Engine::ObjectTemplates::Register(ChestTemplates::ResultPage, BuildResultPage);
    Engine::ObjectTemplates::Register(ChestTemplates::ResultGem,
                                      [](Engine::GameObject& root) { BuildResultCurrency(root, PriceType::Gem); });
    Engine::ObjectTemplates::Register(ChestTemplates::ResultGold,
                                      [](Engine::GameObject& root) { BuildResultCurrency(root, PriceType::Gold); });
    Engine::ObjectTemplates::Register(ChestTemplates::ResultCard, BuildResultCard);
    // The small and the big tile are built alike. They have separate names because the window has
    // one factory for the six small holders and one for the big holder.
    for (const char* tile : {ChestTemplates::SmallCardTile, ChestTemplates::BigCardTile}) {
        Engine::ObjectTemplates::Register(tile, BuildCardTile);
    }
    for (const char* tile : {ChestTemplates::SmallChestTile, ChestTemplates::BigChestTile}) {
        Engine::ObjectTemplates::Register(tile, BuildChestTile);
    }
    for (const char* tile : {ChestTemplates::SmallCurrencyTile, ChestTemplates::BigCurrencyTile}) {
        Engine::ObjectTemplates::Register(tile, BuildCurrencyTile);
    }
    for (const char* tile : {ChestTemplates::SmallSkinTile, ChestTemplates::BigSkinTile}) {
        Engine::ObjectTemplates::Register(tile, BuildSkinTile);
    }
    for (const char* tile : {ChestTemplates::SmallAvatarTile, ChestTemplates::BigAvatarTile}) {
        Engine::ObjectTemplates::Register(tile, BuildAvatarTile);
    }
    Engine::ObjectTemplates::Register(ChestTemplates::LoginRewardWindow, BuildLoginRewardWindow);
}

// Builds the chests unit and returns its object. The order matters in several places: templates
// and override first, then the manager, then the windows that take it, and the slots only after
// the information window and harvest host they are given. A null loginRewards means the backend's
// current service is used.
Engine::GameObject& AddChests(Engine::GameObject& menuCanvas, Services::ILoginRewardService* loginRewards) {
    RegisterChestTemplates();
    // Assigned even when null, which clears an override left by an earlier call. It must stay
    // ahead of the login reward manager below, which is constructed with the service chosen then.
    LoginRewardOverride() = loginRewards;
    Engine::GameObject& unit = Engine::StretchOverParent(Engine::CreateUIChild(menuCanvas, "Chests"));
    // The menu's one tutorial access, so the chests' held operations keep their order with the other units'.
    ITutorialSystemAccess& tutorial = Tutorial(menuCanvas);
    auto* manager = unit.AddComponent<LootboxManagerModel>();
    manager->Construct(PlayerClientDataAdapter::Instance(), tutorial);
    // The chest analytics follow the adapter from its making.
    unit.AddComponent<ChestAnalyticObserver>();
    unit.AddComponent<LootboxManagerModelAdapter>()->Construct(*manager);

    // The opening window: the tome and the backdrop on its own object, the pages under the reward holder, all
    // in its content, which is there only while a chest is shown.
    Engine::GameObject& windowObject = Engine::StretchOverParent(Engine::CreateUIChild(unit, "ChestHarvestWindow"));
    DrawOverTheMenu(windowObject, OpeningSortingOrder);
    Engine::GameObject& content = Engine::StretchOverParent(Engine::CreateUIChild(windowObject, "Content"));
    // The window's named tweens, and the tome's, which its animations find when they wake.
    PageTweens windowTweens{*windowObject.AddComponent<TweenController>()};
    auto* tome = windowObject.AddComponent<TomeController>();
    // Set before the tome's presets and looks below, which all reach the mesh through this field.
    tome->_tomeMesh = &Engine::CreateUIChild(content, "Tome");
    // Aside and smaller for a large result grid.
    windowTweens.Move("MoveTome", *tome->_tomeMesh.Get(), {0.0F, 0.0F, 0.0F}, {0.0F, 260.0F, 0.0F}, 0.5F);
    windowTweens.Scale("ScaleTome", *tome->_tomeMesh.Get(), 1.0F, 0.6F, 0.5F);
    tome->_animator = tome->_tomeMesh.Get()->AddComponent<Engine::Animator>();
    tome->_animator.Get()->setRuntimeAnimatorController(TomeAnimatorController());
    AddTomeLooks(*tome);
    // The tome's pages, its glow and its sparkles take the look's colour.
    Engine::GameObject& pages = Engine::CreateUIChild(*tome->_tomeMesh.Get(), "Pages");
    // The tome and the image hold the same material, so a tint the tome sets on it shows on the
    // pages without the image being touched.
    tome->_pagesMaterial = std::make_shared<Engine::Material>("UI/Default", "TomePages");
    pages.AddComponent<Engine::Image>()->setMaterial(tome->_pagesMaterial);
    tome->_sprites.emplace_back(Engine::CreateUIChild(*tome->_tomeMesh.Get(), "Glow").AddComponent<Engine::Image>());
    tome->_particles.emplace_back(AddParticles(*tome->_tomeMesh.Get(), "Sparkles"));
    tome->_tomeMesh.Get()->SetActive(false);
    // The cover, whose light the tome's states drive; its shared material is put back to dark when the tome
    // first shows and when the menu goes. Added while the tome is hidden, so they wake with it.
    auto cover = std::make_shared<Engine::Material>("UI/Default", "TomeCover");
    Engine::GameObject& coverObject = Engine::CreateUIChild(*tome->_tomeMesh.Get(), "Cover");
    // Made after the looks, the pages and the glow, so without this it would be drawn over them;
    // as the first sibling it lies beneath.
    coverObject.transform().SetAsFirstSibling();
    coverObject.AddComponent<Engine::Image>()->setMaterial(cover);
    // White multiplies a picture by one, so the cover keeps its own colours. Both cover components
    // get the same tint and material.
    const Engine::Color untinted{1.0F, 1.0F, 1.0F, 1.0F};
    auto* clean = tome->_tomeMesh.Get()->AddComponent<Shell::TomeMaterialProperties>();
    clean->Material = cover;
    clean->DefaultTint = untinted;
    auto* appear = tome->_tomeMesh.Get()->AddComponent<Shell::TomeAppearPropertiesController>();
    appear->Material = cover;
    appear->Tint = untinted;
    auto* animations = windowObject.AddComponent<ChestHarvestWindowAnimations>();
    // The menu behind, blurred, under the tome.
    Engine::GameObject& blur = Engine::StretchOverParent(Engine::CreateUIChild(content, "Blur"));
    // The tome was made first; moving the blur ahead of it puts the tome in front.
    blur.transform().SetAsFirstSibling();
    auto* takeBlur = blur.AddComponent<Shell::TakeBlur>();
    takeBlur->_image = blur.AddComponent<Engine::RawImage>();
    animations->_takeBlur = takeBlur;
    animations->_blurBackground = &blur;
    blur.SetActive(false);
    // Over the blur, under the tome and the pages: the legendary card's vignette.
    Engine::GameObject& vignette = Engine::StretchOverParent(Engine::CreateUIChild(content, "LegendaryVignette"));
    // The children stand as blur 0, tome 1, vignette 2 when it is made; index 1 moves it between
    // them. The rewards, the count and the tap area come later and so lie above the tome.
    vignette.transform().SetSiblingIndex(1);
    // The vignette covers the whole window but is just a picture, so it must not take touches.
    vignette.AddComponent<Engine::Image>()->setRaycastTarget(false);
    vignette.SetActive(false);
    AddWindowTweens(windowTweens, *animations, content, vignette);
    // The light beams out of the open tome.
    for (const char* name : {"BoxBeam", "PlaneBeam"}) {
        // Each beam has a material of its own, held by its image and by the animations component,
        // so the animation can change one beam's transparency and leave the other alone.
        auto material = std::make_shared<Engine::Material>("UI/Default", name);
        Engine::CreateUIChild(*tome->_tomeMesh.Get(), name).AddComponent<Engine::Image>()->setMaterial(material);
        (std::string(name) == "BoxBeam" ? animations->_boxBeamMaterial : animations->_planeBeamMaterial) = material;
    }
    // Puts both beams at the value their animation starts from, so a beam does not show at the
    // material's default before it is first played.
    animations->_boxBeamMaterial->SetFloat("_Transparency", animations->_boxBeamFrom);
    animations->_planeBeamMaterial->SetFloat("_Transparency", animations->_planeBeamFrom);
    auto* window = windowObject.AddComponent<ChestHarvestWindow>();
    window->Construct(*manager, tutorial);
    window->_content = &content;
    window->_gemPageTemplate = ChestTemplates::GemPage;
    window->_goldPageTemplate = ChestTemplates::GoldPage;
    window->_cardPageTemplate = ChestTemplates::CardPage;
    window->_resultPageTemplate = ChestTemplates::ResultPage;
    // The order of the children made from here on is also the order of touch: rewards, count, tap
    // area, skip button. A later one lies on top, so new full-size children must go in with that
    // in mind.
    window->_rewardHolder = &Engine::StretchOverParent(Engine::CreateUIChild(content, "Rewards")).transform();
    window->_leftCardCount = AddText(content, "LeftCardCount");
    AddWindowSounds(*window);
    // Over the pages and the count: a tap anywhere on the window, the tome and the card included, turns the page.
    OnClick(Engine::StretchOverParent(Engine::CreateUIChild(content, "TapArea")), window, &ChestHarvestWindow::OnClick);
    // Over the tap area, in the top corner: straight to the result.
    Engine::GameObject& skipAll = Engine::CreateUIChild(content, "SkipAll");
    // Both anchors are in the top right corner. With the pivot in the middle, 160 by 80 placed at
    // -100, -60 leaves a margin of 20 to the right edge (100 - 80) and to the top (60 - 40).
    Engine::RectTransform& skipArea = Engine::RectOf(skipAll);
    skipArea.setAnchorMin({1.0F, 1.0F});
    skipArea.setAnchorMax({1.0F, 1.0F});
    skipArea.setSizeDelta({160.0F, 80.0F});
    skipArea.setAnchoredPosition({-100.0F, -60.0F});
    // Made after the tap area, this button gets its touches first; the other way round, a tap here
    // would just turn the page.
    OnClick(skipAll, window, &ChestHarvestWindow::FullSkip);
    // Off before the registration is added, so the window joins the menu's stack when a chest is
    // shown and not while the menu is being built.
    content.SetActive(false);
    // In the menu's window stack while a chest is shown, so that Back stops at it.
    auto* registration = content.AddComponent<Shell::RegisteringWindow>();
    registration->_parent = &windowObject;
    registration->_isPopupWindow = true;

    unit.AddComponent<CheckContinueChestHarvest>()->Construct(*manager);
    // How the slots and the amulet panel hand the opening window a chest.
    LootboxHarvestWindowPresenter& harvestHost =
        AddLootboxHarvestWindowHost(Engine::CreateUIChild(unit, "LootboxHarvestWindow"));

    // What the store's chest buy windows offer.
    AddBuyChestRewards(menuCanvas);
    AddStoreChestRewards(menuCanvas);
    AddStoreTilePointer(menuCanvas);

    // The home screen's chest slots, and the information window their taps open.
    auto* clock = unit.AddComponent<CurrentServerTime>();
    // The information window and the slots get the same manager and the same clock, so their
    // remaining times agree.
    ChestInfoWindow& info = AddChestInfoWindow(menuCanvas, unit, *manager, *clock);
    // The true makes the search take in inactive objects, as the home screen may not be showing.
    // The home screen must be built before this call. A menu without one gets no slots and no
    // message, while one that lacks the chest node is logged; the rest of the unit is built either
    // way.
    if (auto* home = menuCanvas.GetComponentInChildren<Shell::HomeScreenInstaller>(true)) {
        if (Engine::Transform* chests = home->transform().Find("Content/Chests")) {
            AddChestSlots(chests->gameObject(), *manager, *clock,
                          *info.gameObject().GetComponent<LootboxInfoWindowPresenter>(), harvestHost);
        } else {
            KLogger::LogError("AddChests: the home screen has no chest node");
        }
    }

    // The cards just received, one card page at a time.
    Engine::GameObject& newCards = Engine::StretchOverParent(Engine::CreateUIChild(unit, "NewCardsWindow"));
    DrawOverTheMenu(newCards, NewCardsSortingOrder);
    Engine::GameObject& cardsContent = Engine::StretchOverParent(Engine::CreateUIChild(newCards, "Content"));
    newCards.AddComponent<ContentWindowAnimator>()->_content = &cardsContent;
    auto* cards = newCards.AddComponent<NewCardsWindow>();
    // The same card page as in the opening window, so changes to BuildCardPage show in both.
    cards->_cardsItemTemplate = ChestTemplates::CardPage;
    OnClick(Engine::StretchOverParent(Engine::CreateUIChild(cardsContent, "TapArea")), cards, &NewCardsWindow::Skip);
    // The first card shows as the window opens; taps skip and advance from there.
    cards->_onWindowOpened.Subscribe([ref = Engine::Ref<NewCardsWindow>(cards)] {
        if (NewCardsWindow* live = ref.Get()) {
            live->StartCardsAnimation();
        }
    });
    cards->_cardsHolder = &Engine::StretchOverParent(Engine::CreateUIChild(cardsContent, "Cards")).transform();
    cardsContent.SetActive(false);
    // In the menu's window stack while it shows, so that Back stops at it.
    auto* cardsRegistration = cardsContent.AddComponent<Shell::RegisteringWindow>();
    cardsRegistration->_parent = &newCards;
    cardsRegistration->_isPopupWindow = true;

    // The login reward manager; its windows come under the holder.
    Engine::GameObject& loginManager = Engine::StretchOverParent(Engine::CreateUIChild(unit, "LoginRewardManager"));
    auto* loginModel = loginManager.AddComponent<LoginRewards::LoginRewardManagerModel>();
    loginModel->Construct(LoginRewardServiceAccess());
    auto* loginPresenter = loginManager.AddComponent<LoginRewards::LoginRewardManagerPresenter>();
    // The holder is set before Construct, so the presenter already has a place for its windows
    // when it is given the model and the means to make them.
    loginPresenter->_windowHolder =
        &Engine::StretchOverParent(Engine::CreateUIChild(loginManager, "Windows")).transform();
    // The function is passed, not a window: one is built when the presenter calls it with a list
    // of rewards, so the tiles and texts cost nothing until then.
    loginPresenter->Construct(*loginModel, MakeLoginRewardWindow);
    // A claimed card's new-cards window shows over the login reward window.
    newCards.transform().SetAsLastSibling();

    LevelUp::AddLevelUpWindow(unit);
    return unit;
}

} // namespace VT::MainMenu::Lootbox
