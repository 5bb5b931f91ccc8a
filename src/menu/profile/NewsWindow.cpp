/*
 * Shows one news post as a scrolling column of blocks and lets the player step to the neighbouring
 * posts. NewsWindowPresenter hands the post to its model, picks the list to step through, and has
 * the view build a block for each supported content entry. Picture, card and deck blocks are small
 * view, model and presenter groups of their own, and a text block is a view alone. Stepping or
 * closing destroys the blocks, so callbacks that may arrive late hold an Engine::Ref and do
 * nothing once their target is gone. AddNewsWindow builds the objects and gives the view the
 * templates it makes blocks from; presenters are added after their view and model, because their
 * Awake looks both up.
 */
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
        // The opener sits on the label's own object, where AddTextBlock puts it. It takes its
        // presses from the given source, and the link it reports is passed on through
        // InTextLinkClicked.
        if (auto* opener = text->gameObject().GetComponent<HyperlinksOpener>()) {
            opener->SubscribeTo(source);
            // Held through a Ref because the block is destroyed when the post changes; a link
            // reported after that is dropped.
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

// Null stands for an id without a card record, and the callers here test for it or pass it on.
std::shared_ptr<CardRecord> CardOf(const std::string& id) {
    return RegistryData::GetDataById<CardRecord>(id);
}

// Called last, after a panel was given its card or a new parent, so that any scale left by those
// steps is replaced.
void PlaceAtScaleOne(Engine::Transform& panel) {
    panel.setLocalScale({1, 1, 1});
}

} // namespace

// The unlock league itself already counts: a card unlocked in league 4 opens for a player in
// league 4 or 5, not in 3. An unknown id counts as locked.
bool NewsCardAccess::CanOpening(const std::string& cardId) {
    const auto card = CardOf(cardId);
    return card && PlayerClientDataAdapter::Instance().GetLeagueNumber() >= card->UnlockedInLeague();
}

// Follows the chain from card to unlock league to that league's meta data. A missing link anywhere
// gives an empty string. The result is a name id, not a translated name.
std::string NewsCardAccess::GetLeagueName(const std::string& cardId) {
    const auto card = CardOf(cardId);
    const auto road = MetaRegistryData::TrophyRoadServerData();
    const auto league = card && road ? road->GetLeagueServerData(card->UnlockedInLeague()) : nullptr;
    const auto meta = league ? MetaRegistryData::GetLeagueMetaDataById(league->GUID) : nullptr;
    return meta ? meta->NameId : std::string();
}

// The name id becomes the tail of a localization key, so an id of LEAGUE_3 would look up
// UI_POPUP_LOCKED_TXT_LEAGUE_3. The presenters upper-case it before the call.
void NewsCardAccess::ShowWarning(const std::string& leagueNameId) {
    if (Shell::WarningWindow* warning = Shell::WarningWindow::Instance()) {
        warning->ShowWarning(Engine::Vector3{},
                             Localization::GetText("UI_CARDS_COLLECTION_TXT_UNLOCKS") + " " +
                                 Localization::GetText("UI_POPUP_LOCKED_TXT_" + leagueNameId),
                             Shell::WarningWindow::WarningType::MESSAGE, "News Window", nullptr, nullptr,
                             Shell::WarningWindow::WarningIcon::NONE, Shell::WarningWindow::WatningFont::Novarese);
    }
}

// Needs both an installed info window and a known card; otherwise the press has no effect.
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
    // Keeping the handle is what lets the next call stop this fetch. The callback is moved into
    // the coroutine, since the answer may come long after this function returned.
    _fetch = StartCoroutine(FetchNewsPicture(_model ? _model->URL : std::string(), std::move(onLoaded)));
}

// The two directions are not mirror images. Starting to load hides the picture, but ending the
// load does not bring it back: DrawImage decides that, so a failed download leaves the picture
// hidden.
void ImageBlockView::DrawLoading(bool value) {
    if (Shell::LoadingAnimation* spinner = _loadingAnimation.Get()) {
        spinner->gameObject().SetActive(value);
        spinner->Play(value);
    }
    if (Engine::Image* image = _image.Get(); image && value) {
        image->setEnabled(false);
    }
}

// A null sprite switches the image off, which also removes the picture of an earlier post from
// sight.
void ImageBlockView::DrawImage(const std::shared_ptr<Engine::Sprite>& sprite) {
    if (Engine::Image* image = _image.Get()) {
        image->setSprite(sprite);
        image->setEnabled(sprite != nullptr);
    }
}

// Either lookup may find nothing; SetData then returns before touching the block.
void ImageBlockPresenter::Awake() {
    _view = gameObject().GetComponent<IImageBlockView>();
    _model = gameObject().GetComponent<IImageBlockModel>();
}

