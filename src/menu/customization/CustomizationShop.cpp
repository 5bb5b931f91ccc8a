/*
 * Adds the customization offers to an existing store: a row of slots for the section and the
 * content of its buy window. The section presenter keeps a bundle and at most one shown object per
 * slot, a tile or a placeholder, and clears the slot before anything new goes in. The view places
 * that object and dresses any cards inside it. The buy presenter makes one cell each time the
 * window opens, swaps buttons after the purchase and drops the cell on Dispose.
 * AddCustomizationShop finds the store's parts in the canvas and wires all of this, or changes
 * nothing if one is absent.
 */
#include "menu/customization/CustomizationShop.h"

#include "core/util/KLogger.h"
#include "data/meta/CurrencyServerData.h"
#include "data/profile/StoreBundleData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/ObjectTemplates.h"
#include "engine/core/Transform.h"
#include "engine/resources/Resources.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiChild.h"
#include "engine/ui/UiLayout.h"
#include "menu/cards/views/ItemDataView.h"
#include "menu/shell/widgets/TimeViews.h"
#include "menu/shop/StoreUnit.h"
#include "menu/shop/StoreUnitInstaller.h"
#include "menu/shop/store/CustomizationStoreItemBorder.h"
#include "menu/shop/store/StoreFactories.h"

#include <cstddef>
#include <utility>

namespace VT::MainMenuClasses::Customization::View {

namespace {

constexpr const char* SkinViewResourcesPath = "DataContainers/Server/Store/SkinCardViewResources";

Engine::Image& Decoration(Engine::GameObject& item, const std::string& name) {
    auto* image = Engine::StretchOverParent(Engine::CreateUIChild(item, name)).AddComponent<Engine::Image>();
    // The decoration covers the whole card, so it must let taps through to what lies under it.
    image->setRaycastTarget(false);
    return *image;
}

// A card offered among the skins is drawn in the skins' rarity style: their colour behind it, their border lines
// and frames over it.
void DressCards(Engine::Transform& tile) {
    // The true argument takes in inactive cards as well, so a card switched on later is already
    // dressed.
    for (auto* item :
         tile.gameObject().GetComponentsInChildren<MainMenuClasses::View::BaseItemClasses::CardBinder>(true)) {
        Engine::GameObject& object = item->gameObject();
        // The border component doubles as a mark: a card that has one is skipped, so adding the
        // same tile again does not stack a second set of images.
        if (object.GetComponent<Shop::CardRarityBorderView>()) {
            continue;
        }
        auto* border = object.AddComponent<Shop::CardRarityBorderView>();
        border->_resources = Engine::Resources::Load<DataContainers::SkinCardViewResources>(SkinViewResourcesPath);
        Engine::Image& background = Decoration(object, "SkinRarityBackground");
        // A new child is drawn last, over the card. Moving it to the front of the list puts it
        // behind the other children, while the lines and frames made below stay on top.
        background.transform().SetAsFirstSibling();
        border->_backgroundImage = &background;
        border->_lineImages = {&Decoration(object, "SkinRarityLine0"), &Decoration(object, "SkinRarityLine1")};
        border->_frameImages = {&Decoration(object, "SkinRarityFrame0"), &Decoration(object, "SkinRarityFrame1")};
    }
}

} // namespace

void CustomizationSectionView::AddItem(Engine::Transform& tile, int slot) {
    // Tested while still signed, because -1 cast to an unsigned index would point far outside the
    // array.
    if (slot < 0 || slot >= Shop::Customization::SlotCount) {
        return;
    }
    Engine::RectTransform* holder = _itemsHolder[static_cast<std::size_t>(slot)].Get();
    if (!holder) {
        return;
    }
    // False keeps the tile's local values instead of its place in the world; the stretch then fits
    // it to the holder.
    tile.SetParent(holder, false);
    Engine::StretchOverParent(tile.gameObject());
    DressCards(tile);
}

void CustomizationSectionView::SetBlock(bool value) {
    if (Engine::CanvasGroup* group = _canvasGroup.Get()) {
        // The flag is inverted: blocking the section means its group is not interactable.
        group->setInteractable(!value);
    }
}

void BuyCustomizationView::Show(const Engine::Ref<Engine::GameObject>& button, bool shown) {
    if (Engine::GameObject* live = button.Get()) {
        live->SetActive(shown);
    }
}

void BuyCustomizationView::StartBuyButtonAnimation() {
    Engine::CanvasGroup* glow = _buyButtonGlow.Get();
    if (!glow) {
        return;
    }
    // Built on the first call and reused later. It fades back and forth without end, and auto-kill
    // is off so that Rewind and Restart still find it.
    if (!_buyButtonAnimation) {
        _buyButtonAnimation = Engine::Tweens::FadeTo(*glow, 0.0F, GlowSeconds);
        _buyButtonAnimation->SetLoops(-1, Engine::LoopType::Yoyo).SetAutoKill(false);
        _buyButtonAnimation->Pause();
    }
    _buyButtonAnimation->Restart();
}

void BuyCustomizationView::StopBuyButtonGlowAnimation() {
    if (_buyButtonAnimation) {
        // Rewind, not Kill, so the glow returns to its starting alpha and the tween can be
        // restarted when the window opens again.
        _buyButtonAnimation->Rewind();
    }
}

void BuyCustomizationView::OnDestroy() {
    if (_buyButtonAnimation) {
        // An endless tween does not finish by itself, so it has to be ended along with the view.
        _buyButtonAnimation->Kill();
    }
}

} // namespace VT::MainMenuClasses::Customization::View

