/*
 * Plays the ceremony after a card purchase: checkmark and purchased text, a glow, copies flying
 * onto the card while the counters run, then the card moving to its final place and the OK button
 * appearing. Init creates the copies and stores the counts, Play starts the first sequences, and
 * later stages chain by completion: the glow starts StartCopies, the last copy AfterCopies, and
 * the card's move ShowOkButton. Callbacks hold an Engine::Ref, so a stage that ends after the
 * component is gone does nothing. ResetWindow belongs between two purchases, because Init only
 * adds to the list of copies.
 */
#include "menu/cards/views/CardBuyAnimation.h"

#include "app/TweenController.h"
#include "app/audio/UISound.h"
#include "core/util/KLogger.h"
#include "core/util/TextFormat.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "menu/cards/views/CardCountViews.h"
#include "menu/cards/views/ItemDataView.h"
#include "profile/model/Profile.h"
#include "profile/model/ProfileModel.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <utility>

namespace VT::MainMenuClasses::View::BaseItemClasses {
namespace {

constexpr const char* ArrowMovingEntry = "ArrowMoving";

// A count of 3 gives "x3"; if formatting yields nothing, the label is a bare "x".
std::string CopiesLeftText(std::int32_t count) {
    return TryFormatValues("x{0}", count).value_or("x");
}

std::string LowerRarityName(DataContainers::CardRarity rarity) {
    std::string name = ToDisplayText(rarity);
    // The lambda takes unsigned char because std::tolower is undefined for negative char values.
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return name;
}

// Accepts null and finished tweens, so callers can pass their stored handles without knowing
// whether that stage ever ran.
void KillRunning(const std::shared_ptr<Engine::Tween>& tween) {
    if (tween && tween->IsActive()) {
        tween->Kill();
    }
}

// A named entry with no target plays nothing: the sequence goes on without it.
void AppendPlayed(Engine::Sequence& sequence, const std::shared_ptr<Engine::Tween>& tween) {
    if (tween) {
        sequence.Append(tween);
    }
}

// Joins the step appended just before it, so each call has to follow the append it belongs to.
void JoinPlayed(Engine::Sequence& sequence, const std::shared_ptr<Engine::Tween>& tween) {
    if (tween) {
        sequence.Join(tween);
    }
}

} // namespace

std::int32_t CopiesArrived(float value, float perView, float copiesPerView) {
    // The default rounding mode rounds halves to even.
    return static_cast<std::int32_t>(std::nearbyint(value / perView * copiesPerView));
}

void CardBuyAnimation::Awake() {
    _tweenController = GetComponent<TweenController>();
}

void CardBuyAnimation::Start() {
    if (Engine::RectTransform* card = _targetItem.Get()) {
        // Taken before any purchase moves the card; ResetWindow puts it back here.
        _targetItemDefaultPosition = card->anchoredPosition();
    }
    PlayArrowLoop();
}

void CardBuyAnimation::PlayArrowLoop() {
    TweenController* controller = _tweenController.Get();
    if (!controller) {
        return;
    }
    controller->Init(ArrowMovingEntry);
    if (auto arrow = controller->Play(ArrowMovingEntry)) {
        // Loops without end. The tween is not stored, so StopAnimations ends it by its entry name.
        arrow->SetLoops(-1, Engine::LoopType::Yoyo);
    }
}

void CardBuyAnimation::Init(std::int32_t duplicateCount, std::shared_ptr<DataContainers::CardServerData> cardServerData,
                            CardCountView* cardCountView) {
    if (Engine::Text* text = _countText.Get()) {
        text->setText(CopiesLeftText(std::max(duplicateCount, 0)));
    }
    // The full count is kept for the numbers, while the views are capped: 25 copies with a maximum
    // of 10 give 10 views standing for 2.5 copies each. The inner max keeps the upper bound of
    // clamp from falling below the lower one, which would be undefined.
    _balanceCardDuplicate = duplicateCount;
    _duplicateCardCount = std::clamp(duplicateCount, 0, std::max(_maxDuplicateCount, 0));
    for (std::int32_t i = 0; i < _duplicateCardCount; ++i) {
        Engine::GameObject* copy =
            Engine::Object::Instantiate(_itemBuyDuplicateCardViewTemplate, _duplicateTransform.Get(), false);
        if (!copy) {
            continue;
        }
        auto* view = copy->GetComponent<ItemDataView>();
        if (!view) {
            KLogger::LogError("GAME_LOG: CardBuyAnimation: the copy template " + _itemBuyDuplicateCardViewTemplate +
                              " has no item view");
            // Without an item view the copy could not be tracked or animated, so it is removed and
            // not left lying in the holder.
            Engine::Object::Destroy(copy);
            continue;
        }
        view->SetData(cardServerData);
        // Each new copy goes to the front of the sibling order, so the copy made first, which also
        // flies first, ends up last among them.
        copy->transform().SetAsFirstSibling();
        _duplicateCardViewList.emplace_back(view);
    }
    _cardCountView = cardCountView;
    _cardId = cardServerData ? cardServerData->Id : std::string();
    _rarity = cardServerData ? cardServerData->Rarity() : DataContainers::CardRarity::Common;
    // Cleared first so that a count from an earlier card does not survive when there is no
    // profile; CountCopies then counts from zero.
    _playerCardCount.reset();
    if (Profile* holder = Profile::Instance(); holder && holder->CurrentProfile()) {
        // CountCopies adds the arriving copies to this number, so it must be read while it does
        // not yet include the bought ones.
        _playerCardCount = holder->CurrentProfile()->GetCardCount(_cardId);
    }
}

void CardBuyAnimation::Play() {
    TweenController* controller = _tweenController.Get();
    if (!controller) {
        return;
    }
    // An active layout group would keep placing the copies in its row and work against their
    // flight.
    if (Engine::RectTransform* holder = _duplicateTransform.Get()) {
        if (auto* layout = holder->gameObject().GetComponent<Engine::HorizontalLayoutGroup>()) {
            layout->setEnabled(false);
        }
    }
    KillRunning(_showCheckmarkSequence);
    _showCheckmarkSequence = Engine::Tweens::NewSequence();
    AppendPlayed(*_showCheckmarkSequence, controller->Play("FadeBuyButton"));
    Engine::Ref<TweenController> tweens(controller);
    // Runs after the button has faded. The handle is looked up again at that moment because the
    // controller may be gone by then.
    _showCheckmarkSequence->AppendCallback([tweens] {
        if (TweenController* live = tweens.Get()) {
            live->Invoke("ShowCheckmark");
        }
    });
    AppendPlayed(*_showCheckmarkSequence, controller->Play("CheckmarkDownscale"));
    AppendPlayed(*_showCheckmarkSequence, controller->Play("CheckmarkUpscale"));

    // Runs alongside the checkmark sequence, with its own three steps one after another.
    KillRunning(_showPurchasedTextSequence);
    _showPurchasedTextSequence = Engine::Tweens::NewSequence();
    for (const char* id : {"ItemTitleFade", "PurchasedFade", "PurchasedScale"}) {
        AppendPlayed(*_showPurchasedTextSequence, controller->Play(id));
    }

    controller->Invoke("HideArrow");
    controller->Invoke("EffectGlow");

    KillRunning(_glowSequence);
    // Two glow steps in a row, each scaling and shining together. The copies wait for the end of
    // both.
    _glowSequence = Engine::Tweens::NewSequence();
    AppendPlayed(*_glowSequence, controller->Play("ScaleGlow1"));
    JoinPlayed(*_glowSequence, controller->Play("ShineGlow1"));
    AppendPlayed(*_glowSequence, controller->Play("ScaleGlow2"));
    JoinPlayed(*_glowSequence, controller->Play("ShineGlow2"));
    Engine::Ref<CardBuyAnimation> self(this);
    _glowSequence->OnComplete([self] {
        if (CardBuyAnimation* animation = self.Get()) {
            animation->StartCopies();
        }
    });
}

void CardBuyAnimation::StartCopies() {
    for (auto& sequence : _duplicatesMoveSequencesList) {
        KillRunning(sequence);
    }
    _duplicatesMoveSequencesList.clear();
    // Views whose object went away with the window fly no more.
    std::erase_if(_duplicateCardViewList, [](const Engine::Ref<ItemDataView>& view) { return !view.Get(); });
    if (_duplicateCardViewList.empty()) {
        // Nothing bought to show: the ceremony goes straight to its end rather than leave the window without
        // its OK button.
        AfterCopies();
        return;
    }
    for (std::size_t k = 0; k < _duplicateCardViewList.size(); ++k) {
        // Decided after dead views were dropped, so the flag falls on a live copy. Were it on a
        // missing one, nothing would call AfterCopies.
        const bool last = k + 1 == _duplicateCardViewList.size();
        _duplicatesMoveSequencesList.push_back(CopyMove(_duplicateCardViewList[k]->gameObject(), k, last));
    }
    // The counter runs from 0 to total in a time of total, so its value is the elapsed time. With
    // 5 views at 0.2 each, both are 1.0.
    const float total = _duplicateMovingDuration * static_cast<float>(_duplicateCardViewList.size());
    KillRunning(_countTween);
    // Shared by the getter and the setter, since the tween outlives this function.
    auto value = std::make_shared<float>(0.0F);
    Engine::Ref<CardBuyAnimation> self(this);
    _countTween = Engine::Tweens::To([value] { return *value; },
                                     [value, self, total](float next) {
                                         *value = next;
                                         if (CardBuyAnimation* animation = self.Get()) {
                                             animation->CountCopies(next, total);
                                         }
                                     },
                                     total, total);
    // Any other ease would break the match between value and elapsed time and bunch the counted
    // copies together.
    _countTween->SetEase(Engine::Ease::Linear);
}

// One copy's run: wait its turn, fly while the card shrinks to 0.9, pause, play the sound, then
// vanish while the card grows back to full size. Without a target card the flight and the pulses
// are left out, but the sequence still completes and the ceremony goes on.
std::shared_ptr<Engine::Sequence> CardBuyAnimation::CopyMove(Engine::GameObject& copy, std::size_t index, bool last) {
    auto sequence = Engine::Tweens::NewSequence();
    Engine::Transform& view = copy.transform();
    Engine::RectTransform* card = _targetItem.Get();
    auto* group = copy.GetComponent<Engine::CanvasGroup>();
    // Staggers the copies: with an interval of 0.1, copy 0 leaves at once and copy 3 after 0.3.
    sequence->AppendInterval(_startInterval * static_cast<float>(index));
    if (card) {
        // The destination is read while the sequence is built, so a card moved later is not
        // followed.
        auto fly = Engine::Tweens::MoveTo(view, card->position(), _moveDuration);
        fly->SetEase(Engine::Ease::OutExpo);
        sequence->Append(fly);
        sequence->Join(Engine::Tweens::ScaleTo(*card, 0.9F, _scaleTargetDuration));
    }
    sequence->AppendInterval(_scalingStartInterval);
    sequence->AppendCallback([] {
        if (UISound* sound = UISound::Instance()) {
            sound->PlayOneShot(CountSound);
        }
    });
    // The copy is only made invisible here; its object stays until ResetWindow destroys the
    // holder's children.
    auto shrink = Engine::Tweens::ScaleTo(view, 0.0F, _scaleDuration);
    shrink->SetEase(Engine::Ease::OutExpo);
    sequence->Append(shrink);
    if (group) {
        sequence->Join(Engine::Tweens::FadeTo(*group, 0.0F, _fadeDuration));
    }
    if (card) {
        sequence->Join(Engine::Tweens::ScaleTo(*card, 1.0F, _scaleTargetDuration));
    }
    // The last copy starts no earlier than the others, so its completion stands for the whole
    // flight.
    if (last) {
        Engine::Ref<CardBuyAnimation> self(this);
        sequence->OnComplete([self] {
            if (CardBuyAnimation* animation = self.Get()) {
                animation->AfterCopies();
            }
        });
    }
    return sequence;
}

// With 25 copies on 10 views and a total of 2, perView is 0.2 and copiesPerView 2.5. At 0.4, 5
// copies have arrived and the label reads "x20". The view count must be above zero; StartCopies
// starts the count only when there are copy views.
void CardBuyAnimation::CountCopies(float value, float total) {
    const float views = static_cast<float>(_duplicateCardCount);
    // Divided by the planned number of views, not by those still alive. At value == total the
    // quotient is therefore the full view count, and the whole balance has arrived even if some
    // views were lost.
    const float perView = total / views;
    const float copiesPerView = static_cast<float>(_balanceCardDuplicate) / views;
    // Without a count time the copies arrive at once.
    const std::int32_t arrived = perView > 0.0F ? CopiesArrived(value, perView, copiesPerView) : _balanceCardDuplicate;
    if (Engine::Text* text = _countText.Get()) {
        text->setText(
            CopiesLeftText(std::clamp(_balanceCardDuplicate - arrived, 0, std::max(_balanceCardDuplicate, 0))));
    }
    if (CardCountView* count = _cardCountView.Get()) {
        // The counter shows what the player owns: 7 from before plus 5 arrived gives 12.
        count->SetCount(arrived + _playerCardCount.value_or(0), _cardId);
    }
}

void CardBuyAnimation::AfterCopies() {
    if (Engine::Text* text = _countText.Get()) {
        text->gameObject().SetActive(false);
    }
    Engine::RectTransform* card = _targetItem.Get();
    Engine::RectTransform* place = _afterPurchaseTransform.Get();
    if (!card || !place) {
        ShowOkButton();
        return;
    }
    Engine::Ref<CardBuyAnimation> self(this);
    // This tween is not stored either; StopAnimations reaches it by killing the tweens of the
    // card.
    Engine::Tweens::MoveTo(*card, place->position(), _afterPurchaseMoveDuration)->OnComplete([self] {
        if (CardBuyAnimation* animation = self.Get()) {
            animation->ShowOkButton();
        }
    });
}

void CardBuyAnimation::ShowOkButton() {
    TweenController* controller = _tweenController.Get();
    if (!controller) {
        return;
    }
    KillRunning(_showOkButtonSequence);
    _showOkButtonSequence = Engine::Tweens::NewSequence();
    AppendPlayed(*_showOkButtonSequence, controller->Play("FadeCheckmark"));
    Engine::Ref<CardBuyAnimation> self(this);
    // Placed after the fade so the checkmark is switched off once it has faded. The event goes out
    // before the OK button's own tweens; for a rarity displayed as "Rare" it carries
    // "shop_buy_rare_ok".
    _showOkButtonSequence->AppendCallback([self] {
        if (CardBuyAnimation* animation = self.Get()) {
            if (TweenController* live = animation->_tweenController.Get()) {
                live->Invoke("HideCheckmark");
            }
            animation->_onShowOkBtn.Invoke("shop_buy_" + LowerRarityName(animation->_rarity) + "_ok");
        }
    });
    AppendPlayed(*_showOkButtonSequence, controller->Play("OkButtonDownscale"));
    AppendPlayed(*_showOkButtonSequence, controller->Play("OkButtonUpscale"));
    _showOkButtonSequence->OnComplete([self] {
        if (CardBuyAnimation* animation = self.Get()) {
            animation->_onAnimationFinish.Invoke();
        }
    });
}

// Stored sequences are killed through their handles, the arrow by its name and the card's final
// move by its target. A newly added tween needs one of these routes, or it will keep running after
// a reset.
void CardBuyAnimation::StopAnimations() {
    if (TweenController* controller = _tweenController.Get()) {
        controller->Kill(ArrowMovingEntry);
    }
    KillRunning(_showOkButtonSequence);
    KillRunning(_showCheckmarkSequence);
    KillRunning(_showPurchasedTextSequence);
    KillRunning(_glowSequence);
    KillRunning(_countTween);
    for (auto& sequence : _duplicatesMoveSequencesList) {
        KillRunning(sequence);
    }
    _duplicatesMoveSequencesList.clear();
    if (Engine::Transform* card = _targetItem.Get()) {
        Engine::Tweens::Kill(card);
    }
    if (Engine::Transform* place = _afterPurchaseTransform.Get()) {
        Engine::Tweens::Kill(place);
    }
}

void CardBuyAnimation::ResetWindow() {
    // Has to come first, or running tweens would overwrite the values restored below.
    StopAnimations();
    TweenController* controller = _tweenController.Get();
    if (controller) {
        for (const char* id : {"ItemTitleFade", "PurchasedFade", "PurchasedScale"}) {
            controller->Init(id);
        }
    }
    // The arrow loop was killed along with the rest and has to be started again.
    PlayArrowLoop();
    if (controller) {
        controller->Invoke("ShowArrow");
        controller->Init("FadeCheckmark");
        controller->Invoke("HideCheckmark");
        controller->Init("FadeBuyButton");
        controller->Invoke("ShowBuyButton");
        controller->Init("ScaleGlow1");
        controller->Init("ShineGlow1");
    }
    if (Engine::RectTransform* card = _targetItem.Get()) {
        card->setAnchoredPosition(_targetItemDefaultPosition);
        // A copy stopped mid-way leaves the card pulsed down.
        card->setLocalScale({1.0F, 1.0F, 1.0F});
    }
    if (Engine::Text* text = _countText.Get()) {
        text->gameObject().SetActive(true);
    }
    if (Engine::RectTransform* close = _closeButton.Get()) {
        close->gameObject().SetActive(false);
    }
    if (Engine::RectTransform* holder = _duplicateTransform.Get()) {
        if (auto* layout = holder->gameObject().GetComponent<Engine::HorizontalLayoutGroup>()) {
            // Undoes the switch-off in Play, so the next copies are laid out in a row again.
            layout->setEnabled(true);
        }
        // Counts down so that the indexes still to come stay valid even if a destroyed child
        // leaves the holder at once. This clears all of the holder's children, not just the
        // tracked copies.
        for (int i = holder->childCount() - 1; i >= 0; --i) {
            Engine::Object::Destroy(&holder->GetChild(i)->gameObject());
        }
    }
    _duplicateCardViewList.clear();
}

} // namespace VT::MainMenuClasses::View::BaseItemClasses