void ImageBlockPresenter::SetData(std::shared_ptr<Models::ImageContentModel> model) {
    if (!_view || !_model) {
        return;
    }
    // The model comes first because GetSprite reads the address from it.
    _model->SetData(std::move(model));
    // Has to come before GetSprite: a picture already in the cache may be answered at once, and a
    // spinner started after that would hide the picture just drawn and never stop.
    _view->DrawLoading(true);
    // The download can outlast the block, for instance when the player steps to another post
    // meanwhile, so the presenter is looked up again when the answer comes.
    _model->GetSprite([live = Engine::Ref<ImageBlockPresenter>(this)](std::shared_ptr<Engine::Sprite> sprite) {
        if (ImageBlockPresenter* presenter = live.Get()) {
            presenter->Draw(std::move(sprite));
        }
    });
}

// Runs for failures too, with a null sprite: the spinner stops and no picture appears. The Sprite
// member shares ownership, so the picture stays alive as long as the block shows it.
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
    // The press goes through CardPressed rather than straight to the event, so that the tap sound
    // comes with it.
    if (::Button3DTouch* press = _button3DTouch.Get()) {
        press->OnClick.AddListener([live = Engine::Ref<CardBlockView>(this)] {
            if (CardBlockView* view = live.Get()) {
                view->CardPressed();
            }
        });
    }
    // Closing the panel by its own button must also hide the info button and bring the panel home,
    // which HideCardInfoPanel does.
    if (CardInfoPanel* panel = _cardInfoPanel.Get()) {
        panel->OnClose += {this, &CardBlockView::HideCardInfoPanel};
    }
}

// A shown panel may hang under another parent and so need not die with the block; its handler is
// therefore taken off here. The removal must name the same object and method as the one in Start.
void CardBlockView::OnDestroy() {
    if (CardInfoPanel* panel = _cardInfoPanel.Get()) {
        panel->OnClose -= {this, &CardBlockView::HideCardInfoPanel};
    }
}

// The sound plays before anyone asks about leagues, so a locked card clicks as well and then shows
// its warning.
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

// An id without a card record hands the item view a null item.
void CardBlockView::SetCardData(const std::string& cardId) {
    if (ItemDataView* view = _cardView.Get()) {
        view->SetData(std::static_pointer_cast<Identified>(CardOf(cardId)));
    }
}

void CardBlockView::ShowCardInfoPanel() {
    if (Engine::GameObject* button = _cardInfoBtn.Get()) {
        button->SetActive(true);
    }
    // The panel is woken before it gets its card, and its scale is set after that, since SetCard
    // may change where the panel sits.
    if (CardInfoPanel* panel = _cardInfoPanel.Get()) {
        panel->SetActive(true);
        panel->SetCard(_cardView.Get());
        PlaceAtScaleOne(panel->transform());
    }
}

// Undoes ShowCardInfoPanel. The panel returns under the block, so it is destroyed along with it
// when the post changes; false keeps its local placement instead of its place on the screen.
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
    // These handlers are paired with the removals in OnDestroy; a handler added here needs its
    // counterpart there.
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

// With any of the three missing the block stays as it was built, without texts or card.
void CardBlockPresenter::SetData(std::shared_ptr<Models::CardContentModel> model) {
    if (!_view || !_model || !model) {
        return;
    }
    // Stored before the view is filled, because the press handlers take the card id and its league
    // from the model later.
    _model->SetData(model);
    _view->SetCardDescription(model->Text);
    const auto card = CardOf(model->Id);
    // A card the data lacks gets an empty name, while the post's own description is still shown.
    _view->SetCardName(card ? Localization::GetText(card->NameId()) : std::string());
    _view->SetCardData(model->Id);
}

// The league is asked about at the press and not when the block is filled, so the answer is that
// of the moment. An open card shows the small panel inside the reader; a locked one tells which
// league unlocks it.
void CardBlockPresenter::CardClicked() {
    if (_model->CanOpening()) {
        _view->ShowCardInfoPanel();
    } else {
        _view->ShowWarning(StringExtensions::ToUpper(_model->GetLeagueName()));
    }
}

// Same league check as for the card itself, but an open card leads to the full info window instead
// of the small panel.
void CardBlockPresenter::InfoButtonClicked() {
    if (_model->CanOpening()) {
        _view->OpenCardInfoWindow(_model->GetData()->Id);
    } else {
        _view->ShowWarning(StringExtensions::ToUpper(_model->GetLeagueName()));
    }
}

// ---- deck block ----

std::string DeckBlockView::AverageManaText(const std::vector<std::string>& cardIds) {
    // The sum is divided by the fixed AverageDivisor, not by the number of ids, so an unknown card
    // counts as costing nothing and lowers the result: costs 3, 4 and 5 with one unknown id give
    // 12 / AverageDivisor. The sum is a double so that the fraction survives the division.
    double sum = 0;
    for (const std::string& id : cardIds) {
        if (auto card = CardOf(id)) {
            sum += card->ManaCost();
        }
    }
    return ManaAverageText(sum / AverageDivisor);
}

