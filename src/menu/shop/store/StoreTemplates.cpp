/*
 * Builds store tiles and the items shown inside them, and supplies both to the factories as
 * templates. Install keeps the services, gives the factories callables that lead back to MakeTile
 * or MakeItem, and links the factories into the two containers, so it has to run before a
 * container can deliver anything made here. MakeTile serves store bundles and special offers
 * alike: it adds components and child objects first, then fills the model, and wires presenter,
 * item creator and button last. MakeItem assembles one item by its kind and leaves the record with
 * the item's presenter.
 */
#include "menu/shop/store/StoreTemplates.h"

#include "app/TweenController.h"
#include "core/scene/ExtendedButton.h"
#include "data/meta/CurrencyServerData.h"
#include "data/profile/StoreBundleData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiChild.h"
#include "engine/ui/UiLayout.h"
#include "menu/cards/views/ItemBinders.h"
#include "menu/cards/views/ItemDataView.h"
#include "menu/shell/widgets/ButtonBehaviours.h"
#include "menu/shell/widgets/TimeViews.h"
#include "menu/shop/store/CardItemHint.h"
#include "menu/shop/store/CustomizationStoreItemBorder.h"
#include "menu/shop/store/StoreBundleAnimations.h"
#include "menu/shop/store/StoreCurrencyBundleBuyView.h"
#include "menu/shop/store/StoreItemViews.h"
#include "menu/shop/store/StoreTileCompanions.h"
#include "menu/shop/store/StoreWindow.h"

#include <utility>

