/*
 * Runs the item information window and builds its scene objects, cells included. Opening it with
 * an item makes the presenter fetch the player's items of the same slot from the model, have them
 * sorted, and pass them to the scroll controller, which keeps a separate set of cells per slot
 * type and asks a chain of factories when it needs another cell. The cell that the row selects
 * becomes the current cell, and the window reacts to the use, next and previous events of that one
 * cell. Closing empties the cells but keeps them for the next opening. AddInfoWindow does the
 * assembly: it registers the cell templates, creates the components, fills the installer's
 * references and hands the installer to the context.
 */
#include "menu/customization/InfoWindow.h"

#include "core/util/KLogger.h"
#include "data/adapter/IRegistryDataAdapter.h"
#include "data/localization/Localization.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectTemplates.h"
#include "engine/core/Transform.h"
#include "engine/di/DiContainer.h"
#include "engine/di/DiContext.h"
#include "engine/render/ParticleSystem.h"
#include "engine/resources/Resources.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiChild.h"
#include "engine/ui/UiLayout.h"
#include "menu/cards/collection/CardGrid.h"
#include "menu/customization/BuyInfoCell.h"
#include "menu/customization/SkinTints.h"
#include "menu/customization/podium/Podium.h"
#include "menu/customization/podium/PodiumUnit.h"
#include "menu/shell/StateEventDispatcher.h"
#include "menu/shell/widgets/CustomScrollPositionController.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <tuple>
#include <utility>

namespace VT::MainMenuClasses::Customization::Model {

using DataContainers::Customization::SlotType;

// The item last given to SetData serves here only as the source of the slot type, so SetData has
// to come first; without an item or a helper the result is an empty list.
std::vector<SkinItem> InfoWindowModel::GetAllAvailableBaseSkins() {
    std::vector<SkinItem> items;
    if (!_skinServerData || !_customizationHelper) {
        return items;
    }
    const SlotType slot = _skinServerData->GetSlot();
    items = slot == SlotType::Body ? _customizationHelper->ListPlayerBaseSkins()
                                   : _customizationHelper->ListPlayerItemsOfType(slot);
    // Removes null entries and items of other slots. The null test stands first, so GetSlot is not
    // called on a null item, and the comparators in Sort rely on this filter because they
    // dereference without checking.
    std::erase_if(items, [slot](const SkinItem& item) { return !item || item->GetSlot() != slot; });
    return items;
}

void InfoWindowModel::Sort(std::vector<SkinItem>& items, SortMode mode) {
    using MainMenuClasses::View::BaseItemClasses::CultureCompare;
    switch (mode) {
    case SortMode::Rarity:
        std::sort(items.begin(), items.end(), [](const SkinItem& a, const SkinItem& b) {
            // Lower rarity values come first, and the id decides between items of equal rarity, so
            // the result does not depend on the order in which the items arrived.
            if (a->GetRarity() != b->GetRarity()) {
                return a->GetRarity() < b->GetRarity();
            }
            return CultureCompare(a->GetId(), b->GetId()) < 0;
        });
        break;
    case SortMode::Name: {
        // Each name once; an item without a meta record has none and goes last.
        std::vector<std::pair<SkinItem, std::optional<std::string>>> named;
        named.reserve(items.size());
        for (SkinItem& item : items) {
            const auto meta = _registryDataAdapter ? _registryDataAdapter->GetSkinMetaData(item->GetId()) : nullptr;
            if (!meta) {
                KLogger::LogError("InfoWindowModel: no meta record for \"" + item->GetId() + "\"");
            }
            // The item is moved out of the input list here, so its id had to be read above, and
            // the list holds emptied entries until the loop after the sort writes them back.
            named.emplace_back(std::move(item),
                               meta ? std::optional<std::string>(Localization::GetText(meta->GetNameId()))
                                    : std::nullopt);
        }
        // The sort is stable so that items with equal names, and those with no name, keep the
        // order they came in. For example, Fox, a nameless item and Bear become Bear, Fox and the
        // nameless item.
        std::stable_sort(named.begin(), named.end(), [](const auto& a, const auto& b) {
            // Settles the pairs in which one side has no name. After it, both sides have a name or
            // neither has; the test of a.second below then covers both dereferences, and two
            // nameless items compare as equal.
            if (a.second.has_value() != b.second.has_value()) {
                return a.second.has_value();
            }
            return a.second && CultureCompare(*a.second, *b.second) < 0;
        });
        for (std::size_t i = 0; i < named.size(); ++i) {
            items[i] = std::move(named[i].first);
        }
        break;
    }
    case SortMode::UnlockedAt: {
        // Searches the inventory from the start on each call and returns the time of the first
        // entry with this id. The return type is deduced from both return statements, so the
        // fallback has to be of the same type as UnlockedAt.
        const auto unlockedAt = [this](const SkinItem& item) {
            if (_playerClientDataAdapter) {
                for (const auto& entry : _playerClientDataAdapter->Inventory().Value()) {
                    if (entry && entry->ItemId == item->GetId()) {
                        return entry->UnlockedAt;
                    }
                }
            }
            // An item with no inventory entry gets the largest time and so sorts last: times 50,
            // none and 20 come out as 20, 50, none.
            return std::numeric_limits<std::int64_t>::max();
        };
        std::sort(items.begin(), items.end(),
                  [&unlockedAt](const SkinItem& a, const SkinItem& b) { return unlockedAt(a) < unlockedAt(b); });
        break;
    }
    case SortMode::START:
    case SortMode::END:
        break;
    }
}

} // namespace VT::MainMenuClasses::Customization::Model

