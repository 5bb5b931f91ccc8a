#pragma once

// The post reader: one internal news post with its title, theme, age and a column of content blocks (texts with
// their links, dividers, decks of cards with their average mana and a copy button), paged through the internal
// posts of the list it was opened from: the welcome screen's while that is open, else the community window's.

#include "core/scene/IPointerDownHandlerSource.h"
#include "core/util/DateTime.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/perworld/PerWorld.h"
#include "engine/reflect/HandlerList.h"
#include "engine/tasks/Task.h"
#include "engine/tasks/TaskScheduler.h"
#include "engine/ui/EventSystem.h"
#include "menu/services/NewsService.h"
#include "menu/shell/RegisteringPanelController.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Engine {
class Button;
class GameObject;
class Image;
class RectTransform;
class ScrollRect;
class Sprite;
class Text;
} // namespace Engine

class Button3DTouch;

namespace VT::MainMenuClasses::View::BaseItemClasses {
class ItemDataView;
}

namespace VT {
class TimeSpanTextView;
namespace DataContainers {
class NewsViewResources;
}
namespace Shell {
class IWindowAnimator;
class LoadingAnimation;
} // namespace Shell
} // namespace VT

namespace VT::MainMenu {

class CardInfoPanel;
class CardSelectionGroup;
class CardSelector;
class NewsWindowPresenter;
using MainMenuClasses::View::BaseItemClasses::ItemDataView;

using NewsItems = std::vector<std::shared_ptr<Models::NewsModel>>;

// A text block: the post's rich text, whose links its opener opens.
class TextBlockView : public Engine::MonoBehaviour {
public:
    Engine::Ref<Engine::Text> _text;
    Engine::Event<void(const std::string& link)> InTextLinkClicked;

    // Presses anywhere on the source look for a link under the pointer too.
    void SetData(const Models::TextContentModel& model, IPointerDownHandlerSource& source);
};

// A separator between blocks.
class DividerBlock : public Engine::MonoBehaviour {};

// What the card and deck blocks share: a card opens when the player's league reached its unlocking league, and a
// locked one answers with the league it unlocks in.
struct NewsCardAccess {
    static bool CanOpening(const std::string& cardId);
    // The name id of the league the card unlocks in; empty for a card or league the data lacks.
    static std::string GetLeagueName(const std::string& cardId);
    // The toast of a locked card, by the league's name id in upper case.
    static void ShowWarning(const std::string& leagueNameId);
    // The card information window for the local player, without buttons or swiping.
    static void OpenCardInfoWindow(const std::string& cardId);
};

// ---- picture block ----

class IImageBlockView {
public:
    virtual ~IImageBlockView() = default;
    virtual void DrawLoading(bool value) = 0;
    virtual void DrawImage(const std::shared_ptr<Engine::Sprite>& sprite) = 0;
};

class IImageBlockModel {
public:
    virtual ~IImageBlockModel() = default;
    virtual void SetData(std::shared_ptr<Models::ImageContentModel> model) = 0;
    // The picture of the address, null when it could not be downloaded; a new call drops the one before.
    virtual void GetSprite(std::function<void(std::shared_ptr<Engine::Sprite>)> onLoaded) = 0;
};

class ImageBlockModel : public Engine::MonoBehaviour, public IImageBlockModel {
public:
    void SetData(std::shared_ptr<Models::ImageContentModel> model) override { _model = std::move(model); }
    void GetSprite(std::function<void(std::shared_ptr<Engine::Sprite>)> onLoaded) override;

private:
    std::shared_ptr<Models::ImageContentModel> _model;
    Engine::TaskHandle _fetch;
};

class ImageBlockView : public Engine::MonoBehaviour, public IImageBlockView {
public:
    Engine::Ref<Engine::Image> _image;
    Engine::Ref<Shell::LoadingAnimation> _loadingAnimation;

    void DrawLoading(bool value) override;
    void DrawImage(const std::shared_ptr<Engine::Sprite>& sprite) override;
};

// A picture from the news picture cache, shown at its own size once it came.
class ImageBlockPresenter : public Engine::MonoBehaviour {
public:
    std::shared_ptr<Engine::Sprite> Sprite;