void DeckBlockView::Start() {
    // The selectors sit on the slot objects beside the item views. A slot that is gone or has no
    // selector is passed over.
    for (const auto& slot : _cards) {
        if (auto* selector = slot ? slot->gameObject().GetComponent<CardSelector>() : nullptr) {
            selector->_onCardSelected += {this, &DeckBlockView::CardSelected};
            selector->_onCardUnselected += {this, &DeckBlockView::CardUnselected};
        }
    }
    // Closing the panel by its button drops the selection too, so that no card stays marked
    // without its panel.
    if (CardInfoPanel* panel = _cardInfoPanel.Get()) {
        panel->OnClose += {this, &DeckBlockView::UnselectAllCards};
    }
}

// Takes off what Start added, slot by slot, with the same tests for missing slots and selectors.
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

// Hides the info button that the presenter showed on selection, then passes the event on; the
// presenter answers by hiding the panel.
void DeckBlockView::CardUnselected(CardSelector* selector) {
    if (Engine::GameObject* button = selector ? selector->_infoButton.Get() : nullptr) {
        button->SetActive(false);
    }
    _onCardUnselected.Invoke(selector);
}

void DeckBlockView::SetData(const std::shared_ptr<Models::DeckContentModel>& model, const DateTime& publicationDate) {
    // Kept for the copy button, which needs the date long after this call. It is stored even when
    // there is no model.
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
        // Slot and id share an index: with 6 ids and 8 slots, slots 6 and 7 get null and are
        // switched off. An unknown id in the middle switches off its own slot, and the later cards
        // keep theirs.
        const auto card = i < model->CardIds.size() ? CardOf(model->CardIds[i]) : nullptr;
        slot->gameObject().SetActive(card != nullptr);
        if (card) {
            slot->SetData(std::static_pointer_cast<Identified>(card));
        }
    }
    if (Engine::Text* average = _avgManaCount.Get()) {
        // The second color tag and the size tag stay open and run to the end of the string, so
        // text added after the average would take on their look.
        average->setText("<color=#bcbec4>" + Localization::GetText("UI_CARDS_COLLECTION_TXT_AVERAGEMANA") +
                         "</color> <color=#fceca1><size=120%>" + AverageManaText(model->CardIds));
    }
}

void DeckBlockView::UnselectAllCards() {
    if (CardSelectionGroup* group = _cardSelectionGroup.Get()) {
        group->UnselectAllCards();
    }
}

// The window gets its cards before it opens. The publication date travels as a string of Unix
// milliseconds: one minute past the epoch becomes "60000".
void DeckBlockView::ShowCopyDeckWindow(const std::vector<std::string>& cardIds) {
    CopyDeckWindow* copy = CopyDeckWindow::Instance();
    if (!copy) {
        return;
    }
    copy->SetDeckView(cardIds, std::string(), std::to_string(TimeUtils::UtcToUnixMilliSeconds(_publicationDate)),
                      "news");
    copy->Open();
}

// The rect of the pressed card goes along with its id, unlike in the card block, where the panel
// is given the whole card view.
void DeckBlockView::ShowCardInfoPanel(const std::string& cardId, Engine::RectTransform* cardRect) {
    if (CardInfoPanel* panel = _cardInfoPanel.Get()) {
        panel->SetActive(true);
        panel->SetCard(cardId, cardRect);
        PlaceAtScaleOne(panel->transform());
    }
}

// Puts the panel to sleep and returns it under the block, so that it goes when the block goes.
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
    // A press anywhere on the reader closes the deck's card selection.
    if (NewsWindowPresenter* reader = NewsWindowPresenter::Instance()) {
        reader->OnPointerDownAction().Subscribe({this, &DeckBlockPresenter::PointerDown});
        // Remembered so that OnDestroy leaves the very reader it subscribed to, whatever
        // Instance() returns by then, and skips the step if that reader is already gone.
        _reader = reader;
    }
    if (_view) {
        _view->OnCopyDeckButtonPressed() += {this, &DeckBlockPresenter::CopyDeckButtonPressed};
        _view->OnCardSelected() += {this, &DeckBlockPresenter::CardSelected};
        _view->OnCardUnselected() += {this, &DeckBlockPresenter::CardUnselected};
        _view->OnInfoButtonPressed() += {this, &DeckBlockPresenter::InfoButtonPressed};
    }
}