namespace VT::MainMenuClasses::Customization::View {

void InfoWindowView::Awake() {
    _windowAnimator = GetComponent<Shell::IWindowAnimator>();
}

void InfoWindowView::Show() {
    if (Engine::GameObject* content = _content.Get()) {
        content->SetActive(true);
    }
    if (Engine::CanvasGroup* group = _canvasGroup.Get()) {
        group->setBlocksRaycasts(true);
        group->setInteractable(true);
    }
    if (_windowAnimator) {
        _windowAnimator->ShowWindow();
    }
}

void InfoWindowView::Hide() {
    // Runs the steps of Show the other way round: the animator reports its hide state while the
    // content is still active, then the pointer is let through, and the content is switched off
    // last.
    if (_windowAnimator) {
        _windowAnimator->HideWindow();
    }
    if (Engine::CanvasGroup* group = _canvasGroup.Get()) {
        group->setBlocksRaycasts(false);
        group->setInteractable(false);
    }
    if (Engine::GameObject* content = _content.Get()) {
        content->SetActive(false);
    }
}

void InfoWindowAnimator::Awake() {
    _stateEventDispatcher = GetComponent<Shell::StateEventDispatcher>();
}

// Remembers where the content rests in the layout. ShowWindow starts the slide at an offset from
// this point and ends it here, so the position is taken before the first slide moves the content.
void InfoWindowAnimator::Start() {
    if (Engine::RectTransform* content = _contentTransform.Get()) {
        _contentPosition = content->anchoredPosition();
    }
}

void InfoWindowAnimator::OnDestroy() {
    // Both sequences may still be unset, hence the check. The show sequence is built without
    // automatic killing, so a finished one still exists and has to be ended here with its owner.
    for (auto* sequence : {&_showSequence, &_hideSequence}) {
        if (*sequence) {
            (*sequence)->Kill();
        }
    }
}

void InfoWindowAnimator::OnStateEnter(const std::string& name) {
    if (Shell::StateEventDispatcher* dispatcher = _stateEventDispatcher.Get()) {
        dispatcher->OnStateEnter(name);
    }
}

void InfoWindowAnimator::OnStateExit(const std::string& name) {
    if (Shell::StateEventDispatcher* dispatcher = _stateEventDispatcher.Get()) {
        dispatcher->OnStateExit(name);
    }
}

// Reports the show state as entered at once and as left when the tweens complete. The sequence is
// built on the first call and replayed by Restart on later ones.
void InfoWindowAnimator::ShowWindow() {
    OnStateEnter(ShowState);
    if (!_showSequence) {
        Engine::CanvasGroup* window = _windowCanvasGroup.Get();
        Engine::Image* front = _frontBackgroundImage.Get();
        Engine::RectTransform* content = _contentTransform.Get();
        // The starting look is put in place before the sequence first plays, because the tweens
        // run from the current values to the targets given.
        if (window) {
            window->setAlpha(0.0F);
        }
        if (front) {
            Engine::Color color = front->color();
            color.a = 0.0F;
            front->setColor(color);
        }
        if (content) {
            content->setAnchoredPosition({_contentPosition.x, _contentPosition.y + SlideFrom});
        }
        _showSequence = Engine::Tweens::NewSequence();
        if (window) {
            _showSequence->Append(Engine::Tweens::FadeTo(*window, 1.0F, _duration));
        }
        if (front) {
            // Joined tweens run alongside the one appended before them, so fade, background and
            // slide share one time span of _duration. A part that is not set is left out of the
            // sequence.
            _showSequence->Join(Engine::Tweens::FadeTo(*front, FrontBackgroundAlpha, _duration));
        }
        if (content) {
            _showSequence->Join(Engine::Tweens::AnchorPosTo(*content, _contentPosition, _duration));
        }
        // Keeps the sequence alive after it completes; otherwise the pointer kept for the next
        // call would refer to a killed sequence.
        _showSequence->SetAutoKill(false);
        // The callback holds a checked reference instead of a plain pointer, so it does nothing if
        // the animator is gone by the time it runs.
        _showSequence->OnComplete([self = Engine::Ref<InfoWindowAnimator>(this)] {
            if (InfoWindowAnimator* live = self.Get()) {
                live->OnStateExit(ShowState);
            }
        });
        _showSequence->Pause();
    }
    _showSequence->Restart();
}

void InfoWindowAnimator::ShowWindowImmediately() {
    OnStateEnter(ShowState);
    OnStateExit(ShowState);
}

void InfoWindowAnimator::HideWindow() {
    OnStateEnter(HideState);
    if (Engine::CanvasGroup* window = _windowCanvasGroup.Get()) {
        window->setAlpha(0.0F);
    }
    OnStateExit(HideState);
}

} // namespace VT::MainMenuClasses::Customization::View

