/*
 * Copies a deck, given as a list of card ids, into one of the current profile's deck slots and
 * runs the window that offers this. SetDeckView stores the ids with their labels, Open shows the
 * window, and CopyButtonPressed hands the stored values to a short-lived DeckCopier. The copier
 * checks ownership, sends the fill request and logs the attempt. On completion Succeeded shows a
 * toast, makes the collection lay its deck out again and raises OnCardsCopied. SetDeckView has to
 * come before a slot press, because the press copies whatever ids were stored last.
 */
#include "menu/cards/collection/DeckCopying.h"

#include "app/AnalyticsHub.h"
#include "core/util/KLogger.h"
#include "data/localization/Localization.h"
#include "data/records/CardServerData.h"
#include "data/records/PlayerServerData.h"
#include "data/records/RecordsRegistryData.h"
#include "data/registry/RegistryData.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextMarkup.h"
#include "menu/cards/collection/CollectionTexts.h"
#include "menu/cards/collection/CollectionsWindow.h"
#include "menu/cards/views/CompactCardViews.h"
#include "menu/shell/IWindowAnimator.h"
#include "profile/model/CardModels.h"
#include "profile/model/Profile.h"
#include "profile/model/ProfileModel.h"
#include "profile/operations/SimpleProfileOperations.h"

#include <algorithm>
#include <cctype>