// The reader outlives its blocks, so a handler left on it would still be called for a destroyed
// deck after the next post is opened.
void DeckBlockPresenter::OnDestroy() {
    if (NewsWindowPresenter* reader = _reader.Get()) {
        reader->OnPointerDownAction().Unsubscribe({this, &DeckBlockPresenter::PointerDown});
    }
    if (_view) {
        _view->OnCopyDeckButtonPressed() -= {this, &DeckBlockPresenter::CopyDeckButtonPressed};
        _view->OnCardSelected() -= {this, &DeckBlockPresenter::CardSelected};
        _view->OnCardUnselected() -= {this, &DeckBlockPresenter::CardUnselected};
        _view->OnInfoButtonPressed() -= {this, &DeckBlockPresenter::InfoButtonPressed};
    }
}

// A null model is passed on to both: the view then leaves its slots as they are, and the copy
// button finds no deck to copy.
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

// The selection is closed whether or not there was a deck to copy.
void DeckBlockPresenter::CopyDeckButtonPressed() {
    if (const auto& deck = _model->GetData()) {
        _view->ShowCopyDeckWindow(deck->CardIds);
    }
    _view->UnselectAllCards();
}

// The selector and the item view share the slot object, which is how a selection is turned into a
// card id. A slot without an item is ignored.
void DeckBlockPresenter::CardSelected(CardSelector* selector) {
    auto* slot = selector ? selector->gameObject().GetComponent<ItemDataView>() : nullptr;
    const auto item = slot ? slot->ItemData() : nullptr;
    if (!item) {
        return;
    }
    // For an open card the id is remembered, because the info button's event names no card. A
    // locked card gets the warning alone: no button, no panel, no remembered id.
    if (_model->CanOpening(item->Id)) {
        selector->ShowInfoButton();
        _selectedCardId = item->Id;
        // The cast gives null if the slot's transform is no RectTransform, and the panel is then
        // called with a null rect.
        _view->ShowCardInfoPanel(item->Id, dynamic_cast<Engine::RectTransform*>(&slot->transform()));
    } else {
        _view->ShowWarning(StringExtensions::ToUpper(_model->GetLeagueName(item->Id)));
    }
}

// Clears the remembered id whichever card the event came from. When the selection moves from one
// card to another, the old card's event therefore has to come before the new card's, or the new id
// would be lost.
void DeckBlockPresenter::CardUnselected(CardSelector* /*selector*/) {
    _selectedCardId.clear();
    _view->HideCardInfoPanel();
}

// All slots share this handler, so the card is the one remembered by CardSelected. With nothing
// selected the press does nothing.
void DeckBlockPresenter::InfoButtonPressed() {
    if (!_selectedCardId.empty() && _model->CanOpening(_selectedCardId)) {
        _view->ShowCardInfoWindow(_selectedCardId);
    }
}

// ---- NewsWindowModel ----

void NewsWindowModel::SetData(const std::shared_ptr<Models::NewsModel>& news) {
    // Null news empties the model: no contents, a default publication date and a current index of
    // -1.
    _newsModel = news;
    _contents = news ? news->Content : Contents{};
}

DateTime NewsWindowModel::GetPublicationDate() const {
    return _newsModel ? _newsModel->PublicationDate : DateTime{};
}

// Keeps the order of the full list but drops null entries and posts of other types. Positions
// differ between the two lists: in internal A, external X, internal B, the post B is at 1 here and
// at 2 in the full list. GetCurrentIndex counts in this one.
NewsItems NewsWindowModel::GetInternalNews() const {
    NewsItems internal;
    std::copy_if(_newsList.begin(), _newsList.end(), std::back_inserter(internal),
                 [](const auto& news) { return news && news->Type == DataContainers::NewsType::Internal; });
    return internal;
}

// Gives -1 when there is no post or the list does not hold it.
int NewsWindowModel::GetCurrentIndex() const {
    if (!_newsModel) {
        return -1;
    }
    const NewsItems internal = GetInternalNews();
    // Matched by id and not by pointer, so a post is still found after the list was fetched anew.
    // The entries need no null test, as GetInternalNews dropped the null ones.
    const auto found =
        std::find_if(internal.begin(), internal.end(), [this](const auto& news) { return news->Id == _newsModel->Id; });
    return found == internal.end() ? -1 : static_cast<int>(found - internal.begin());
}

// Of three posts, index 0 can go forward only, 1 both ways and 2 back only. A post outside the
// list has index -1: it cannot go back, but can go forward to index 0 if the list has any post.
bool NewsWindowModel::CanChange(int direction) const {
    const int index = GetCurrentIndex();
    if (direction < 0) {
        return index > 0;
    }
    if (direction > 0) {
        // The size is made an int before 1 is taken off. An empty list then gives -1 < -1, which
        // is false; in unsigned arithmetic the subtraction would wrap to a huge number.
        return index < static_cast<int>(GetInternalNews().size()) - 1;
    }
    return false;
}

// ---- NewsWindowView ----

void NewsWindowView::Awake() {
    // The animator is optional; without one the window is just switched on and off.
    _animator = gameObject().GetComponent<Shell::IWindowAnimator>();
}

