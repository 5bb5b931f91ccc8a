/*
 * Builds the special offers' part of the store and wires it in two passes. AddSpecialOffers lays
 * out the module node and the empty panel holder and links the tile factories, all without
 * services; ConstructSpecialOffers later finds the node again, gives the factories their templates
 * and connects model, view and manager. From then on the templates run on demand: an offer becomes
 * a panel through MakePanel, a bundle becomes a tile through MakeTile, and an item is passed to
 * the shared store templates. They reach the installer through a Ref and make nothing once it is
 * gone.
 */
#include "menu/shop/special_offers/SpecialOfferModule.h"

#include "app/SessionStores.h"
#include "app/audio/UISound.h"
#include "backend/client/ServiceManager.h"
#include "core/util/KLogger.h"
#include "data/profile/StoreBundleData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiChild.h"
#include "menu/shell/widgets/TimeViews.h"
#include "menu/shop/StoreUnit.h"
#include "menu/shop/daily_offers/DailyOfferController.h"
#include "menu/shop/purchase/BuySystem.h"
#include "menu/shop/special_offers/SpecialOfferPresenters.h"
#include "menu/shop/special_offers/SpecialOfferViews.h"
#include "menu/shop/store/StoreBundleAnimations.h"
#include "menu/shop/store/StoreTemplates.h"
#include "menu/shop/store/StoreWindow.h"
#include "profile/facade/PlayerClientDataAdapter.h"
#include "profile/operations/ServerClock.h"
#include "profile/services/SpecialOfferServices.h"

#include <string>

