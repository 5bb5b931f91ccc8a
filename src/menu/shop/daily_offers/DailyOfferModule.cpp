/*
 * Builds the daily offers' part of the store in two passes. AddDailyOffers creates the module
 * object with its components, and the countdown and glows in the store section;
 * ConstructDailyOffers later finds these again by name and type and hands each its collaborators.
 * The first pass has to come before the second, which logs an error and leaves the components
 * unwired when a required one is missing. The wiring runs from the offer builders to the row's
 * presenter and controller, and then to the parts that listen to the controllers.
 */
#include "menu/shop/daily_offers/DailyOfferModule.h"

#include "app/audio/UISound.h"
#include "core/util/KLogger.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiChild.h"
#include "engine/ui/UiLayout.h"
#include "menu/shell/widgets/TimeViews.h"
#include "menu/shop/StoreUnit.h"
#include "menu/shop/daily_offers/CustomizationOffers.h"
#include "menu/shop/daily_offers/DailyOfferController.h"
#include "menu/shop/daily_offers/DailyOfferGenerator.h"
#include "menu/shop/daily_offers/DailyOfferViews.h"
#include "menu/shop/purchase/BuyWindow.h"
#include "menu/shop/store/StoreItemViews.h"
#include "menu/shop/store/StoreWindow.h"
#include "profile/daily/DailyOfferOperations.h"
#include "profile/operations/StoreOperations.h"

#include <memory>
#include <string>