// Looks at the window's own switch, which ShowWindow and HideWindow set, and not at whether its
// parents are active.
bool NewsWindowView::IsOpen() const {
    const Engine::GameObject* window = _window.Get();
    return window && window->activeSelf();
}

// Records the block for DestroyAllBlocks. The row with the previous and next buttons lives in the
// same holder, so it is moved back to the end after each new block, or the blocks would pile up
// below it.
void NewsWindowView::Append(Engine::GameObject& block) {
    _blockObjectList.emplace_back(&block);
    if (Engine::GameObject* changer = _newsChanger.Get()) {
        changer->transform().SetAsLastSibling();
    }
}

void NewsWindowView::CreateTextBlock(const Models::TextContentModel& model, IPointerDownHandlerSource& source,
                                     LinkHandler onLink) {
    // No holder or no template means no block; the other block makers follow the same rule.
    Engine::Transform* holder = _holder.Get();
    if (!holder || !_textTemplate) {
        return;
    }
    TextBlockView& view = _textTemplate(*holder);
    view.SetData(model, source);
    view.InTextLinkClicked.Subscribe(std::move(onLink));
    Append(view.gameObject());
}

// The model may be null. The block is made and recorded all the same, so it is cleared with the
// others.
void NewsWindowView::CreateImageBlock(const std::shared_ptr<Models::ImageContentModel>& model) {
    if (Engine::Transform* holder = _holder.Get(); holder && _imageTemplate) {
        ImageBlockPresenter& presenter = _imageTemplate(*holder);
        presenter.SetData(model);
        Append(presenter.gameObject());
    }
}

void NewsWindowView::CreateCardBlock(const std::shared_ptr<Models::CardContentModel>& model) {
    if (Engine::Transform* holder = _holder.Get(); holder && _cardTemplate) {
        CardBlockPresenter& presenter = _cardTemplate(*holder);
        presenter.SetData(model);
        Append(presenter.gameObject());
    }
}

void NewsWindowView::CreateDeckBlock(const std::shared_ptr<Models::DeckContentModel>& model,
                                     const DateTime& publicationDate) {
    if (Engine::Transform* holder = _holder.Get(); holder && _deckTemplate) {
        DeckBlockPresenter& presenter = _deckTemplate(*holder);
        presenter.SetData(model, publicationDate);
        Append(presenter.gameObject());
    }
}

void NewsWindowView::CreateDividerBlock() {
    if (Engine::Transform* holder = _holder.Get(); holder && _dividerTemplate) {
        Append(_dividerTemplate(*holder).gameObject());
    }
}

// Touches nothing but the recorded blocks, so the row with the article buttons stays in the holder
// for the next post. Blocks already gone are skipped.
void NewsWindowView::DestroyAllBlocks() {
    for (const auto& block : _blockObjectList) {
        if (Engine::GameObject* object = block.Get()) {
            Engine::Object::Destroy(object);
        }
    }
    _blockObjectList.clear();
}

void NewsWindowView::ShowWindow() {
    if (Engine::GameObject* window = _window.Get()) {
        // Switched on before the animator is called, so that it works on an active window.
        window->SetActive(true);
    }
    if (_animator) {
        _animator->ShowWindow();
    }
}

void NewsWindowView::HideWindow() {
    // The reverse order of ShowWindow. The window is switched off in the same call, so IsOpen is
    // false as soon as this returns.
    if (_animator) {
        _animator->HideWindow();
    }
    if (Engine::GameObject* window = _window.Get()) {
        window->SetActive(false);
    }
}

void NewsWindowView::SetEnablePreviousArticleButton(bool value) {
    if (Engine::Button* previous = _previousArticleButton.Get()) {
        previous->setInteractable(value);
    }
}

void NewsWindowView::SetEnableNextArticleButton(bool value) {
    if (Engine::Button* next = _nextArticleButton.Get()) {
        next->setInteractable(value);
    }
}

void NewsWindowView::ResetScrollRect() {
    if (Engine::ScrollRect* scroll = _scrollRect.Get()) {
        // 1 is the top of the content and 0 the bottom.
        scroll->setVerticalNormalizedPosition(1.0F);
    }
}

void NewsWindowView::SetTitle(const std::string& title) {
    if (Engine::Text* text = _titleText.Get()) {
        text->setText(title);
    }
}

void NewsWindowView::SetTheme(DataContainers::NewsTheme theme) {
    // Without view resources a default entry is used, so the label does not keep the theme text
    // and color of the post before.
    if (Engine::Text* text = _themeText.Get()) {
        const DataContainers::NewsThemeData entry =
            _viewResources ? _viewResources->GetData(theme) : DataContainers::NewsThemeData{};
        text->setText(Localization::GetText(entry.TextId));
        text->setColor(entry.Color);
    }
}

