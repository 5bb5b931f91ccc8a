/*
 * Fills the card slots of a result bar's deck and runs the offer to copy that deck. A tap goes
 * from ResultCardView::OnCardClick through BattleDeckView::OnCardClicked to
 * DeckCopyView::CardClickedHandler, which opens the pop-up at the card. CopyDeck relies on the
 * deck, owner and flags that DeckCopyView::Draw stored from the latest model.
 */
#include "match/results/views/ResultDeckViews.h"

#include "core/util/StringExtensions.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "match/results/ResultsMenuHooks.h"
#include "profile/model/CardModels.h"
#include "profile/model/Profile.h"
#include "profile/model/ProfileModel.h"

namespace VT {

namespace {

// An empty id or a missing profile counts as not owned, so a deck cannot be copied before the
// profile is there.
bool Owned(const std::string& cardId) {
    const Profile* profile = Profile::Instance();
    if (cardId.empty() || !profile || !profile->CurrentProfile()) {
        return false;
    }
    for (const auto& card : profile->CurrentProfile()->CardsIds().Value()) {
        if (card && StringExtensions::strcmpic(card->Id, cardId)) {
            return true;
        }
    }
    return false;
}

} // namespace

void ResultCardView::SetData(const std::string& cardId, std::int32_t level) {
    _cardId = cardId;
    _level = level;
    _hasCard = true;
    if (const auto& draw = ResultsMenuHooks::Current().DrawResultCard) {
        draw(gameObject(), cardId, level);
    }
}

void BattleDeckView::Start() {
    for (const auto& card : _cards) {
        if (ResultCardView* view = card.Get()) {
            view->OnCardClick.Subscribe({this, &BattleDeckView::CardClicked});
        }
    }
}

void BattleDeckView::OnDestroy() {
    PlayerResultWatcher::OnDestroy();
    for (const auto& card : _cards) {
        if (ResultCardView* view = card.Get()) {
            view->OnCardClick.Unsubscribe({this, &BattleDeckView::CardClicked});
        }
    }
}

void BattleDeckView::Draw(const PlayerResultDataModel& data) {
    std::size_t slot = 0;
    for (const auto& [cardId, level] : data.UsedCards()) {
        if (slot >= _cards.size()) {
            break;
        }
        if (ResultCardView* view = _cards[slot].Get()) {
            view->SetData(cardId, level);
        }
        // Advances even past an empty slot reference, so cards keep their positions: with slot 1
        // gone, the third card still lands in slot 2.
        ++slot;
    }
}

void DeckCopyView::Awake() {
    // The deck view first: its taps open the pop-up.
    _battleDeckView = GetComponent<BattleDeckView>();
    if (BattleDeckView* deck = _battleDeckView.Get()) {
        deck->OnCardClicked.Subscribe({this, &DeckCopyView::CardClickedHandler});
    }
    // The base call finds the holder, subscribes to it and draws a model it already has; without
    // it this view would get no deck.
    PlayerResultWatcher::Awake();
}

void DeckCopyView::OnDestroy() {
    PlayerResultWatcher::OnDestroy();
    if (BattleDeckView* deck = _battleDeckView.Get()) {
        deck->OnCardClicked.Unsubscribe({this, &DeckCopyView::CardClickedHandler});
    }
}

void DeckCopyView::Draw(const PlayerResultDataModel& data) {
    _deck.clear();
    for (const auto& entry : data.UsedCards()) {
        _deck.push_back(entry.first);
    }
    _ownerName = data.Nickname;
    _ownerId = data.UserId;
    _copyDisabled = data.Me;
    _canCopy = true;
    for (const std::string& cardId : _deck) {
        // One missing card settles it: for a deck A, B, C without B the loop stops at B with
        // _canCopy false. The button only changes colour, and CopyDeck answers a later tap with
        // the toast.
        _canCopy = Owned(cardId);
        if (!_canCopy) {
            if (_copyButtonImage) {
                _copyButtonImage->setColor(_disabledColor);
            }
            break;
        }
    }
}

void DeckCopyView::CardClickedHandler(ResultCardView* card) {
    if (_copyDisabled || !card || !_copyContent) {
        return;
    }
    Engine::Transform& popup = _copyContent->transform();
    const Engine::Vector3 at = card->transform().position();
    popup.SetParent(_copyContentHolder.Get(), true);
    // Set after the reparenting, which could otherwise leave the pop-up at its former place. A
    // card at (100, 50) with an offset of (0, 30) puts it at (100, 80), with its own z kept.
    popup.setPosition({at.x + _popupOffset.x, at.y + _popupOffset.y, popup.position().z});
    _copyContent->SetActive(true);
}

void DeckCopyView::CopyDeck() {
    if (_copyDisabled) {
        return;
    }
    if (_canCopy) {
        if (const auto& copy = ResultsMenuHooks::Current().CopyDeck) {
            copy(_deck, _ownerName, _ownerId, "GameOverPlayerBar");
        }
        return;
    }
    ResultsMenuHooks::Toast("UI_PROFILE_DECK_TXT_NOCARDS", ResultsMenuHooks::ToastType::Message, "DeckCopyView");
}

} // namespace VT