namespace VT::MainMenuClasses::Customization::Factory {

// Walks the chain of factories: one that does not handle the slot type hands the request to its
// successor, and the last one answers null. For an emote, for instance, the request travels on
// until a factory whose CanHandle accepts emotes builds the cell.
Presenter::IInfoCellPresenter* InfoCellFactory::CreateCell(DataContainers::Customization::SlotType slot) {
    if (!CanHandle(slot)) {
        InfoCellFactory* next = _nextFactory.Get();
        return next ? next->CreateCell(slot) : nullptr;
    }
    Engine::GameObject* cell = _container ? _container->InstantiateTemplate(_cellTemplate) : nullptr;
    auto* presenter = cell ? cell->GetComponent<Presenter::InfoCellPresenter>() : nullptr;
    if (!presenter) {
        KLogger::LogError("InfoCellFactory: the template \"" + _cellTemplate + "\" makes no information cell");
        // An object that came out without the expected presenter is destroyed, or it would stay in
        // the scene with nobody holding it. The caller gets null.
        if (cell) {
            Engine::Object::Destroy(cell);
        }
    }
    return presenter;
}

void InfoCellFactoryContainer::Construct(BodyInfoCellFactory& bodyInfoCellFactory,
                                         WeaponInfoCellFactory& weaponInfoCellFactory,
                                         EmoteInfoCellFactory& emoteInfoCellFactory) {
    SetFactory(bodyInfoCellFactory);
    SetFactory(weaponInfoCellFactory);
    SetFactory(emoteInfoCellFactory);
}

Presenter::IInfoCellPresenter* InfoCellFactoryContainer::CreateCell(DataContainers::Customization::SlotType slot) {
    InfoCellFactory* head = _factory.Get();
    return head ? head->CreateCell(slot) : nullptr;
}

} // namespace VT::MainMenuClasses::Customization::Factory