void NewsWindowView::SetDate(const DateTime& date) {
    if (TimeSpanTextView* time = _timeView.Get()) {
        time->SetTime(date, std::string());
    }
}

// ---- NewsWindowPresenter ----

void NewsWindowPresenter::Awake() {
    *_instance = this;
    // The view is held twice: the Ref tells whether the component still lives, and the interface
    // pointer is the one the calls go through.
    _viewComponent = gameObject().GetComponent<NewsWindowView>();
    _view = _viewComponent.Get();
    _model = gameObject().GetComponent<INewsWindowModel>();
    // The model is known by its interface, which is not a component type; the cast reaches the
    // component side of the same object.
    _modelComponent = dynamic_cast<Engine::Component*>(_model);
    if (_view) {
        _view->OnCloseButtonPressed() += {this, &NewsWindowPresenter::HideWindow};
        _view->OnNextArticleButtonPressed() += {this, &NewsWindowPresenter::Next};
        _view->OnPreviousArticleButtonPressed() += {this, &NewsWindowPresenter::Previous};
    }
}

void NewsWindowPresenter::OnDestroy() {
    // The view may go first when the object is destroyed.
    if (INewsWindowView* view = _viewComponent.Get() ? _view : nullptr) {
        view->OnCloseButtonPressed() -= {this, &NewsWindowPresenter::HideWindow};
        view->OnNextArticleButtonPressed() -= {this, &NewsWindowPresenter::Next};
        view->OnPreviousArticleButtonPressed() -= {this, &NewsWindowPresenter::Previous};
    }
    // Clears the shared pointer only if it still names this presenter, so a newer one that
    // registered in its own Awake stays in place.
    if (_instance->Get() == this) {
        *_instance = nullptr;
    }
}

const std::shared_ptr<Models::NewsModel>& NewsWindowPresenter::GetData() const {
    // The function returns a reference, so the empty answer needs an object that outlives the
    // call. Blocks() does the same with an empty list.
    static const std::shared_ptr<Models::NewsModel> none;
    return _model ? _model->GetData() : none;
}

const std::vector<Engine::Ref<Engine::GameObject>>& NewsWindowPresenter::Blocks() const {
    static const std::vector<Engine::Ref<Engine::GameObject>> none;
    const NewsWindowView* view = _viewComponent.Get();
    return view ? view->Blocks() : none;
}

bool NewsWindowPresenter::IsOpen() const {
    // Goes through the Ref, so the question can still be asked after the view was destroyed.
    const NewsWindowView* view = _viewComponent.Get();
    return view && view->IsOpen();
}

void NewsWindowPresenter::Open(const std::shared_ptr<Models::NewsModel>& news) {
    // Without a post, or with the view or model missing, the reader is left exactly as it is.
    if (!news || !Bound()) {
        return;
    }
    // The window becomes active before the blocks are made. Block presenters find their view and
    // model in Awake, and their SetData drops the post's data without them.
    _view->ShowWindow();
    // A post opened over another one replaces its blocks.
    ClearAllBlocks();
    InitNewsModel(news);
    // Comes after the new blocks are in place, so a post opened over a half-read one starts at its
    // top.
    _view->ResetScrollRect();
}

// Expects a post that is not null and a reader already cleared of blocks, since CreateBlocks adds
// to what is there.
void NewsWindowPresenter::InitNewsModel(const std::shared_ptr<Models::NewsModel>& news) {
    _model->SetData(news);
    // The welcome screen's critical news while it is open, else the community window's last fetch.
    const WelcomeScreenPresenter* welcome = WelcomeScreenPresenter::Instance();
    // The list is chosen anew for each post shown, also when stepping. If the welcome screen
    // closes while the player reads, the next step works on the community window's list.
    if (welcome && welcome->Opened()) {
        _model->SetNews(welcome->GetNews());
    } else if (const CommunityWindowPresenter* community = CommunityWindowPresenter::Instance()) {
        _model->SetNews(community->GetNews());
    } else {
        // With an empty list the post is not found in it, so the model allows no step either way
        // and both article buttons go off.
        _model->SetNews({});
    }
    _view->SetTitle(news->Title);
    _view->SetTheme(news->Theme);
    _view->SetDate(news->PublicationDate);
    CreateBlocks();
    // Last, because the answer depends on both the post and the list set above.
    UpdateButtons();
}

