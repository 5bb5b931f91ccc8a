/*
 * Turns the end of a season into an animated result window for players whose rating reached the
 * master range. The model listens to the helper's season-end event, packs old and new league,
 * ratings and drop into a SeasonResultData and raises its own event. The presenter answers by
 * showing the view and then handing it the data. The view puts its widgets into their starting
 * state and marks the animation as pending, and the tween sequence is built once the window is
 * actually open. Skipping kills that sequence and writes the final state directly, so values the
 * sequence ends on must match those in SkipAnimation.
 */
#include "menu/league/trophyroad/SeasonResult.h"

#include "app/audio/UISound.h"
#include "data/adapter/IRegistryDataAdapter.h"
#include "data/adapter/RegistryDataAdapter.h"
#include "data/localization/Localization.h"
#include "data/meta/TrophyRoadServerData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Gradient.h"
#include "engine/math/Mathf.h"
#include "engine/render/ParticleSystem.h"
#include "engine/time/Time.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "menu/league/trophyroad/UILeagueIcon.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

namespace VT::MainMenu {

// Subscribes on construction, so Dispose has to run before the model or the helper goes away;
// otherwise the event keeps a handler bound to a dead object.
SeasonResultWindowModel::SeasonResultWindowModel(ITrophyRoadHelper& helper, IRegistryDataAdapter& registry)
    : _helper(&helper), _registry(registry) {
    _helper->OnSeasonEndedEvent() += {this, &SeasonResultWindowModel::SeasonEnd};
}

void SeasonResultWindowModel::Dispose() {
    // Clearing the pointer makes a second Dispose do nothing.
    if (_helper) {
        _helper->OnSeasonEndedEvent() -= {this, &SeasonResultWindowModel::SeasonEnd};
        _helper = nullptr;
    }
}

// Nothing is built when there are no listeners. A rating exactly equal to the master start still
// counts as master.
void SeasonResultWindowModel::SeasonEnd(const RescaleMessageModel& message) {
    const std::int32_t start = _registry.MasterLeagueRatingStart();
    const auto rating = static_cast<std::int32_t>(message.RealRating);
    // Only a player who ended the season in a master league sees the window.
    if (rating < start || _onNewSeasonBegins.Empty()) {
        return;
    }
    const auto previous = _registry.GetLeagueByRating(rating);
    auto road = _registry.TrophyRoadServerData();
    // The new league comes from the server road data; when that is absent, a default League
    // supplies the id and stage.
    const auto current = road ? road->GetLeague(static_cast<std::int32_t>(message.RescaledRating))
                              : DataContainers::TrophyRoad::League();
    SeasonResultData data;
    data.PreviousRank = {previous.Id, previous.StageId};
    data.CurrentRank = {current.Id, current.StageId};
    data.PreviousRating = rating;
    // Positive when the season reset lowered the rating: 2500 rescaled to 1600 gives 900. The view
    // gets the new rating back as PreviousRating minus RatingDelta.
    data.RatingDelta = rating - static_cast<std::int32_t>(message.RescaledRating);
    data.StartRating = start;
    data.MaxRating = _registry.MasterLeagueLegendRating();
    data.PreviousTopRank = message.Rank;
    _onNewSeasonBegins.Invoke(data);
}

// Picks how many icons fly, which also sets the length of the counting phase. A delta of 0 to 299
// gives 4, 900 gives 3 + 4 = 7, and from 2700 on the cap gives 9 + 4 = 13. A negative delta uses
// that same maximum.
std::int32_t SeasonResultWindowView::IconCount(std::int32_t ratingDelta) {
    return ratingDelta < 0 ? 13 : std::min(ratingDelta / 300, 9) + 4;
}

// Expresses an amount of rating as a share of the master span, clamped to 0..1. The caller
// subtracts StartRating first if it wants a position: with a start of 1000 and a maximum of 3000,
// a rating of 2500 is passed as 1500 and gives 0.75.
float SeasonResultWindowView::Normalized(std::int32_t value, const SeasonResultData& data) {
    // Equal master ratings leave no span to fill.
    if (data.MaxRating == data.StartRating) {
        return 0.0F;
    }
    return Engine::Mathf::Clamp01(static_cast<float>(value) / static_cast<float>(data.MaxRating - data.StartRating));
}

// Reads the fill back from the bar itself, since a bar's fill is its right anchor; 0 also stands
// for a missing bar.
float SeasonResultWindowView::PreviousFill() const {
    Engine::RectTransform* bar = _prevRatingProgress.Get();
    return bar ? bar->anchorMax().x : 0.0F;
}

void SeasonResultWindowView::TryShow() {
    // With a queue present, the moment of opening is left to it. Without one, the window is marked
    // as opened and shown right here.
    if (Shell::IWaitingWindowsManager* queue = Shell::WaitingWindowsManager::Instance()) {
        queue->AddWindow(*this);
    } else {
        Opened(true);
        ShowWindow();
    }
}

void SeasonResultWindowView::ShowWindow() {
    if (Engine::GameObject* window = _window.Get()) {
        window->SetActive(true);
    }
    // The window shows at once: it is fully open now.
    WindowFullyOpened();
}

void SeasonResultWindowView::HideWindow() {
    if (Engine::GameObject* window = _window.Get()) {
        window->SetActive(false);
    }
    _opened = false;
}

bool SeasonResultWindowView::IsShown() const {
    Engine::GameObject* window = _window.Get();
    return window && window->activeSelf();
}

// Sets every widget to its state before the reset and requests the animation. It undoes what an
// earlier run or skip left behind, such as the slid content and the faded groups, so the window
// can be used again for another season.
void SeasonResultWindowView::PlayAnimation(const SeasonResultData& data) {
    _currencyCount = IconCount(data.RatingDelta);
    _data = data;
    if (Engine::GameObject* blocker = _animationSkipBlocker.Get()) {
        blocker->SetActive(true);
    }
    if (UILeagueIcon* icon = _currentLeagueIcon.Get()) {
        // Stage 0 is a placeholder; the real stage is set at the reveal, or by SkipAnimation.
        icon->Init(data.CurrentRank.first, 0);
    }
    if (UILeagueIcon* icon = _previousLeagueIcon.Get()) {
        icon->Init(data.PreviousRank.first, data.PreviousRank.second);
        icon->SetRank(data.PreviousTopRank);
    }
    if (Engine::Text* text = _currentRatingText.Get()) {
        text->setText(std::to_string(data.StartRating));
    }
    if (Engine::Text* text = _prevRatingText.Get()) {
        text->setText(std::to_string(data.PreviousRating));
    }
    if (Engine::RectTransform* bar = _prevRatingProgress.Get()) {
        bar->setAnchorMax({Normalized(data.PreviousRating - data.StartRating, data), bar->anchorMax().y});
    }
    if (Engine::RectTransform* bar = _newRatingProgress.Get()) {
        bar->setAnchorMax({0.0F, bar->anchorMax().y});
    }
    _targetRatingNormalized = Normalized(data.RatingDelta, data);
    if (Engine::RectTransform* icon = _newLeagueIcon.Get()) {
        icon->setLocalScale({1.0F, 1.0F, 1.0F});
    }
    SetLeagueName(_currentLeagueName.Get(), data.CurrentRank.first);
    SetLeagueName(_prevLeagueName.Get(), data.PreviousRank.first);
    for (Engine::CanvasGroup* group : {_leftGroup.Get(), _arrowsGroup.Get(), _newLeagueGroup.Get()}) {
        if (group) {
            group->setAlpha(1.0F);
        }
    }
    if (Engine::RectTransform* content = _contentRect.Get()) {
        content->setAnchoredPosition({_contentInitialPosition, content->anchoredPosition().y});
    }
    _animateArrows = false;
    // Runs after SetLeagueName has coloured the text and touches only alpha, so the league colour
    // is kept while the name stays invisible until the closing fade.
    if (Engine::Text* name = _currentLeagueName.Get()) {
        Engine::Color color = name->color();
        color.a = 0.0F;
        name->setColor(color);
    }
    // Covers both orders of events. If the window is already visible, the animation starts here;
    // if it opens later, ShowWindow finds the flag set and starts it then.
    _pendingAnimation = true;
    if (IsShown()) {
        WindowFullyOpened();
    }
}

void SeasonResultWindowView::Start() {
    _soundPlayer = GetComponent<UISoundPlayer>();
    if (Engine::RectTransform* content = _contentRect.Get()) {
        // Remembers the layout's own x, because the animation slides the content to 0 and
        // PlayAnimation needs the way back.
        _contentInitialPosition = content->anchoredPosition().x;
    }
}

void SeasonResultWindowView::Update() {
    if (!_animateArrows) {
        return;
    }
    if (Engine::RectTransform* arrows = _arrowsTransform.Get()) {
        // Sways the arrows between -16 and 16 on x, one full swing per 2π units of engine time,
        // leaving y alone.
        arrows->setAnchoredPosition(
            {16.0F * std::cos(static_cast<float>(Engine::Time::timeAsDouble())), arrows->anchoredPosition().y});
    }
}

void SeasonResultWindowView::Play(const char* sound) {
    if (_soundPlayer) {
        _soundPlayer->Play(sound);
    }
}

// The league's localized name in its colours.
void SeasonResultWindowView::SetLeagueName(Engine::Text* text, std::int32_t leagueNumber) {
    // Walks from league number to server data to metadata by GUID. If any link is missing, the
    // text keeps its old content.
    auto registry = RegistryDataAdapter::Instance();
    auto road = registry ? registry->TrophyRoadServerData() : nullptr;
    auto league = road ? road->GetLeagueServerData(leagueNumber) : nullptr;
    auto meta = league ? registry->GetLeagueMetaDataById(league->GUID) : nullptr;
    if (!text || !meta) {
        return;
    }
    text->setText(meta->GetLocalizedName());
    ShowLeagueTextColors(*text, meta->Color.get());
}

namespace {
// Sets the easing and returns the tweener as the general tween pointer, so it can be passed
// straight to Insert, Append or Join.
Engine::TweenPtr Eased(const std::shared_ptr<Engine::Tweener>& tween, Engine::Ease ease, float parameter = -1.0F,
                       float period = 0.0F) {
    tween->SetEase(ease, parameter, period);
    return tween;
}
} // namespace

bool SeasonResultWindowView::Animating() const {
    return _sequence && _sequence->IsActive();
}

std::size_t SeasonResultWindowView::FlyingIcons() const {
    // Landed icons are destroyed but stay in the list as empty references, so the list's size
    // would overstate the count.
    std::size_t count = 0;
    for (const auto& icon : _cachedIcons) {
        count += icon.Get() != nullptr;
    }
    return count;
}

// Creates one hidden icon at the pivot and records it in _cachedIcons, through which DestroyIcons
// later finds it. Without a content rect it creates nothing; without a pivot the icon stays at its
// default place.
Engine::GameObject* SeasonResultWindowView::CreateIcon() {
    Engine::RectTransform* content = _contentRect.Get();
    Engine::RectTransform* pivot = _iconPivot.Get();
    if (!content) {
        return nullptr;
    }
    Engine::GameObject& icon = Engine::GameObject::Create("RatingIcon");
    icon.AddComponent<Engine::RectTransform>();
    icon.AddComponent<Engine::Image>();
    icon.transform().SetParent(content, false);
    if (pivot) {
        icon.transform().setPosition(pivot->position());
    }
    icon.SetActive(false);
    _cachedIcons.emplace_back(&icon);
    return &icon;
}

// Builds and starts the whole animation, once per request. The pending flag survives a call made
// while the object is inactive, so a later opening can still play it; once consumed, further calls
// do nothing.
void SeasonResultWindowView::WindowFullyOpened() {
    if (!_pendingAnimation || !gameObject().activeInHierarchy()) {
        return;
    }
    _pendingAnimation = false;
    // The old sequence goes first because its flights still move the old icons. Emptying the list
    // then makes the new icons start at index 0, and so at time 0.
    KillSequence();
    DestroyIcons();
    const SeasonResultData data = _data;
    const float span = static_cast<float>(_currencyCount) * IconInterval;
    auto sequence = Engine::Tweens::NewSequence();
    for (int i = 0; i < _currencyCount; ++i) {
        CreateIcon();
    }
    // Callbacks hold references that are checked when they fire, since the view or its widgets may
    // be destroyed while the sequence is running.
    Engine::Ref<SeasonResultWindowView> self(this);
    sequence->InsertCallback(0.0F, [self] {
        if (SeasonResultWindowView* live = self.Get()) {
            live->_animateArrows = true;
        }
    });
    if (Engine::RectTransform* bar = _prevRatingProgress.Get()) {
        // The old bar starts draining at 0.06, when the first icon ends its upward hop. The new
        // bar starts at 0.16, when that icon lands after 0.06 + 0.1. Both run for the full span.
        sequence->Insert(0.06F, Eased(Engine::Tweens::AnchorMaxTo(*bar, {0.0F, 1.0F}, span), Engine::Ease::Linear));
    }
    if (Engine::Text* text = _prevRatingText.Get()) {
        Engine::Ref<Engine::Text> ref(text);
        // Getter and setter are separate closures, so the running number lives in shared storage
        // that both can reach.
        auto value = std::make_shared<int>(data.PreviousRating);
        auto counter = Engine::Tweens::To([value] { return *value; },
                                          [value, ref](int v) {
                                              *value = v;
                                              if (Engine::Text* live = ref.Get()) {
                                                  live->setText(std::to_string(v));
                                              }
                                          },
                                          data.StartRating, span);
        sequence->Insert(0.06F, Eased(counter, Engine::Ease::Linear));
    }
    if (Engine::RectTransform* bar = _newRatingProgress.Get()) {
        sequence->Insert(0.16F, Eased(Engine::Tweens::AnchorMaxTo(*bar, {_targetRatingNormalized, 1.0F}, span),
                                      Engine::Ease::Linear));
    }
    if (Engine::Text* text = _currentRatingText.Get()) {
        Engine::Ref<Engine::Text> ref(text);
        auto value = std::make_shared<int>(data.StartRating);
        auto counter = Engine::Tweens::To([value] { return *value; },
                                          [value, ref](int v) {
                                              *value = v;
                                              if (Engine::Text* live = ref.Get()) {
                                                  live->setText(std::to_string(v));
                                              }
                                          },
                                          data.PreviousRating - data.RatingDelta, span);
        sequence->Insert(0.16F, Eased(counter, Engine::Ease::Linear));
    }
    Engine::RectTransform* target = _iconTarget.Get();
    for (std::size_t i = 0; i < _cachedIcons.size(); ++i) {
        Engine::GameObject* icon = _cachedIcons[i].Get();
        if (!icon) {
            continue;
        }
        Engine::Ref<Engine::GameObject> ref(icon);
        const float at = static_cast<float>(i) * IconInterval;
        // Launches are spaced by IconInterval and placed with Insert, so a flight may start before
        // the one ahead of it has landed.
        sequence->InsertCallback(at, [ref, self] {
            if (Engine::GameObject* live = ref.Get()) {
                live->SetActive(true);
            }
            if (SeasonResultWindowView* view = self.Get()) {
                view->Play(RatingDownSound);
            }
        });
        // Can be dereferenced unchecked because CreateIcon adds a RectTransform to every icon it
        // records.
        auto& rect = *icon->GetComponent<Engine::RectTransform>();
        icon->transform().setLocalScale({0.2F, 0.2F, 0.2F});
        auto flight = Engine::Tweens::NewSequence();
        const Engine::Vector2 start = rect.anchoredPosition();
        // First leg: the icon hops 50 up while growing from 0.2 to 2.5. In the second leg it heads
        // for the target and shrinks to 1.
        flight->Append(
            Eased(Engine::Tweens::AnchorPosTo(rect, {start.x, start.y + 50.0F}, 0.06F), Engine::Ease::OutCubic));
        flight->Join(Eased(Engine::Tweens::ScaleTo(icon->transform(), 2.5F, 0.06F), Engine::Ease::OutCubic));
        if (target) {
            // The target's position is read now, while building. That fits because the content
            // slides only after the icons have landed.
            flight->Append(
                Eased(Engine::Tweens::MoveTo(icon->transform(), target->position(), 0.1F), Engine::Ease::InCubic));
        } else {
            // Keeps the second leg at 0.1 when there is no target, so the landing sound and
            // cleanup keep their timing.
            flight->AppendInterval(0.1F);
        }
        flight->Join(Eased(Engine::Tweens::ScaleTo(icon->transform(), 1.0F, 0.1F), Engine::Ease::InCubic));
        flight->AppendCallback([ref, self] {
            if (SeasonResultWindowView* view = self.Get()) {
                view->Play(RatingUpSound);
            }
            if (Engine::GameObject* live = ref.Get()) {
                Engine::Object::Destroy(live);
            }
        });
        sequence->Insert(at, flight);
    }
    Engine::Ref<Engine::ParticleSystem> promotion = _promotionEmitter;
    sequence->AppendCallback([promotion] {
        if (Engine::ParticleSystem* emitter = promotion.Get()) {
            emitter->Play(true);
        }
    });
    sequence->AppendInterval(RevealPause);
    Engine::Ref<UILeagueIcon> current = _currentLeagueIcon;
    Engine::Ref<Engine::RectTransform> newLeague = _newLeagueIcon;
    Engine::Ref<Engine::CanvasGroup> newLeagueGroup = _newLeagueGroup;
    // Prepares the reveal at its exact moment: the true stage replaces the placeholder, the group
    // turns invisible and the emblem jumps to scale 2. PlayAnimation left the emblem at 1, so
    // without this jump the following ScaleTo 1 would have nothing to shrink.
    sequence->AppendCallback([self, current, newLeague, newLeagueGroup, data] {
        if (SeasonResultWindowView* view = self.Get()) {
            view->Play(LeagueUpSound);
        }
        if (UILeagueIcon* icon = current.Get()) {
            icon->Init(data.CurrentRank.first, data.CurrentRank.second);
        }
        if (Engine::CanvasGroup* group = newLeagueGroup.Get()) {
            group->setAlpha(0.0F);
        }
        if (Engine::RectTransform* icon = newLeague.Get()) {
            icon->setLocalScale({2.0F, 2.0F, 2.0F});
        }
    });
    // The new league's group and emblem come in together.
    auto reveal = Engine::Tweens::NewSequence();
    // The fade takes half as long as the shrink, so the group is opaque while the emblem is still
    // settling.
    if (Engine::CanvasGroup* group = _newLeagueGroup.Get()) {
        reveal->Join(Engine::Tweens::FadeTo(*group, 1.0F, 0.25F));
    }
    if (Engine::RectTransform* icon = _newLeagueIcon.Get()) {
        reveal->Join(Eased(Engine::Tweens::ScaleTo(*icon, 1.0F, 0.5F), Engine::Ease::Linear));
    }
    sequence->Append(reveal);
    sequence->AppendInterval(0.2F);
    auto slide = Engine::Tweens::NewSequence();
    if (Engine::RectTransform* content = _contentRect.Get()) {
        slide->Join(Eased(Engine::Tweens::AnchorPosTo(*content, {0.0F, content->anchoredPosition().y}, 0.5F),
                          Engine::Ease::Linear));
    }
    for (Engine::CanvasGroup* group : {_leftGroup.Get(), _arrowsGroup.Get()}) {
        if (group) {
            slide->Join(Engine::Tweens::FadeTo(*group, 0.0F, 0.5F));
        }
    }
    sequence->Append(slide);
    Engine::Ref<Engine::GameObject> blocker = _animationSkipBlocker;
    // The blocker is released here, ahead of the emblem pulse and the name fade, which play on
    // without it.
    sequence->AppendCallback([self, blocker] {
        if (SeasonResultWindowView* view = self.Get()) {
            view->_animateArrows = false;
        }
        if (Engine::GameObject* live = blocker.Get()) {
            live->SetActive(false);
        }
    });
    if (Engine::RectTransform* icon = _newLeagueIcon.Get()) {
        // A flash ease with a count of 2 goes out to 1.2 and comes back, so the emblem rests at 1,
        // the scale SkipAnimation also sets.
        sequence->Append(Eased(Engine::Tweens::ScaleTo(*icon, 1.2F, 0.2F), Engine::Ease::OutFlash, 2.0F, 0.0F));
    }
    Engine::Ref<Engine::ParticleSystem> blast = _blastEmitter;
    // Has to be placed before the name fade is appended, as Duration would otherwise include its
    // 1.5. Counting back 0.3 over a pulse of 0.2 starts the blast 0.1 before the pulse; max keeps
    // the time from going negative.
    sequence->InsertCallback(std::max(0.0F, sequence->Duration() - 0.3F), [blast] {
        if (Engine::ParticleSystem* emitter = blast.Get()) {
            emitter->Play(true);
        }
    });
    if (Engine::Text* name = _currentLeagueName.Get()) {
        sequence->Append(Engine::Tweens::FadeTo(*name, 1.0F, 1.5F));
    }
    sequence->SetDelay(SequenceDelay);
    // Ties the sequence to the life of this game object.
    sequence->SetLink(gameObject());
    _sequence = sequence;
}

void SeasonResultWindowView::KillSequence() {
    if (_sequence) {
        _sequence->Kill();
        _sequence = nullptr;
    }
}

void SeasonResultWindowView::DestroyIcons() {
    for (auto& icon : _cachedIcons) {
        if (Engine::GameObject* live = icon.Get()) {
            Engine::Object::Destroy(live);
        }
    }
    _cachedIcons.clear();
}

// An animation cut off here does not resume when the window returns, because its pending flag is
// already used up; it takes another PlayAnimation.
void SeasonResultWindowView::OnDisable() {
    KillSequence();
    DestroyIcons();
    _animateArrows = false;
}

// Jumps to the end state. Clearing the pending flag also covers a skip that comes before the
// window has opened, which would otherwise still play the animation on opening.
void SeasonResultWindowView::SkipAnimation() {
    _pendingAnimation = false;
    KillSequence();
    DestroyIcons();
    if (Engine::GameObject* blocker = _animationSkipBlocker.Get()) {
        blocker->SetActive(false);
    }
    if (Engine::RectTransform* content = _contentRect.Get()) {
        content->setAnchoredPosition({0.0F, content->anchoredPosition().y});
    }
    if (Engine::RectTransform* icon = _newLeagueIcon.Get()) {
        icon->setLocalScale({1.0F, 1.0F, 1.0F});
    }
    // The bar and the text get the same end values that the sequence's tweens aim for; change them
    // in both places together.
    if (Engine::RectTransform* bar = _newRatingProgress.Get()) {
        bar->setAnchorMax({_targetRatingNormalized, bar->anchorMax().y});
    }
    if (Engine::Text* text = _currentRatingText.Get()) {
        text->setText(std::to_string(_data.PreviousRating - _data.RatingDelta));
    }
    if (UILeagueIcon* icon = _currentLeagueIcon.Get()) {
        icon->Init(_data.CurrentRank.first, _data.CurrentRank.second);
    }
    for (Engine::CanvasGroup* group : {_leftGroup.Get(), _arrowsGroup.Get()}) {
        if (group) {
            group->setAlpha(0.0F);
        }
    }
    // Stops particles that the killed sequence may already have started.
    for (Engine::ParticleSystem* emitter : {_blastEmitter.Get(), _promotionEmitter.Get()}) {
        if (emitter) {
            emitter->Stop(true);
        }
    }
    if (Engine::CanvasGroup* group = _newLeagueGroup.Get()) {
        group->setAlpha(1.0F);
    }
    if (Engine::Text* name = _currentLeagueName.Get()) {
        Engine::Color color = name->color();
        color.a = 1.0F;
        name->setColor(color);
    }
    _animateArrows = false;
}

// Keeps plain pointers to both, so model and view must outlive their use here. Show and
// SkipHandler rely on this having run.
void SeasonResultWindowPresenter::Construct(ISeasonResultWindowModel& model, ISeasonResultWindowView& view) {
    _model = &model;
    _view = &view;
    _view->OnSkipClick() += {this, &SeasonResultWindowPresenter::SkipHandler};
    _view->OnCloseClick() += {this, &SeasonResultWindowPresenter::CloseHandler};
    _model->OnNewSeasonBegins() += {this, &SeasonResultWindowPresenter::Show};
}

void SeasonResultWindowPresenter::OnDestroy() {
    // The model is null if Construct was never called, and then there is nothing to unsubscribe.
    if (_model) {
        _model->OnNewSeasonBegins() -= {this, &SeasonResultWindowPresenter::Show};
    }
}

void SeasonResultWindowPresenter::Show(const SeasonResultData& data) {
    // Each new season allows one skip again.
    _skipped = false;
    // Showing first works whether or not the window opens at once: PlayAnimation starts directly
    // on a visible window and otherwise leaves the request pending.
    _view->TryShow();
    _view->PlayAnimation(data);
}

void SeasonResultWindowPresenter::SkipHandler() {
    // Repeated clicks are ignored, so the end state is applied once per showing.
    if (_skipped) {
        return;
    }
    _skipped = true;
    _view->SkipAnimation();
}

} // namespace VT::MainMenu