namespace VT::MainMenuClasses::Customization::Presenter {

// Saves the base's current cell list under the slot type it belongs to. The base's list can grow
// after a save, so the copy is renewed before each use of the map. Before the first SetSlotType
// there is no slot to file the cells under.
void InfoWindowScrollController::KeepCells() {
    if (_slotSet) {
        _cellsBySlots[_slotType] = cells();
    }
}

// Swaps the row's cells for those of another slot type. With three body cells in use, a change to
// weapons files the three under Body and gives the base the weapon list, which is empty the first
// time; going back to Body returns the same three cells.
void InfoWindowScrollController::SetSlotType(DataContainers::Customization::SlotType slot) {
    KeepCells();
    _slotType = slot;
    _slotSet = true;
    SetCells(_cellsBySlots[slot]);
}

void InfoWindowScrollController::SetUsedSkin(const SkinItem& item) {
    // Remembered as well as passed on, because cells created later take it from here in
    // CreateCell. Cells kept for other slot types are told too, so they are up to date when their
    // slot is shown again.
    _usedSkin = item;
    KeepCells();
    for (const auto& [slot, list] : _cellsBySlots) {
        for (ICellPresenter<SkinItem>* cell : list) {
            static_cast<IInfoCellPresenter*>(cell)->SetUsedSkin(item);
        }
    }
}

void InfoWindowScrollController::Dispose() {
    // Empties and hides the cells without destroying them, so the next opening can fill them
    // again. The cells of other slot types are not in this list.
    for (ICellPresenter<SkinItem>* cell : cells()) {
        cell->SetData(nullptr);
        cell->SetVisible(false);
    }
    ForgetSelection();
}

std::size_t InfoWindowScrollController::CellCount() {
    KeepCells();
    std::size_t count = 0;
    for (const auto& [slot, list] : _cellsBySlots) {
        count += list.size();
    }
    return count;
}

ICellPresenter<SkinItem>* InfoWindowScrollController::CreateCell() {
    // The slot type set last decides which kind of cell is made, so SetSlotType has to run before
    // the base is given data that makes it ask for cells.
    IInfoCellPresenter* cell = _infoCellFactoryContainer ? _infoCellFactoryContainer->CreateCell(_slotType) : nullptr;
    if (!cell) {
        // The base lays out whatever it gets; a stand-in that never shows keeps it going.
        static struct : IInfoCellPresenter {
            Engine::Event<void(const SkinItem&)> used;
            Engine::Event<void()> next, previous;
            SkinItem none;
            Engine::Event<void(const SkinItem&)>& OnUsed() override { return used; }
            Engine::Event<void()>& OnGoNext() override { return next; }
            Engine::Event<void()>& OnGoPrevious() override { return previous; }
            void SetUsedSkin(const SkinItem&) override {}
            bool IsVisible() const override { return false; }
            void SetVisible(bool) override {}
            bool IsFirst() const override { return false; }
            void SetFirst(bool) override {}
            bool IsLast() const override { return false; }
            void SetLast(bool) override {}
            bool CanChangeCell() const override { return false; }
            void SetCanChangeCell(bool) override {}
            const SkinItem& GetData() const override { return none; }
            void SetData(const SkinItem&) override {}
            void SetParent(Engine::Transform*) override {}
            void UpdatePosition(float) override {}
            void Destroy() override {}
        } nothing;
        // One static object answers every failed request, so the same pointer can appear in the
        // list more than once. It keeps no state from its setters, and its Destroy does nothing,
        // which lets the base treat it like other cells.
        return &nothing;
    }
    cell->SetUsedSkin(_usedSkin);
    return cell;
}

void InfoWindowPresenter::Construct(Model::IInfoWindowModel& infoWindowModel, View::IInfoWindowView& infoWindowView,
                                    IInfoWindowScrollController& infoWindowScrollController) {
    _infoWindowModel = &infoWindowModel;
    _infoWindowView = &infoWindowView;
    _infoWindowScrollController = &infoWindowScrollController;
    _infoWindowView->OnCloseButtonClicked().Subscribe({this, &InfoWindowPresenter::Hide});
    _infoWindowScrollController->OnItemSelected().Subscribe({this, &InfoWindowPresenter::ItemSelectedHandler});
}

void InfoWindowPresenter::OnDestroy() {
    // Lets go of the current cell first, which removes the three handlers placed on it. The checks
    // that follow cover a presenter that is destroyed before Construct has run.
    SetCurrentCell(nullptr);
    if (_infoWindowView) {
        _infoWindowView->OnCloseButtonClicked().Unsubscribe({this, &InfoWindowPresenter::Hide});
    }
    if (_infoWindowScrollController) {
        _infoWindowScrollController->OnItemSelected().Unsubscribe({this, &InfoWindowPresenter::ItemSelectedHandler});
    }
}

void InfoWindowPresenter::Show(const SkinItem& item) {
    if (!item || !_infoWindowModel) {
        return;
    }
    _infoWindowModel->SetData(item);
    std::vector<SkinItem> items = _infoWindowModel->GetAllAvailableBaseSkins();
    _infoWindowModel->Sort(items, _sortMode);
    IInfoWindowScrollController& scroll = *_infoWindowScrollController;
    scroll.SetCellHolder(_infoWindowView->GetCellHolder());
    // Slot type and used item go in before the data: filling the row can create cells, and
    // CreateCell reads both. The other way round, new cells would be of the kind shown last.
    scroll.SetSlotType(item->GetSlot());
    scroll.SetUsedSkin(_usedSkin);
    scroll.SetData(std::move(items));
    scroll.SetCanScroll(true);
    // Brings the row to the requested item after it has its data and before the view appears, so
    // the window opens on that item and not on the previous selection.
    scroll.ScrollTo(item, 0.0F);
    _infoWindowView->Show();
}

void InfoWindowPresenter::Hide() {
    if (!_infoWindowView) {
        return;
    }
    // The view closes first, then the cell's handlers are removed while the cell still holds its
    // item, and only then are the cells emptied. Listeners of the hide event run last and find the
    // window already cleared.
    _infoWindowView->Hide();
    SetCurrentCell(nullptr);
    _infoWindowScrollController->Dispose();
    _onHide.Invoke();
}

void InfoWindowPresenter::ItemSelectedHandler(ICellPresenter<SkinItem>* cell) {
    auto* info = dynamic_cast<IInfoCellPresenter*>(cell);
    // A repeated selection of the current cell changes nothing. A null cell, or one of another
    // type, does not stop here and leaves the window without a current cell.
    if (info && info == CurrentCell()) {
        return;
    }
    SetCurrentCell(info);
}

// Moves the window's three handlers from the old cell to the new one, so a click in a cell that
// has scrolled away has no effect here. Null is allowed and just detaches the old cell.
void InfoWindowPresenter::SetCurrentCell(IInfoCellPresenter* cell) {
    if (IInfoCellPresenter* current = CurrentCell()) {
        current->OnUsed().Unsubscribe({this, &InfoWindowPresenter::CellUsed});
        current->OnGoNext().Unsubscribe({this, &InfoWindowPresenter::GoNext});
        current->OnGoPrevious().Unsubscribe({this, &InfoWindowPresenter::GoPrevious});
    }
    _currentCell = cell;
    // The cell interface does not derive from MonoBehaviour, so the owning component is found by a
    // runtime cast; it is null for a null cell and for one that is no component.
    _currentCellOwner = dynamic_cast<Engine::MonoBehaviour*>(cell);
    if (_currentCell) {
        _currentCell->OnUsed().Subscribe({this, &InfoWindowPresenter::CellUsed});
        _currentCell->OnGoNext().Subscribe({this, &InfoWindowPresenter::GoNext});
        _currentCell->OnGoPrevious().Subscribe({this, &InfoWindowPresenter::GoPrevious});
    }
}

void InfoWindowPresenter::GoNext() {
    _infoWindowScrollController->ScrollToNext();
}

void InfoWindowPresenter::GoPrevious() {
    _infoWindowScrollController->ScrollToPrevious();
}

} // namespace VT::MainMenuClasses::Customization::Presenter