// Blocks appear in the order of the contents. The content type picks the block, and the cast then
// fetches the matching model.
void NewsWindowPresenter::CreateBlocks() {
    for (const std::shared_ptr<Models::ANewsContentModel>& content : _model->GetContents()) {
        if (!content) {
            continue;
        }
        switch (content->ContentType) {
        case DataContainers::NewsContentType::divider:
            _view->CreateDividerBlock();
            break;
        case DataContainers::NewsContentType::text:
            // The text block takes its model by reference, so a failed cast has to be caught here.
            // The other blocks take a pointer and cope with null themselves.
            if (auto text = std::dynamic_pointer_cast<Models::TextContentModel>(content)) {
                // The presenter is itself the source of the presses: the text's link opener
                // listens to it, as deck blocks do to close their selection.
                _view->CreateTextBlock(*text, *this,
                                       [live = Engine::Ref<NewsWindowPresenter>(this)](const std::string& link) {
                                           if (NewsWindowPresenter* presenter = live.Get()) {
                                               presenter->LinkClicked(link);
                                           }
                                       });
            }
            break;
        case DataContainers::NewsContentType::image:
            _view->CreateImageBlock(std::dynamic_pointer_cast<Models::ImageContentModel>(content));
            break;
        case DataContainers::NewsContentType::card:
            _view->CreateCardBlock(std::dynamic_pointer_cast<Models::CardContentModel>(content));
            break;
        case DataContainers::NewsContentType::deck:
            // The date belongs to the post and not to the deck, so it is handed over separately;
            // it ends up in the copy window.
            _view->CreateDeckBlock(std::dynamic_pointer_cast<Models::DeckContentModel>(content),
                                   _model->GetPublicationDate());
            break;
        default:
            // Shares and polls have no block.
            continue;
        }
        // A break above leaves just the switch and arrives here, while the continue goes on to the
        // next content, so unsupported kinds are not recorded.
        _contentList.push_back(content);
    }
}

// Uses the view without a test, so callers check Bound() first.
void NewsWindowPresenter::ClearAllBlocks() {
    _view->DestroyAllBlocks();
    _contentList.clear();
}

// Counts the sign of the direction and not its size: from index 2, both -1 and -5 lead to index 1.
// Zero changes no post.
void NewsWindowPresenter::ChangeNews(int direction) {
    if (!Bound()) {
        return;
    }
    if (_model->CanChange(direction)) {
        // A local copy on purpose: InitNewsModel takes its post by reference and replaces the
        // model's list while working with it. The copy keeps that post alive until the call ends.
        const NewsItems internal = _model->GetInternalNews();
        const int next = _model->GetCurrentIndex() + (direction < 0 ? -1 : 1);
        ClearAllBlocks();
        InitNewsModel(internal[static_cast<std::size_t>(next)]);
    }
    // Reached also when no step was possible, so a press at either end of the list still refreshes
    // the buttons and scrolls to the top.
    UpdateButtons();
    _view->ResetScrollRect();
}

// Asks the same question as ChangeNews does, so a button is enabled exactly when its step would be
// taken.
void NewsWindowPresenter::UpdateButtons() {
    _view->SetEnableNextArticleButton(_model->CanChange(1));
    _view->SetEnablePreviousArticleButton(_model->CanChange(-1));
}

// Tells the community window which post the link was pressed in. Opening the address is not done
// here: that belongs to the opener set up in AddTextBlock.
void NewsWindowPresenter::LinkClicked(const std::string& link) {
    const std::shared_ptr<Models::NewsModel>& news = GetData();
    if (CommunityWindowPresenter* community = CommunityWindowPresenter::Instance(); community && news) {
        community->RiseOnReadNewsPost(link, news->Id, news->PublicationDateStr, news->EndDateStr);
    }
}

void NewsWindowPresenter::HideWindow() {
    if (!Bound()) {
        return;
    }
    // The model is not emptied, so GetData() still returns the last post after closing; IsOpen()
    // tells whether it is being shown.
    _view->HideWindow();
    ClearAllBlocks();
}

// ---- assembly ----

