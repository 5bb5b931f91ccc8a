#include "menu/profile/NewsWindow.h"

#include "app/audio/UISound.h"
#include "core/scene/HyperlinksOpener.h"
#include "core/util/StringExtensions.h"
#include "core/util/TimeUtils.h"
#include "data/localization/Localization.h"
#include "data/meta/MetaRegistryData.h"
#include "data/meta/TrophyRoadServerData.h"
#include "data/records/CardServerData.h"
#include "data/records/ViewRecords.h"
#include "data/registry/RegistryData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/resources/Resources.h"
#include "engine/tasks/YieldInstruction.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiChild.h"
#include "menu/cards/collection/CardSelection.h"
#include "menu/cards/collection/CollectionUnit.h"
#include "menu/cards/collection/DeckCopying.h"
#include "menu/cards/collection/Decks.h"
#include "menu/cards/views/ItemBinders.h"
#include "menu/cards/views/ItemDataView.h"
#include "menu/profile/CommunityWindow.h"
#include "menu/profile/NewsContentCache.h"
#include "menu/profile/WelcomeScreenPresenter.h"
#include "menu/shell/BaseTweenAnimations.h"
#include "menu/shell/IWindowAnimator.h"
#include "menu/shell/WarningWindow.h"
#include "menu/shell/WindowAnimators.h"
#include "menu/shell/widgets/Button3DTouch.h"
#include "menu/shell/widgets/TimeViews.h"
#include "profile/facade/PlayerClientDataAdapter.h"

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

// ---- cards of the blocks ----

namespace {

using CardRecord = DataContainers::WeaponCardServerData;

std::shared_ptr<CardRecord> CardOf(const std::string& id) {
    return RegistryData::GetDataById<CardRecord>(id);
}

void PlaceAtScaleOne(Engine::Transform& panel) {
    panel.setLocalScale({1, 1, 1});
}

} // namespace

bool NewsCardAccess::CanOpening(const std::string& cardId) {
    const auto card = CardOf(cardId);
    return card && PlayerClientDataAdapter::Instance().GetLeagueNumber() >= card->UnlockedInLeague();
}

std::string NewsCardAccess::GetLeagueName(const std::string& cardId) {
    const auto card = CardOf(cardId);
    const auto road = MetaRegistryData::TrophyRoadServerData();
    const auto league = card && road ? road->GetLeagueServerData(card->UnlockedInLeague()) : nullptr;
    const auto meta = league ? MetaRegistryData::GetLeagueMetaDataById(league->GUID) : nullptr;
    return meta ? meta->NameId : std::string();
}

void NewsCardAccess::ShowWarning(const std::string& leagueNameId) {
    if (Shell::WarningWindow* warning = Shell::WarningWindow::Instance()) {
        warning->ShowWarning(Engine::Vector3{},
                             Localization::GetText("UI_CARDS_COLLECTION_TXT_UNLOCKS") + " " +
                                 Localization::GetText("UI_POPUP_LOCKED_TXT_" + leagueNameId),
                             Shell::WarningWindow::WarningType::MESSAGE, "News Window", nullptr, nullptr,
                             Shell::WarningWindow::WarningIcon::NONE, Shell::WarningWindow::WatningFont::Novarese);
    }
}

void NewsCardAccess::OpenCardInfoWindow(const std::string& cardId) {
    const auto card = CardOf(cardId);
    if (ICardInfoWindow* window = ICardInfoWindow::Installed(); window && card) {
        window->OpenWindow(card, false, false);
    }
}

// ---- picture block ----

void ImageBlockModel::GetSprite(std::function<void(std::shared_ptr<Engine::Sprite>)> onLoaded) {
    // A rebound block never gets the picture it asked for before.
    StopCoroutine(_fetch);
    _fetch = StartCoroutine(FetchNewsPicture(_model ? _model->URL : std::string(), std::move(onLoaded)));
}

void ImageBlockView::DrawLoading(bool value) {
    if (Shell::LoadingAnimation* spinner = _loadingAnimation.Get()) {
        spinner->gameObject().SetActive(value);
        spinner->Play(value);
    }
    if (Engine::Image* image = _image.Get(); image && value) {
        image->setEnabled(false);
    }
}