namespace VT::Shop::DailyOffers {

namespace {

// Shared by both passes: AddDailyOffers creates the child under this name and ConstructDailyOffers
// searches the unit for it.
constexpr const char* ModuleName = "DailyOffers";

// A glow behind the row: outside the section's column, at its sprite's size over the section's centre.
Engine::Image* AddGlow(Engine::GameObject& section, const char* name) {
    Engine::GameObject& object = Engine::CreateUIChild(section, name);
    object.AddComponent<Engine::LayoutElement>()->setIgnoreLayout(true);
    Engine::PinToParent(object, {0.5F, 0.5F}, GlowSize);
    auto* image = object.AddComponent<Engine::Image>();
    image->setSprite(Engine::Sprite::Create(GlowSprite, GlowSize));
    // The glow covers part of the section, so it must not take the touches meant for the offers.
    image->setRaycastTarget(false);
    return image;
}

// The section's grid comes with its view, which the unit's wiring adds: the grid's height is frozen through it,
// and the countdown goes under it.
void PlaceUnderTheGrid(StoreSectionPresenter& section, DailyOfferInterfaceView& view, Engine::Transform* remain) {
    // A missing view or grid is logged and ends this step alone: the view's two grid fields stay
    // unset, and the rest of the wiring goes on.
    auto* sectionView = section.gameObject().GetComponent<StoreSectionView>();
    Engine::RectTransform* grid = sectionView ? sectionView->_itemsHolder.Get() : nullptr;
    if (!grid) {
        KLogger::LogError("ConstructDailyOffers: the daily offer section has no grid");
        return;
    }
    auto* element = grid->gameObject().GetComponent<Engine::LayoutElement>();
    // An element already on the grid is reused, so the height set through the view does not
    // compete with a second layout element on the same object.
    view._gridLayoutElement = element ? element : grid->gameObject().AddComponent<Engine::LayoutElement>();
    view._itemGridRectTransform = grid;
    if (remain) {
        // As the last child, the countdown follows the grid in the section's column, whichever of
        // the two was created first.
        remain->SetAsLastSibling();
    }
}

} // namespace

// Creates and attaches, but constructs nothing: the returned controller has no generator, clock or
// presenter until ConstructDailyOffers has run. The countdown and glows go on the section instead
// of the module, since they are laid out with the row itself.
DailyOfferControllerPresenter& AddDailyOffers(Engine::GameObject& unit, Engine::GameObject& section) {
    Engine::GameObject& module = Engine::CreateUIChild(unit, ModuleName);
    module.AddComponent<DailyOfferCreator>();
    module.AddComponent<DailyOfferGenerator>();
    module.AddComponent<ServerTimeController>();
    module.AddComponent<OfferUpdateController>();
    // The row sounds its appearance through the module's own player.
    module.AddComponent<DailyOfferInterfaceView>()->_soundPlayer = module.AddComponent<UISoundPlayer>();
    module.AddComponent<DailyOfferInterfacePresenter>();
    module.AddComponent<BuyWindowControlView>();
    auto* controller = module.AddComponent<DailyOfferControllerPresenter>();
    module.AddComponent<BuyWindowControlPresenter>();
    module.AddComponent<DailyOfferControllerAdapter>();
    // This name is looked up again in ConstructDailyOffers, so the two strings have to stay equal.
    Engine::GameObject& remain = Engine::CreateUIChild(section, "RemainTime");
    auto* remainText = Engine::CreateUIChild(remain, "Text").AddComponent<Engine::Text>();
    remain.AddComponent<ChestRemainTimeView>()->_remainText = remainText;
    remain.AddComponent<RemainTimePresenter>();
    auto* glow = section.AddComponent<StoreDailyOfferAnimatorController>();
    glow->_glowImage = AddGlow(section, "Glow");
    glow->_glowImage2 = AddGlow(section, "Glow2");
    return *controller;
}

// Expects AddDailyOffers to have run and the unit's section and window to be set. The module's
// interface references are kept as plain pointers by components such as the generator, so player,
// registry and catalogue have to outlive their use there.
void ConstructDailyOffers(StoreUnit& unit, IPlayerClientDataAdapter& player, IRegistryDataAdapter& registry,
                          DataContainers::IStoreBundleDataContainer& catalogue) {
    // A bought daily offer is marked in the purchase's own edit, so its charge and its mark are saved together.
    Requests::StorePurchaseSteps::SetDailyOfferMark([](const std::string& offerId) {
        // Each purchase gets a new operation carrying its own offer id. This hook needs none of
        // the module's components, so it is set before they are looked up.
        auto mark = std::make_shared<Requests::DailyOfferChangePurchasedRequest>();
        mark->DailyOfferId = offerId;
        return std::static_pointer_cast<Requests::AUpdateProfileOperation>(mark);
    });
    StoreSectionPresenter* section = unit._dailyOffers.Get();
    StoreWindowView* window = unit._windowView.Get();
    Engine::Transform* node = unit.transform().Find(ModuleName);
    // A missing module leaves this null, and each lookup below then gives null as well, so one
    // check can report them all.
    Engine::GameObject* object = node ? &node->gameObject() : nullptr;
    auto* creator = object ? object->GetComponent<DailyOfferCreator>() : nullptr;
    auto* generator = object ? object->GetComponent<DailyOfferGenerator>() : nullptr;
    auto* clock = object ? object->GetComponent<ServerTimeController>() : nullptr;
    auto* update = object ? object->GetComponent<OfferUpdateController>() : nullptr;
    auto* view = object ? object->GetComponent<DailyOfferInterfaceView>() : nullptr;
    auto* presenter = object ? object->GetComponent<DailyOfferInterfacePresenter>() : nullptr;
    auto* controller = object ? object->GetComponent<DailyOfferControllerPresenter>() : nullptr;
    // Checked before the first Construct call, so a missing part leaves no component half wired.
    // The countdown, the buy window control and the adapter are not in this list; each has its own
    // check further down.
    if (!section || !window || !creator || !generator || !clock || !update || !view || !presenter || !controller) {
        KLogger::LogError("ConstructDailyOffers: the daily offer section lacks its module");
        return;
    }
    creator->Construct(registry, player);
    generator->Construct(player, registry, catalogue, *creator);
    update->Construct(player);
    Engine::Transform* remainNode = section->transform().Find("RemainTime");
    // Comes before the row's presenter is constructed, so the view already holds its grid when the
    // presenter receives it.
    PlaceUnderTheGrid(*section, *view, remainNode);
    Engine::GameObject* remain = remainNode ? &remainNode->gameObject() : nullptr;
    auto* remainView = remain ? remain->GetComponent<ChestRemainTimeView>() : nullptr;
    auto* remainPresenter = remain ? remain->GetComponent<RemainTimePresenter>() : nullptr;
    if (remainView && remainPresenter) {
        remainPresenter->Construct(*remainView);
    }
    // The countdown's presenter is passed as a pointer because it may be null; the others are
    // references, proven present by the check above.
    presenter->Construct(*view, *window, *section, remainPresenter);
    controller->Construct(*generator, *clock, *update, *presenter);
    // Constructed once and kept, because both the buy window control and the adapter below need
    // the same slot controllers.
    const std::vector<IDailyOfferControllerPresenter*> slots =
        Customization::ConstructCustomizationOffers(unit.gameObject(), *window, player, registry, catalogue);
    if (auto* buyWindows = object->GetComponent<BuyWindowControlPresenter>()) {
        BuyWindowControlPresenter::Windows windows;
        // The four windows are handed over as they stand; one that the unit lacks arrives as null,
        // which is also the struct's default.
        windows.Card = unit._cardBuyWindow.Get();
        windows.Currency = unit._currencyBuyWindow.Get();
        windows.Chest = unit._chestBuyWindow.Get();
        windows.Customization = unit._customizationBuyWindow.Get();
        // AddDailyOffers puts the control view on the module together with this presenter, so
        // finding the presenter implies the view is there. Removing one there means changing this
        // call too.
        buyWindows->Construct(*object->GetComponent<BuyWindowControlView>(), *controller, slots, windows);
    }
    // Left until the end because the adapter subscribes as soon as it is constructed, and by now
    // the common controller and the slots are ready for it.
    if (auto* adapter = object->GetComponent<DailyOfferControllerAdapter>()) {
        adapter->Construct(*controller, slots);
    }
}

} // namespace VT::Shop::DailyOffers