namespace VT::Shop::SpecialOffers {

namespace {

// Both passes use this name: the second finds the node by it, so a rename has to go through the
// constant.
constexpr const char* ModuleName = "SpecialOffers";
constexpr const char* HolderName = "SpecialOfferSection";
// The holder's column takes this as each panel's preferred height: two panels ask for 2 x 420 =
// 840 plus one SectionSpacing.
constexpr float PanelHeight = 420.0F;

Engine::Text& AddLabel(Engine::GameObject& parent, const std::string& name) {
    return *Engine::CreateUIChild(parent, name).AddComponent<Engine::Text>();
}

} // namespace

bool ServerClockTime::IsInitialized() const {
    return Requests::ServerClock::IsInitialized();
}

DateTime ServerClockTime::Now() const {
    return Requests::ServerClock::Now();
}

std::shared_ptr<DataContainers::IStoreBundleData> SpecialOfferBundleTile::GetData() const {
    return _presenter ? _presenter->GetData() : nullptr;
}

void SpecialOfferBundleTile::PlayPurchaseAnimation() {
    if (_presenter) {
        _presenter->PlayPurchaseAnimation();
    }
}

SpecialOfferFactoryContainer* SpecialOfferUnitInstaller::FactoryContainer() const {
    return GetComponent<SpecialOfferFactoryContainer>();
}

// Hands out the addresses of the installer's own factories; Install sets the templates on the same
// objects later, so the links need no second round. The installer has to live as long as the links
// are used.
void SpecialOfferUnitInstaller::LinkOfferTiles(StoreTemplates& templates) {
    StoreTemplates::OfferLinks links;
    links.Beginner = &_beginnerBundleFactory;
    links.Standard1 = &_standard1BundleFactory;
    links.Standard2 = &_standard2BundleFactory;
    links.Standard3 = &_standard3BundleFactory;
    templates.SetOfferFactories(links);
}

// The templates read the stored services when they are called, not when they are installed. A
// second install therefore also changes what templates made by the first one use.
void SpecialOfferUnitInstaller::Install(const Services& services) {
    _services = services;
    _manager = GetComponent<SpecialOfferManagerPresenter>();
    Engine::Ref<SpecialOfferUnitInstaller> self(this);
    // Each call makes a separate template with its own kind, held by value. The Ref turns a call
    // after the installer's end into a null panel.
    const auto panel = [self](Models::SpecialOfferType kind) {
        return [self, kind](const OfferDefinition& offer) -> SpecialOfferPresenter* {
            SpecialOfferUnitInstaller* live = self.Get();
            return live ? live->MakePanel(offer, kind) : nullptr;
        };
    };
    _beginnerOfferFactory.SetTemplate(panel(Models::SpecialOfferType::Beginner));
    _triumphalOfferFactory.SetTemplate(panel(Models::SpecialOfferType::Triumphal));
    _commonOfferFactory.SetTemplate(panel(Models::SpecialOfferType::Standard));
    const auto tile = [self](bool beginner) {
        return [self, beginner](const BundleRecord& bundle, IStoreContext*) -> StoreBundlePresenter* {
            SpecialOfferUnitInstaller* live = self.Get();
            return live ? live->MakeTile(bundle, beginner) : nullptr;
        };
    };
    _beginnerBundleFactory.SetTemplate(tile(true));
    _standard1BundleFactory.SetTemplate(tile(false));
    _standard2BundleFactory.SetTemplate(tile(false));
    _standard3BundleFactory.SetTemplate(tile(false));
    // Only the pointer to the kind is kept, which suits the string literals below but would dangle
    // for the text of a temporary string.
    const auto item = [self](const char* kind) -> ItemTemplate {
        return [self, kind](const ItemRecord& record) -> ItemPresenter* {
            SpecialOfferUnitInstaller* live = self.Get();
            StoreTemplates* templates = live ? live->_services.Templates : nullptr;
            return templates ? templates->MakeItem(kind, record) : nullptr;
        };
    };
    _beginnerChestItemFactory.SetTemplate(item("Chest"));
    _beginnerGoldItemFactory.SetTemplate(item("Gold"));
    _beginnerGemItemFactory.SetTemplate(item("Gem"));
    _standardSingleChestItemFactory.SetTemplate(item("Chest"));
    _standardSingleGoldItemFactory.SetTemplate(item("Gold"));
    _standardSingleGemItemFactory.SetTemplate(item("Gem"));
    _standardSingleCardItemFactory.SetTemplate(item("Card"));
    // A missing container is passed over; its factories keep their templates, but nothing reaches
    // them through it. The beginner set has no card factory.
    if (auto* beginner = GetComponent<BeginnerOfferItemFactoryContainer>()) {
        beginner->Construct(&_beginnerChestItemFactory, &_beginnerGoldItemFactory, &_beginnerGemItemFactory);
    }
    if (auto* standard = GetComponent<StandardSingleOfferItemFactoryContainer>()) {
        standard->Construct(&_standardSingleChestItemFactory, &_standardSingleGoldItemFactory,
                            &_standardSingleGemItemFactory, &_standardSingleCardItemFactory);
    }
    if (SpecialOfferFactoryContainer* container = FactoryContainer()) {
        container->Construct(&_beginnerOfferFactory, &_triumphalOfferFactory, &_commonOfferFactory);
    }
}

// Describes the tile in an OfferTile and leaves the building to the store templates; the parts
// that only special offers need are added by the Dress callback.
StoreBundlePresenter* SpecialOfferUnitInstaller::MakeTile(const BundleRecord& bundle, bool beginner) {
    StoreTemplates* templates = _services.Templates;
    if (!templates) {
        return nullptr;
    }
    StoreTemplates::OfferTile offer;
    offer.Beginner = beginner;
    // The cast gives both branches the common interface type; a container that is missing yields
    // null Items.
    offer.Items = beginner ? static_cast<IOfferItemFactoryContainer*>(GetComponent<BeginnerOfferItemFactoryContainer>())
                           : GetComponent<StandardSingleOfferItemFactoryContainer>();
    Engine::Ref<SpecialOfferUnitInstaller> self(this);
    offer.Dress = [self, beginner](Engine::GameObject& tile, StoreBundlePresenter& presenter,
                                   StoreBundleModel& model) -> IStoreBuyController* {
        SpecialOfferUnitInstaller* live = self.Get();
        // Checked before the first component is added, so a refused tile stays as the templates
        // made it and gets no buy controller from here.
        if (!live || !live->_services.BuySystem || !live->_services.Player) {
            return nullptr;
        }
        if (beginner) {
            auto* title = tile.AddComponent<SpecialOfferBeginnerBundleTitleView>();
            title->_titleText = AddLabel(tile, "Title");
            Engine::GameObject& badge = Engine::CreateUIChild(tile, "ValueBadge");
            badge.SetActive(false);
            title->_badgeObjects.emplace_back(&badge);
            title->_profitText = AddLabel(badge, "Value");
            // The item row's animation: the item lines vanish with the items' own parts when the tile is bought.
            Engine::Transform* row = tile.transform().Find("Items");
            // The row may be missing; then the lines are still made but no row animation hides
            // them, and the tile animation below gets a null items part.
            auto* rowAnimation = row ? row->gameObject().AddComponent<BundleAnimation>() : nullptr;
            if (rowAnimation) {
                rowAnimation->_hideDuration = StoreTemplates::ItemHideDuration;
            }
            for (std::size_t i = 0; i < StoreTemplates::MaxItems; ++i) {
                Engine::Text& line = AddLabel(tile, "ItemTitle" + std::to_string(i));
                line.gameObject().SetActive(false);
                title->_itemTitleTextList.emplace_back(&line);
                if (rowAnimation) {
                    rowAnimation->_hidingTransforms.emplace_back(&line.transform());
                }
            }
            if (live->_services.Registry) {
                title->Construct(model, *live->_services.Registry);
            }
            // The tile's own animation; the tile's view still plays each item's after it.
            auto* animation = tile.AddComponent<SpecialOfferBeginnerBundleAnimation>();
            animation->_itemsAnimation = rowAnimation;
            if (Engine::Transform* bundleFace = tile.transform().Find(StoreTemplates::BeginnerBundleAnimationName)) {
                animation->_bundleAnimation = bundleFace->gameObject().GetComponent<StoreBundleAnimation>();
            }
        }
        // This part is common to both kinds. The tile adapter stands between presenter and
        // controller, so the controller asks for the bundle through the presenter at each buy and
        // holds no copy of its own.
        auto* buyView = tile.AddComponent<SpecialOfferBundleBuyView>();
        auto* face = tile.AddComponent<SpecialOfferBundleTile>();
        face->Construct(presenter);
        auto* controller = tile.AddComponent<SpecialOfferBuyController>();
        // Construct subscribes the controller to the buy system, so from here on the tile also
        // reacts to completions it did not start.
        controller->Construct(*live->_services.BuySystem, *face, model, *buyView, *live->_services.Player);
        return controller;
    };
    return templates->MakeOfferTile(bundle, offer);
}

// Builds the whole panel in code, one object per part. Only the title depends on the kind:
// Triumphal adds a value badge and a presenter that uses the registry, and any other kind gets the
// plain title.
SpecialOfferPresenter* SpecialOfferUnitInstaller::MakePanel(const OfferDefinition& offer,
                                                            Models::SpecialOfferType kind) {
    // Nothing has been created at this point, so a refusal leaves no empty panel in the holder.
    if (!offer || !_services.Holder) {
        return nullptr;
    }
    Engine::GameObject& panel = Engine::CreateUIChild(_services.Holder->gameObject(), "SpecialOffer_" + offer->Id());
    panel.AddComponent<Engine::LayoutElement>()->setPreferredHeight(PanelHeight);
    auto* column = panel.AddComponent<Engine::VerticalLayoutGroup>();
    column->setChildForceExpandHeight(false);
    auto* input = panel.AddComponent<Engine::CanvasGroup>();
    panel.AddComponent<UISoundPlayer>();
    auto* animation = panel.AddComponent<SpecialOfferAnimation>();
    auto* view = panel.AddComponent<SpecialOfferView>();
    view->_canvasGroup = input;
    view->_appearSound = "shop_special_offer_appear";
    auto* data = panel.AddComponent<SpecialOfferDataHandler>();
    if (_services.Player) {
        data->Construct(*_services.Player);
    }

    Engine::GameObject& title = Engine::CreateUIChild(panel, "Title");
    // The animation is filled piece by piece as the panel's parts come into being: the title here,
    // then timer, bundles and shine.
    animation->_offerTitleRectTransform = &Engine::RectOf(title);
    animation->_offerTitleCanvasGroup = title.AddComponent<Engine::CanvasGroup>();
    Engine::Text& titleText = AddLabel(title, "Text");
    ISpecialOfferTitlePresenter* titlePresenter = nullptr;
    if (kind == Models::SpecialOfferType::Triumphal) {
        auto* titleView = panel.AddComponent<TriumphalOfferTitleView>();
        titleView->_titleText = &titleText;
        Engine::GameObject& badge = Engine::CreateUIChild(title, "ValueBadge");
        badge.SetActive(false);
        titleView->_badgeObjects.emplace_back(&badge);
        titleView->_profitText = AddLabel(badge, "Value");
        auto* presenter = panel.AddComponent<TriumphalOfferTitlePresenter>();
        if (_services.Registry) {
            presenter->Construct(*titleView, *_services.Registry);
        }
        titlePresenter = presenter;
    } else {
        auto* titleView = panel.AddComponent<SpecialOfferTitleView>();
        titleView->_titleText = &titleText;
        auto* presenter = panel.AddComponent<SpecialOfferTitlePresenter>();
        presenter->Construct(*titleView);
        titlePresenter = presenter;
    }

    Engine::GameObject& remain = Engine::CreateUIChild(panel, "RemainTime");
    animation->_offerTimerRectTransform = &Engine::RectOf(remain);
    animation->_offerTimerCanvasGroup = remain.AddComponent<Engine::CanvasGroup>();
    remain.AddComponent<ChestRemainTimeView>()->_remainText = &AddLabel(remain, "Text");
    auto* remainPresenter = remain.AddComponent<RemainTimePresenter>();
    remainPresenter->Construct(*remain.GetComponent<ChestRemainTimeView>());

    Engine::GameObject& bundles = Engine::CreateUIChild(panel, "Bundles");
    auto* row = bundles.AddComponent<Engine::HorizontalLayoutGroup>();
    row->setSpacing(SectionSpacing);
    animation->_bundleHolderRectTransform = &Engine::RectOf(bundles);
    animation->_shineRectTransform = &Engine::RectOf(Engine::CreateUIChild(panel, "Shine"));

    auto* presenter = panel.AddComponent<SpecialOfferPresenter>();
    presenter->_bundlesHolder = &Engine::RectOf(bundles);
    SpecialOfferPresenter::Parts parts;
    parts.View = view;
    parts.Clock = &_clock;
    parts.BundleFactoryContainer = _services.Bundles;
    parts.RemainTimePresenter = remainPresenter;
    parts.DataHandler = data;
    parts.ManagerPresenter = _manager;
    parts.TitlePresenter = titlePresenter;
    // Construct has to come before SetData: the parts, among them the data handler and the bundle
    // factories, must be in place when the offer arrives.
    presenter->Construct(parts);
    presenter->SetData(offer);
    return presenter;
}

// Needs no service. The holder goes under the content, where the panels appear, and the module
// under the unit, outside the holder's column; the manager presenter keeps the link between them.
SpecialOfferManagerView& AddSpecialOffers(Engine::GameObject& unit, Engine::GameObject& content,
                                          StoreTemplates& templates) {
    Engine::GameObject& holder = Engine::CreateUIChild(content, HolderName);
    auto* column = holder.AddComponent<Engine::VerticalLayoutGroup>();
    // The column sets the panels' heights from their preferred ones and hands out no spare space;
    // the fitter then makes the holder as high as its panels and gaps need.
    column->setChildControlHeight(true);
    column->setChildForceExpandHeight(false);
    column->setSpacing(SectionSpacing);
    holder.AddComponent<Engine::ContentSizeFitter>()->setVerticalFit(Engine::ContentSizeFitter::FitMode::PreferredSize);

    Engine::GameObject& module = Engine::CreateUIChild(unit, ModuleName);
    module.AddComponent<SpecialOfferManagerModel>();
    auto* view = module.AddComponent<SpecialOfferManagerView>();
    module.AddComponent<DailyOffers::OfferUpdateController>();
    module.AddComponent<SpecialOfferFactoryContainer>();
    module.AddComponent<BeginnerOfferItemFactoryContainer>();
    module.AddComponent<StandardSingleOfferItemFactoryContainer>();
    auto* installer = module.AddComponent<SpecialOfferUnitInstaller>();
    module.AddComponent<SpecialOfferManagerPresenter>()->_specialOffersHolder = &Engine::RectOf(holder);
    installer->LinkOfferTiles(templates);
    return *view;
}

// The second pass, which needs the node made by AddSpecialOffers. The adapters and the catalogue
// are kept as pointers, so they have to stay valid as long as the unit uses them.
SpecialOfferManagerPresenter* ConstructSpecialOffers(StoreUnit& unit, IPlayerClientDataAdapter& player,
                                                     IRegistryDataAdapter& registry,
                                                     DataContainers::IStoreBundleDataContainer& catalogue) {
    // Each lookup tolerates a null before it, so a missing module flows down to the single check
    // instead of failing here.
    Engine::Transform* node = unit.transform().Find(ModuleName);
    Engine::GameObject* module = node ? &node->gameObject() : nullptr;
    auto* model = module ? module->GetComponent<SpecialOfferManagerModel>() : nullptr;
    auto* view = module ? module->GetComponent<SpecialOfferManagerView>() : nullptr;
    auto* update = module ? module->GetComponent<DailyOffers::OfferUpdateController>() : nullptr;
    auto* installer = module ? module->GetComponent<SpecialOfferUnitInstaller>() : nullptr;
    auto* manager = module ? module->GetComponent<SpecialOfferManagerPresenter>() : nullptr;
    auto* factories = installer ? installer->FactoryContainer() : nullptr;
    auto* bundles = unit.GetComponent<BundleFactoryContainer>();
    auto* templates = unit.GetComponent<StoreTemplates>();
    // The local service: the backend's cannot look up the offers a profile already holds.
    Services::ISpecialOfferService* service = ServiceManager::GetService<Services::LocalSpecialOfferService>().Get();
    // All or nothing: the check stands before the first Construct, so a missing part leaves the
    // others untouched and none half wired.
    if (!model || !view || !update || !installer || !manager || !factories || !bundles || !templates ||
        !unit._buySystem.Get() || !unit._windowView.Get() || !manager->_specialOffersHolder.Get() || !service) {
        KLogger::LogError("ConstructSpecialOffers: the store unit lacks its special offer unit or services");
        return nullptr;
    }
    SpecialOfferUnitInstaller::Services services;
    services.Player = &player;
    services.Registry = &registry;
    services.BuySystem = unit._buySystem.Get();
    services.Bundles = bundles;
    services.Templates = templates;
    services.Holder = manager->_specialOffersHolder.Get();
    // Goes before the manager's Construct, so the panel chain it is handed already has its links
    // and templates.
    installer->Install(services);
    update->Construct(player);
    view->Construct(*unit._windowView);
    // The country is read through a function at each request, so a location learned after this
    // point is still used.
    model->Construct(
        *service, [] { return ModelCollection::Instance().GeoLocation.Country; }, catalogue, player,
        installer->Clock());
    // Comes last because it ties the others together: a model asked for offers before its own
    // Construct only logs an error and does not call back.
    manager->Construct(*model, *view, *factories, *update, *unit._buySystem);
    return manager;
}

} // namespace VT::Shop::SpecialOffers