namespace VT::MainMenuClasses::Customization::Installer {

void InfoWindowInstaller::InstallBindings() {
    Engine::DiContainer& c = Container();
    // These interfaces are served by components on the object that asks, so a single binding gives
    // each cell its own model, views and handlers instead of sharing one set.
    c.Bind<Model::IInfoWindowModel>().FromComponentOnAsker();
    c.Bind<Model::IInfoCellModel>().FromComponentOnAsker();
    c.Bind<View::IInfoWindowView>().FromComponentOnAsker();
    c.Bind<View::IInfoCellView>().FromComponentOnAsker();
    c.Bind<View::IInfoCellPagesView>().FromComponentOnAsker();
    c.Bind<View::ISkinInfoView>().FromComponentOnAsker();
    c.Bind<View::ISkinButtonsView>().FromComponentOnAsker();
    c.Bind<View::ISkinModelView>().FromComponentOnAsker();
    c.Bind<Presenter::IInfoCellPagesHandler>().FromComponentOnAsker();
    c.Bind<Presenter::IInfoCellContentHandler>().FromComponentOnAsker();
    c.Bind<Model::IBuyInfoCellModel>().FromComponentOnAsker();
    c.Bind<View::IBuyInfoCellView>().FromComponentOnAsker();
    if (auto* buyFactories = _buyFactoryContainer.Get()) {
        c.Bind<Factory::IBuyInfoCellFactoryContainer>().FromInstance(*buyFactories);
    }
    if (auto* body = _bodyBuyFactory.Get()) {
        c.Bind<Factory::BodyBuyInfoCellFactory>().FromInstance(*body);
    }
    if (auto* weapon = _weaponBuyFactory.Get()) {
        c.Bind<Factory::WeaponBuyInfoCellFactory>().FromInstance(*weapon);
    }
    if (auto* emote = _emoteBuyFactory.Get()) {
        c.Bind<Factory::EmoteBuyInfoCellFactory>().FromInstance(*emote);
    }
    if (auto* presenter = _presenter.Get()) {
        c.Bind<Presenter::ICustomizationInfoWindowPresenter>().FromInstance(*presenter);
    }
    if (auto* scroll = _scrollController.Get()) {
        c.Bind<Presenter::IInfoWindowScrollController>().FromInstance(*scroll);
    }
    if (auto* factories = _factoryContainer.Get()) {
        c.Bind<Factory::IInfoCellFactoryContainer>().FromInstance(*factories);
    }
    if (auto* body = _bodyFactory.Get()) {
        c.Bind<Factory::BodyInfoCellFactory>().FromInstance(*body);
    }
    if (auto* weapon = _weaponFactory.Get()) {
        c.Bind<Factory::WeaponInfoCellFactory>().FromInstance(*weapon);
    }
    if (auto* emote = _emoteFactory.Get()) {
        c.Bind<Factory::EmoteInfoCellFactory>().FromInstance(*emote);
    }
}

} // namespace VT::MainMenuClasses::Customization::Installer