namespace VT::MainMenu {

namespace {

// An empty name counts as blank too, since all_of holds over no characters. The parameter is
// unsigned char because isspace is undefined for negative char values.
bool Blank(const std::string& text) {
    return std::ranges::all_of(text, [](unsigned char c) { return std::isspace(c) != 0; });
}

} // namespace

// ---- copier ----

bool DeckCopier::CanCopy() const {
    auto profile = Profile::Current();
    if (!_newDeck || !profile) {
        return false;
    }
    const auto& owned = profile->CardsIds().Value();
    // An absent deck was refused above, but an empty one passes here. Owning a card once is enough
    // for an id that appears twice.
    return std::ranges::all_of(*_newDeck, [&owned](const std::string& id) {
        return std::ranges::any_of(owned, [&id](const auto& card) { return card && card->Id == id; });
    });
}

// The result tells whether the request was sent, not whether the copy succeeded. OnFailed is
// called from here, before the return, when the ownership check refuses; success is reported later
// through the request.
bool DeckCopier::TryCopyTo(int deckSlot) {
    _deckSlot = deckSlot;
    auto profile = Profile::Current();
    _oldDeck.clear();
    if (profile && deckSlot >= 0 && deckSlot < static_cast<int>(profile->ActiveCardsSet().size()) &&
        profile->ActiveCardsSet()[deckSlot]) {
        // Taken before the request runs, because SendAnalitycs reports the replaced deck after
        // Execute. A slot without a set leaves it empty.
        _oldDeck = profile->ActiveCardsSet()[deckSlot]->Cards.value_or(std::vector<std::string>{});
    }
    if (!CanCopy()) {
        if (OnFailed) {
            OnFailed();
        }
        return false;
    }
    auto fill = std::make_shared<Requests::PlayerFillCardSetRequest>();
    fill->Index = deckSlot;
    // CanCopy returned true, so _newDeck holds a value here.
    fill->Cards = *_newDeck;
    fill->OwnerNickname = _ownerNickname;
    fill->OnComplete = OnSuccess;
    fill->Execute();
    SendAnalitycs();
    return true;
}

void DeckCopier::SendAnalitycs() const {
    IAnalyticsHub* hub = AnalyticsHub::Instance();
    if (!hub) {
        return;
    }
    AnalyticsProperties properties{
        {"copy_from", _copyFrom}, {"copied_used", _source}, {"copy_deck", std::to_string(_deckSlot)}};
    // The keys count from 1: an old deck of two cards gives spell_1 and spell_2, and the new one
    // gives copied_spell_1 onwards.
    for (std::size_t i = 0; i < _oldDeck.size(); ++i) {
        properties.Set("spell_" + std::to_string(i + 1), _oldDeck[i]);
    }
    for (std::size_t i = 0; _newDeck && i < _newDeck->size(); ++i) {
        properties.Set("copied_spell_" + std::to_string(i + 1), (*_newDeck)[i]);
    }
    hub->LogEvent(IAnalyticsHub::KSTATS, "copier", properties);
}

// ---- window ----

void CopyDeckWindow::Awake() {
    // The first window keeps the instance. A second one is reported but not registered, and its
    // OnDestroy then leaves the first in place.
    if (_instance->Get() && _instance->Get() != this) {
        KLogger::LogError("Duplicate instance of CopyDeckWindow singleton!");
    } else {
        *_instance = this;
    }
    _animator = gameObject().GetComponent<Shell::IWindowAnimator>();
}

void CopyDeckWindow::OnDestroy() {
    if (_instance->Get() == this) {
        *_instance = nullptr;
    }
}

void CopyDeckWindow::SetDeckView(const std::optional<std::vector<std::string>>& cardsIds, const std::string& ownerName,
                                 const std::string& source, const std::string& copyFrom) {
    if (!cardsIds) {
        return;
    }
    // Hiding the whole row first keeps a shorter deck from showing leftovers: with eight views and
    // five ids, views 0 to 4 come back and 5 to 7 stay hidden. Ids beyond the views are not shown
    // but are still stored for copying.
    for (ProfileCardView* view : _cards) {
        view->Hide();
    }
    for (std::size_t i = 0; i < cardsIds->size() && i < _cards.size(); ++i) {
        _cards[i]->SetData(RegistryData::GetDataById<DataContainers::CardServerData>((*cardsIds)[i]));
        _cards[i]->Show();
    }
    _cardsIds = *cardsIds;
    _ownerName = ownerName;
    _source = source;
    _copyFrom = copyFrom;
    if (Engine::Text* line = _nicknameText.Get()) {
        // Another player's name is their own text: no markup of theirs reaches the line.
        const std::string owner = Detail::FormatArgs(OwnerFont, {Engine::TextMarkup::Escape(ownerName)});
        line->setText(Detail::FormatArgs(Localization::GetText("UI_PROFILE_DECK_TXT_PLAYERDECK"), {owner}));
        line->gameObject().SetActive(!ownerName.empty());
    }
    _onActiveCardsChanged.Invoke(_cardsIds);
}

void CopyDeckWindow::Open() {
    if (_animator) {
        _animator->ShowWindow();
    }
    _isOpen = true;
    if (Engine::CanvasGroup* group = _windowGroup.Get()) {
        group->setBlocksRaycasts(true);
    }
    if (Engine::GameObject* registration = _registration.Get()) {
        registration->SetActive(true);
    }
    auto profile = Profile::Current();
    if (!profile) {
        return;
    }
    const auto& sets = profile->ActiveCardsSet();
    // The lock markers are read again on each opening, because a set's lock can change with the
    // player's level.
    for (std::size_t i = 0; i < sets.size() && i < _lockedContent.size(); ++i) {
        if (Engine::GameObject* marker = _lockedContent[i].Get()) {
            marker->SetActive(sets[i] && sets[i]->Locked);
        }
    }
}

void CopyDeckWindow::HideWindow() {
    if (_animator) {
        _animator->HideWindow();
    }
    _isOpen = false;
    if (Engine::CanvasGroup* group = _windowGroup.Get()) {
        group->setBlocksRaycasts(false);
    }
    if (Engine::GameObject* registration = _registration.Get()) {
        registration->SetActive(false);
    }
}

void CopyDeckWindow::CopyButtonPressed(int index) {
    auto profile = Profile::Current();
    if (profile && index >= 0 && index < static_cast<int>(profile->ActiveCardsSet().size()) &&
        profile->ActiveCardsSet()[index] && profile->ActiveCardsSet()[index]->Locked) {
        // The level is printed one above the setting, so 9 reads as 10, and missing settings read
        // as 1. This branch returns with the window still open, so another slot can be chosen.
        const auto settings = RecordsRegistryData::PlayerCardsSettings();
        Detail::ShowToast(Detail::FormatArgs(Localization::GetText("UI_PROFILE_DECK_TXT_LOCKED"),
                                             {std::to_string((settings ? settings->CardSetsUnlockedLevel : 0) + 1)}),
                          "CopyDeckWindow");
        return;
    }
    DeckCopier copier(_cardsIds, _ownerName, _source, _copyFrom);
    // The handler takes a Ref and the index and nothing of the copier, which is a local that ends
    // with this method. The Ref is tested because the window may be destroyed before the request
    // completes.
    copier.OnSuccess = [self = Engine::Ref<CopyDeckWindow>(this), index] {
        if (self) {
            self->Succeeded(index);
        }
    };
    copier.OnFailed = [] { Detail::ShowToast(Localization::GetText("UI_PROFILE_DECK_TXT_NOCARDS"), "CopyDeckWindow"); };
    if (copier.TryCopyTo(index)) {
        _onCopyDeckEvent.Invoke();
    }
    HideWindow();
}

void CopyDeckWindow::Succeeded(int index) {
    if (Blank(_ownerName)) {
        Detail::ShowToast(Localization::GetText("UI_EVENT_NEWS_WINDOW_DECKCOPIED"), "CopyDeckWindow");
    } else {
        Detail::ShowToast(
            Detail::FormatArgs(Localization::GetText("UI_PROFILE_DECK_TXT_COPYSUCCESS"),
                               {Engine::TextMarkup::Escape(_ownerName), "#FCECA1FF", std::to_string(index + 1)}),
            "CopyDeckWindow", true);
    }
    // SettedCopiedDeck makes the deck tabs refill the slots from the profile. Without a collection
    // window this step is skipped and OnCardsCopied is still raised.
    if (CollectionsWindow* window = CollectionsWindow::Instance()) {
        window->SettedCopiedDeck();
    }
    OnCardsCopied.Invoke();
}

} // namespace VT::MainMenu