void ImageBlockView::DrawImage(const std::shared_ptr<Engine::Sprite>& sprite) {
    if (Engine::Image* image = _image.Get()) {
        image->setSprite(sprite);
        image->setEnabled(sprite != nullptr);
    }
}

void ImageBlockPresenter::Awake() {
    _view = gameObject().GetComponent<IImageBlockView>();
    _model = gameObject().GetComponent<IImageBlockModel>();
}

void ImageBlockPresenter::SetData(std::shared_ptr<Models::ImageContentModel> model) {
    if (!_view || !_model) {
        return;
    }
    _model->SetData(std::move(model));
    _view->DrawLoading(true);
    _model->GetSprite([live = Engine::Ref<ImageBlockPresenter>(this)](std::shared_ptr<Engine::Sprite> sprite) {
        if (ImageBlockPresenter* presenter = live.Get()) {
            presenter->Draw(std::move(sprite));
        }
    });
}

void ImageBlockPresenter::Draw(std::shared_ptr<Engine::Sprite> sprite) {
    Sprite = std::move(sprite);
    if (_view) {
        _view->DrawLoading(false);
        _view->DrawImage(Sprite);
    }
}

// ---- card block ----

void CardBlockView::Start() {
    if (Engine::Text* label = _cardInfoBtnText.Get()) {
        label->setText(Localization::GetText("UI_CARDS_COLLECTION_BTN_INFO"));
    }
    if (::Button3DTouch* press = _button3DTouch.Get()) {
        press->OnClick.AddListener([live = Engine::Ref<CardBlockView>(this)] {
            if (CardBlockView* view = live.Get()) {
                view->CardPressed();
            }
        });
    }
    if (CardInfoPanel* panel = _cardInfoPanel.Get()) {
        panel->OnClose += {this, &CardBlockView::HideCardInfoPanel};
    }
}

void CardBlockView::OnDestroy() {
    if (CardInfoPanel* panel = _cardInfoPanel.Get()) {
        panel->OnClose -= {this, &CardBlockView::HideCardInfoPanel};
    }
}

void CardBlockView::CardPressed() {
    if (UISound* sound = UISound::Instance()) {
        sound->PlayOneShot("ui_tap_button");
    }
    _onCardClicked.Invoke();
}

void CardBlockView::SetCardName(const std::string& name) {
    if (Engine::Text* text = _cardNameText.Get()) {
        text->setText(name);
    }
}

void CardBlockView::SetCardDescription(const std::string& description) {
    if (Engine::Text* text = _cardDescText.Get()) {
        text->setText(description);
    }
}

void CardBlockView::SetCardData(const std::string& cardId) {
    if (ItemDataView* view = _cardView.Get()) {
        view->SetData(std::static_pointer_cast<Identified>(CardOf(cardId)));
    }
}

void CardBlockView::ShowCardInfoPanel() {
    if (Engine::GameObject* button = _cardInfoBtn.Get()) {
        button->SetActive(true);
    }
    if (CardInfoPanel* panel = _cardInfoPanel.Get()) {
        panel->SetActive(true);
        panel->SetCard(_cardView.Get());
        PlaceAtScaleOne(panel->transform());
    }
}

void CardBlockView::HideCardInfoPanel() {
    if (Engine::GameObject* button = _cardInfoBtn.Get()) {
        button->SetActive(false);
    }
    if (CardInfoPanel* panel = _cardInfoPanel.Get()) {
        panel->transform().SetParent(&transform(), false);
        PlaceAtScaleOne(panel->transform());
        panel->gameObject().SetActive(false);
    }
}

void CardBlockPresenter::Awake() {
    _view = gameObject().GetComponent<ICardBlockView>();
    _model = gameObject().GetComponent<ICardBlockModel>();
    if (_view) {
        _view->OnCardClicked() += {this, &CardBlockPresenter::CardClicked};
        _view->OnCardInfoButtonClicked() += {this, &CardBlockPresenter::InfoButtonClicked};
    }
}

void CardBlockPresenter::OnDestroy() {
    if (_view) {
        _view->OnCardClicked() -= {this, &CardBlockPresenter::CardClicked};
        _view->OnCardInfoButtonClicked() -= {this, &CardBlockPresenter::InfoButtonClicked};
    }
}