// The window's and its cells' scene objects.
namespace VT::MainMenuClasses::Customization::InfoWindowAssembly {

namespace {

using DataContainers::Customization::SlotType;
using DataContainers::Meta::Customization::SkinFeature;

constexpr const char* CardViewResourcesPath = "DataContainers/Server/Store/SkinCardViewResources";
constexpr Engine::Vector2 CellSize{640.0F, 900.0F};

Engine::Text* AddLabel(Engine::GameObject& parent, const std::string& name) {
    auto* label = Engine::CreateUIChild(parent, name).AddComponent<Engine::Text>();
    label->setRaycastTarget(false);
    return label;
}

Engine::Button& AddButton(Engine::GameObject& parent, const std::string& name) {
    Engine::GameObject& object = Engine::CreateUIChild(parent, name);
    object.AddComponent<Engine::Image>();
    return *object.AddComponent<Engine::Button>();
}

Engine::CanvasGroup& AddPage(Engine::GameObject& cell, const std::string& name) {
    Engine::GameObject& page = Engine::StretchOverParent(Engine::CreateUIChild(cell, name));
    return *page.AddComponent<Engine::CanvasGroup>();
}

// The information page's texts and rarity art; a buy cell also names the item in its header. An emote has no
// special features, so its page lists none.
void AddInfoViews(Engine::GameObject& root, Engine::GameObject& page, SlotType slot, bool header) {
    auto resources = Engine::Resources::Load<DataContainers::SkinCardViewResources>(CardViewResourcesPath);
    Engine::Image* background = Engine::CreateUIChild(page, "RarityBackground").AddComponent<Engine::Image>();
    Engine::Text* name = AddLabel(page, "Name");
    Engine::Image* icon = Engine::CreateUIChild(page, "RarityIcon").AddComponent<Engine::Image>();
    Engine::Text* rarity = AddLabel(page, "Rarity");
    Engine::Text* description = AddLabel(page, "Description");
    // With a header, the name and the rarity background appear twice, on the page and at the top,
    // so the view takes lists; the icon, the rarity text and the description have one place each.
    if (header) {
        auto* info = root.AddComponent<View::SkinMultiInfoView>();
        info->_skinCardViewResources = std::move(resources);
        Engine::GameObject& top = Engine::CreateUIChild(root, "Header");
        info->_nameTexts = {name, AddLabel(top, "Name")};
        info->_rarityBackgroundImages = {background,
                                         Engine::CreateUIChild(top, "RarityBackground").AddComponent<Engine::Image>()};
        info->_rarityIconImages = {icon};
        info->_rarityTexts = {rarity};
        info->_descriptionText = description;
    } else {
        auto* info = root.AddComponent<View::SkinInfoView>();
        info->_skinCardViewResources = std::move(resources);
        info->_rarityBackgroundImage = background;
        info->_nameText = name;
        info->_rarityIconImage = icon;
        info->_rarityText = rarity;
        info->_descriptionText = description;
    }

    if (slot == SlotType::Emote) {
        // The content handler requires a feature list presenter, so an emote cell gets an empty
        // one and not none at all.
        root.AddComponent<Presenter::EmptySkinFeatureListPresenter>();
        return;
    }
    Engine::GameObject& features = Engine::CreateUIChild(page, "Features");
    auto* featureList = root.AddComponent<View::SkinFeatureListView>();
    // Creates a mark for each of the five features and leaves it hidden; the pairs of feature and
    // mark stored in the list let the view find the mark that belongs to a feature.
    for (const SkinFeature feature :
         {SkinFeature::Recolor, SkinFeature::Vfx, SkinFeature::Animation, SkinFeature::Sound, SkinFeature::Effect}) {
        Engine::GameObject& mark =
            Engine::CreateUIChild(features, "Feature" + std::to_string(static_cast<int>(feature)));
        mark.AddComponent<Engine::Image>()->setRaycastTarget(false);
        mark.SetActive(false);
        featureList->_items.push_back({feature, &mark});
    }
    root.AddComponent<Presenter::SkinFeatureListPresenter>();
}

// A body or weapon on the stage given, an emote as its icon.
void AddModelView(Engine::GameObject& root, SlotType slot,
                  const Engine::Ref<MainMenu::Podium::Presenter::PodiumPresenter>& stage) {
    if (slot == SlotType::Emote) {
        root.AddComponent<View::SpriteSkinModelView>()->_image =
            Engine::CreateUIChild(root, "Icon").AddComponent<Engine::Image>();
        return;
    }
    auto* model = root.AddComponent<View::MannequinSkinModelView>();
    model->_contentMode = slot == SlotType::Body ? MainMenu::Podium::Presenter::ContentMode::CHARACTER_IN_PREVIEW
                                                 : MainMenu::Podium::Presenter::ContentMode::WEAPON_IN_PREVIEW;
    // The stage may be missing, in which case the model view is left without a podium. The same
    // presenter is passed twice because it fills both roles that SetPodium asks for.
    if (auto* podium = stage.Get()) {
        model->SetPodium(*podium, *podium);
    }
}

void AddUseButtons(Engine::GameObject& root) {
    auto* buttons = root.AddComponent<View::SkinButtonsView>();
    Engine::Button& use = AddButton(root, "Use");
    use.onClick().AddListener({buttons, &View::SkinButtonsView::HandleUseButtonClick});
    buttons->_useButton = &use;
    Engine::GameObject& inUse = Engine::CreateUIChild(root, "InUse");
    inUse.AddComponent<Engine::Image>()->setRaycastTarget(false);
    inUse.SetActive(false);
    buttons->_inUseButton = &inUse;
}

Engine::GameObject& CellRoot(Engine::GameObject& root) {
    if (!root.GetComponent<Engine::RectTransform>()) {
        root.AddComponent<Engine::RectTransform>();
    }
    Engine::RectOf(root).setSizeDelta(CellSize);
    root.AddComponent<Model::InfoCellModel>();
    return root;
}

// One cell template: a tintable body cell opens on its tints page with the tint row; the others have the
// information page only and keep their one item in a single-item selector.
void BuildCell(Engine::GameObject& root, SlotType slot,
               const Engine::Ref<MainMenu::Podium::Presenter::PodiumPresenter>& stage) {
    CellRoot(root);
    auto* pages = root.AddComponent<View::InfoCellPagesView>();
    if (slot == SlotType::Body) {
        Engine::CanvasGroup& tintsPage = AddPage(root, "TintsPage");
        // Added before the information page on purpose: the pages handler counts on tints at index
        // 0 and information at index 1.
        pages->_pages.emplace_back(&tintsPage);
        AddSkinTintRow(root, tintsPage.gameObject());
        root.AddComponent<Presenter::TintableInfoCellPagesHandler>();
    } else {
        root.AddComponent<Presenter::SingleSkinTintSelector>();
        root.AddComponent<Presenter::CommonInfoCellPagesHandler>();
    }
    Engine::CanvasGroup& infoPage = AddPage(root, "InfoPage");
    pages->_pages.emplace_back(&infoPage);
    AddInfoViews(root, infoPage.gameObject(), slot, false);
    AddModelView(root, slot, stage);
    AddUseButtons(root);

    auto* view = root.AddComponent<View::InfoCellView>();
    Engine::Button& next = AddButton(root, "Next");
    next.onClick().AddListener({view, &View::InfoCellView::HandleNextButtonClick});
    view->_nextButton = &next.gameObject();
    Engine::Button& previous = AddButton(root, "Previous");
    previous.onClick().AddListener({view, &View::InfoCellView::HandlePreviousButtonClick});
    view->_previousButton = &previous.gameObject();

    root.AddComponent<Presenter::InfoCellContentHandler>();
    auto* presenter = root.AddComponent<Presenter::InfoCellPresenter>();
    // The range is as wide as the distance between cells, 0.4, and excludes its ends, so two cells
    // are not inside together. Halfway through a move the cells stand at 0.3 and 0.7 and neither
    // shows its model; at rest the one at 0.5 does.
    presenter->_visibilityMinBorder = 0.3F;
    presenter->_visibilityMaxBorder = 0.7F;
}

// A buy cell template: the item's page, the purchased label with its effect, and the use button, hidden until
// the purchase succeeds.
void BuildBuyCell(Engine::GameObject& root, SlotType slot,
                  const Engine::Ref<MainMenu::Podium::Presenter::PodiumPresenter>& stage) {
    CellRoot(root);
    root.AddComponent<Model::BuyInfoCellModel>();
    // The store shows the buy window with the customization window closed, so the cell brings its own picture
    // of the stage its model is put on; the stage renders while the cell shows.
    if (slot != SlotType::Emote && stage.Get()) {
        auto* picture =
            Engine::StretchOverParent(Engine::CreateUIChild(root, "Podium")).AddComponent<Engine::RawImage>();
        MainMenu::Podium::AddPodiumViewer(*picture, MainMenu::Podium::Presenter::PodiumType::Solo, true);
    }
    AddInfoViews(root, Engine::StretchOverParent(Engine::CreateUIChild(root, "InfoPage")), slot, true);
    AddModelView(root, slot, stage);
    AddUseButtons(root);
    root.GetComponent<View::SkinButtonsView>()->HideUseButton();
    auto* view = root.AddComponent<View::BuyInfoCellView>();
    Engine::GameObject& purchased = Engine::CreateUIChild(root, "Purchased");
    AddLabel(purchased, "Text");
    purchased.SetActive(false);
    view->_purchasedText = &Engine::RectOf(purchased);
    view->_purchasedEffect = Engine::CreateUIChild(root, "PurchasedEffect").AddComponent<Engine::ParticleSystem>();
    root.AddComponent<Presenter::BuyInfoCellPresenter>();
}

void RegisterCellTemplates(const Engine::Ref<MainMenu::Podium::Presenter::PodiumPresenter>& stage) {
    const std::tuple<const char*, const char*, SlotType> templates[] = {
        {InfoCellTemplates::BodyCell, InfoCellTemplates::BodyBuyCell, SlotType::Body},
        {InfoCellTemplates::WeaponCell, InfoCellTemplates::WeaponBuyCell, SlotType::Weapon},
        {InfoCellTemplates::EmoteCell, InfoCellTemplates::EmoteBuyCell, SlotType::Emote},
    };
    // Each slot type gets two builders, six in all. The lambdas copy the slot and the stage
    // reference, because they run later, when a cell is requested and the loop's variables are
    // gone.
    for (const auto& [path, buyPath, slot] : templates) {
        Engine::ObjectTemplates::Register(path,
                                          [slot, stage](Engine::GameObject& root) { BuildCell(root, slot, stage); });
        Engine::ObjectTemplates::Register(buyPath,
                                          [slot, stage](Engine::GameObject& root) { BuildBuyCell(root, slot, stage); });
    }
}

// A tab toggle that its view's show event shows and hides.
Engine::Toggle& AddTab(Engine::GameObject& tabs, const std::string& name, Engine::Event<void(bool)>& shows) {
    Engine::GameObject& object = Engine::CreateUIChild(tabs, name);
    object.AddComponent<Engine::Image>();
    shows.Subscribe([tab = Engine::Ref<Engine::GameObject>(&object)](bool on) {
        if (Engine::GameObject* live = tab.Get()) {
            live->SetActive(on);
        }
    });
    return *object.AddComponent<Engine::Toggle>();
}

} // namespace

} // namespace VT::MainMenuClasses::Customization::InfoWindowAssembly

