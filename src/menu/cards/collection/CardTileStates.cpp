/*
 * Decides whether a card tile looks owned, not found yet, locked until a league or coming soon,
 * and counts down the days for coming-soon cards in a second component. New items, tutorial steps
 * and league numbers lead to Show, which reads the profile afresh and picks one look; a card added
 * to the profile goes straight to Unblock. The countdown restarts with a new coming-soon item or a
 * new server time and otherwise redraws on its own timer. Both components hook their events on
 * start-up and release them in OnDestroy.
 */
#include "menu/cards/collection/CardTileStates.h"

#include "backend/push/ServerTimeInformer.h"
#include "core/scene/TransformExtensions.h"
#include "core/util/KLogger.h"
#include "core/util/StringExtensions.h"
#include "core/util/TimeUtils.h"
#include "data/localization/Localization.h"
#include "data/meta/MetaRegistryData.h"
#include "data/meta/TrophyRoadServerData.h"
#include "data/records/CardServerData.h"
#include "engine/core/GameObject.h"
#include "engine/math/Gradient.h"
#include "engine/tasks/YieldInstruction.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "menu/cards/views/CardViewResources.h"
#include "menu/cards/views/CompactCardViews.h"
#include "menu/cards/views/ItemDataView.h"
#include "profile/model/CardModels.h"
#include "profile/model/LeagueModel.h"
#include "profile/model/Profile.h"
#include "profile/model/ProfileModel.h"
#include "profile/operations/ServerClock.h"

#include <cmath>