    void SetData(std::shared_ptr<Models::ImageContentModel> model);
    void Draw(std::shared_ptr<Engine::Sprite> sprite);

protected:
    void Awake() override;

private:
    IImageBlockView* _view = nullptr;
    IImageBlockModel* _model = nullptr;
};

// ---- card block ----

class ICardBlockModel {
public:
    virtual ~ICardBlockModel() = default;
    virtual void SetData(std::shared_ptr<Models::CardContentModel> model) = 0;
    virtual const std::shared_ptr<Models::CardContentModel>& GetData() const = 0;
    virtual bool CanOpening() const = 0;
    virtual std::string GetLeagueName() const = 0;
};

class CardBlockModel : public Engine::MonoBehaviour, public ICardBlockModel {
public:
    void SetData(std::shared_ptr<Models::CardContentModel> model) override { _model = std::move(model); }
    const std::shared_ptr<Models::CardContentModel>& GetData() const override { return _model; }
    bool CanOpening() const override { return _model && NewsCardAccess::CanOpening(_model->Id); }
    std::string GetLeagueName() const override { return _model ? NewsCardAccess::GetLeagueName(_model->Id) : ""; }

private:
    std::shared_ptr<Models::CardContentModel> _model;
};

class ICardBlockView {
public:
    virtual ~ICardBlockView() = default;
    virtual Engine::Event<void()>& OnCardInfoButtonClicked() = 0;
    virtual Engine::Event<void()>& OnCardClicked() = 0;
    virtual void SetCardName(const std::string& name) = 0;
    virtual void SetCardDescription(const std::string& description) = 0;
    virtual void ShowCardInfoPanel() = 0;
    virtual void HideCardInfoPanel() = 0;
    virtual void OpenCardInfoWindow(const std::string& cardId) = 0;
    virtual void SetCardData(const std::string& cardId) = 0;
    virtual void ShowWarning(const std::string& leagueNameId) = 0;
};

class CardBlockView : public Engine::MonoBehaviour, public ICardBlockView {
public:
    Engine::Ref<Engine::Text> _cardNameText;
    Engine::Ref<Engine::Text> _cardDescText;
    Engine::Ref<ItemDataView> _cardView;
    Engine::Ref<Engine::GameObject> _cardInfoBtn;
    Engine::Ref<Engine::Text> _cardInfoBtnText;
    Engine::Ref<CardInfoPanel> _cardInfoPanel;
    Engine::Ref<Button3DTouch> _button3DTouch;

    Engine::Event<void()>& OnCardInfoButtonClicked() override { return _onCardInfoButtonClicked; }
    Engine::Event<void()>& OnCardClicked() override { return _onCardClicked; }
    void SetCardName(const std::string& name) override;
    void SetCardDescription(const std::string& description) override;
    void ShowCardInfoPanel() override;
    void HideCardInfoPanel() override;
    void OpenCardInfoWindow(const std::string& cardId) override { NewsCardAccess::OpenCardInfoWindow(cardId); }
    void SetCardData(const std::string& cardId) override;
    void ShowWarning(const std::string& leagueNameId) override { NewsCardAccess::ShowWarning(leagueNameId); }
    // The card's press area and the info button.
    void CardPressed();
    void InfoButtonPressed() { _onCardInfoButtonClicked.Invoke(); }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    Engine::Event<void()> _onCardInfoButtonClicked;
    Engine::Event<void()> _onCardClicked;
};

// One card with its description; a press opens its stats panel, the info button its information window, each only
// once the player's league unlocked it.
class CardBlockPresenter : public Engine::MonoBehaviour {
public:
    void SetData(std::shared_ptr<Models::CardContentModel> model);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void CardClicked();
    void InfoButtonClicked();

