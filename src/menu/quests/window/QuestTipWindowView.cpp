/*
 * Drives the quest tip window: a name, a description and a sideways row of cards. The presenter
 * calls in through the IQuestTipWindowView interface, and the view answers with two events, one
 * for closing and one for page changes. AddCard and ClearCards both end in LayOut, which sizes the
 * holder from the number of stored cards, so the scroll range follows the row. AddQuestTipWindow
 * builds the object tree, wires the references and activates the object last.
 */
#include "menu/quests/window/QuestTipWindowView.h"

#include "data/localization/Localization.h"
#include "data/records/CardServerData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiChild.h"
#include "menu/cards/views/ItemDataView.h"
#include "menu/quests/DailyQuestInstaller.h"
#include "menu/shell/IWindowAnimator.h"
#include "menu/shell/WindowAnimators.h"
#include "menu/shell/home/HomeScreen.h"
#include "menu/shell/home/QuestTipWindow.h"
#include "menu/shell/widgets/MagneticScroll.h"
#include "menu/shell/widgets/ScrollRectEx.h"
#include "profile/model/Profile.h"

namespace VT::MainMenu::DailyQuest::View {

// The animator is looked up once and kept as a plain pointer, so it has to be on the object before
// this runs. The builder adds it ahead of the view for that reason.
void QuestTipWindowView::Awake() {
    _animator = gameObject().GetComponent<Shell::IWindowAnimator>();
    Shell::IQuestTipWindowView::Current(this);
}

void QuestTipWindowView::Start() {
    if (MagneticScroll* scroll = _magneticScroll.Get()) {
        scroll->OnIndexChanged.Subscribe({this, &QuestTipWindowView::OnIndexChanged});
        // Remembers that the subscription was made, so OnDestroy does not unsubscribe a handler
        // that was never added when the object dies before Start.
        _followed = true;
    }
}

void QuestTipWindowView::OnDestroy() {
    if (MagneticScroll* scroll = _magneticScroll.Get(); scroll && _followed) {
        scroll->OnIndexChanged.Unsubscribe({this, &QuestTipWindowView::OnIndexChanged});
    }
    // The shared pointer is cleared only while it still names this view; another window that has
    // since taken the place keeps it.
    if (Shell::IQuestTipWindowView::Current() == this) {
        Shell::IQuestTipWindowView::Current(nullptr);
    }
}

void QuestTipWindowView::OnIndexChanged(int index) {
    const MagneticScroll* scroll = _magneticScroll.Get();
    // With the scroll gone, the last index is reported as 0, which listeners read as a single
    // page.
    _onScrollIndexChanged.Invoke(index, scroll ? scroll->GetMaxIndex() : 0);
}

void QuestTipWindowView::SetName(const std::string& name) {
    if (Engine::Text* text = _nameText.Get()) {
        // The name is a localization key and is translated here, while SetDescription shows its
        // text as given, so a description must arrive already translated.
        text->setText(Localization::GetText(name));
    }
}

void QuestTipWindowView::SetDescription(const std::string& description) {
    if (Engine::Text* text = _descriptionText.Get()) {
        text->setText(description);
    }
}

void QuestTipWindowView::Show() {
    if (MagneticScroll* paging = _magneticScroll.Get()) {
        // Rewinds to the first page before the window appears; otherwise it would open where the
        // last quest's list was left.
        if (ScrollRectEx* scroll = paging->scrollRectEx()) {
            scroll->setHorizontalNormalizedPosition(0.0F);
        }
    }
    if (_animator) {
        _animator->ShowWindow();
    }
    if (Shell::RegisteringPanelController* registry = Shell::RegisteringPanelController::Instance()) {
        registry->WindowOpened(this, true);
    }
}

// This does the actual closing. The close button and HideWindow only raise the close event, so the
// window stays up until a listener calls Hide. The cards are kept until ClearCards.
void QuestTipWindowView::Hide() {
    if (_animator) {
        _animator->HideWindow();
    }
    if (Shell::RegisteringPanelController* registry = Shell::RegisteringPanelController::Instance()) {
        registry->WindowClosed(this, true);
    }
}

void QuestTipWindowView::AddCard(const std::shared_ptr<DataContainers::CardServerData>& card) {
    Engine::RectTransform* holder = _itemsHolder.Get();
    // Without a holder or a template the card is dropped silently and the row keeps its width.
    CardView* view = holder && _cardTemplate ? _cardTemplate(*holder) : nullptr;
    if (!view) {
        return;
    }
    VT::Profile* profiles = VT::Profile::Instance();
    view->SetData(card, profiles ? profiles->CurrentProfile() : nullptr);
    _items.emplace_back(view);
    LayOut();
}

void QuestTipWindowView::LayOut() {
    Engine::RectTransform* holder = _itemsHolder.Get();
    if (!holder) {
        return;
    }
    // The width follows the count and the height is kept. Three cards at a spacing of 220 give a
    // holder 660 wide, with the cards at x 110, 330 and 550.
    holder->setSizeDelta({_cardSpacing * static_cast<float>(_items.size()), holder->sizeDelta().y});
    for (std::size_t i = 0; i < _items.size(); ++i) {
        // A view destroyed elsewhere is skipped but still counts in the width, leaving a gap at
        // its index until ClearCards.
        if (CardView* live = _items[i].Get()) {
            Engine::RectOf(live->gameObject())
                .setAnchoredPosition({_cardSpacing * (static_cast<float>(i) + 0.5F), 0.0F});
        }
    }
}

void QuestTipWindowView::ClearCards() {
    for (const auto& item : _items) {
        if (CardView* live = item.Get()) {
            Engine::Object::Destroy(&live->gameObject());
        }
    }
    _items.clear();
    // With the list now empty this brings the holder's width back to 0.
    LayOut();
}

void QuestTipWindowView::SetPivotX(float x) {
    if (Engine::RectTransform* holder = _itemsHolder.Get()) {
        holder->setPivot({x, holder->pivot().y});
    }
}

void QuestTipWindowView::SetActive(const Engine::Ref<Engine::GameObject>& arrow, bool active) {
    if (Engine::GameObject* live = arrow.Get()) {
        live->SetActive(active);
    }
}

} // namespace VT::MainMenu::DailyQuest::View

