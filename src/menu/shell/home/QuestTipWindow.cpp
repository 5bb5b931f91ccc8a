/*
 * Turns a daily quest into what its tip window shows. The presenter's Show hands the quest to the
 * model, reads back the name, description and owned cards, sorts the cards, fills the view and
 * picks layout and arrows by whether the cards fit. Scroll events then update the arrows, and
 * closing hides the window and empties it. The model builds its card list once per quest, and the
 * presenter sorts that same list in place.
 */
#include "menu/shell/home/QuestTipWindow.h"

#include "core/util/KLogger.h"
#include "data/adapter/IRegistryDataAdapter.h"
#include "data/localization/Localization.h"
#include "data/meta/DailyQuestServerData.h"
#include "data/records/CardServerData.h"
#include "profile/facade/PlayerClientDataAdapter.h"
#include "profile/model/DailyQuestModels.h"

#include <unicode/coll.h>
#include <unicode/locid.h>

#include <algorithm>
#include <cstdlib>

namespace VT::Shell {

// ---- Model ----

void QuestTipWindowModel::SetData(std::shared_ptr<Models::DailyQuestModel> data) {
    _data = std::move(data);
    // Without a quest or a registry the record is null, which later gives an empty name and no
    // cards.
    _dailyQuestServerData = _data && _registryDataAdapter
                                ? _registryDataAdapter->GetDataById<DataContainers::DailyQuestServerData>(_data->Id)
                                : nullptr;
    // Drops the list built for the previous quest; otherwise GetCards would go on returning it.
    _cards.reset();
}

std::string QuestTipWindowModel::GetName() {
    return _dailyQuestServerData ? _dailyQuestServerData->Name : std::string();
}

std::string QuestTipWindowModel::GetDescription() {
    return _data ? _data->GetLocalizedDescription() : std::string();
}

std::vector<std::shared_ptr<DataContainers::CardServerData>>& QuestTipWindowModel::GetCards() {
    if (_cards) {
        return *_cards;
    }
    _cards = std::make_unique<std::vector<std::shared_ptr<DataContainers::CardServerData>>>();
    // Returning here leaves an empty list cached, so these checks are not repeated until SetData
    // resets it.
    if (!_dailyQuestServerData || !_dailyQuestServerData->SpellTips || !_playerClientDataAdapter ||
        !_registryDataAdapter) {
        return *_cards;
    }
    for (const std::string& cardId : *_dailyQuestServerData->SpellTips) {
        // Either a copy or a level is enough: count 0 with level 1 stays, count 0 with level 0 is
        // skipped.
        if (_playerClientDataAdapter->GetCardCount(cardId) < 1 && _playerClientDataAdapter->GetCardLevel(cardId) < 1) {
            continue;
        }
        // An id without a registry record is dropped, so the presenter can dereference each entry
        // while sorting.
        if (auto card = _registryDataAdapter->GetDataById<DataContainers::CardServerData>(cardId)) {
            _cards->push_back(std::move(card));
        }
    }
    return *_cards;
}

// ---- Presenter ----

namespace {

// Card names in the current culture's text order; code points when the platform has no order for it.
class CardNameOrder {
public:
    CardNameOrder() {
        UErrorCode status = U_ZERO_ERROR;
        const icu::Locale locale = icu::Locale::forLanguageTag(Localization::GetCulture(), status);
        if (U_SUCCESS(status)) {
            _collator.reset(icu::Collator::createInstance(locale, status));
        }
        // Covers a rejected language tag and a failed creation alike: with no collator, Less
        // compares the strings directly.
        if (U_FAILURE(status)) {
            _collator.reset();
        }
    }
    bool Less(const std::string& a, const std::string& b) const {
        if (_collator) {
            UErrorCode status = U_ZERO_ERROR;
            const UCollationResult order = _collator->compareUTF8(a, b, status);
            if (U_SUCCESS(status)) {
                return order == UCOL_LESS;
            }
        }
        return a < b;
    }

private:
    std::unique_ptr<icu::Collator> _collator;
};

} // namespace

void QuestTipWindowPresenter::Awake() {
    if (_view) {
        // Construct must have set the view by now, or nothing is subscribed. OnDestroy removes the
        // same two pairs.
        _view->OnCloseButtonClicked().Subscribe({this, &QuestTipWindowPresenter::CloseButtonClicked});
        _view->OnScrollIndexChanged().Subscribe({this, &QuestTipWindowPresenter::ScrollIndexChanged});
    }
}

void QuestTipWindowPresenter::OnDestroy() {
    if (_view) {
        _view->OnCloseButtonClicked().Unsubscribe({this, &QuestTipWindowPresenter::CloseButtonClicked});
        _view->OnScrollIndexChanged().Unsubscribe({this, &QuestTipWindowPresenter::ScrollIndexChanged});
    }
}

bool QuestTipWindowPresenter::CanScroll() {
    // Five cards against four visible places scroll, four against four do not. Both pointers are
    // used unchecked, so callers test them first.
    return static_cast<int>(_model->GetCards().size()) > _view->MaxVisibleCardCount();
}

void QuestTipWindowPresenter::Show(std::shared_ptr<Models::DailyQuestModel> data) {
    if (!_model || !_view) {
        KLogger::LogError("GAME_LOG: the quest tip window has no model or view");
        return;
    }
    _model->SetData(std::move(data));
    _view->SetName(_model->GetName());
    _view->SetDescription(_model->GetDescription());
    std::vector<std::shared_ptr<DataContainers::CardServerData>>& cards = _model->GetCards();
    const CardNameOrder names;
    // Lower rarity comes first and names decide only within one rarity; full ties keep the quest's
    // order. Rarity 2 "B", 1 "C", 2 "A" becomes C, A, B.
    std::stable_sort(cards.begin(), cards.end(), [&names](const auto& a, const auto& b) {
        if (a->Rarity() != b->Rarity()) {
            return a->Rarity() < b->Rarity();
        }
        return names.Less(Localization::GetText(a->NameId()), Localization::GetText(b->NameId()));
    });
    for (const auto& card : cards) {
        _view->AddCard(card);
    }
    const bool canScroll = CanScroll();
    if (canScroll) {
        _view->AttachCardsToLeft();
    } else {
        _view->AttachCardsToCenter();
    }
    _view->HideLeftArrow();
    if (canScroll) {
        _view->ShowRightArrow();
    } else {
        _view->HideRightArrow();
    }
    _view->Show();
}

void QuestTipWindowPresenter::ScrollIndexChanged(int index, int lastIndex) {
    if (!_model || !_view || !CanScroll()) {
        return;
    }
    // Signs are dropped before comparing: -2 of -3 becomes 2 of 3 and shows both arrows, while -3
    // of -3 hides the right one.
    index = std::abs(index);
    lastIndex = std::abs(lastIndex);
    if (index < 1) {
        _view->HideLeftArrow();
    } else {
        _view->ShowLeftArrow();
    }
    if (index < lastIndex) {
        _view->ShowRightArrow();
    } else {
        _view->HideRightArrow();
    }
}

void QuestTipWindowPresenter::CloseButtonClicked() {
    _view->Hide();
    // Show only adds cards, so the view is emptied here before another quest's cards arrive.
    _view->ClearCards();
}

} // namespace VT::Shell