    ICardBlockView* _view = nullptr;
    ICardBlockModel* _model = nullptr;
};

// ---- deck block ----

class IDeckBlockModel {
public:
    virtual ~IDeckBlockModel() = default;
    virtual const std::shared_ptr<Models::DeckContentModel>& GetData() const = 0;
    virtual void SetData(std::shared_ptr<Models::DeckContentModel> model) = 0;
    virtual bool CanOpening(const std::string& cardId) const = 0;
    virtual std::string GetLeagueName(const std::string& cardId) const = 0;
};

class DeckBlockModel : public Engine::MonoBehaviour, public IDeckBlockModel {
public:
    const std::shared_ptr<Models::DeckContentModel>& GetData() const override { return _model; }
    void SetData(std::shared_ptr<Models::DeckContentModel> model) override { _model = std::move(model); }
    bool CanOpening(const std::string& cardId) const override { return NewsCardAccess::CanOpening(cardId); }
    std::string GetLeagueName(const std::string& cardId) const override {
        return NewsCardAccess::GetLeagueName(cardId);
    }

private:
    std::shared_ptr<Models::DeckContentModel> _model;
};

class IDeckBlockView {
public:
    virtual ~IDeckBlockView() = default;
    virtual Engine::Event<void()>& OnCopyDeckButtonPressed() = 0;
    virtual Engine::Event<void(CardSelector*)>& OnCardSelected() = 0;
    virtual Engine::Event<void(CardSelector*)>& OnCardUnselected() = 0;
    virtual Engine::Event<void()>& OnInfoButtonPressed() = 0;
    virtual void ShowCopyDeckWindow(const std::vector<std::string>& cardIds) = 0;
    virtual void ShowCardInfoWindow(const std::string& cardId) = 0;
    virtual void ShowCardInfoPanel(const std::string& cardId, Engine::RectTransform* cardRect) = 0;
    virtual void HideCardInfoPanel() = 0;
    virtual void SetData(const std::shared_ptr<Models::DeckContentModel>& model, const DateTime& publicationDate) = 0;
    virtual void UnselectAllCards() = 0;
    virtual void ShowWarning(const std::string& leagueNameId) = 0;
};

// A deck block: its header and subheader, the cards in slot order, their average mana over six slots, the stats
// panel of a selected card, and the button that hands the deck to the copy-deck window.
class DeckBlockView : public Engine::MonoBehaviour, public IDeckBlockView {
public:
    static constexpr int AverageDivisor = 6;

    Engine::Ref<Engine::Text> _titleText;
    Engine::Ref<Engine::Text> _descText;
    Engine::Ref<Engine::Text> _avgManaCount;
    Engine::Ref<CardSelectionGroup> _cardSelectionGroup;
    Engine::Ref<CardInfoPanel> _cardInfoPanel;
    // A slot per card, each an item view with a selector of the group.
    std::vector<Engine::Ref<ItemDataView>> _cards;

    Engine::Event<void()>& OnCopyDeckButtonPressed() override { return _onCopyDeckButtonPressed; }
    Engine::Event<void(CardSelector*)>& OnCardSelected() override { return _onCardSelected; }
    Engine::Event<void(CardSelector*)>& OnCardUnselected() override { return _onCardUnselected; }
    Engine::Event<void()>& OnInfoButtonPressed() override { return _onInfoButtonPressed; }
    // Hands the cards to the copy-deck window with the post's date as source, and opens it.
    void ShowCopyDeckWindow(const std::vector<std::string>& cardIds) override;
    void ShowCardInfoWindow(const std::string& cardId) override { NewsCardAccess::OpenCardInfoWindow(cardId); }
    void ShowCardInfoPanel(const std::string& cardId, Engine::RectTransform* cardRect) override;
    void HideCardInfoPanel() override;
    void SetData(const std::shared_ptr<Models::DeckContentModel>& model, const DateTime& publicationDate) override;
    void UnselectAllCards() override;
    void ShowWarning(const std::string& leagueNameId) override { NewsCardAccess::ShowWarning(leagueNameId); }
    // The buttons and the slots' selectors.
    void CopyDeckButtonPressed() { _onCopyDeckButtonPressed.Invoke(); }
    void InfoButtonPressed() { _onInfoButtonPressed.Invoke(); }
    void CardSelected(CardSelector* selector) { _onCardSelected.Invoke(selector); }
    void CardUnselected(CardSelector* selector);
    // Sum of the cards' mana over six slots, "#.#", whatever the number of ids.
    static std::string AverageManaText(const std::vector<std::string>& cardIds);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    DateTime _publicationDate;
    Engine::Event<void()> _onCopyDeckButtonPressed;
    Engine::Event<void(CardSelector*)> _onCardSelected;
    Engine::Event<void(CardSelector*)> _onCardUnselected;
    Engine::Event<void()> _onInfoButtonPressed;
};

class DeckBlockPresenter : public Engine::MonoBehaviour {
public:
    void SetData(std::shared_ptr<Models::DeckContentModel> model, const DateTime& publicationDate);
    // The card whose stats panel is open, empty when none.
    const std::string& SelectedCardId() const { return _selectedCardId; }
    void UnselectAllCards();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void CopyDeckButtonPressed();
    void CardSelected(CardSelector* selector);
    void CardUnselected(CardSelector* selector);
    void InfoButtonPressed();
    void PointerDown(Engine::PointerEventData&) { UnselectAllCards(); }

    IDeckBlockView* _view = nullptr;
    IDeckBlockModel* _model = nullptr;
    std::string _selectedCardId;
    // The reader whose presses it listens to.
    Engine::Ref<NewsWindowPresenter> _reader;
};

// The shown post and the list the reader pages through.
class INewsWindowModel {
public:
    using Contents = std::vector<std::shared_ptr<Models::ANewsContentModel>>;