namespace VT::MainMenuClasses::Customization::Presenter {

namespace {
constexpr auto Slots = static_cast<std::size_t>(Shop::Customization::SlotCount);
} // namespace

// Both lists start at full length with null entries, so a slot can be indexed directly and null
// means an empty place.
CustomizationSectionPresenter::CustomizationSectionPresenter()
    : _bundleDataList(std::make_shared<Shop::BundleList>(Slots)), _bundlePresenterList(Slots, nullptr) {}

void CustomizationSectionPresenter::Construct(Shop::Customization::ICustomizationSectionView& storeSectionView,
                                              Shop::IBundleFactoryContainer& bundleFactoryContainer) {
    _storeSectionView = &storeSectionView;
    _bundleFactoryContainer = &bundleFactoryContainer;
}

Shop::Customization::EmptyBundlePresenter* CustomizationSectionPresenter::EmptyPresenter(int slot) const {
    // Also null for a slot that shows a real tile, since a slot never holds both.
    return slot >= 0 && slot < Shop::Customization::SlotCount ? _emptyPresenters[static_cast<std::size_t>(slot)].Get()
                                                              : nullptr;
}

// Expects a checked index. A slot has at most one of the two objects, so both are tried, and the
// pointers are reset at once because the destroyed tile must not be reached through the list
// again.
void CustomizationSectionPresenter::ClearSlot(std::size_t slot) {
    if (Shop::StoreBundlePresenter* tile = _bundlePresenterList[slot]) {
        tile->Destroy();
    }
    if (Shop::Customization::EmptyBundlePresenter* empty = _emptyPresenters[slot].Get()) {
        empty->Destroy();
    }
    _bundlePresenterList[slot] = nullptr;
    _emptyPresenters[slot] = nullptr;
    (*_bundleDataList)[slot] = nullptr;
}

// Replaces what a slot shows. A null bundle leaves it empty, a bundle with the NoItemsGuid puts in
// a placeholder, and any other gets a tile from the factories.
void CustomizationSectionPresenter::SetBundleData(const Shop::Customization::BundlePtr& bundle, int slot) {
    // Three slots: anything else is outside the section.
    if (slot < 0 || slot >= Shop::Customization::SlotCount) {
        return;
    }
    const auto index = static_cast<std::size_t>(slot);
    // The old tile goes first; otherwise it would stay in the holder beneath the new one with
    // nothing pointing to it.
    ClearSlot(index);
    (*_bundleDataList)[index] = bundle;
    if (!bundle) {
        return;
    }
    Engine::Transform* shown = nullptr;
    if (bundle->GetGUID() != Shop::Customization::NoItemsGuid) {
        Shop::StoreBundlePresenter* tile =
            _bundleFactoryContainer ? _bundleFactoryContainer->CreateBundle(bundle) : nullptr;
        // The bundle is already in the data list at this point, so GetItem finds the offer even
        // though the slot shows nothing.
        if (!tile) {
            KLogger::LogWarning("CustomizationSectionPresenter: no tile is made for the offer " + bundle->GetId());
            return;
        }
        tile->Initialize();
        _bundlePresenterList[index] = tile;
        shown = &tile->transform();
    } else {
        // The copy is first made under the presenter's own transform; AddItem moves it into the
        // slot's holder below.
        Engine::GameObject* copy = Engine::Object::Instantiate(_emptyBundlePresenter, &transform());
        auto* empty = copy ? copy->GetComponent<Shop::Customization::EmptyBundlePresenter>() : nullptr;
        if (!empty) {
            KLogger::LogError("CustomizationSectionPresenter: the template \"" + _emptyBundlePresenter +
                              "\" makes no placeholder");
            // A copy without the placeholder component is of no use and is removed, so a wrong
            // template does not leave objects behind.
            if (copy) {
                Engine::Object::Destroy(copy);
            }
            return;
        }
        empty->Initialize();
        _emptyPresenters[index] = empty;
        shown = &empty->transform();
    }
    // Both branches return when they fail, so shown is set here. Without a view the object stays
    // where it was created.
    if (_storeSectionView) {
        _storeSectionView->AddItem(*shown, slot);
    }
}

Engine::RectTransform* CustomizationSectionPresenter::GetBundleTransform(int slot) {
    if (slot < 0 || slot >= Shop::Customization::SlotCount) {
        return nullptr;
    }
    const auto index = static_cast<std::size_t>(slot);
    if (Shop::StoreBundlePresenter* tile = _bundlePresenterList[index]) {
        // Gives null if the tile's transform is not a RectTransform, so callers must check even
        // for a filled slot.
        return dynamic_cast<Engine::RectTransform*>(&tile->transform());
    }
    Shop::Customization::EmptyBundlePresenter* empty = _emptyPresenters[index].Get();
    return empty ? empty->GetViewTransform() : nullptr;
}

void CustomizationSectionPresenter::SetRemainTime(int slot, TimeSpan time) {
    Engine::RectTransform* tile = GetBundleTransform(slot);
    // A bad slot, an empty one and a tile without a timer all end up as null here, and the time is
    // dropped.
    if (auto* remain = tile ? tile->gameObject().GetComponent<IRemainTimePresenter>() : nullptr) {
        remain->UpdateRemainTime(time);
    }
}

std::shared_ptr<DataContainers::IStoreBundleData> CustomizationSectionPresenter::GetItem(const std::string& id) const {
    for (const auto& bundle : *_bundleDataList) {
        // Empty slots are null in the list and must be skipped before the id is read. The first
        // match wins, and a placeholder's bundle can be found too.
        if (bundle && bundle->GetId() == id) {
            return bundle;
        }
    }
    return nullptr;
}

void CustomizationSectionPresenter::SetBundleList(std::shared_ptr<Shop::BundleList> bundles) {
    if (!bundles) {
        return;
    }
    // Only the slots the list covers are changed. A list of two sets slots 0 and 1 and leaves slot
    // 2 as it was; entries past the last slot are ignored. A null entry within the list empties
    // its slot.
    for (std::size_t i = 0; i < bundles->size() && i < Slots; ++i) {
        SetBundleData((*bundles)[i], static_cast<int>(i));
    }
}

Engine::RectTransform* CustomizationSectionPresenter::GetTitleTransform() const {
    return _storeSectionView ? _storeSectionView->GetTitleTransform() : nullptr;
}

void CustomizationSectionPresenter::SetBlock(bool block) {
    if (_storeSectionView) {
        _storeSectionView->SetBlock(block);
    }
}

int CustomizationSectionPresenter::GetLineCount() const {
    return _storeSectionView ? _storeSectionView->GetLineCount() : 0;
}

void BuyCustomizationPresenter::Construct(View::IBuyCustomizationView& buyCustomizationView,
                                          Shop::IBuyWindowPresenter& buyWindowPresenter,
                                          Factory::IBuyInfoCellFactoryContainer& buyInfoCellFactoryContainer) {
    _buyCustomizationView = &buyCustomizationView;
    _buyWindowPresenter = &buyWindowPresenter;
    _buyInfoCellFactoryContainer = &buyInfoCellFactoryContainer;
}

void BuyCustomizationPresenter::CreateItem(Shop::IStoreBundleModel& model) {
    if (!_buyCustomizationView || !_buyInfoCellFactoryContainer) {
        return;
    }
    // A window opened again before its close was seen keeps one cell.
    Dispose();
    // Null when no factory takes the bundle. The window then opens without a cell, but its buttons
    // are still set up below.
    _buyInfoCellPresenter = _buyInfoCellFactoryContainer->CreateCell(model.GetData());
    // The cell interface is not itself a component, so the same object is kept a second time as a
    // MonoBehaviour. Casting null gives null.
    _buyInfoCellOwner = dynamic_cast<Engine::MonoBehaviour*>(_buyInfoCellPresenter);
    if (IBuyInfoCellPresenter* cell = Cell()) {
        cell->SetParent(_buyCustomizationView->GetCellHolder());
        cell->OnClose().Subscribe({this, &BuyCustomizationPresenter::CellClosed});
    }
    // Success leaves the OK button in place of the buy button, so each opening has to put them
    // back.
    _buyCustomizationView->ShowBuyButton();
    _buyCustomizationView->HideOkButton();
    _buyCustomizationView->StartBuyButtonAnimation();
}

void BuyCustomizationPresenter::Success() {
    if (IBuyInfoCellPresenter* cell = Cell()) {
        // The cell plays its purchase effects first; its use button follows at the end, after the
        // window has swapped its own buttons. Without a cell only the swap happens.
        cell->SetPurchased(true);
    }
    if (_buyCustomizationView) {
        // The glow is a child of the buy button and disappears with it. Its tween is rewound
        // later, by Dispose.
        _buyCustomizationView->HideBuyButton();
        _buyCustomizationView->ShowOkButton();
    }
    if (IBuyInfoCellPresenter* cell = Cell()) {
        cell->SetCanUse(true);
    }
}

void BuyCustomizationPresenter::Dispose() {
    if (IBuyInfoCellPresenter* cell = Cell()) {
        // Unsubscribed before the cell is disposed, so this presenter no longer hears from a cell
        // it has let go.
        cell->OnClose().Unsubscribe({this, &BuyCustomizationPresenter::CellClosed});
        cell->Dispose();
    }
    // With both cleared, a second Dispose finds no cell and only rewinds the glow again.
    _buyInfoCellPresenter = nullptr;
    _buyInfoCellOwner = nullptr;
    if (_buyCustomizationView) {
        _buyCustomizationView->StopBuyButtonGlowAnimation();
    }
}

void BuyCustomizationPresenter::CellClosed() {
    if (_buyWindowPresenter) {
        // Last step of a click on the use button: the cell raises its close event, and the window
        // it sits in closes.
        _buyWindowPresenter->CloseWindow();
    }
}

} // namespace VT::MainMenuClasses::Customization::Presenter