namespace VT::MainMenuClasses::View::BaseItemClasses {

namespace {

// An unset element is skipped, so a tile may do without some of the parts. The whole object is
// switched, not just the component.
template <class T> void SetShown(const Engine::Ref<T>& element, bool value) {
    if (T* target = element.Get()) {
        target->gameObject().SetActive(value);
    }
}

void SetText(const Engine::Ref<Engine::Text>& element, const std::string& text) {
    if (Engine::Text* target = element.Get()) {
        target->setText(text);
    }
}

void SetColor(const Engine::Ref<Engine::Text>& element, const Engine::Color& color) {
    if (Engine::Text* target = element.Get()) {
        target->setColor(color);
    }
}

std::shared_ptr<DataContainers::CardServerData> AsCard(const std::shared_ptr<Identified>& item) {
    return std::dynamic_pointer_cast<DataContainers::CardServerData>(item);
}

} // namespace

// ---- mode view ----

void CardModeView::Awake() {
    _view = GetComponent<ItemDataView>();
}

void CardModeView::Start() {
    if (ItemDataView* view = _view.Get()) {
        const ItemDataView::ItemHandler handler{this, &CardModeView::ItemChanged};
        // Subscribing alone would miss an item set before Start; the Flush with the same handler
        // is there for that one.
        view->ItemDataObservation().Subscribe(handler).Flush(handler);
    }
    Localization::OnLanguageChange() += {this, &CardModeView::LanguageChanged};
    // Kept so that OnDestroy unhooks from this same object even if Profile::Current() returns
    // another one by then.
    _profile = Profile::Current();
    if (_profile) {
        _profile->TutorialBigState().OnChanged() += {this, &CardModeView::TutorialChanged};
        const ReadOnlyObservable<std::shared_ptr<LeagueModel>>::ChangedHandler league{this,
                                                                                      &CardModeView::LeagueChanged};
        _profile->League().OnChanged() += league;
        _profile->League().Flush(league);
    }
}

void CardModeView::OnDestroy() {
    if (ItemDataView* view = _view.Get()) {
        view->ItemDataObservation().Unsubscribe({this, &CardModeView::ItemChanged});
    }
    Localization::OnLanguageChange() -= {this, &CardModeView::LanguageChanged};
    if (_profile) {
        _profile->TutorialBigState().OnChanged() -= {this, &CardModeView::TutorialChanged};
        _profile->League().OnChanged() -= {this, &CardModeView::LeagueChanged};
    }
    if (_leagueModel) {
        _leagueModel->Number().OnChanged() -= {this, &CardModeView::LeagueNumberChanged};
    }
    // This can be a different profile from _profile, since Show asks for the current one each
    // time, so it is released separately.
    if (_watchedCards) {
        _watchedCards->CardsIds().OnElementAdded() -= {this, &CardModeView::CardAdded};
    }
}

void CardModeView::ItemChanged(ItemDataView*, std::shared_ptr<Identified>, std::shared_ptr<Identified> newItem) {
    auto card = AsCard(newItem);
    // Null or an item that is not a card is ignored, and the tile goes on showing the previous
    // card.
    if (!card) {
        return;
    }
    _card = std::move(card);
    Show();
}

// Show uses _card without a test, so events that can arrive before the first item have to come
// through here.
void CardModeView::Refresh() {
    if (_card) {
        Show();
    }
}

void CardModeView::TutorialChanged(std::int32_t, std::int32_t) {
    // Steps within the hard tutorial change nothing on the tile. Once it is over, Block judges by
    // league instead of by IsTutorialCard, so the look has to be worked out again.
    if (_profile && !_profile->HardTutorialIsActive()) {
        Refresh();
    }
}

void CardModeView::LeagueChanged(std::shared_ptr<LeagueModel> oldValue, std::shared_ptr<LeagueModel> newValue) {
    // Moves the number handler from the old league model to the new one. Both tests compare with
    // _leagueModel, the one really hooked, so receiving the same model again neither drops the
    // handler nor adds it twice, and null just drops it.
    if (_leagueModel && _leagueModel != newValue) {
        _leagueModel->Number().OnChanged() -= {this, &CardModeView::LeagueNumberChanged};
    }
    (void)oldValue;
    if (newValue && newValue != _leagueModel) {
        newValue->Number().OnChanged() += {this, &CardModeView::LeagueNumberChanged};
    }
    _leagueModel = std::move(newValue);
}

void CardModeView::LeagueNumberChanged(std::int32_t oldValue, std::int32_t newValue) {
    if (oldValue != newValue) {
        Refresh();
    }
}

// The order of the tests ranks the looks: coming soon goes before ownership, and ownership before
// any lock. A coming-soon card keeps that look even when the profile already holds it.
void CardModeView::Show() {
    if (_card->IsComingSoon()) {
        ComingSoon();
        return;
    }
    std::shared_ptr<ProfileModel> profile = Profile::Current();
    if (!profile) {
        Block(nullptr);
        return;
    }
    if (profile->GetCard(_card->Id)) {
        Unblock();
        return;
    }
    Block(profile.get());
    // The card list is watched only once a locked card has been shown, and once per profile: later
    // redraws skip this, while a changed profile moves the handler over.
    if (_watchedCards != profile) {
        if (_watchedCards) {
            _watchedCards->CardsIds().OnElementAdded() -= {this, &CardModeView::CardAdded};
        }
        _watchedCards = profile;
        const Engine::Delegate<void(std::shared_ptr<Models::CardModel>)> added{this, &CardModeView::CardAdded};
        profile->CardsIds().OnElementAdded() += added;
        profile->CardsIds().Flush(nullptr, added);
    }
}

void CardModeView::CardAdded(std::shared_ptr<Models::CardModel> card) {
    // Called for any card added, so the id picks out this tile's own. Coming soon is tested again
    // because the handler stays hooked when the tile is given another card.
    if (card && _card && card->Id == _card->Id && !_card->IsComingSoon()) {
        Unblock();
    }
}

// Sets back every element that Block and its two looks switch, because a tile can go from locked
// to owned; a part added there needs its reset here. OnCardUnblocked is raised on each call, also
// when an owned card is merely redrawn.
void CardModeView::Unblock() {
    SetShown(_fill, true);
    SetShown(_chain, false);
    SetShown(_level, true);
    SetShown(_locked, false);
    SetShown(_unlockIn, false);
    // Where there is a title view, it is told of the lock and the plain count is left alone.
    if (CardUpgradableTitleView* title = _upgradableTitleView.Get()) {
        title->SetBlocked(false);
    } else {
        SetShown(_count, true);
    }
    SetColorValue(1);
    _look = Look::Owned;
    OnCardUnblocked.Invoke();
}

// Applies what both locked looks share and then chooses one. Outside the hard tutorial the league
// decides: for a player in league 3, a card of league 3 is not found yet and a card of league 4 is
// locked. An unknown league gives the locked look.
void CardModeView::Block(ProfileModel* profile) {
    SetShown(_fill, false);
    SetShown(_level, false);
    SetShown(_locked, true);
    SetShown(_unlockIn, true);
    if (CardUpgradableTitleView* title = _upgradableTitleView.Get()) {
        title->SetBlocked(true);
    } else {
        SetShown(_count, false);
    }
    // Has to come before the look is chosen: it recolours _unlockIn too, and NotFound then sets
    // that text to plain white.
    SetColorValue(0.5F);
    if (!profile) {
        // Without a profile the league cannot be told: the plain locked look.
        LockedUntilLeague();
        return;
    }
    bool notFound = false;
    if (profile->HardTutorialIsActive()) {
        notFound = _card->IsTutorialCard();
    } else {
        const auto league = profile->League().Value();
        notFound = league && league->Number().Value() >= _card->UnlockedInLeague();
    }
    if (notFound) {
        NotFound();
    } else {
        LockedUntilLeague();
    }
}

void CardModeView::NotFound() {
    _look = Look::NotFound;
    SetColor(_unlockIn, Engine::Color::white);
    SetText(_unlockIn, Localization::GetText("UI_CARDS_COLLECTION_TXT_NOTFOUND"));
    // Block has just shown this element, so its text is emptied to leave only the not-found line.
    // The chain goes as well, since an earlier locked look may have put it on.
    SetText(_locked, "");
    SetShown(_chain, false);
}

void CardModeView::LockedUntilLeague() {
    _look = Look::Locked;
    SetShown(_chain, true);
    const std::int32_t index = _card->UnlockedInLeague();
    auto road = MetaRegistryData::TrophyRoadServerData();
    const auto* leagues = road ? &road->GetAllLeaguesExceptTutorial() : nullptr;
    // The index counts in the list without the tutorial league, so 10 leagues allow 0 to 9. The
    // sign is tested before the cast, which would turn -1 into a huge number, and a null entry is
    // refused because its GUID is read below.
    if (!leagues || index < 0 || static_cast<std::size_t>(index) >= leagues->size() || !(*leagues)[index]) {
        KLogger::LogWarning("GAME_LOG: CardModeView: the card " + _card->Id + " unlocks in league " +
                            std::to_string(index) + ", which is not in the league list");
        // Emptied so that the tile does not keep the league of the card it showed before.
        SetText(_unlockIn, "");
        SetText(_locked, "");
        return;
    }
    if (Engine::Text* unlockIn = _unlockIn.Get()) {
        // Without the resources the text is still written, in the colours it already has.
        if (_resources) {
            unlockIn->setEnableVertexGradient(true);
            unlockIn->setColorGradient(_resources->GetLeagueTextGradientColorForLeagueId(index));
        }
        unlockIn->setText(Localization::GetText("UI_CARDS_COLLECTION_TXT_UNLOCKS"));
    }
    const auto meta = MetaRegistryData::GetLeagueMetaDataById((*leagues)[index]->GUID);
    // The league's own colours, top to bottom.
    if (Engine::Text* locked = _locked.Get(); locked && meta && meta->Color) {
        const Engine::Color top = meta->Color->Evaluate(0.0F);
        const Engine::Color bottom = meta->Color->Evaluate(1.0F);
        locked->setEnableVertexGradient(true);
        locked->setColorGradient(Engine::VertexGradient(top, top, bottom, bottom));
    }
    // Stands outside the colour test, so a league without colours still gets its text.
    SetText(_locked,
            Localization::GetText("UI_POPUP_LOCKED_TXT_" + StringExtensions::ToUpper(meta ? meta->NameId : "")));
}

void CardModeView::ComingSoon() {
    _look = Look::ComingSoon;
    const bool empty = _card->IsEmptyCard();
    // An empty card also loses its mana and type parts, and further down its _unlockIn line, which
    // leaves little more than the soon text.
    if (empty) {
        SetShown(_manaCount, false);
        SetShown(_manaIcon, false);
        SetShown(_typeIcon, false);
        SetShown(_typeBackground, false);
    }
    SetShown(_chain, false);
    SetShown(_fill, false);
    SetShown(_count, false);
    SetShown(_level, false);
    SetShown(_locked, true);
    SetShown(_unlockIn, !empty);
    // Dimming goes first, so the white and the coming-soon colour set next are not dimmed in turn.
    SetColorValue(0.5F);
    SetColor(_unlockIn, Engine::Color::white);
    if (_resources) {
        SetColor(_locked, _resources->ComingSoonColor);
    }
    SetText(_locked, Localization::GetText("UI_CARDS_COLLECTION_TXT_SOON"));
}

// Each new colour is worked out from the element's present one. _locked is in neither list, so its
// league or coming-soon colour is left alone.
void CardModeView::SetColorValue(float v) {
    for (Engine::Image* image :
         {_icon.Get(), _manaIcon.Get(), _background.Get(), _typeBackground.Get(), _typeIcon.Get()}) {
        if (image) {
            image->setColor(ColorExtensions::ChangeV(image->color(), v));
        }
    }
    for (Engine::Text* text : {_level.Get(), _manaCount.Get(), _count.Get(), _league.Get(), _unlockIn.Get()}) {
        if (text) {
            text->setColor(ColorExtensions::ChangeV(text->color(), v));
        }
    }
}

// ---- coming-soon countdown ----

std::int32_t CardComingSoonHandler::DaysLeft(const DateTime& now, const DateTime& unlock) {
    // Rounds up to whole days: 36 hours left give 2, one hour gives 1, and the result is 0 or less
    // once the unlock moment is reached.
    return static_cast<std::int32_t>(std::ceil((unlock - now).TotalDays()));
}

void CardComingSoonHandler::Awake() {
    _view = GetComponent<ItemDataView>();
    // The item is hooked here but the server clock only in Start, so a countdown may already be
    // running when the first time update comes and restarts it.
    if (ItemDataView* view = _view.Get()) {
        const ItemDataView::ItemHandler handler{this, &CardComingSoonHandler::ItemChanged};
        view->ItemDataObservation().Subscribe(handler).Flush(handler);
    }
    Localization::OnLanguageChange() += {this, &CardComingSoonHandler::LanguageChanged};
}

void CardComingSoonHandler::Start() {
    if (IServerTimeInformer* informer = Requests::ServerClock::Informer()) {
        informer->OnServerTimeUpdated() += {this, &CardComingSoonHandler::ServerTimeUpdated};
        // The informer can be missing now and exist in OnDestroy; the flag keeps OnDestroy from
        // removing a handler that was not added.
        _subscribedTime = true;
    }
}

void CardComingSoonHandler::OnDestroy() {
    if (ItemDataView* view = _view.Get()) {
        view->ItemDataObservation().Unsubscribe({this, &CardComingSoonHandler::ItemChanged});
    }
    if (IServerTimeInformer* informer = Requests::ServerClock::Informer(); informer && _subscribedTime) {
        informer->OnServerTimeUpdated() -= {this, &CardComingSoonHandler::ServerTimeUpdated};
    }
    Localization::OnLanguageChange() -= {this, &CardComingSoonHandler::LanguageChanged};
}

void CardComingSoonHandler::ItemChanged(ItemDataView*, std::shared_ptr<Identified>,
                                        std::shared_ptr<Identified> newItem) {
    // Null keeps the present card. An item of another kind clears _card instead, so later time
    // updates do not start a countdown.
    if (!newItem) {
        return;
    }
    _card = AsCard(newItem);
    if (_card && _card->IsComingSoon() && !_card->IsEmptyCard()) {
        Restart();
    }
}

void CardComingSoonHandler::ServerTimeUpdated() {
    // A new server time can change the days left, so the countdown starts over and redraws now
    // rather than at its next tick.
    if (_card && _card->IsComingSoon() && !_card->IsEmptyCard()) {
        Restart();
    }
}

void CardComingSoonHandler::Restart() {
    // Stopping the old routine keeps a single countdown; two would overwrite each other's _days
    // and text.
    if (_routine.IsRunning()) {
        StopCoroutine(_routine);
    }
    _routine = StartCoroutine(Countdown(_card));
}

// Has its own reference to the card, so it stays valid and keeps its unlock time when _card
// changes. The loop has no exit of its own and runs on past the unlock until it is stopped.
Engine::Task<> CardComingSoonHandler::Countdown(std::shared_ptr<DataContainers::CardServerData> card) {
    const DateTime unlock = TimeUtils::InnerTimeToUtc(card->UnlockedTime());
    const Engine::WaitForSeconds wait(_deltaTime);
    while (true) {
        _days = DaysLeft(Requests::ServerClock::Now(), unlock);
        DrawTitle();
        co_await wait;
    }
}

void CardComingSoonHandler::DrawTitle() {
    Engine::Text* text = _daysText.Get();
    if (!text) {
        return;
    }
    // Zero and negative counts both mean that the unlock moment has come, so they share the today
    // text; the plural form starts at 1.
    if (_days < 1) {
        text->setText(Localization::GetText("UI_CARDS_COLLECTION_TXT_SOON_TIMETODAY"));
        return;
    }
    // With no plural text to be had the line is emptied, rather than left with an outdated number.
    text->setText(Localization::GetPlural("UI_CARDS_COLLECTION_TXT_SOON_TIME", _days, "; ").value_or(""));
}

} // namespace VT::MainMenuClasses::View::BaseItemClasses