    virtual ~INewsWindowModel() = default;
    virtual const Contents& GetContents() const = 0;
    virtual void SetData(const std::shared_ptr<Models::NewsModel>& news) = 0;
    virtual DateTime GetPublicationDate() const = 0;
    virtual const std::shared_ptr<Models::NewsModel>& GetData() const = 0;
    // The internal posts of the list, in its order.
    virtual NewsItems GetInternalNews() const = 0;
    // The position of the shown post among the internal posts, or -1.
    virtual int GetCurrentIndex() const = 0;
    // -1 towards the previous internal post, +1 towards the next; 0 never moves.
    virtual bool CanChange(int direction) const = 0;
    virtual void SetNews(NewsItems news) = 0;
};

class NewsWindowModel : public Engine::MonoBehaviour, public INewsWindowModel {
public:
    const Contents& GetContents() const override { return _contents; }
    void SetData(const std::shared_ptr<Models::NewsModel>& news) override;
    DateTime GetPublicationDate() const override;
    const std::shared_ptr<Models::NewsModel>& GetData() const override { return _newsModel; }
    NewsItems GetInternalNews() const override;
    int GetCurrentIndex() const override;
    bool CanChange(int direction) const override;
    void SetNews(NewsItems news) override { _newsList = std::move(news); }

private:
    Contents _contents;
    std::shared_ptr<Models::NewsModel> _newsModel;
    NewsItems _newsList;
};

class INewsWindowView {
public:
    using LinkHandler = std::function<void(const std::string& link)>;

    virtual ~INewsWindowView() = default;
    virtual void CreateTextBlock(const Models::TextContentModel& model, IPointerDownHandlerSource& source,
                                 LinkHandler onLink) = 0;
    virtual void CreateImageBlock(const std::shared_ptr<Models::ImageContentModel>& model) = 0;
    virtual void CreateCardBlock(const std::shared_ptr<Models::CardContentModel>& model) = 0;
    virtual void CreateDeckBlock(const std::shared_ptr<Models::DeckContentModel>& model,
                                 const DateTime& publicationDate) = 0;
    virtual void CreateDividerBlock() = 0;
    virtual void DestroyAllBlocks() = 0;
    virtual void HideWindow() = 0;
    virtual void ShowWindow() = 0;
    virtual void SetEnablePreviousArticleButton(bool value) = 0;
    virtual void SetEnableNextArticleButton(bool value) = 0;
    virtual void ResetScrollRect() = 0;
    virtual Engine::Event<void()>& OnCloseButtonPressed() = 0;
    virtual Engine::Event<void()>& OnNextArticleButtonPressed() = 0;
    virtual Engine::Event<void()>& OnPreviousArticleButtonPressed() = 0;
    virtual void SetTitle(const std::string& title) = 0;
    virtual void SetTheme(DataContainers::NewsTheme theme) = 0;
    virtual void SetDate(const DateTime& date) = 0;
};

class NewsWindowView : public Engine::MonoBehaviour, public INewsWindowView {
public:
    // What the animator shows: active while the reader is open.
    Engine::Ref<Engine::GameObject> _window;
    Engine::Ref<Engine::Text> _titleText;
    Engine::Ref<Engine::Text> _themeText;
    Engine::Ref<TimeSpanTextView> _timeView;
    std::shared_ptr<const DataContainers::NewsViewResources> _viewResources;
    Engine::Ref<Engine::Transform> _holder;
    // The paging row, kept after the last block.
    Engine::Ref<Engine::GameObject> _newsChanger;
    Engine::Ref<Engine::Button> _previousArticleButton;
    Engine::Ref<Engine::Button> _nextArticleButton;
    Engine::Ref<Engine::ScrollRect> _scrollRect;
    // The block makers, each under the holder.
    std::function<TextBlockView&(Engine::Transform& holder)> _textTemplate;
    std::function<DividerBlock&(Engine::Transform& holder)> _dividerTemplate;
    std::function<DeckBlockPresenter&(Engine::Transform& holder)> _deckTemplate;
    std::function<ImageBlockPresenter&(Engine::Transform& holder)> _imageTemplate;
    std::function<CardBlockPresenter&(Engine::Transform& holder)> _cardTemplate;