namespace VT::Shop {

namespace {

// These strings pick the branches in MakeItem and also name the objects, so "Chest" gives
// "ChestItem". Gold and gem have no branch of their own: they get the shared icon binders and the
// plain count label.
constexpr const char* CardKind = "Card";
constexpr const char* ChestKind = "Chest";
constexpr const char* GoldKind = "Gold";
constexpr const char* GemKind = "Gem";
constexpr const char* CustomizationKind = "Customization";
// Both paths are loaded for customization items alone, anew for each item made.
constexpr const char* SkinViewResourcesPath = "DataContainers/Server/Store/SkinCardViewResources";
constexpr const char* CustomizationItemSettingsPath = "DataContainers/Server/Store/StoreCustomizationItemViewSettings";

// The name matters to callers: MakeItem later finds its count label by the name given here.
Engine::Text& AddLabel(Engine::GameObject& parent, const std::string& name) {
    return *Engine::CreateUIChild(parent, name).AddComponent<Engine::Text>();
}

// A picture on an item that leaves its taps to the item.
Engine::Image& Decoration(Engine::GameObject& object) {
    auto* image = object.AddComponent<Engine::Image>();
    image->setRaycastTarget(false);
    return *image;
}

// A band across the whole width of its parent, at its foot (0) or top (1).
Engine::GameObject& TextBand(Engine::GameObject& object, float edge) {
    constexpr float Height = 36.0F;
    Engine::RectTransform& rect = Engine::RectOf(object);
    // Both anchors share one y, so the height comes from the size delta alone, while x spans 0 to
    // 1 and the zero width delta keeps the parent's full width. With the pivot on the same edge
    // the band stays inside its parent: edge 0 covers the lowest 36 units, edge 1 the topmost 36.
    rect.setAnchorMin({0.0F, edge});
    rect.setAnchorMax({1.0F, edge});
    rect.setPivot({0.5F, edge});
    rect.setAnchoredPosition({0.0F, 0.0F});
    rect.setSizeDelta({0.0F, Height});
    return object;
}

// The overlay starts black at zero alpha and inactive, so a fresh tile shows no trace of it; it
// has to be activated as well as faded in to be seen.
Engine::Image& AddOverlay(Engine::GameObject& tile, const std::string& name) {
    auto* overlay = Engine::CreateUIChild(tile, name).AddComponent<Engine::Image>();
    overlay->setColor({0.0F, 0.0F, 0.0F, 0.0F});
    overlay->gameObject().SetActive(false);
    return *overlay;
}

// The bought look's check mark and label, and the lit bounce, shared by both tile animations.
template <class Animation> void DressCommon(Animation& animation, Engine::GameObject& tile) {
    // The two animation types are matched by field names alone, so a field used here must exist
    // under the same name in both or the template no longer compiles.
    auto* check = Engine::CreateUIChild(tile, "Checkmark").AddComponent<Engine::Image>();
    // Hidden by zero alpha only: unlike the label and the highlight, the check mark's object stays
    // active.
    check->setColor({1.0F, 1.0F, 1.0F, 0.0F});
    animation._checkMarkImage = check;
    Engine::Text& purchased = AddLabel(tile, "Purchased");
    // Hidden twice, by zero scale and by being inactive; showing the label means undoing both.
    purchased.transform().setLocalScale({0.0F, 0.0F, 0.0F});
    purchased.gameObject().SetActive(false);
    animation._purchasedText = &purchased.transform();
    animation._fadingDuration = 0.1F;
    animation._checkMarkFadingDuration = 0.1F;
    animation._checkMarkUpscaleDuration = 0.1F;
    animation._checkMarkDownScaleDuration = 0.1F;
    // The three scales describe an overshoot: from nothing to a fifth above full size, then back
    // to exactly 1, with 0.1 for the way up and 0.1 for the way down.
    animation._checkMarkStartScaleValue = {0.0F, 0.0F, 0.0F};
    animation._checkMarkUpscaleValue = {1.2F, 1.2F, 1.2F};
    animation._checkMarkDownScaleValue = {1.0F, 1.0F, 1.0F};
    auto* light = Engine::CreateUIChild(tile, "Highlight").AddComponent<Engine::Image>();
    light->setColor({1.0F, 1.0F, 1.0F, 0.0F});
    light->gameObject().SetActive(false);
    animation._highlight = light;
    // The bounce values are scales around the resting 1: a deep dip to 0.9 and a shallower,
    // shorter one to 0.95. The start value has to equal the tile's resting scale, or a bounce
    // would leave the tile resized.
    animation._downscalingValue = 0.9F;
    animation._downscalingDuration = 0.1F;
    animation._startScaleValue = 1.0F;
    animation._startScaleDuration = 0.1F;
    animation._downscaling2Value = 0.95F;
    animation._downscaling2Duration = 0.08F;
}

// The bought look: the buy button shrinks away under a darkening overlay for the check mark and the label.
void DressAnimation(StoreBundleAnimation& animation, Engine::GameObject& tile, Engine::GameObject& buy,
                    Engine::Text& price) {
    animation._buyButtonTransform = &buy.transform();
    animation._buyButtonText = &price.transform();
    animation._buyButtonDownscaleDuration = 0.1F;
    // Made before DressCommon adds the check mark and label, so that these come later among the
    // tile's children and are drawn over the darkening.
    animation._overlay = &AddOverlay(tile, "Overlay");
    DressCommon(animation, tile);
    // The bounce moves the whole tile, even for the beginner offer, whose animation component sits
    // on a child object.
    animation._bouncingTransform = &tile.transform();
}

// A customization offer's bought look: its two halves' overlays darken and grow from nothing over the tile.
void DressCustomizationAnimation(Engine::GameObject& tile) {
    auto* animation = tile.AddComponent<CustomizationBundleAnimation>();
    // Each pair joins the address of an animation field with the name of its object, so one loop
    // body creates both overlays and stores them through the pointer.
    for (auto [overlay, name] :
         {std::pair{&animation->_overlay, "Overlay"}, std::pair{&animation->_overlayRight, "OverlayRight"}}) {
        Engine::Image& image = AddOverlay(tile, name);
        // Added to the zero alpha and inactive state from AddOverlay, because these overlays also
        // grow; they need scale, alpha and activation before they show.
        image.transform().setLocalScale({0.0F, 0.0F, 0.0F});
        *overlay = &image;
    }
    animation->_overlayScaleDuration = 0.1F;
    DressCommon(*animation, tile);
    animation->_rectTransforms = &tile.transform();
}

} // namespace

void StoreTemplates::Install(Services services, BundleFactoryContainer& bundles, ItemFactoryContainer& items) {
    // The services and the item container are stored before any template is handed out, since
    // MakeTile reads both when a template runs. The container is kept as a plain pointer and so
    // must outlive the tiles' making.
    _services = std::move(services);
    _items = &items;
    // The templates capture this reference instead of a bare this: factories may still hold them
    // after the object is destroyed, and Get then gives null.
    Engine::Ref<StoreTemplates> self(this);
    // The tiles of every kind differ only in their look, which is the scene's: one template serves them all.
    const BundleTemplate tile = [self](const BundleRecord& bundle, IStoreContext* context) -> StoreBundlePresenter* {
        // No offer is passed, so tiles made through the factories always take the store path in
        // MakeTile.
        StoreTemplates* live = self.Get();
        return live ? live->MakeTile(bundle, context) : nullptr;
    };
    // Makes one template per kind. Capturing the bare character pointer is enough because the
    // kinds are string literals, which live as long as the program.
    const auto item = [self](const char* kind) -> ItemTemplate {
        return [self, kind](const ItemRecord& record) -> ItemPresenter* {
            StoreTemplates* live = self.Get();
            return live ? live->MakeItem(kind, record) : nullptr;
        };
    };
    // The plain and the themed factory of a type share the tile template.
    _cardFactory.SetTemplate(tile);
    _chestFactory.SetTemplate(tile);
    _goldFactory.SetTemplate(tile);
    _gemFactory.SetTemplate(tile);
    _customizationFactory.SetTemplate(tile);
    _cardThemedFactory.SetTemplate(tile);
    _chestThemedFactory.SetTemplate(tile);
    _goldThemedFactory.SetTemplate(tile);
    _gemThemedFactory.SetTemplate(tile);
    _cardItemFactory.SetTemplate(item(CardKind));
    _chestItemFactory.SetTemplate(item(ChestKind));
    _goldItemFactory.SetTemplate(item(GoldKind));
    _gemItemFactory.SetTemplate(item(GemKind));
    _customizationItemFactory.SetTemplate(item(CustomizationKind));

    // The special offers' factories belong to their own unit.
    BundleFactoryContainer::Links links;
    // Copied once at this point, so the offer links must be set before Install; a later change to
    // them does not reach the links built here.
    links.Beginner = _offerLinks.Beginner;
    links.Standard1 = _offerLinks.Standard1;
    links.Standard2 = _offerLinks.Standard2;
    links.Standard3 = _offerLinks.Standard3;
    // These are addresses of this object's own members, valid only while it lives.
    links.Card = &_cardFactory;
    links.Chest = &_chestFactory;
    links.Gold = &_goldFactory;
    links.Gem = &_gemFactory;
    links.Customization = &_customizationFactory;
    links.CardThemed = &_cardThemedFactory;
    links.ChestThemed = &_chestThemedFactory;
    links.GoldThemed = &_goldThemedFactory;
    links.GemThemed = &_gemThemedFactory;
    bundles.Construct(links);
    items.Construct(&_cardItemFactory, &_chestItemFactory, &_goldItemFactory, &_gemItemFactory,
                    &_customizationItemFactory);
}

// Turns a missing record into a null result, because MakeTile reads the record's id straight away.
// An offer tile has no store context.
StoreBundlePresenter* StoreTemplates::MakeOfferTile(const BundleRecord& bundle, const OfferTile& offer) {
    return bundle ? MakeTile(bundle, nullptr, &offer) : nullptr;
}

// A null offer means a store tile, otherwise the offer decides the item creator, the animation's
// place, the title and the buy controller. The record must not be null, while the context may be.
// The new tile is a child of this object and is returned through its presenter.
StoreBundlePresenter* StoreTemplates::MakeTile(const BundleRecord& bundle, IStoreContext* context,
                                               const OfferTile* offer) {
    Engine::GameObject& tile = Engine::CreateUIChild(gameObject(), bundle->GetId());
    tile.AddComponent<Engine::Image>();
    auto* model = tile.AddComponent<StoreBundleModel>();
    model->Construct(_services.DataHandler, _services.Catalogue, _services.ProductInformer);
    auto* contextModel = tile.AddComponent<StoreBundleContextModel>();
    auto* view = tile.AddComponent<StoreBundleView>();
    auto* presenter = tile.AddComponent<StoreBundlePresenter>();
    // Two pointers to one component: the base pointer fills the holders for every tile, while the
    // store pointer stays null for offers and later decides which Construct call is made.
    BundleItemCreator* creator = nullptr;
    StoreBundleItemCreator* storeCreator = nullptr;
    if (!offer) {
        creator = storeCreator = tile.AddComponent<StoreBundleItemCreator>();
    } else if (offer->Beginner) {
        creator = tile.AddComponent<BeginnerOfferItemCreator>();
    } else {
        creator = tile.AddComponent<StandardSingleOfferItemCreator>();
    }
    auto* highlight = tile.AddComponent<StoreHighlightController>();
    // The maker is optional; without one the highlight controller keeps its pointer target unset.
    if (_pointerTargetMaker) {
        highlight->_pointerTarget = _pointerTargetMaker(tile);
    }
    auto* buttonController = tile.AddComponent<StoreBundleButtonController>();
    // The beginner offer's animation goes on a child with a fixed name, the others' on the tile
    // itself.
    Engine::GameObject& animated =
        offer && offer->Beginner ? Engine::CreateUIChild(tile, BeginnerBundleAnimationName) : tile;
    const bool customization = bundle->GetType() == DataContainers::StoreBundleType::Customization;
    view->_inputGroup = tile.AddComponent<Engine::CanvasGroup>();
    if (!offer) {
        tile.AddComponent<StoreCurrencyBundleBuyView>();
    }

    // One holder group per item count, each holder waiting inactive until an item takes it.
    Engine::GameObject& holders = Engine::CreateUIChild(tile, "Items");
    // Groups are pushed in rising order, so the group for n items sits at index n - 1: three items
    // use entry 2, with Holder0 to Holder2. Starting elsewhere or skipping a count would shift
    // that relation.
    for (std::size_t count = 1; count <= MaxItems; ++count) {
        Engine::GameObject& group = Engine::CreateUIChild(holders, "Items" + std::to_string(count));
        BundleItemCreator::HolderGroup areas;
        for (std::size_t i = 0; i < count; ++i) {
            Engine::GameObject& holder = Engine::CreateUIChild(group, "Holder" + std::to_string(i));
            holder.SetActive(false);
            areas.emplace_back(Engine::RectOf(holder));
        }
        creator->_itemsHolder.push_back(std::move(areas));
    }

    // The buy button keeps its pressed look back until the store items' press wait has passed.
    Engine::GameObject& buy = Engine::CreateUIChild(tile, "PriceButton");
    buttonController->_buyButtonImage = buy.AddComponent<Engine::Image>();
    auto* glow = Engine::CreateUIChild(buy, "Glow").AddComponent<Engine::CanvasGroup>();
    glow->gameObject().SetActive(false);
    buttonController->_glow = glow;
    // Has to be set before the animation is dressed, which dereferences this label as the text
    // that shrinks with the button.
    view->_priceText = AddLabel(buy, "Price");
    if (customization) {
        // The customization look is given neither the buy button nor its price, so it has no
        // button to shrink.
        DressCustomizationAnimation(tile);
    } else {
        DressAnimation(*animated.AddComponent<StoreBundleAnimation>(), tile, buy, *view->_priceText.Get());
    }
    // A customization offer counts down to its slot's next offer; its section passes the time on.
    if (customization) {
        auto* remain = tile.AddComponent<ChestRemainTimeView>();
        remain->_remainText = &AddLabel(tile, "RemainTime");
        tile.AddComponent<RemainTimePresenter>()->Construct(*remain);
    }
    // A tome's title takes the paid tome's style; the beginner offer brings its own title.
    if (!offer || !offer->Beginner) {
        StoreBundleTitleView* title = bundle->GetType() == DataContainers::StoreBundleType::Chest
                                          ? tile.AddComponent<StoreTomeBundleTitleView>()
                                          : tile.AddComponent<StoreBundleTitleView>();
        title->_titleText = AddLabel(tile, "Title");
    }
    auto* button = tile.AddComponent<ExtendedButton>();
    auto* invoker = tile.AddComponent<ButtonChangeStateInvoker>();
    auto* scale = tile.AddComponent<ChangeScaleController>();
    // A press travels from the button to the invoker and on to the scale controller. Both hops go
    // through checked references, so a state change arriving after a component is destroyed is
    // dropped.
    invoker->_selectionStateEvent =
        [scale = Engine::Ref<ChangeScaleController>(scale)](ExtendedButtonSelectionState state) {
            if (ChangeScaleController* live = scale.Get()) {
                live->OnButtonStateChanged(state);
            }
        };
    button->OnButtonStateChanged.AddListener(
        [invoker = Engine::Ref<ButtonChangeStateInvoker>(invoker)](ExtendedButtonSelectionState state) {
            if (ButtonChangeStateInvoker* live = invoker.Get()) {
                live->OnButtonStateChanged(state);
            }
        });
    button->onClick().AddListener([tileRef = Engine::Ref<StoreBundlePresenter>(presenter)] {
        if (StoreBundlePresenter* live = tileRef.Get()) {
            live->BuyButtonPressed();
        }
    });

    // Construct: the record and the context, before the button reads the context.
    model->SetData(bundle);
    // Without a context, as for offers, the context model is left as it was created, and the
    // button controller still receives it below.
    if (context) {
        contextModel->Context(context);
    }
    // May stay null, when an offer has no Dress or no buy controller service is set; the presenter
    // is constructed with null then. Dress runs after the model has its record, so it can read the
    // bundle from it.
    IStoreBuyController* controller = nullptr;
    if (offer) {
        controller = offer->Dress ? offer->Dress(tile, *presenter, *model) : nullptr;
    } else if (_services.BuyController) {
        controller = _services.BuyController(tile, *presenter, bundle);
    }
    presenter->Construct(*model, controller);
    presenter->SetParts(view, creator, highlight, contextModel);
    creator->SetBundleView(*view);
    // Depends on Install having stored the item container; until then the creator is left without
    // its factories.
    if (storeCreator && _items) {
        storeCreator->Construct(*_items, *model);
    } else if (offer && offer->Items) {
        // The creator is held by its base type, so the cast recovers which of the two offer
        // creators was added above. An offer without items skips this step.
        if (auto* beginner = dynamic_cast<BeginnerOfferItemCreator*>(creator)) {
            beginner->Construct(*offer->Items);
        } else if (auto* standard = dynamic_cast<StandardSingleOfferItemCreator*>(creator)) {
            standard->Construct(*offer->Items);
        }
    }
    // Comes last because it takes the presenter, model and context model, which must all be filled
    // by now.
    buttonController->Init(*presenter, *model, *contextModel);
    return presenter;
}

// Parts common to all items are added outside the branches, those of one kind inside them. The
// record is only stored during this call: the presenter passes it on at its Start, by which time
// the views added here are in place.
ItemPresenter* StoreTemplates::MakeItem(const std::string& kind, const ItemRecord& record) {
    Engine::GameObject& item = Engine::CreateUIChild(gameObject(), kind + "Item");
    item.AddComponent<MainMenuClasses::View::BaseItemClasses::ItemDataView>();
    const auto icon = MainMenuClasses::View::BaseItemClasses::AddItemIconBinders(item);
    if (kind == CustomizationKind) {
        // A customization offer's skin picture fills the tile's frame instead of keeping its aspect.
        Engine::Object::DestroyImmediate(item.GetComponent<MainMenuClasses::View::BaseItemClasses::SkinItemIconView>());
        // Draws into the same icon image as the view just removed. That removal is immediate
        // rather than put off to the end of the frame, so the two never share the image.
        item.AddComponent<MainMenuClasses::View::BaseItemClasses::SkinIconView>()->_icon = icon.Icon;
        // The rarity's colours behind the picture, its frames and strips over it and its gem in the corner.
        auto* border = item.AddComponent<CustomizationStoreItemBorder>();
        border->_viewResources = Engine::Resources::Load<DataContainers::SkinCardViewResources>(SkinViewResourcesPath);
        // If the settings do not load, the border simply keeps none. The sprites are named before
        // the pointer is moved away, as the local one is not to be used afterwards.
        if (auto settings = Engine::Resources::Load<DataContainers::StoreCustomizationItemViewSettings>(
                CustomizationItemSettingsPath)) {
            settings->NameMissingSprites();
            border->_settings = std::move(settings);
        }
        Engine::GameObject& background = Engine::StretchOverParent(Engine::CreateUIChild(item, "RarityBackground"));
        // The icon already exists by now, so a background left in creation order would cover it;
        // the frames, strips and gem stay after the icon and so lie on top.
        background.transform().SetAsFirstSibling();
        border->_background = &Decoration(background);
        border->_frame1 = &Decoration(Engine::StretchOverParent(Engine::CreateUIChild(item, "Frame1")));
        border->_frame2 = &Decoration(Engine::StretchOverParent(Engine::CreateUIChild(item, "Frame2")));
        border->_strip1 = &Decoration(Engine::CreateUIChild(item, "Strip1"));
        border->_strip2 = &Decoration(Engine::CreateUIChild(item, "Strip2"));
        border->_rarityGem = &Decoration(Engine::CreateUIChild(item, "RarityGem"));
        // Bands in the rarity's text colour under the tile's title (at the foot) and its countdown (at the top).
        border->_titleBg = &Decoration(TextBand(Engine::CreateUIChild(item, "TitleBackground"), 0.0F));
        border->_timeBg = &Decoration(TextBand(Engine::CreateUIChild(item, "TimeBackground"), 1.0F));
    }
    if (kind == CardKind) {
        item.AddComponent<MainMenuClasses::View::BaseItemClasses::CardBinder>();
        AddCardItemHint(item);
    }
    item.AddComponent<ItemView>();
    if (kind == ChestKind) {
        // A tome is told by its name.
        auto* count = item.AddComponent<ItemNameAndCountView>();
        count->_itemNameAndCountText = AddLabel(item, "Count");
        // The name fills {0} and the count {1}: a name of "Tome" with a count of 3 reads "Tome
        // x3".
        count->_format = "{0} x{1}";
        if (_chestItemRewardsMaker) {
            _chestItemRewardsMaker(item, record);
        }
    } else {
        auto* count = item.AddComponent<StoreItemCountView>();
        count->_countText = AddLabel(item, "Count");
        // The count alone, so 3 reads "x3".
        count->_format = "x{0}";
    }
    auto* bonus = item.AddComponent<ItemBonusView>();
    Engine::GameObject& badge = Engine::CreateUIChild(item, "Bonus");
    bonus->_bonusText = AddLabel(badge, "BonusCount");
    bonus->_bonusContent = badge;
    // The badge starts hidden together with its label, which is its child, so an item that is
    // never given a bonus shows none.
    badge.SetActive(false);
    // The count and the bonus badge vanish when the tile is bought.
    auto* vanish = item.AddComponent<BundleAnimation>();
    // Both branches above name their label "Count", so this finds whichever was made. A new kind
    // of count label must keep that name and hang directly under the item, because the result is
    // used unchecked.
    vanish->_hidingTransforms = {&item.transform().Find("Count")->gameObject().transform(), &badge.transform()};
    vanish->_hideDuration = ItemHideDuration;
    auto* presenter = item.AddComponent<ItemPresenter>();
    presenter->Construct(record);
    return presenter;
}

} // namespace VT::Shop