namespace VT::MainMenu {

namespace {

using DailyQuest::View::QuestTipWindowView;

QuestTipWindowView::CardView* TipCard(Engine::Transform& holder) {
    Engine::GameObject& object = Engine::CreateUIObject("Card", &holder);
    // A card 200 wide in a slot of 220 leaves a gap of 20 between neighbours.
    Engine::RectOf(object).setSizeDelta({200.0F, 260.0F});
    object.AddComponent<Engine::Image>();
    return object.AddComponent<QuestTipWindowView::CardView>();
}

} // namespace

QuestTipWindowView& AddQuestTipWindow(Engine::GameObject& menuCanvas) {
    // The home screen's quest tip model and presenter take this face beside them, on one object over the menu's
    // windows; without a home screen the window stands alone.
    auto* home = menuCanvas.GetComponentInChildren<Shell::HomeScreenInstaller>(true);
    Shell::QuestTipWindowPresenter* presenter = home ? home->_questTipWindowPresenter.Get() : nullptr;
    Engine::GameObject& object =
        presenter ? presenter->gameObject() : Engine::CreateUIObject("QuestTipWindow", &menuCanvas.transform());
    if (presenter) {
        object.transform().SetParent(&menuCanvas.transform(), false);
    }
    // Kept inactive while it is put together, so the window goes live only once its references are
    // set.
    object.SetActive(false);
    auto* group = object.AddComponent<Engine::CanvasGroup>();
    // Closed means transparent and letting clicks through to what lies beneath, until the animator
    // shows the group.
    group->setAlpha(0.0F);
    group->setBlocksRaycasts(false);
    object.AddComponent<Shell::FullScreenWindowAnimator>()->_window = group;
    auto* view = object.AddComponent<QuestTipWindowView>();
    view->_nameText = Engine::CreateUIChild(object, "Name").AddComponent<Engine::Text>();
    view->_descriptionText = Engine::CreateUIChild(object, "Description").AddComponent<Engine::Text>();

    // The cards page sideways: six to a page, the list snapping to whole pages.
    const float CardSpacing = view->_cardSpacing;
    Engine::GameObject& list = Engine::CreateUIChild(object, "Cards");
    Engine::RectOf(list).setSizeDelta({CardSpacing * static_cast<float>(view->_maxVisibleItemCount), 300.0F});
    auto* scroll = list.AddComponent<ScrollRectEx>();
    scroll->setVertical(false);
    Engine::GameObject& viewport = Engine::CreateUIChild(list, "Viewport");
    Engine::RectOf(viewport).setSizeDelta(Engine::RectOf(list).sizeDelta());
    scroll->setViewport(&Engine::RectOf(viewport));
    Engine::GameObject& holder = Engine::CreateUIChild(viewport, "Holder");
    scroll->setContent(&Engine::RectOf(holder));
    auto* paging = list.AddComponent<MagneticScroll>();
    paging->_itemsHolder = &Engine::RectOf(holder);
    // One scroll step is a whole page: six cards of 220 make 1320, the same width as the list and
    // its viewport.
    paging->_itemSpacing = CardSpacing * static_cast<float>(view->_maxVisibleItemCount);
    view->_magneticScroll = paging;
    view->_itemsHolder = &Engine::RectOf(holder);
    view->_cardTemplate = TipCard;
    // Each arrow has one owner. The paging's arrows show the left one exactly while a page lies to the left; the
    // right one is the presenter's, since the paging's rule would show it on a single page of four to six cards.
    auto* arrows = list.AddComponent<MagneticScrollArrows>();
    arrows->_scrollRectEx = scroll;
    arrows->_magneticScroll = paging;
    // The view's own _leftArrow is not set here, so its ShowLeftArrow and HideLeftArrow do nothing
    // in this window.
    arrows->_leftArrow = &AddPageArrow(object, "LeftArrow", -760.0F, *paging, &MagneticScroll::MoveToLeft);
    view->_rightArrow = &AddPageArrow(object, "RightArrow", 760.0F, *paging, &MagneticScroll::MoveToRight);
    Engine::GameObject& close = Engine::CreateUIChild(object, "CloseButton");
    close.AddComponent<Engine::Image>();
    // The listener holds a Ref and not the raw pointer, so a click that comes after the view is
    // destroyed is ignored.
    close.AddComponent<Engine::Button>()->onClick().AddListener([view = Engine::Ref<QuestTipWindowView>(view)] {
        if (QuestTipWindowView* live = view.Get()) {
            live->HandleCloseButton();
        }
    });
    object.SetActive(true);
    // Without a home screen this stores null, and the window has no presenter to fill it.
    DailyQuest::Installer::DailyQuestBindings(menuCanvas)._questTipWindowPresenter = presenter;
    return *view;
}

} // namespace VT::MainMenu