    void CreateTextBlock(const Models::TextContentModel& model, IPointerDownHandlerSource& source,
                         LinkHandler onLink) override;
    void CreateImageBlock(const std::shared_ptr<Models::ImageContentModel>& model) override;
    void CreateCardBlock(const std::shared_ptr<Models::CardContentModel>& model) override;
    void CreateDeckBlock(const std::shared_ptr<Models::DeckContentModel>& model,
                         const DateTime& publicationDate) override;
    void CreateDividerBlock() override;
    void DestroyAllBlocks() override;
    void HideWindow() override;
    void ShowWindow() override;
    void SetEnablePreviousArticleButton(bool value) override;
    void SetEnableNextArticleButton(bool value) override;
    void ResetScrollRect() override;
    Engine::Event<void()>& OnCloseButtonPressed() override { return _onCloseButtonPressed; }
    Engine::Event<void()>& OnNextArticleButtonPressed() override { return _onNextArticleButtonPressed; }
    Engine::Event<void()>& OnPreviousArticleButtonPressed() override { return _onPreviousArticleButtonPressed; }
    void SetTitle(const std::string& title) override;
    void SetTheme(DataContainers::NewsTheme theme) override;
    void SetDate(const DateTime& date) override;

    // The buttons' presses.
    void CloseButtonPressed() { _onCloseButtonPressed.Invoke(); }
    void NextArticleButtonPressed() { _onNextArticleButtonPressed.Invoke(); }
    void PreviousArticleButtonPressed() { _onPreviousArticleButtonPressed.Invoke(); }

    const std::vector<Engine::Ref<Engine::GameObject>>& Blocks() const { return _blockObjectList; }
    bool IsOpen() const;

protected:
    void Awake() override;

private:
    // Appends the block and keeps the paging row behind it.
    void Append(Engine::GameObject& block);

    Shell::IWindowAnimator* _animator = nullptr;
    std::vector<Engine::Ref<Engine::GameObject>> _blockObjectList;
    Engine::Event<void()> _onCloseButtonPressed;
    Engine::Event<void()> _onNextArticleButtonPressed;
    Engine::Event<void()> _onPreviousArticleButtonPressed;
};

// The post reader: binds a post's blocks in content order and pages through the internal posts of the list it
// was opened from. Its view and model are components of its own object, added before it.
class NewsWindowPresenter : public Engine::MonoBehaviour,
                            public Shell::IRegisteringWindow,
                            public IPointerDownHandlerSource,
                            public Engine::IPointerDownHandler {
public:
    static NewsWindowPresenter* Instance() { return _instance->Get(); }

    void Open(const std::shared_ptr<Models::NewsModel>& news);
    // -1 the previous internal post, +1 the next.
    void ChangeNews(int direction);
    bool CanChange(int direction) const { return _model && _model->CanChange(direction); }
    int GetCurrentIndex() const { return _model ? _model->GetCurrentIndex() : -1; }
    const std::shared_ptr<Models::NewsModel>& GetData() const;
    // The models of the blocks shown, in content order.
    const INewsWindowModel::Contents& ContentList() const { return _contentList; }
    NewsWindowView* View() const { return _viewComponent.Get(); }
    const std::vector<Engine::Ref<Engine::GameObject>>& Blocks() const;
    bool IsOpen() const;

    bool CanBeHided() const override { return true; }
    void HideWindow() override;
    Engine::Event<void(Engine::PointerEventData&)>& OnPointerDownAction() override { return _onPointerDownAction; }
    void OnPointerDown(Engine::PointerEventData& eventData) override { _onPointerDownAction.Invoke(eventData); }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void InitNewsModel(const std::shared_ptr<Models::NewsModel>& news);
    void CreateBlocks();
    void ClearAllBlocks();
    void UpdateButtons();
    void LinkClicked(const std::string& link);
    void Previous() { ChangeNews(-1); }
    void Next() { ChangeNews(1); }
    // Both the view and the model still live.
    bool Bound() const { return _viewComponent.Get() && _modelComponent.Get(); }

    static inline Engine::PerWorld<Engine::Ref<NewsWindowPresenter>> _instance;

    INewsWindowView* _view = nullptr;
    INewsWindowModel* _model = nullptr;
    Engine::Ref<NewsWindowView> _viewComponent;
    Engine::Ref<Engine::Component> _modelComponent;
    INewsWindowModel::Contents _contentList;
    Engine::Event<void(Engine::PointerEventData&)> _onPointerDownAction;
};

// The reader over the menu's canvas, hidden until a post opens it; its texts' web and mail links open with the
// opener.
NewsWindowPresenter& AddNewsWindow(Engine::GameObject& menuCanvas, std::function<void(const std::string& url)> openUrl);

} // namespace VT::MainMenu
