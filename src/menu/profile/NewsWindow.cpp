#include "menu/profile/NewsWindow.h"

#include "core/scene/HyperlinksOpener.h"
#include "core/util/TimeUtils.h"
#include "data/localization/Localization.h"
#include "data/records/CardServerData.h"
#include "data/records/ViewRecords.h"
#include "data/registry/RegistryData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiChild.h"
#include "menu/cards/collection/CardSelection.h"
#include "menu/cards/collection/DeckCopying.h"
#include "menu/cards/collection/Decks.h"
#include "menu/profile/CommunityWindow.h"
#include "menu/profile/WelcomeScreenPresenter.h"
#include "menu/shell/IWindowAnimator.h"
#include "menu/shell/WindowAnimators.h"
#include "menu/shell/widgets/TimeViews.h"

#include <algorithm>

namespace VT::MainMenu {

// ---- blocks ----

void TextBlockView::SetData(const Models::TextContentModel& model, IPointerDownHandlerSource& source) {
    if (Engine::Text* text = _text.Get()) {
        text->setText(model.Text);
        if (auto* opener = text->gameObject().GetComponent<HyperlinksOpener>()) {
            opener->SubscribeTo(source);
            opener->LinkClicked.Subscribe([live = Engine::Ref<TextBlockView>(this)](std::string link) {
                if (TextBlockView* view = live.Get()) {
                    view->InTextLinkClicked.Invoke(link);
                }
            });
        }
    }
}

std::string DeckBlockView::AverageManaText(const std::vector<std::string>& cardIds) {
    double sum = 0;
    for (const std::string& id : cardIds) {
        if (auto card = RegistryData::GetDataById<DataContainers::WeaponCardServerData>(id)) {
            sum += card->ManaCost();
        }
    }
    return ManaAverageText(sum / AverageDivisor);
}

void DeckBlockView::SetData(const std::shared_ptr<Models::DeckContentModel>& model, const DateTime& publicationDate) {
    _model = model;
    _publicationDate = publicationDate;
    if (!model) {
        return;
    }
    if (Engine::Text* title = _titleText.Get()) {
        title->setText(model->Header);
    }
    if (Engine::Text* description = _descText.Get()) {
        description->setText(model->Subheader);
    }
    for (std::size_t i = 0; i < _cards.size(); ++i) {
        if (Engine::GameObject* slot = _cards[i].Get()) {
            slot->SetActive(i < model->CardIds.size());
            if (auto* name = slot->GetComponentInChildren<Engine::Text>(true); name && i < model->CardIds.size()) {
                name->setText(model->CardIds[i]);
            }
        }
    }
    if (Engine::Text* average = _avgManaCount.Get()) {
        average->setText("<color=#bcbec4>" + Localization::GetText("UI_CARDS_COLLECTION_TXT_AVERAGEMANA") +
                         "</color> <color=#fceca1><size=120%>" + AverageManaText(model->CardIds));
    }
}

void DeckBlockView::UnselectAllCards() {
    if (CardSelectionGroup* group = _cardSelectionGroup.Get()) {
        group->UnselectAllCards();
    }
}

void DeckBlockView::CopyDeckButtonPressed() {
    CopyDeckWindow* copy = CopyDeckWindow::Instance();
    if (!_model || !copy) {
        return;
    }
    copy->SetDeckView(_model->CardIds, std::string(),
                      std::to_string(TimeUtils::UtcToUnixMilliSeconds(_publicationDate)), "news");
    copy->Open();
    UnselectAllCards();
}

// ---- NewsWindowPresenter ----

void NewsWindowPresenter::Awake() {
    *_instance = this;
    _animator = gameObject().GetComponent<Shell::IWindowAnimator>();
}

void NewsWindowPresenter::OnDestroy() {
    if (_instance->Get() == this) {
        *_instance = nullptr;
    }
}

bool NewsWindowPresenter::IsOpen() const {
    const Engine::GameObject* window = _window.Get();
    return window && window->activeSelf();
}

void NewsWindowPresenter::Open(const std::shared_ptr<Models::NewsModel>& news) {
    if (!news) {
        return;
    }
    if (Engine::GameObject* window = _window.Get()) {
        window->SetActive(true);
    }
    if (_animator) {
        _animator->ShowWindow();
    }
    ClearAllBlocks();
    InitNewsModel(news);
    ResetScrollRect();
}

void NewsWindowPresenter::InitNewsModel(const std::shared_ptr<Models::NewsModel>& news) {
    _newsModel = news;
    // The welcome screen's critical news while it is open, else the community window's last fetch.
    const WelcomeScreenPresenter* welcome = WelcomeScreenPresenter::Instance();
    if (welcome && welcome->Opened()) {
        _newsList = welcome->GetNews();
    } else if (const CommunityWindowPresenter* community = CommunityWindowPresenter::Instance()) {
        _newsList = community->GetNews();
    } else {
        _newsList.clear();
    }
    if (Engine::Text* title = _titleText.Get()) {
        title->setText(news->Title);
    }
    if (Engine::Text* theme = _themeText.Get()) {
        const DataContainers::NewsThemeData entry =
            _viewResources ? _viewResources->GetData(news->Theme) : DataContainers::NewsThemeData{};
        theme->setText(Localization::GetText(entry.TextId));
        theme->setColor(entry.Color);
    }
    if (TimeSpanTextView* time = _timeView.Get()) {
        time->SetTime(news->PublicationDate, std::string());
    }
    CreateBlocks();
    UpdateButtons();
}

void NewsWindowPresenter::CreateBlocks() {
    Engine::Transform* holder = _holder.Get();
    if (!holder || !_newsModel) {
        return;
    }
    for (const std::shared_ptr<Models::ANewsContentModel>& content : _newsModel->Content) {
        if (!content) {
            continue;
        }
        Engine::GameObject* block = nullptr;
        switch (content->ContentType) {
        case DataContainers::NewsContentType::divider:
            if (_dividerTemplate) {
                block = &_dividerTemplate(*holder).gameObject();
            }
            break;
        case DataContainers::NewsContentType::text:
            if (auto text = std::dynamic_pointer_cast<Models::TextContentModel>(content); text && _textTemplate) {
                TextBlockView& view = _textTemplate(*holder);
                view.SetData(*text, *this);
                view.InTextLinkClicked.Subscribe({this, &NewsWindowPresenter::LinkClicked});
                block = &view.gameObject();
            }
            break;
        case DataContainers::NewsContentType::deck:
            if (auto deck = std::dynamic_pointer_cast<Models::DeckContentModel>(content); deck && _deckTemplate) {
                DeckBlockView& view = _deckTemplate(*holder);
                view.SetData(deck, _newsModel->PublicationDate);
                // A press anywhere on the reader closes the deck's card selection.
                _onPointerDownAction.Subscribe([live = Engine::Ref<DeckBlockView>(&view)](Engine::PointerEventData&) {
                    if (DeckBlockView* each = live.Get()) {
                        each->UnselectAllCards();
                    }
                });
                block = &view.gameObject();
            }
            break;
        default:
            // Pictures and single cards have no block here; shares and polls have none at all.
            break;
        }
        if (block) {
            _contentList.push_back(content);
            _blockObjectList.emplace_back(block);
        }
    }
    if (Engine::GameObject* changer = _newsChanger.Get()) {
        changer->transform().SetAsLastSibling();
    }
}

void NewsWindowPresenter::ClearAllBlocks() {
    for (const auto& block : _blockObjectList) {
        if (Engine::GameObject* object = block.Get()) {
            Engine::Object::Destroy(object);
        }
    }
    _blockObjectList.clear();
    _contentList.clear();
    _onPointerDownAction.Clear();
}

NewsItems NewsWindowPresenter::InternalNews() const {
    NewsItems internal;
    std::copy_if(_newsList.begin(), _newsList.end(), std::back_inserter(internal),
                 [](const auto& news) { return news && news->Type == DataContainers::NewsType::Internal; });
    return internal;
}

int NewsWindowPresenter::GetCurrentIndex() const {
    if (!_newsModel) {
        return -1;
    }
    const NewsItems internal = InternalNews();
    const auto found =
        std::find_if(internal.begin(), internal.end(), [this](const auto& news) { return news->Id == _newsModel->Id; });
    return found == internal.end() ? -1 : static_cast<int>(found - internal.begin());
}

bool NewsWindowPresenter::CanChange(int direction) const {
    const int index = GetCurrentIndex();
    if (direction < 0) {
        return index > 0;
    }
    if (direction > 0) {
        return index < static_cast<int>(InternalNews().size()) - 1;
    }
    return false;
}

void NewsWindowPresenter::ChangeNews(int direction) {
    if (CanChange(direction)) {
        const NewsItems internal = InternalNews();
        const int next = GetCurrentIndex() + (direction < 0 ? -1 : 1);
        ClearAllBlocks();
        InitNewsModel(internal[static_cast<std::size_t>(next)]);
    }
    UpdateButtons();
    ResetScrollRect();
}

void NewsWindowPresenter::UpdateButtons() {
    if (Engine::Button* next = _nextArticleButton.Get()) {
        next->setInteractable(CanChange(1));
    }
    if (Engine::Button* previous = _previousArticleButton.Get()) {
        previous->setInteractable(CanChange(-1));
    }
}

void NewsWindowPresenter::ResetScrollRect() {
    if (Engine::ScrollRect* scroll = _scrollRect.Get()) {
        scroll->setVerticalNormalizedPosition(1.0F);
    }
}

void NewsWindowPresenter::LinkClicked(const std::string& link) {
    if (CommunityWindowPresenter* community = CommunityWindowPresenter::Instance(); community && _newsModel) {
        community->RiseOnReadNewsPost(link, _newsModel->Id, _newsModel->PublicationDateStr, _newsModel->EndDateStr);
    }
}

void NewsWindowPresenter::HideWindow() {
    if (_animator) {
        _animator->HideWindow();
    }
    if (Engine::GameObject* window = _window.Get()) {
        window->SetActive(false);
    }
    ClearAllBlocks();
}

// ---- assembly ----

namespace {

constexpr int DeckSlots = 8;

Engine::Text& AddReaderLabel(Engine::GameObject& parent, const char* name) {
    return *Engine::CreateUIChild(parent, name).AddComponent<Engine::Text>();
}

template <class T>
Engine::Button& AddReaderButton(Engine::GameObject& parent, const char* name, T& target, void (T::*handler)()) {
    Engine::GameObject& object = Engine::CreateUIChild(parent, name);
    object.AddComponent<Engine::Image>();
    auto* button = object.AddComponent<Engine::Button>();
    button->onClick().AddListener([live = Engine::Ref<T>(&target), handler] {
        if (T* each = live.Get()) {
            (each->*handler)();
        }
    });
    return *button;
}

TextBlockView& AddTextBlock(Engine::Transform& holder, const std::function<void(const std::string& url)>& openUrl) {
    Engine::GameObject& block = Engine::CreateUIChild(holder.gameObject(), "TextBlock");
    auto* view = block.AddComponent<TextBlockView>();
    Engine::Text& text = AddReaderLabel(block, "Text");
    text.setRichText(true);
    text.gameObject().AddComponent<HyperlinksOpener>()->SetUrlOpener([openUrl](const std::string& url) {
        if (openUrl) {
            openUrl(url);
        }
    });
    view->_text = &text;
    return *view;
}

DividerBlock& AddDividerBlock(Engine::Transform& holder) {
    Engine::GameObject& block = Engine::CreateUIChild(holder.gameObject(), "DividerBlock");
    block.AddComponent<Engine::Image>()->setRaycastTarget(false);
    return *block.AddComponent<DividerBlock>();
}

DeckBlockView& AddDeckBlock(Engine::Transform& holder) {
    Engine::GameObject& block = Engine::CreateUIChild(holder.gameObject(), "DeckBlock");
    auto* view = block.AddComponent<DeckBlockView>();
    view->_titleText = &AddReaderLabel(block, "Title");
    view->_descText = &AddReaderLabel(block, "Description");
    view->_avgManaCount = &AddReaderLabel(block, "AverageMana");
    auto* group = block.AddComponent<CardSelectionGroup>();
    view->_cardSelectionGroup = group;
    Engine::GameObject& row = Engine::CreateUIChild(block, "Cards");
    row.AddComponent<Engine::HorizontalLayoutGroup>();
    for (int i = 0; i < DeckSlots; ++i) {
        Engine::GameObject& slot = Engine::CreateUIChild(row, "Card" + std::to_string(i));
        slot.AddComponent<Engine::Image>();
        AddReaderLabel(slot, "Id");
        auto* selector = slot.AddComponent<CardSelector>();
        slot.AddComponent<Engine::Button>()->onClick().AddListener([live = Engine::Ref<CardSelector>(selector)] {
            if (CardSelector* each = live.Get()) {
                each->ClickHandler();
            }
        });
        group->AddCard(selector);
        view->_cards.emplace_back(&slot);
    }
    AddReaderButton(block, "CopyDeckButton", *view, &DeckBlockView::CopyDeckButtonPressed);
    return *view;
}

} // namespace

NewsWindowPresenter& AddNewsWindow(Engine::GameObject& menuCanvas,
                                   std::function<void(const std::string& url)> openUrl) {
    const NewsPopup popup = AddNewsPopup(menuCanvas, "NewsWindow");
    Engine::GameObject& holder = popup.Holder;
    Engine::GameObject& window = popup.Window;
    window.AddComponent<Engine::Image>();
    auto* presenter = holder.AddComponent<NewsWindowPresenter>();
    presenter->_window = &window;
    presenter->_titleText = &AddReaderLabel(window, "Title");
    presenter->_themeText = &AddReaderLabel(window, "Theme");
    Engine::GameObject& date = Engine::CreateUIChild(window, "Date");
    auto* time = date.AddComponent<TimeSpanTextView>();
    time->_timeText = date.AddComponent<Engine::Text>();
    presenter->_timeView = time;
    presenter->_viewResources = Engine::Resources::Load<DataContainers::NewsViewResources>(NewsViewResourcesPath);

    Engine::GameObject& blocks = Engine::StretchOverParent(Engine::CreateUIChild(window, "Blocks"));
    auto* scroll = blocks.AddComponent<Engine::ScrollRect>();
    scroll->setHorizontal(false);
    Engine::GameObject& viewport = Engine::StretchOverParent(Engine::CreateUIChild(blocks, "Viewport"));
    scroll->setViewport(&Engine::RectOf(viewport));
    Engine::GameObject& content = Engine::CreateUIChild(viewport, "Content");
    content.AddComponent<Engine::VerticalLayoutGroup>();
    scroll->setContent(&Engine::RectOf(content));
    presenter->_scrollRect = scroll;
    presenter->_holder = &content.transform();
    Engine::GameObject& changer = Engine::CreateUIChild(content, "NewsChanger");
    presenter->_newsChanger = &changer;
    presenter->_previousArticleButton =
        &AddReaderButton(changer, "Previous", *presenter, &NewsWindowPresenter::Previous);
    presenter->_nextArticleButton = &AddReaderButton(changer, "Next", *presenter, &NewsWindowPresenter::Next);
    AddReaderButton(window, "CloseButton", *presenter, &NewsWindowPresenter::HideWindow);
    presenter->_textTemplate = [openUrl = std::move(openUrl)](Engine::Transform& parent) -> TextBlockView& {
        return AddTextBlock(parent, openUrl);
    };
    presenter->_dividerTemplate = AddDividerBlock;
    presenter->_deckTemplate = AddDeckBlock;
    auto* registration = window.AddComponent<Shell::RegisteringWindow>();
    registration->_parent = &holder;
    registration->_isPopupWindow = true;
    holder.SetActive(true);
    return *presenter;
}

} // namespace VT::MainMenu