namespace {

// How many card slots a deck block is built with. DeckBlockView::SetData goes by the slots it
// finds, but the average mana has its own divisor, which does not follow this number.
constexpr int DeckSlots = 8;

Engine::Text& AddReaderLabel(Engine::GameObject& parent, const char* name) {
    return *Engine::CreateUIChild(parent, name).AddComponent<Engine::Text>();
}

// Ties a press to a method of the target. The target is held through a Ref, so a button that
// outlives it does nothing.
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
    // Each block's opener keeps its own copy of the function, because the blocks are made long
    // after the window was assembled. An empty function is allowed and makes a link press open
    // nothing.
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
    // A divider is decoration and must not catch presses meant for what lies around it.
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
    // The button calls the panel's own Close; the block views learn of it through OnClose.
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
    // The loading animation is given the rect of the very object it sits on.
    loading->_loadingImage = &Engine::RectOf(spinner);
    view->_loadingAnimation = loading;
    block.AddComponent<ImageBlockModel>();
    // Comes after the view and the model, because Awake looks for both on this object and does not
    // look again later.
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
    // Hidden until ShowCardInfoPanel turns it on, and hidden again when the panel closes.
    info.gameObject().SetActive(false);
    view->_cardInfoPanel = &AddBlockStatsPanel(block);
    block.AddComponent<CardBlockModel>();
    // Last for the same reason as in the picture block; here a view found too late would also
    // leave the presses without handlers.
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
    // The slots are added to _cards in the order of the row, so the first card id of a deck lands
    // in the first slot.
    for (int i = 0; i < DeckSlots; ++i) {
        Engine::GameObject& slot = Engine::CreateUIChild(row, "Card" + std::to_string(i));
        slot.AddComponent<Engine::Image>();
        ItemDataView& face = AddCardFace(slot);
        auto* selector = slot.AddComponent<CardSelector>();
        // A press goes to the selector, not to the deck. What the player sees follows from the
        // selected and unselected events.
        slot.AddComponent<Engine::Button>()->onClick().AddListener([live = Engine::Ref<CardSelector>(selector)] {
            if (CardSelector* each = live.Get()) {
                each->ClickHandler();
            }
        });
        // The info buttons of all slots call the same method of the block, without saying which
        // slot it was; the presenter relies on the id of the selected card.
        Engine::Button& info = AddReaderButton(slot, "InfoButton", *view, &DeckBlockView::InfoButtonPressed);
        info.gameObject().SetActive(false);
        selector->_infoButton = &info.gameObject();
        // Puts the selector under the group through which UnselectAllCards clears the deck's
        // selection.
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
    // The components go on the holder, while showing and hiding switches the window object. The
    // presenter therefore stays reachable while the reader is closed.
    const NewsPopup popup = AddNewsPopup(menuCanvas, "NewsWindow");
    Engine::GameObject& holder = popup.Holder;
    Engine::GameObject& window = popup.Window;
    window.AddComponent<Engine::Image>();
    auto* view = holder.AddComponent<NewsWindowView>();
    view->_window = &window;
    view->_titleText = &AddReaderLabel(window, "Title");
    view->_themeText = &AddReaderLabel(window, "Theme");
    Engine::GameObject& date = Engine::CreateUIChild(window, "Date");
    auto* time = date.AddComponent<TimeSpanTextView>();
    time->_timeText = date.AddComponent<Engine::Text>();
    view->_timeView = time;
    view->_viewResources = Engine::Resources::Load<DataContainers::NewsViewResources>(NewsViewResourcesPath);

    Engine::GameObject& blocks = Engine::StretchOverParent(Engine::CreateUIChild(window, "Blocks"));
    auto* scroll = blocks.AddComponent<Engine::ScrollRect>();
    // Leaves vertical scrolling as the one direction for the column of blocks.
    scroll->setHorizontal(false);
    Engine::GameObject& viewport = Engine::StretchOverParent(Engine::CreateUIChild(blocks, "Viewport"));
    scroll->setViewport(&Engine::RectOf(viewport));
    Engine::GameObject& content = Engine::CreateUIChild(viewport, "Content");
    content.AddComponent<Engine::VerticalLayoutGroup>();
    scroll->setContent(&Engine::RectOf(content));
    view->_scrollRect = scroll;
    // New blocks become children of the scrolled content, next to the row of article buttons made
    // below.
    view->_holder = &content.transform();
    // Inside the content, so it scrolls with the post and is met at its end. It is not a recorded
    // block and survives each change of post.
    Engine::GameObject& changer = Engine::CreateUIChild(content, "NewsChanger");
    view->_newsChanger = &changer;
    view->_previousArticleButton =
        &AddReaderButton(changer, "Previous", *view, &NewsWindowView::PreviousArticleButtonPressed);
    view->_nextArticleButton = &AddReaderButton(changer, "Next", *view, &NewsWindowView::NextArticleButtonPressed);
    AddReaderButton(window, "CloseButton", *view, &NewsWindowView::CloseButtonPressed);
    // The function is moved into the template, which lives as long as the view and passes it to
    // each text block it makes.
    view->_textTemplate = [openUrl = std::move(openUrl)](Engine::Transform& parent) -> TextBlockView& {
        return AddTextBlock(parent, openUrl);
    };
    view->_dividerTemplate = AddDividerBlock;
    view->_deckTemplate = AddDeckBlock;
    view->_imageTemplate = AddImageBlock;
    view->_cardTemplate = AddCardBlock;
    holder.AddComponent<NewsWindowModel>();
    // Added after the view and the model, which its Awake looks up on the holder.
    auto* presenter = holder.AddComponent<NewsWindowPresenter>();
    auto* registration = window.AddComponent<Shell::RegisteringWindow>();
    registration->_parent = &holder;
    registration->_isPopupWindow = true;
    // Switched on at the end, when the fields and templates are all set, so whatever starts on
    // activation finds a complete window.
    holder.SetActive(true);
    return *presenter;
}

} // namespace VT::MainMenu
