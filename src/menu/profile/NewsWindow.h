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
class ScrollRect;
class Text;
} // namespace Engine

namespace VT {
class TimeSpanTextView;
namespace DataContainers {
class NewsViewResources;
}
namespace Shell {
class IWindowAnimator;
}
} // namespace VT

namespace VT::MainMenu {

class CardSelectionGroup;
class CardSelector;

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

// A deck block: its header and subheader, the cards in slot order, their average mana over six slots, and the
// button that hands the deck to the copy-deck window.
class DeckBlockView : public Engine::MonoBehaviour {
public:
    static constexpr int AverageDivisor = 6;

    Engine::Ref<Engine::Text> _titleText;
    Engine::Ref<Engine::Text> _descText;
    Engine::Ref<Engine::Text> _avgManaCount;
    Engine::Ref<CardSelectionGroup> _cardSelectionGroup;
    // A slot per card, each with a selector of the group.
    std::vector<Engine::Ref<Engine::GameObject>> _cards;

    void SetData(const std::shared_ptr<Models::DeckContentModel>& model, const DateTime& publicationDate);
    // Hands the cards to the copy-deck window with the post's date as source, and opens it.
    void CopyDeckButtonPressed();
    void UnselectAllCards();
    // Sum of the cards' mana over six slots, "#.#", whatever the number of ids.
    static std::string AverageManaText(const std::vector<std::string>& cardIds);

private:
    std::shared_ptr<Models::DeckContentModel> _model;
    DateTime _publicationDate;
};

class NewsWindowPresenter : public Engine::MonoBehaviour,
                            public Shell::IRegisteringWindow,
                            public IPointerDownHandlerSource,
                            public Engine::IPointerDownHandler {
public:
    static NewsWindowPresenter* Instance() { return _instance->Get(); }

    Engine::Ref<Engine::GameObject> _window;
    Engine::Ref<Engine::Text> _titleText;
    Engine::Ref<Engine::Text> _themeText;
    Engine::Ref<TimeSpanTextView> _timeView;
    std::shared_ptr<const DataContainers::NewsViewResources> _viewResources;
    Engine::Ref<Engine::Transform> _holder;
    Engine::Ref<Engine::GameObject> _newsChanger;
    Engine::Ref<Engine::Button> _previousArticleButton;
    Engine::Ref<Engine::Button> _nextArticleButton;
    Engine::Ref<Engine::ScrollRect> _scrollRect;
    // The block makers, each under the holder.
    std::function<TextBlockView&(Engine::Transform& holder)> _textTemplate;
    std::function<DividerBlock&(Engine::Transform& holder)> _dividerTemplate;
    std::function<DeckBlockView&(Engine::Transform& holder)> _deckTemplate;

    void Open(const std::shared_ptr<Models::NewsModel>& news);
    // -1 the previous internal post, +1 the next.
    void ChangeNews(int direction);
    void Previous() { ChangeNews(-1); }
    void Next() { ChangeNews(1); }
    bool CanChange(int direction) const;
    // The position of the shown post among the internal posts of the stored list, or -1.
    int GetCurrentIndex() const;
    const std::shared_ptr<Models::NewsModel>& GetData() const { return _newsModel; }
    const std::vector<Engine::Ref<Engine::GameObject>>& Blocks() const { return _blockObjectList; }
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
    void ResetScrollRect();
    NewsItems InternalNews() const;
    void LinkClicked(const std::string& link);

    static inline Engine::PerWorld<Engine::Ref<NewsWindowPresenter>> _instance;

    Shell::IWindowAnimator* _animator = nullptr;
    std::shared_ptr<Models::NewsModel> _newsModel;
    NewsItems _newsList;
    std::vector<std::shared_ptr<Models::ANewsContentModel>> _contentList;
    std::vector<Engine::Ref<Engine::GameObject>> _blockObjectList;
    Engine::Event<void(Engine::PointerEventData&)> _onPointerDownAction;
};

// The reader over the menu's canvas, hidden until a post opens it; its texts' web and mail links open with the
// opener.
NewsWindowPresenter& AddNewsWindow(Engine::GameObject& menuCanvas, std::function<void(const std::string& url)> openUrl);

} // namespace VT::MainMenu