namespace VT::MainMenuClasses::Customization {

namespace {

constexpr const char* EmptyBundleTemplate = "Store/EmptyCustomizationBundle";
constexpr const char* BuyWindowName = "CustomizationBuyWindow";

void RegisterEmptyBundle() {
    // Registered under the name that the section presenter instantiates for an offer without
    // items.
    Engine::ObjectTemplates::Register(EmptyBundleTemplate, [](Engine::GameObject& root) {
        if (!root.GetComponent<Engine::RectTransform>()) {
            root.AddComponent<Engine::RectTransform>();
        }
        // A tile's place with nothing to buy: a dim frame that takes no taps.
        auto* frame = root.AddComponent<Engine::Image>();
        frame->setColor({0.0F, 0.0F, 0.0F, 0.35F});
        frame->setRaycastTarget(false);
        // SetBundleData looks for this component on the copy and rejects a template without it.
        root.AddComponent<Shop::Customization::EmptyBundlePresenter>();
    });
}

// The section's own face and presenter, on the section the offers' view already animates: one holder per slot
// in a row across its bundles' holder.
void AddSection(Engine::GameObject& section, Shop::StoreUnitInstaller& store, Shop::IBundleFactoryContainer& bundles) {
    auto* view = section.AddComponent<View::CustomizationSectionView>();
    view->_canvasGroup = section.GetComponent<Engine::CanvasGroup>();
    // An existing group is reused, so blocking acts on the same group the section already has. One
    // is added only where there is none, because SetBlock does nothing without it.
    if (!view->_canvasGroup.Get()) {
        view->_canvasGroup = section.AddComponent<Engine::CanvasGroup>();
    }
    Engine::Transform* holderNode = section.transform().Find("Bundles");
    Engine::GameObject& holder = holderNode ? holderNode->gameObject() : Engine::CreateUIChild(section, "Bundles");
    auto* row = holder.GetComponent<Engine::HorizontalLayoutGroup>();
    if (!row) {
        row = holder.AddComponent<Engine::HorizontalLayoutGroup>();
    }
    row->setSpacing(Shop::SectionSpacing);
    row->setChildAlignment(Engine::TextAnchor::MiddleCenter);
    // The row only positions its children. With control and expansion off, each slot keeps the
    // tile size given below, however many of them are filled.
    row->setChildControlWidth(false);
    row->setChildControlHeight(false);
    row->setChildForceExpandWidth(false);
    row->setChildForceExpandHeight(false);
    for (int slot = 0; slot < Shop::Customization::SlotCount; ++slot) {
        Engine::GameObject& place = Engine::CreateUIChild(holder, "Slot" + std::to_string(slot));
        Engine::RectOf(place).setSizeDelta(Shop::TileSize);
        // The view reaches a holder by slot number, so the loop index and the array index must
        // agree.
        view->_itemsHolder[static_cast<std::size_t>(slot)] = &Engine::RectOf(place);
    }
    // The section's background stands in as its title area. Without one the title transform stays
    // unset.
    if (Engine::Transform* background = section.transform().Find("Background")) {
        view->_titleRectTransform = dynamic_cast<Engine::RectTransform*>(background);
    }
    auto* presenter = section.AddComponent<Presenter::CustomizationSectionPresenter>();
    // Set while the section is being built, before any bundle can ask for a placeholder.
    presenter->_emptyBundlePresenter = EmptyBundleTemplate;
    presenter->Construct(*view, bundles);
    // One object fills both parameters.
    store.SetCustomizationSection(*presenter, *presenter);
}

// The buy window's content: the cell's holder over the window's buy button, which glows while it waits, and an
// OK button that takes its place after the purchase.
void AddBuyContent(Shop::BuyWindowPresenter& window, Factory::IBuyInfoCellFactoryContainer& buyCells) {
    Engine::GameObject& object = window.gameObject();
    auto* view = object.AddComponent<View::BuyCustomizationView>();
    Engine::GameObject& cells = Engine::StretchOverParent(Engine::CreateUIChild(object, "CellHolder"));
    // First among the children, so the cell is drawn behind the window's buttons and does not
    // cover them.
    cells.transform().SetSiblingIndex(0);
    view->_cellHolder = &cells.transform();
    // The button belongs to the existing window and may be absent. The view then has no glow, and
    // starting its animation does nothing.
    if (Engine::Transform* buy = object.transform().Find("BuyButton")) {
        view->_buyButton = &buy->gameObject();
        Engine::GameObject& glow = Engine::StretchOverParent(Engine::CreateUIChild(buy->gameObject(), "Glow"));
        // The glow lies over the whole button and would otherwise catch its taps.
        glow.AddComponent<Engine::Image>()->setRaycastTarget(false);
        view->_buyButtonGlow = glow.AddComponent<Engine::CanvasGroup>();
    }
    Engine::GameObject& ok = Engine::CreateUIChild(object, "OkButton");
    ok.AddComponent<Engine::Image>();
    // The listener holds a reference that is resolved on the click, so it does nothing once the
    // window is gone.
    ok.AddComponent<Engine::Button>()->onClick().AddListener([live = Engine::Ref<Shop::BuyWindowPresenter>(&window)] {
        if (Shop::BuyWindowPresenter* presenter = live.Get()) {
            presenter->CloseWindow();
        }
    });
    // Hidden until Success shows it in place of the buy button.
    ok.SetActive(false);
    view->_okButton = &ok;
    object.AddComponent<Presenter::BuyCustomizationPresenter>()->Construct(*view, window, buyCells);
}

} // namespace

// Adds new components and children on each call without looking for earlier ones, so one call per
// canvas is expected. The buy cell factories come from the caller.
void AddCustomizationShop(Engine::GameObject& menuCanvas, Factory::IBuyInfoCellFactoryContainer& buyCells) {
    auto* unit = menuCanvas.GetComponentInChildren<Shop::StoreUnit>(true);
    auto* store = unit ? unit->gameObject().GetComponent<Shop::StoreUnitInstaller>() : nullptr;
    auto* bundles = unit ? unit->gameObject().GetComponent<Shop::BundleFactoryContainer>() : nullptr;
    Engine::Transform* section = nullptr;
    // There is no break, so with several matches the last one is used. The window search below
    // works the same way among windows of the right name.
    for (auto* view : menuCanvas.GetComponentsInChildren<Shop::Customization::DailyOfferInterfaceView>(true)) {
        section = &view->transform();
    }
    Shop::BuyWindowPresenter* window = nullptr;
    for (auto* buy : menuCanvas.GetComponentsInChildren<Shop::BuyWindowPresenter>(true)) {
        if (buy->gameObject().name() == BuyWindowName) {
            window = buy;
        }
    }
    // All four parts are checked before anything is added, so a canvas that lacks one is left as
    // it was.
    if (!store || !bundles || !section || !window) {
        KLogger::LogError("AddCustomizationShop: the menu canvas has no store with customization offers");
        return;
    }
    // The template is registered before the section that refers to it by name is built.
    RegisterEmptyBundle();
    AddSection(section->gameObject(), *store, *bundles);
    AddBuyContent(*window, buyCells);
}

} // namespace VT::MainMenuClasses::Customization