namespace VT::MainMenuClasses::Customization {

Presenter::InfoWindowPresenter& AddInfoWindow(Engine::GameObject& customizationWindow,
                                              Presenter::CustomizationWindowPresenter& windowPresenter,
                                              MainMenu::Podium::Presenter::PodiumPresenter* stage) {
    InfoWindowAssembly::RegisterCellTemplates(Engine::Ref<MainMenu::Podium::Presenter::PodiumPresenter>(stage));

    Engine::GameObject& window = Engine::StretchOverParent(Engine::CreateUIChild(customizationWindow, "InfoWindow"));
    // Closed: faded out and letting the pointer through.
    auto* group = window.AddComponent<Engine::CanvasGroup>();
    group->setAlpha(0.0F);
    group->setBlocksRaycasts(false);
    group->setInteractable(false);
    window.AddComponent<Shell::StateEventDispatcher>();
    auto* animator = window.AddComponent<View::InfoWindowAnimator>();
    animator->_windowCanvasGroup = group;
    auto* view = window.AddComponent<View::InfoWindowView>();
    // Animator and view share one canvas group: the animator changes its alpha, the view its input
    // flags.
    view->_canvasGroup = group;
    window.AddComponent<Model::InfoWindowModel>();

    Engine::GameObject& content = Engine::StretchOverParent(Engine::CreateUIChild(window, "Content"));
    content.SetActive(false);
    content.AddComponent<Shell::RegisteringWindow>()->_parent = &window;
    view->_content = &content;
    auto* front =
        Engine::StretchOverParent(Engine::CreateUIChild(content, "FrontBackground")).AddComponent<Engine::Image>();
    front->setColor({0.0F, 0.0F, 0.0F, 0.0F});
    animator->_frontBackgroundImage = front;
    Engine::GameObject& body = Engine::StretchOverParent(Engine::CreateUIChild(content, "Body"));
    // The slide moves this object, and the front background is its sibling, so the background
    // fades in place while the tabs and the row move.
    animator->_contentTransform = &Engine::RectOf(body);

    // The tabs sit above the row, on an ancestor of every cell, so each cell finds them.
    auto* tabs = body.AddComponent<View::InfoWindowTabsView>();
    Engine::GameObject& tabStrip = Engine::CreateUIChild(body, "Tabs");
    tabs->_tintsTab = &InfoWindowAssembly::AddTab(tabStrip, "TintsTab", tabs->_onShowTintsTab);
    tabs->_infoTab = &InfoWindowAssembly::AddTab(tabStrip, "InfoTab", tabs->_onShowInfoTab);
    // A toggle reports being turned off as well as on; the off report is ignored, so leaving a tab
    // does not select its page.
    tabs->_tintsTab->onValueChanged().AddListener([live = Engine::Ref<View::InfoWindowTabsView>(tabs)](bool on) {
        if (View::InfoWindowTabsView* t = live.Get(); t && on) {
            t->HandleTintsTabClick();
        }
    });
    tabs->_infoTab->onValueChanged().AddListener([live = Engine::Ref<View::InfoWindowTabsView>(tabs)](bool on) {
        if (View::InfoWindowTabsView* t = live.Get(); t && on) {
            t->HandleInfoTabClick();
        }
    });

    // The row: three places across it (0.1, 0.5, 0.9); only the centred one is inside the cells' visibility
    // range, so one model shows at a time.
    Engine::GameObject& row = Engine::StretchOverParent(Engine::CreateUIChild(body, "Row"));
    // Fully transparent, but it gives the empty parts of the row a surface on which a drag can
    // start.
    row.AddComponent<Engine::Image>()->setColor({0.0F, 0.0F, 0.0F, 0.0F});
    auto* positions = row.AddComponent<CustomScrollPositionController>();
    positions->directionOfRecognize = CustomScrollPositionController::Axis::Horizontal;
    auto* scroll = row.AddComponent<Presenter::InfoWindowScrollController>();
    scroll->_cellInterval = 0.4F;
    scroll->_cellOffset = 0.5F;
    view->_cellHolder = &row.transform();

    auto* bodyFactory = window.AddComponent<Factory::BodyInfoCellFactory>();
    bodyFactory->_cellTemplate = InfoCellTemplates::BodyCell;
    auto* weaponFactory = window.AddComponent<Factory::WeaponInfoCellFactory>();
    weaponFactory->_cellTemplate = InfoCellTemplates::WeaponCell;
    auto* emoteFactory = window.AddComponent<Factory::EmoteInfoCellFactory>();
    emoteFactory->_cellTemplate = InfoCellTemplates::EmoteCell;
    auto* factories = window.AddComponent<Factory::InfoCellFactoryContainer>();
    auto* presenter = window.AddComponent<Presenter::InfoWindowPresenter>();

    InfoWindowAssembly::AddButton(content, "Close")
        .onClick()
        .AddListener({view, &View::InfoWindowView::HandleCloseButton});

    auto* installer = window.AddComponent<Installer::InfoWindowInstaller>();
    // The installer's references are filled before it is handed to the context below, because
    // InstallBindings skips those that are unset.
    installer->_presenter = presenter;
    installer->_scrollController = scroll;
    installer->_factoryContainer = factories;
    installer->_bodyFactory = bodyFactory;
    installer->_weaponFactory = weaponFactory;
    installer->_emoteFactory = emoteFactory;
    // The buy cells of the store's customization offers, made here; they wear items through the customization
    // window, which the enclosing unit binds.
    auto* bodyBuy = window.AddComponent<Factory::BodyBuyInfoCellFactory>();
    bodyBuy->_cellTemplate = InfoCellTemplates::BodyBuyCell;
    installer->_bodyBuyFactory = bodyBuy;
    auto* weaponBuy = window.AddComponent<Factory::WeaponBuyInfoCellFactory>();
    weaponBuy->_cellTemplate = InfoCellTemplates::WeaponBuyCell;
    installer->_weaponBuyFactory = weaponBuy;
    auto* emoteBuy = window.AddComponent<Factory::EmoteBuyInfoCellFactory>();
    emoteBuy->_cellTemplate = InfoCellTemplates::EmoteBuyCell;
    installer->_emoteBuyFactory = emoteBuy;
    installer->_buyFactoryContainer = window.AddComponent<Factory::BuyInfoCellFactoryContainer>();
    auto* context = window.AddComponent<Engine::UnitContext>();
    context->AddInstaller(*installer);
    context->AddInstaller(*window.AddComponent<ScrollableWindowInstaller>());

    // The presenter is passed twice because it plays both parts that the customization window asks
    // for.
    windowPresenter.SetInfoWindow(*presenter, *presenter);
    return *presenter;
}

} // namespace VT::MainMenuClasses::Customization
