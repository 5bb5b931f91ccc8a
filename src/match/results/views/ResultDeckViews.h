#pragma once

// The deck a player took into the match, on a result bar, and the offer to copy it.

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/reflect/HandlerList.h"
#include "match/results/views/ResultDataViews.h"

#include <cstdint>
#include <string>
#include <vector>

namespace VT {

// One card slot of a result deck as the result screens see it: the card and level shown, drawn by the menu's
// compact card view through the results hooks. A tap comes in through Click.
class ResultCardView : public Engine::MonoBehaviour {
public:
    Engine::Event<void(ResultCardView* card)> OnCardClick;

    void SetData(const std::string& cardId, std::int32_t level);
    void Click() { OnCardClick.Invoke(this); }
    const std::string& CardId() const { return _cardId; }
    std::int32_t Level() const { return _level; }
    bool HasCard() const { return _hasCard; }

private:
    std::string _cardId;
    std::int32_t _level = 0;
    bool _hasCard = false;
};

class BattleDeckView : public PlayerResultWatcher {
public:
    Engine::Event<void(ResultCardView* card)> OnCardClicked;
    std::vector<Engine::Ref<ResultCardView>> _cards;

protected:
    void Start() override;
    void OnDestroy() override;
    void Draw(const PlayerResultDataModel& data) override;

private:
    void CardClicked(ResultCardView* card) { OnCardClicked.Invoke(card); }
};

class DeckCopyView : public PlayerResultWatcher {
public:
    Engine::Ref<Engine::GameObject> _copyContent;
    Engine::Ref<Engine::Transform> _copyContentHolder;
    Engine::Ref<Engine::Image> _copyButtonImage;
    Engine::Color _disabledColor{1, 1, 1, 1};
    Engine::Vector2 _popupOffset{0, 0};

    void CopyDeck();
    void CardClickedHandler(ResultCardView* card);
    bool CanCopy() const { return _canCopy; }
    bool CopyDisabled() const { return _copyDisabled; }
    const std::vector<std::string>& Deck() const { return _deck; }

protected:
    void Awake() override;
    void OnDestroy() override;
    void Draw(const PlayerResultDataModel& data) override;

private:
    std::vector<std::string> _deck;
    std::string _ownerName;
    std::string _ownerId;
    bool _canCopy = false;
    bool _copyDisabled = false;
    Engine::Ref<BattleDeckView> _battleDeckView;
};

} // namespace VT