void CardBlockPresenter::SetData(std::shared_ptr<Models::CardContentModel> model) {
    if (!_view || !_model || !model) {
        return;
    }
    _model->SetData(model);
    _view->SetCardDescription(model->Text);
    const auto card = CardOf(model->Id);
    _view->SetCardName(card ? Localization::GetText(card->NameId()) : std::string());
    _view->SetCardData(model->Id);
}

void CardBlockPresenter::CardClicked() {
    if (_model->CanOpening()) {
        _view->ShowCardInfoPanel();
    } else {
        _view->ShowWarning(StringExtensions::ToUpper(_model->GetLeagueName()));
    }
}

void CardBlockPresenter::InfoButtonClicked() {
    if (_model->CanOpening()) {
        _view->OpenCardInfoWindow(_model->GetData()->Id);
    } else {
        _view->ShowWarning(StringExtensions::ToUpper(_model->GetLeagueName()));
    }
}

// ---- deck block ----

std::string DeckBlockView::AverageManaText(const std::vector<std::string>& cardIds) {
    double sum = 0;
    for (const std::string& id : cardIds) {
        if (auto card = CardOf(id)) {
            sum += card->ManaCost();
        }
    }
    return ManaAverageText(sum / AverageDivisor);
}

void DeckBlockView::Start() {
    for (const auto& slot : _cards) {
        if (auto* selector = slot ? slot->gameObject().GetComponent<CardSelector>() : nullptr) {
            selector->_onCardSelected += {this, &DeckBlockView::CardSelected};
            selector->_onCardUnselected += {this, &DeckBlockView::CardUnselected};
        }
    }
    if (CardInfoPanel* panel = _cardInfoPanel.Get()) {
        panel->OnClose += {this, &DeckBlockView::UnselectAllCards};
    }
}

void DeckBlockView::OnDestroy() {
    for (const auto& slot : _cards) {
        if (auto* selector = slot ? slot->gameObject().GetComponent<CardSelector>() : nullptr) {
            selector->_onCardSelected -= {this, &DeckBlockView::CardSelected};
            selector->_onCardUnselected -= {this, &DeckBlockView::CardUnselected};
        }
    }
    if (CardInfoPanel* panel = _cardInfoPanel.Get()) {
        panel->OnClose -= {this, &DeckBlockView::UnselectAllCards};
    }
}

void DeckBlockView::CardUnselected(CardSelector* selector) {
    if (Engine::GameObject* button = selector ? selector->_infoButton.Get() : nullptr) {
        button->SetActive(false);
    }
    _onCardUnselected.Invoke(selector);
}

void DeckBlockView::SetData(const std::shared_ptr<Models::DeckContentModel>& model, const DateTime& publicationDate) {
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
    // Ids past the slots, and ids the data lacks, leave no card.
    for (std::size_t i = 0; i < _cards.size(); ++i) {
        ItemDataView* slot = _cards[i].Get();
        if (!slot) {
            continue;
        }
        const auto card = i < model->CardIds.size() ? CardOf(model->CardIds[i]) : nullptr;
        slot->gameObject().SetActive(card != nullptr);
        if (card) {
            slot->SetData(std::static_pointer_cast<Identified>(card));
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

void DeckBlockView::ShowCopyDeckWindow(const std::vector<std::string>& cardIds) {
    CopyDeckWindow* copy = CopyDeckWindow::Instance();
    if (!copy) {
        return;
    }
    copy->SetDeckView(cardIds, std::string(), std::to_string(TimeUtils::UtcToUnixMilliSeconds(_publicationDate)),
                      "news");
    copy->Open();
}

void DeckBlockView::ShowCardInfoPanel(const std::string& cardId, Engine::RectTransform* cardRect) {
    if (CardInfoPanel* panel = _cardInfoPanel.Get()) {
        panel->SetActive(true);
        panel->SetCard(cardId, cardRect);
        PlaceAtScaleOne(panel->transform());
    }
}

void DeckBlockView::HideCardInfoPanel() {
    if (CardInfoPanel* panel = _cardInfoPanel.Get()) {
        panel->gameObject().SetActive(false);
        panel->transform().SetParent(&transform(), false);
        PlaceAtScaleOne(panel->transform());
    }
}

void DeckBlockPresenter::Awake() {
    _view = gameObject().GetComponent<IDeckBlockView>();
    _model = gameObject().GetComponent<IDeckBlockModel>();
    if (_view) {
        _view->OnCopyDeckButtonPressed() += {this, &DeckBlockPresenter::CopyDeckButtonPressed};
        _view->OnCardSelected() += {this, &DeckBlockPresenter::CardSelected};
        _view->OnCardUnselected() += {this, &DeckBlockPresenter::CardUnselected};
        _view->OnInfoButtonPressed() += {this, &DeckBlockPresenter::InfoButtonPressed};
    }
}

void DeckBlockPresenter::OnDestroy() {
    if (_view) {
        _view->OnCopyDeckButtonPressed() -= {this, &DeckBlockPresenter::CopyDeckButtonPressed};
        _view->OnCardSelected() -= {this, &DeckBlockPresenter::CardSelected};
        _view->OnCardUnselected() -= {this, &DeckBlockPresenter::CardUnselected};
        _view->OnInfoButtonPressed() -= {this, &DeckBlockPresenter::InfoButtonPressed};
    }
}

void DeckBlockPresenter::SetData(std::shared_ptr<Models::DeckContentModel> model, const DateTime& publicationDate) {
    if (!_view || !_model) {
        return;
    }
    _model->SetData(model);
    _view->SetData(model, publicationDate);
}

void DeckBlockPresenter::UnselectAllCards() {
    if (_view) {
        _view->UnselectAllCards();
    }
}

void DeckBlockPresenter::CopyDeckButtonPressed() {
    if (const auto& deck = _model->GetData()) {
        _view->ShowCopyDeckWindow(deck->CardIds);
    }
    _view->UnselectAllCards();
}

void DeckBlockPresenter::CardSelected(CardSelector* selector) {
    auto* slot = selector ? selector->gameObject().GetComponent<ItemDataView>() : nullptr;
    const auto item = slot ? slot->ItemData() : nullptr;
    if (!item) {
        return;
    }
    if (_model->CanOpening(item->Id)) {
        selector->ShowInfoButton();
        _selectedCardId = item->Id;
        _view->ShowCardInfoPanel(item->Id, dynamic_cast<Engine::RectTransform*>(&slot->transform()));
    } else {
        _view->ShowWarning(StringExtensions::ToUpper(_model->GetLeagueName(item->Id)));
    }
}

void DeckBlockPresenter::CardUnselected(CardSelector* /*selector*/) {
    _selectedCardId.clear();
    _view->HideCardInfoPanel();
}

void DeckBlockPresenter::InfoButtonPressed() {
    if (!_selectedCardId.empty() && _model->CanOpening(_selectedCardId)) {
        _view->ShowCardInfoWindow(_selectedCardId);
    }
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
        case DataContainers::NewsContentType::image:
            if (auto image = std::dynamic_pointer_cast<Models::ImageContentModel>(content); image && _imageTemplate) {
                ImageBlockPresenter& presenter = _imageTemplate(*holder);
                presenter.SetData(image);
                block = &presenter.gameObject();
            }
            break;
        case DataContainers::NewsContentType::card:
            if (auto card = std::dynamic_pointer_cast<Models::CardContentModel>(content); card && _cardTemplate) {
                CardBlockPresenter& presenter = _cardTemplate(*holder);
                presenter.SetData(card);
                block = &presenter.gameObject();
            }
            break;
        case DataContainers::NewsContentType::deck:
            if (auto deck = std::dynamic_pointer_cast<Models::DeckContentModel>(content); deck && _deckTemplate) {
                DeckBlockPresenter& presenter = _deckTemplate(*holder);
                presenter.SetData(deck, _newsModel->PublicationDate);
                // A press anywhere on the reader closes the deck's card selection.
                _onPointerDownAction.Subscribe(
                    [live = Engine::Ref<DeckBlockPresenter>(&presenter)](Engine::PointerEventData&) {
                        if (DeckBlockPresenter* each = live.Get()) {
                            each->UnselectAllCards();
                        }
                    });
                block = &presenter.gameObject();
            }
            break;
        default:
            // Shares and polls have no block.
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

// A card as the blocks show it: its picture and mana, drawn by the item view's binders.
ItemDataView& AddCardFace(Engine::GameObject& object) {
    using namespace MainMenuClasses::View::BaseItemClasses;
    auto* view = object.AddComponent<ItemDataView>();
    AddItemIconBinders(object);
    object.AddComponent<CardManaView>()->_manaText = &AddReaderLabel(object, "Mana");
    return *view;
}

// The panel starts asleep under the block, where a closed panel goes back.
CardInfoPanel& AddBlockStatsPanel(Engine::GameObject& block) {
    CardInfoPanel& panel = AddCardInfoPanel(block);
    AddReaderButton(panel.gameObject(), "CloseButton", panel, &CardInfoPanel::Close);
    return panel;
}

ImageBlockPresenter& AddImageBlock(Engine::Transform& holder) {
    Engine::GameObject& block = Engine::CreateUIChild(holder.gameObject(), "ImageBlock");
    auto* view = block.AddComponent<ImageBlockView>();
    Engine::GameObject& picture = Engine::CreateUIChild(block, "Image");
    view->_image = picture.AddComponent<Engine::Image>();
    Engine::GameObject& spinner = Engine::CreateUIChild(block, "Loading");
    auto* loading = spinner.AddComponent<Shell::LoadingAnimation>();
    loading->_loadingImage = &Engine::RectOf(spinner);
    view->_loadingAnimation = loading;
    block.AddComponent<ImageBlockModel>();
    return *block.AddComponent<ImageBlockPresenter>();
}

CardBlockPresenter& AddCardBlock(Engine::Transform& holder) {
    Engine::GameObject& block = Engine::CreateUIChild(holder.gameObject(), "CardBlock");
    auto* view = block.AddComponent<CardBlockView>();
    view->_cardNameText = &AddReaderLabel(block, "Name");
    view->_cardDescText = &AddReaderLabel(block, "Description");
    Engine::GameObject& card = Engine::CreateUIChild(block, "Card");
    card.AddComponent<Engine::Image>();
    view->_button3DTouch = card.AddComponent<::Button3DTouch>();
    view->_cardView = &AddCardFace(card);
    Engine::Button& info = AddReaderButton(block, "InfoButton", *view, &CardBlockView::InfoButtonPressed);
    view->_cardInfoBtnText = &AddReaderLabel(info.gameObject(), "Text");
    view->_cardInfoBtn = &info.gameObject();
    info.gameObject().SetActive(false);
    view->_cardInfoPanel = &AddBlockStatsPanel(block);
    block.AddComponent<CardBlockModel>();
    return *block.AddComponent<CardBlockPresenter>();
}

DeckBlockPresenter& AddDeckBlock(Engine::Transform& holder) {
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
        ItemDataView& face = AddCardFace(slot);
        auto* selector = slot.AddComponent<CardSelector>();
        slot.AddComponent<Engine::Button>()->onClick().AddListener([live = Engine::Ref<CardSelector>(selector)] {
            if (CardSelector* each = live.Get()) {
                each->ClickHandler();
            }
        });
        Engine::Button& info = AddReaderButton(slot, "InfoButton", *view, &DeckBlockView::InfoButtonPressed);
        info.gameObject().SetActive(false);
        selector->_infoButton = &info.gameObject();
        group->AddCard(selector);
        view->_cards.emplace_back(&face);
    }
    view->_cardInfoPanel = &AddBlockStatsPanel(block);
    AddReaderButton(block, "CopyDeckButton", *view, &DeckBlockView::CopyDeckButtonPressed);
    block.AddComponent<DeckBlockModel>();
    return *block.AddComponent<DeckBlockPresenter>();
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
    presenter->_imageTemplate = AddImageBlock;
    presenter->_cardTemplate = AddCardBlock;
    auto* registration = window.AddComponent<Shell::RegisteringWindow>();
    registration->_parent = &holder;
    registration->_isPopupWindow = true;
    holder.SetActive(true);
    return *presenter;
}

} // namespace VT::MainMenu
