/*
 * Plays the menu's level-up window, from a rise of the profile's level to the fade-out after the
 * close button. The model listens to the profile and sends one event per rise at the end of the
 * frame; the presenter hands its data to the view and then shows the window, through the
 * waiting-windows queue if there is one. The view runs a coroutine that drives the experience,
 * level and result parts in turn, and a skip stops it and puts the parts in their end state.
 * Timings come from named parameters, and a step whose parameter is missing is left out. The parts
 * share one holder object, built asleep by AddLevelUpWindow so that they are wired before they
 * run.
 */
#include "menu/chests/LevelUpWindow.h"

#include "app/Application.h"
#include "app/Matchmaking.h"
#include "core/util/KLogger.h"
#include "core/util/TextFormat.h"
#include "data/adapter/RegistryDataAdapter.h"
#include "data/localization/Localization.h"
#include "data/localization/LocalizedText.h"
#include "data/meta/LevelLists.h"
#include "data/records/PlayerServerData.h"
#include "data/records/ViewRecords.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/ObjectTemplates.h"
#include "engine/core/Transform.h"
#include "engine/di/DiContainer.h"
#include "engine/di/DiContext.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tasks/WaitUntil.h"
#include "engine/tasks/YieldInstruction.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiChild.h"
#include "engine/ui/UiLayout.h"
#include "menu/chests/UnitContextSetUp.h"
#include "menu/shell/BaseTweenAnimations.h"
#include "profile/model/Profile.h"
#include "profile/model/ProfileModel.h"

#include <algorithm>
#include <cmath>

namespace VT::MainMenu::LevelUp {

namespace {

// The duration of the bar's drop back to empty between two fills.
constexpr float HideDuration = 1.0F / 14.0F;
// Where the up arrow rests once the burst is skipped.
constexpr float SkippedArrowY = 22.0F;

// A missing controller gives the same empty answer as a missing name, so callers need one check to
// leave a step out.
std::optional<AnimationParameter> Parameter(IParameterControllerView* parameters, std::string_view name) {
    return parameters ? parameters->GetParameter(name) : std::nullopt;
}

// Takes the position by value and hands back the changed copy, so a move along one axis keeps the
// other coordinates the object has when the tween is built.
Engine::Vector3 WithX(Engine::Vector3 position, float x) {
    position.x = x;
    return position;
}

Engine::Vector3 WithY(Engine::Vector3 position, float y) {
    position.y = y;
    return position;
}

void SetAlpha(Engine::CanvasGroup* group, float alpha) {
    if (group) {
        group->setAlpha(alpha);
    }
}

void SetImageAlpha(Engine::Image* image, float alpha) {
    if (image) {
        Engine::Color color = image->color();
        color.a = alpha;
        image->setColor(color);
    }
}

// Takes the pointer by reference and empties it, so a second call on the same field does nothing
// and a dead tween is not kept as the current one.
void KillTween(Engine::TweenPtr& tween) {
    if (tween) {
        tween->Kill();
        tween.reset();
    }
}

// Formats in two passes: level 7 first becomes "<size=170%>7", and that text then fills the
// localized pattern, so the number is larger than the words around it. If the pattern can't be
// filled, the bare pattern is shown.
std::string FormatLevel(std::int32_t level) {
    const std::string inner = TryFormatValues("<size=170%>{0}", level).value_or(std::to_string(level));
    const std::string format = Localization::GetText("UI_PROFILE_PROFILE_TXT_LVL");
    return TryFormatValues(format, inner).value_or(format);
}

} // namespace

// ---- parameters ----

std::optional<AnimationParameter> ParameterControllerView::GetParameter(std::string_view name) {
    // The map is built from the list on the first request and kept. Entries put into _parameters
    // after that are not seen, so the list must be filled before a view asks for a name. If a name
    // is listed twice, the later entry wins.
    if (!_lookup) {
        _lookup.emplace();
        for (const auto& [key, parameter] : _parameters) {
            (*_lookup)[key] = parameter;
        }
    }
    const auto found = _lookup->find(std::string(name));
    if (found == _lookup->end()) {
        KLogger::LogError("LevelUpWindow: the animation parameter \"" + std::string(name) +
                          "\" is not configured; its step is skipped");
        return std::nullopt;
    }
    return found->second;
}

// ---- model ----

void LevelUpWindowModel::Start() {
    StartCoroutine(BindWhenProfileExists());
}

// Waits in two stages, for the profile holder and then for a current profile, as the window can be
// built before either exists. Until Bind has run, _experience is empty and LevelUpTask sends
// nothing.
Engine::Task<> LevelUpWindowModel::BindWhenProfileExists() {
    Engine::WaitUntil holder([] { return Profile::Instance() != nullptr; });
    co_await holder;
    Engine::WaitUntil current([] { return Profile::Current() != nullptr; });
    co_await current;
    Bind(Profile::Current());
}

void LevelUpWindowModel::Bind(std::shared_ptr<ProfileModel> profile) {
    if (!profile) {
        return;
    }
    _profile = std::move(profile);
    _profile->Level().OnChanged() += {this, &LevelUpWindowModel::LevelChanged};
    const std::int32_t level = _profile->Level().Value();
    // Seeds the stored pair with equal values: level 4 gives {4, 4}, which is no rise, so binding
    // starts no task and opens no window. The experience is seeded the same way below, which fills
    // the optional that LevelUpTask checks.
    LevelChanged(level, level);
    _profile->Experience().OnChanged() += {this, &LevelUpWindowModel::ExperienceChanged};
    const std::int32_t experience = _profile->Experience().Value();
    ExperienceChanged(experience, experience);
}

// Undoes the two subscriptions made in Bind. A model destroyed before a profile came has none,
// hence the check.
void LevelUpWindowModel::Unbind() {
    if (_profile) {
        _profile->Level().OnChanged() -= {this, &LevelUpWindowModel::LevelChanged};
        _profile->Experience().OnChanged() -= {this, &LevelUpWindowModel::ExperienceChanged};
    }
}

void LevelUpWindowModel::OnDestroy() {
    Unbind();
}

void LevelUpWindowModel::ExperienceChanged(std::int32_t oldExperience, std::int32_t newExperience) {
    _experience = std::make_pair(oldExperience, newExperience);
}

void LevelUpWindowModel::LevelChanged(std::int32_t oldLevel, std::int32_t newLevel) {
    // Two rises in one frame make one event from the first old level: the task raised at the frame's end
    // is still due.
    const bool due = _levelUp.IsRunning();
    // With levels 3 to 4 and then 4 to 5 in one frame, the first call stores {3, 4} and starts the
    // task. The second finds it running and stores {min(3, 4), 5} = {3, 5} without starting
    // another, so one event covers both rises.
    _level = {due ? std::min(_level.first, oldLevel) : oldLevel, newLevel};
    if (oldLevel < newLevel && !due) {
        CheckLevelingUP();
    }
}

void LevelUpWindowModel::CheckLevelingUP() {
    _levelUp = StartCoroutine(LevelUpTask());
}

Engine::Task<> LevelUpWindowModel::LevelUpTask() {
    // Every level and experience change of the frame is in by then.
    co_await Engine::WaitForEndOfFrame();
    // Without a listener the rise is dropped, not kept for later. The two other checks are what
    // MakeEvent relies on, since it reads _experience and _profile without testing them.
    if (_experience && _profile && !_onLevelUP.Empty()) {
        _onLevelUP.Invoke(MakeEvent());
    }
}

// Builds the event from the stored pairs. Profile levels count from 0 and serve as indexes into
// the player tables, while the event carries the displayed numbers, one higher. Without a registry
// the icon, health and damage keep their default values, but the rest is still filled in.
PlayerLevelUpEvent LevelUpWindowModel::MakeEvent() const {
    using DataContainers::Detail::ClampedAt;
    PlayerLevelUpEvent levelUp;
    const auto [oldLevel, newLevel] = _level;
    std::shared_ptr<IRegistryDataAdapter> registry = RegistryDataAdapter::Instance();
    if (registry) {
        if (const auto avatars = registry->AvatarList()) {
            levelUp.AvatarIcon = avatars->GetAvatar(_profile->AvatarId().Value());
        }
    }
    levelUp.Nickname = _profile->Nickname().Value();
    levelUp.OldLVL = oldLevel + 1;
    levelUp.NewLVL = newLevel + 1;
    levelUp.OldEXP = _experience->first;
    levelUp.NewEXP = _experience->second;
    const std::shared_ptr<DataContainers::PlayerServerData> player = registry ? registry->PlayerServerData() : nullptr;
    if (player) {
        levelUp.OldBaseDamage = ClampedAt(player->MeleeDamageAmount, oldLevel);
        levelUp.NewBaseDamage = ClampedAt(player->MeleeDamageAmount, newLevel);
        levelUp.OldMaxHP = ClampedAt(player->Health, oldLevel);
        levelUp.NewMaxHP = ClampedAt(player->Health, newLevel);
    }
    // Makes one step per bar to fill, which is one more than the levels gained. A rise from index
    // 3 to 5 gives three steps, read at 4, 5 and 6: two bars that fill up and the one the player
    // is now in. Without player data the steps are zeros, but their count stays the same.
    for (std::int32_t i = 0; i < newLevel - oldLevel + 1; ++i) {
        levelUp.LevelSteps.push_back(player ? ClampedAt(player->LevelupExperience, oldLevel + i + 1) : 0);
    }
    return levelUp;
}

// ---- presenter ----

void LevelUpWindowPresenter::Construct(ILevelUpWindowModel& model, ILevelUpWindowView& view) {
    _view = &view;
    // The view is kept twice, as the interface to call and as the component behind it, because the
    // component reference can tell whether the object still exists.
    _viewComponent = dynamic_cast<Engine::Component*>(&view);
    Init(model);
}

void LevelUpWindowPresenter::Init(ILevelUpWindowModel& model) {
    // The old model is touched only if its component is still alive; on the first call the
    // component reference is empty and the step is skipped. Leaving the old subscription in place
    // would let two models open the window.
    if (ILevelUpWindowModel* old = _modelComponent.Get() ? _model : nullptr) {
        old->OnLevelUP().Unsubscribe({this, &LevelUpWindowPresenter::OnLevelUP});
    }
    _model = &model;
    _modelComponent = dynamic_cast<Engine::Component*>(&model);
    model.OnLevelUP().Subscribe({this, &LevelUpWindowPresenter::OnLevelUP});
}

void LevelUpWindowPresenter::Start() {
    // A match found ends the window's sound: the menu is being left.
    const ApplicationSingleton* application = ApplicationSingleton::Instance();
    // Both the application and its matchmaking may be absent; the window then works without the
    // sound stop. The reference is kept so that OnDestroy unsubscribes from the same object, if it
    // still lives.
    _matchmaking = application ? application->Matchmaking() : nullptr;
    if (VT::Matchmaking* matchmaking = _matchmaking.Get()) {
        matchmaking->StateObservation().Subscribe({this, &LevelUpWindowPresenter::MatchmakingStateChanged});
    }
}

void LevelUpWindowPresenter::OnDestroy() {
    if (_model && _modelComponent.Get()) {
        _model->OnLevelUP().Unsubscribe({this, &LevelUpWindowPresenter::OnLevelUP});
    }
    if (VT::Matchmaking* matchmaking = _matchmaking.Get()) {
        matchmaking->StateObservation().Unsubscribe({this, &LevelUpWindowPresenter::MatchmakingStateChanged});
    }
}

void LevelUpWindowPresenter::MatchmakingStateChanged(VT::Matchmaking*, MatchmakingState, MatchmakingState newState) {
    if (newState == MatchmakingState::Placing) {
        OnMatchFound();
    }
}

// Merges two rises that follow on from each other. Displayed levels 4 to 6 with three steps and
// then 6 to 7 with two become 4 to 7 with 2 + 2 = 4 steps, the count PlayTask needs. The old
// values come from the earlier rise and the rest from the later one. If the levels don't meet, or
// the earlier rise has no steps, the later event is used alone.
PlayerLevelUpEvent JoinedLevelUps(const PlayerLevelUpEvent& earlier, const PlayerLevelUpEvent& later) {
    if (later.OldLVL != earlier.NewLVL || earlier.LevelSteps.empty()) {
        return later;
    }
    PlayerLevelUpEvent joined = later;
    joined.OldLVL = earlier.OldLVL;
    joined.OldEXP = earlier.OldEXP;
    joined.OldMaxHP = earlier.OldMaxHP;
    joined.OldBaseDamage = earlier.OldBaseDamage;
    // The earlier rise's last step is the later one's first: the bar of the level both share.
    joined.LevelSteps.assign(earlier.LevelSteps.begin(), earlier.LevelSteps.end() - 1);
    joined.LevelSteps.insert(joined.LevelSteps.end(), later.LevelSteps.begin(), later.LevelSteps.end());
    return joined;
}

void LevelUpWindowPresenter::OnLevelUP(const PlayerLevelUpEvent& levelUp) {
    // A fall can still get this far: if the level rises and then drops within one frame, the task
    // already started sends the final pair. Such an event, or one with no gain, opens nothing.
    if (levelUp.NewLVL - levelUp.OldLVL < 1) {
        return;
    }
    // A rise while the window waits for its turn joins the waiting one, so that it shows once from the first
    // old level to the last new one.
    const PlayerLevelUpEvent shown = _waiting ? JoinedLevelUps(*_waiting, levelUp) : levelUp;
    // The content goes in before TryShow, because without a queue TryShow starts the playback at
    // once and PlayTask reads the stored content.
    if (ILevelUpWindowView* view = View()) {
        view->ShowContent(shown);
    }
    TryShow();
    // Checked after TryShow, as the window may have been shown during that call. ShowWindow has
    // then cleared _queued, and keeping the event would join it to the next rise and show the same
    // levels again.
    if (_queued) {
        _waiting = shown;
    }
}

void LevelUpWindowPresenter::TryShow() {
    if (_opened || _queued) {
        return;
    }
    if (Shell::IWaitingWindowsManager* queue = Shell::WaitingWindowsManager::Instance()) {
        // Set before the window is handed over. If the queue calls ShowWindow from inside
        // AddWindow, the flag is cleared there; set afterwards it would stay true and block later
        // showings.
        _queued = true;
        queue->AddWindow(*this);
    } else {
        ShowWindow();
    }
}

// The turn has come, so the waiting event is dropped: its content is already in the view, and a
// later rise must start afresh. Clearing _skipped lets this showing be skipped once again.
void LevelUpWindowPresenter::ShowWindow() {
    _queued = false;
    _waiting.reset();
    _skipped = false;
    if (ILevelUpWindowView* view = View()) {
        view->Play();
    }
}

void LevelUpWindowPresenter::HideWindow() {
    _opened = false;
    if (ILevelUpWindowView* view = View()) {
        view->Close();
    }
}

void LevelUpWindowPresenter::SkipPressed() {
    // One skip per showing. A second one would raise the animation-end event again and repeat the
    // interrupts.
    if (_skipped) {
        return;
    }
    _skipped = true;
    if (ILevelUpWindowView* view = View()) {
        view->SkipAnimations();
    }
}

void LevelUpWindowPresenter::OnMatchFound() {
    if (ILevelUpWindowView* view = View()) {
        view->StopSound();
    }
}

// ---- window view ----

void LevelUpWindowView::Construct(ILevelUpWindowExpView& experience, ILevelUpWindowLvlView& level,
                                  ILevelUpWindowResultView& result, IParameterControllerView& parameters) {
    _experience = &experience;
    _level = &level;
    _result = &result;
    _parameters = &parameters;
}

void LevelUpWindowView::Start() {
    _windowGroup = GetComponent<Engine::CanvasGroup>();
}

void LevelUpWindowView::OnDestroy() {
    KillTween(_sequence);
    _sequenceSound.Release();
}

void LevelUpWindowView::ShowContent(const PlayerLevelUpEvent& levelUp) {
    // The copy is needed after this call returns: the play coroutine reads it at each bar, and a
    // skip takes the end state from it.
    _content = levelUp;
    if (Engine::Text* name = _playerName.Get()) {
        name->setText(levelUp.Nickname);
    }
    if (Engine::Image* avatar = _avatarImage.Get()) {
        avatar->setSprite(levelUp.AvatarIcon);
    }
}

void LevelUpWindowView::Play() {
    // Stops a fade-out still under way; otherwise its coroutine would go on and switch the window
    // off in the middle of the new showing.
    StopCoroutine(_close);
    StopCoroutine(_play);
    _play = StartCoroutine(PlayTask());
}

// Puts the window in its start state, brings it in, then alternates a bar fill with a level rise
// and ends with the result. Nothing but the coroutine holds the place in this order, so stopping
// _play ends the whole show, and the parts must then be finished by their Interupt.
Engine::Task<> LevelUpWindowView::PlayTask() {
    KillTween(_sequence);
    auto sequence = Engine::Tweens::NewSequence();
    _sequence = sequence;
    if (Engine::GameObject* window = _window.Get()) {
        window->SetActive(true);
    }
    // Start also looks this up, but playback may come first.
    if (!_windowGroup.Get()) {
        _windowGroup = GetComponent<Engine::CanvasGroup>();
    }
    const auto windowAppear = Parameter(_parameters, "WindowAppear");
    const auto viewAppear = Parameter(_parameters, "ViewAppear");
    const auto viewMove = Parameter(_parameters, "ViewMove");
    // Start values are written before the tweens are made, so that the fades and the slide begin
    // from them and not from where the last showing ended.
    if (windowAppear) {
        SetAlpha(WindowGroup(), windowAppear->initialValue);
    }
    if (viewAppear) {
        SetAlpha(_contentGroup.Get(), viewAppear->initialValue);
    }
    Engine::Transform* panel = _contentPanel.Get();
    if (viewMove && panel) {
        panel->setLocalPosition(WithX(panel->localPosition(), viewMove->initialValue));
    }
    // The empty last field means no unlocked entries, so the result part plays just its first
    // phase.
    _result->Prepare({_content.OldMaxHP, _content.NewMaxHP, _content.OldBaseDamage, _content.NewBaseDamage, {}});
    _level->Prepare({_content.OldLVL, _content.NewLVL, false});
    // The bar's maximum goes in before its value, so that the old experience is shown on the scale
    // of the old level.
    _experience->LevelExperience(_content.LevelSteps.empty() ? 0 : _content.LevelSteps.front());
    _experience->CurrentProgress(_content.OldEXP);

    _onWindowOpened.Invoke();
    _sequenceSound.Play();
    if (windowAppear && WindowGroup()) {
        sequence->Append(Engine::Tweens::FadeTo(*WindowGroup(), windowAppear->targetValue, windowAppear->duration));
    }
    // The slide and the content fade are joined to the window's fade and run beside it. With the
    // default timings the entrance lasts 0.3, the longest of 0.25, 0.3 and 0.3.
    if (viewMove && panel) {
        sequence->Join(Engine::Tweens::LocalMoveTo(*panel, WithX(panel->localPosition(), viewMove->targetValue),
                                                   viewMove->duration));
    }
    if (viewAppear && _contentGroup.Get()) {
        sequence->Join(Engine::Tweens::FadeTo(*_contentGroup.Get(), viewAppear->targetValue, viewAppear->duration));
    }
    co_await sequence->WaitForCompletion();

    _onAnimationStart.Invoke();
    std::int32_t experience = _content.OldEXP;
    // Runs once more than the levels gained. From 4 to 6: the first bar goes from the old
    // experience to its step and the level becomes 5, the second goes from 0 to its step and the
    // level becomes 6, and the third goes from 0 to the new experience, stays, and brings in the
    // result.
    for (std::int32_t i = 0; i < _content.NewLVL - _content.OldLVL + 1; ++i) {
        const bool last = i == _content.NewLVL - _content.OldLVL;
        // The index is held to the last entry, so an event with fewer steps than bars repeats its
        // last one; with none, the bar's size is 0.
        const std::int32_t step = _content.LevelSteps.empty()
                                      ? 0
                                      : _content.LevelSteps[static_cast<std::size_t>(std::min<std::int32_t>(
                                            i, static_cast<std::int32_t>(_content.LevelSteps.size()) - 1))];
        _level->PrepareNextStep();
        _experience->TargetEXP(last ? _content.NewEXP : step);
        _experience->LevelExperience(step);
        _experience->CurrentProgress(experience);
        _experience->Stays(last);
        co_await _experience->Animation();
        // The bars after the first belong to levels entered during the rise, so they begin empty.
        experience = 0;
        if (last) {
            co_await _result->Animation();
        } else {
            co_await _level->Animation();
        }
    }
    _onAnimationEnd.Invoke();
}

// Jumps to the end state. The bar gets its last size and target first, because Interupt(true)
// writes that target into the slider. The interrupts also kill the tweens that the play coroutine
// waits on.
void LevelUpWindowView::SkipAnimations() {
    _experience->LevelExperience(_content.LevelSteps.empty() ? 0 : _content.LevelSteps.back());
    _experience->TargetEXP(_content.NewEXP);
    _experience->Interupt(true);
    _level->Interupt(true);
    _result->Interupt(true);
    StopCoroutine(_play);
    _play = {};
    // The stopped coroutine doesn't reach its own end event, so it is raised here; without it the
    // close button would not appear.
    _onAnimationEnd.Invoke();
    _sequenceSound.SetParameter("Skip", 1.0F);
}

void LevelUpWindowView::StopSound() {
    // The cue lets the sound go on from the point where it holds. "Skip" then returns to 0, its
    // registered default, so that a skip in this showing doesn't carry over.
    _sequenceSound.TriggerCue();
    _sequenceSound.SetParameter("Skip", 0.0F);
}

void LevelUpWindowView::Close() {
    StopCoroutine(_close);
    _close = StartCoroutine(CloseTask());
}

// Fades the window out and only then switches it off. The coroutine belongs to a component on the
// holder, and what is switched off is the child window, so it can still run its last step.
Engine::Task<> LevelUpWindowView::CloseTask() {
    KillTween(_sequence);
    auto sequence = Engine::Tweens::NewSequence();
    _sequence = sequence;
    StopSound();
    if (const auto close = Parameter(_parameters, "CloseWindow"); close && WindowGroup()) {
        sequence->Append(Engine::Tweens::FadeTo(*WindowGroup(), close->targetValue, close->duration));
    }
    co_await sequence->WaitForCompletion();
    _onWindowClosed.Invoke();
    KillTween(_sequence);
    if (Engine::GameObject* window = _window.Get()) {
        window->SetActive(false);
    }
    // Unlocked entries are removed once the window is hidden, so they don't vanish in view, and
    // the next Prepare starts from an empty list.
    _result->Clear();
}

// ---- experience view ----

void LevelUpWindowExpView::Awake() {
    // The fill image is found through the slider, so the slider and its fill rect must be assigned
    // before this object wakes.
    if (Engine::Slider* slider = _slider.Get()) {
        if (Engine::RectTransform* fill = slider->fillRect()) {
            _fill = fill->gameObject().GetComponent<Engine::Image>();
        }
    }
}

void LevelUpWindowExpView::LevelExperience(std::int32_t value) {
    if (Engine::Slider* slider = _slider.Get()) {
        slider->setMaxValue(static_cast<float>(value));
    }
}

void LevelUpWindowExpView::CurrentProgress(std::int32_t value) {
    if (Engine::Slider* slider = _slider.Get()) {
        slider->setValue(static_cast<float>(value));
    }
}

// Reverses the emptying that Animation leaves running. Without the kill, that tween would go on
// pulling the value to 0 during the next fill.
void LevelUpWindowExpView::ShowSlider() {
    KillTween(_hideTween);
    if (Engine::Image* fill = _fill.Get()) {
        fill->setFillOrigin(0);
    }
}

Engine::Task<> LevelUpWindowExpView::Animation() {
    ShowSlider();
    Engine::Slider* slider = _slider.Get();
    if (!slider) {
        co_return;
    }
    // A target past the bar's maximum stops at the maximum: 120 on a bar of 100 ends at 100.
    const float end = std::min(static_cast<float>(_targetEXP), slider->maxValue());
    // Holds the bar's position at the last tick and is shared with the update callback, which
    // outlives this statement. Starting at -1 puts even an empty bar a full length away, so the
    // first update ticks for a threshold below 1.
    auto lastSound = std::make_shared<float>(-1.0F);
    KillTween(_sequence);
    auto sequence = Engine::Tweens::NewSequence();
    _sequence = sequence;
    if (Engine::GameObject* effect = _sliderEffect.Get()) {
        effect->SetActive(true);
    }
    if (const auto change = Parameter(_parameters, "SliderChange")) {
        // The tween's callbacks hold a reference, not the raw pointer, because the slider may be
        // destroyed while the tween still runs.
        const Engine::Ref<Engine::Slider> target(slider);
        auto fill = Engine::Tweens::To([target] { return target.Get() ? target.Get()->value() : 0.0F; },
                                       [target](float value) {
                                           if (Engine::Slider* live = target.Get()) {
                                               live->setValue(value);
                                           }
                                       },
                                       end, change->duration);
        const Engine::Ref<LevelUpWindowExpView> self(this);
        fill->OnUpdate([self, target, lastSound] {
            LevelUpWindowExpView* live = self.Get();
            Engine::Slider* bar = target.Get();
            if (live && bar && std::fabs(bar->normalizedValue() - *lastSound) > live->_soundThreshold) {
                live->_loopSound.PlayOneShot();
                *lastSound = bar->normalizedValue();
            }
        });
        sequence->Append(fill);
    }
    // Placed after the fill in the sequence, so the effect goes off when the bar arrives, or at
    // once if there was no fill.
    sequence->AppendCallback([effect = _sliderEffect] {
        if (Engine::GameObject* live = effect.Get()) {
            live->SetActive(false);
        }
    });
    co_await sequence->WaitForCompletion();
    // The last bar keeps its value, since it shows the player's present experience. Other bars go
    // on to empty themselves.
    if (_stays) {
        co_return;
    }
    if (Engine::Image* fill = _fill.Get()) {
        fill->setFillOrigin(1);
    }
    // The slider is fetched again, as it may have gone during the wait. The emptying is not
    // awaited: it takes 1/14, about 0.07, while the level animation already begins.
    if (Engine::Slider* bar = _slider.Get()) {
        const Engine::Ref<Engine::Slider> target(bar);
        _hideTween = Engine::Tweens::To([target] { return target.Get() ? target.Get()->value() : 0.0F; },
                                        [target](float value) {
                                            if (Engine::Slider* live = target.Get()) {
                                                live->setValue(value);
                                            }
                                        },
                                        0.0F, HideDuration);
    }
}

// Without skip this just stops the tweens and leaves the bar where it is. With skip it also sets
// the target value and turns off the effect, whose own switch-off sat in the killed sequence.
void LevelUpWindowExpView::Interupt(bool skip) {
    ShowSlider();
    KillTween(_sequence);
    if (!skip) {
        return;
    }
    if (Engine::Slider* slider = _slider.Get()) {
        slider->setValue(static_cast<float>(_targetEXP));
    }
    if (Engine::GameObject* effect = _sliderEffect.Get()) {
        effect->SetActive(false);
    }
}

// ---- level view ----

void LevelUpWindowLvlView::Prepare(const LevelUpLvlAnimationData& data) {
    // The copy is changed later: LevelUp raises its CurrentLVL with each step, so it follows what
    // is on screen and not the event.
    _data = data;
    if (Engine::Text* current = _currentLevelText.Get()) {
        current->setText(FormatLevel(data.CurrentLVL));
        current->transform().setLocalPosition(Engine::Vector3{});
    }
    SetAlpha(_titleGroup.Get(), 0.0F);
    SetAlpha(_nextLevelGroup.Get(), 0.0F);
    if (const auto arrow = Parameter(_parameters, "UpArrowMove"); arrow && _upArrow.Get()) {
        _upArrow.Get()->setLocalPosition(WithY(_upArrow.Get()->localPosition(), arrow->initialValue));
    }
    for (const auto& spin : _spinAnimations) {
        if (Shell::LoadingAnimation* live = spin.Get()) {
            live->StopAnimation();
        }
    }
    // Chosen once, from the level before the rise, because that text stays in place through all
    // the steps. Level 9 takes the first name and level 10 the second, whose default target is -80
    // instead of -60 to make room for two digits.
    _moveName = data.CurrentLVL > 9 ? "LevelTextMove2" : "LevelTextMove";
}

// Runs before each bar, so the energy image is at its starting point with no size when the flight
// begins, whatever the last burst left behind.
void LevelUpWindowLvlView::PrepareNextStep() {
    if (Engine::Image* energy = _energyImage.Get()) {
        energy->transform().setLocalScale(Engine::Vector3{});
        energy->transform().setLocalPosition(_energyInitialPosition);
    }
}

void LevelUpWindowLvlView::KillSequence() {
    KillTween(_sequence);
}

void LevelUpWindowLvlView::LevelUp() {
    // Normally one level per call. PlayTask calls Animation once per level gained, so a rise from
    // 4 to 6 shows 5 and then 6, and ends at NewLVL.
    _data.CurrentLVL = _data.Immediately ? _data.NewLVL : _data.CurrentLVL + 1;
    if (Engine::Text* next = _nextLevelText.Get()) {
        next->setText(std::to_string(_data.CurrentLVL));
    }
}

void LevelUpWindowLvlView::StartSpins() {
    for (const auto& spin : _spinAnimations) {
        Shell::LoadingAnimation* live = spin.Get();
        // Spins that are already active are left alone, so the second step of a long rise, or a
        // skip after the first, doesn't restart them.
        if (live && !live->gameObject().activeSelf()) {
            live->gameObject().SetActive(true);
            live->StartAnimation();
        }
    }
}

// Builds the whole step as one sequence before any of it runs. Append starts a new stage after the
// earlier ones, and Join adds a tween to the stage just opened. Killing that single sequence
// therefore stops the step wherever it is.
Engine::Task<> LevelUpWindowLvlView::Animation() {
    KillSequence();
    auto sequence = Engine::Tweens::NewSequence();
    _sequence = sequence;
    Engine::Image* energy = _energyImage.Get();
    Engine::Transform* title = _titleText.Get();
    const auto param = [this](std::string_view name) { return Parameter(_parameters, name); };

    // 1: the energy flies to the level.
    if (energy) {
        sequence->Append(Engine::Tweens::LocalMoveTo(energy->transform(), _energyMoveTarget, _energyMoveDuration));
        if (const auto scale = param("EnergyMoveScale")) {
            sequence->Join(Engine::Tweens::ScaleTo(energy->transform(), scale->targetValue, scale->duration));
        }
        if (const auto appear = param("EnergyAppear")) {
            sequence->Join(Engine::Tweens::FadeTo(*energy, appear->targetValue, appear->duration));
        }
    }
    // 2: the level rises with the effects.
    const Engine::Ref<LevelUpWindowLvlView> self(this);
    sequence->AppendCallback([self] {
        LevelUpWindowLvlView* live = self.Get();
        if (!live) {
            return;
        }
        live->LevelUp();
        for (const auto& effect : live->_effects) {
            if (Engine::ParticleSystem* system = effect.Get()) {
                system->Play(true);
            }
        }
        live->StartSpins();
    });
    // 3: the title starts small.
    const auto downscale = param("TitleTextDownscale");
    if (title && downscale) {
        // The scale is set by a callback, when the sequence gets here. Set directly, the title
        // would change size while the energy is still flying.
        sequence->AppendCallback([ref = _titleText, start = downscale->initialValue] {
            if (Engine::Transform* live = ref.Get()) {
                live->setLocalScale(Engine::Vector3{start, start, start});
            }
        });
    }
    // 4: the energy bursts while the title comes in.
    bool joined = false;
    // The first tween of a stage is appended and the others join it. As any parameter or object
    // may be missing, no fixed tween can open the stage, so the flag records whether one has. It
    // must be reset before the next stage, or that one would run beside this one.
    const auto append = [&](const Engine::TweenPtr& tween) {
        joined ? sequence->Join(tween) : sequence->Append(tween);
        joined = true;
    };
    if (energy) {
        if (const auto upscale = param("EnergyUpscale")) {
            append(Engine::Tweens::ScaleTo(energy->transform(), upscale->targetValue, upscale->duration));
        }
        if (const auto fade = param("EnergyFade")) {
            append(Engine::Tweens::FadeTo(*energy, fade->targetValue, fade->duration));
        }
    }
    if (const auto group = param("TitleGroupAppear"); group && _titleGroup.Get()) {
        append(Engine::Tweens::FadeTo(*_titleGroup.Get(), group->targetValue, group->duration));
    }
    if (title) {
        const auto upscale = param("TitleTextUpscale");
        if (downscale || upscale) {
            // The two title scalings follow each other inside their own sequence, which joins the
            // stage as one tween. By default the title goes from 1.6 to 0.9 in 0.15 and to 1.0 in
            // 0.1, so it takes 0.25 and outlasts the fades of 0.2.
            auto titleScale = Engine::Tweens::NewSequence();
            if (downscale) {
                titleScale->Append(Engine::Tweens::ScaleTo(*title, downscale->targetValue, downscale->duration));
            }
            if (upscale) {
                titleScale->Append(Engine::Tweens::ScaleTo(*title, upscale->targetValue, upscale->duration));
            }
            append(titleScale);
        }
    }
    // 5: the old level steps aside for the new one.
    joined = false;
    if (const auto move = param(_moveName); move && _currentLevelText.Get()) {
        Engine::Transform& text = _currentLevelText.Get()->transform();
        // Only Prepare moves this text back, so from the second step of a rise it is already at
        // its target and the tween doesn't visibly move it.
        append(Engine::Tweens::LocalMoveTo(text, WithX(text.localPosition(), move->targetValue), move->duration));
    }
    if (const auto group = param("NextLevelGroupAppear"); group && _nextLevelGroup.Get()) {
        append(Engine::Tweens::FadeTo(*_nextLevelGroup.Get(), group->targetValue, group->duration));
    }
    if (const auto arrow = param("UpArrowMove"); arrow && _upArrow.Get()) {
        Engine::Transform& up = *_upArrow.Get();
        append(Engine::Tweens::LocalMoveTo(up, WithY(up.localPosition(), arrow->targetValue), arrow->duration));
    }
    co_await sequence->WaitForCompletion();
}

// With skip, sets by hand what the sequence would have reached. The kill may come before the
// callback that raises the level, so the final number is written and the spins are started here
// too.
void LevelUpWindowLvlView::Interupt(bool skip) {
    KillSequence();
    if (!skip) {
        return;
    }
    if (Engine::Transform* up = _upArrow.Get()) {
        up->setLocalPosition(WithY(up->localPosition(), SkippedArrowY));
    }
    if (Engine::Text* current = _currentLevelText.Get()) {
        const auto move = Parameter(_parameters, _data.CurrentLVL > 9 ? "LevelTextMove2" : "LevelTextMove");
        if (move) {
            current->transform().setLocalPosition(Engine::Vector3{move->targetValue, 0.0F, 0.0F});
        }
    }
    SetAlpha(_nextLevelGroup.Get(), 1.0F);
    if (const auto upscale = Parameter(_parameters, "TitleTextUpscale"); upscale && _titleText.Get()) {
        const float scale = upscale->targetValue;
        _titleText.Get()->setLocalScale(Engine::Vector3{scale, scale, scale});
    }
    SetAlpha(_titleGroup.Get(), 1.0F);
    SetImageAlpha(_energyImage.Get(), 0.0F);
    // Goes straight to the last level, since several steps may have been left when the skip came.
    _data.CurrentLVL = _data.NewLVL;
    if (Engine::Text* next = _nextLevelText.Get()) {
        next->setText(std::to_string(_data.CurrentLVL));
    }
    StartSpins();
    for (const auto& effect : _effects) {
        if (Engine::ParticleSystem* system = effect.Get()) {
            // Particles already in the air are cleared as well, so no burst is left hanging over
            // the finished window.
            system->Stop(true, Engine::ParticleSystemStopBehavior::StopEmittingAndClear);
        }
    }
}

// ---- result view ----

void LevelUpWindowResultView::Prepare(const LevelUpResultAnimationData& data) {
    // The pattern gets three values: the old one, the new one and the gain. Health from 100 to 120
    // offers {0} = 100, {1} = 120 and {2} = 20. If the pattern can't be filled, it is shown as it
    // is.
    const auto show = [](const IntParameter& parameter, std::int32_t oldValue, std::int32_t newValue) {
        if (Engine::Text* text = parameter.ValueDisplay.Get()) {
            text->setText(
                TryFormatValues(parameter.Format, oldValue, newValue, newValue - oldValue).value_or(parameter.Format));
        }
    };
    show(_hitPoints, data.oldHP, data.newHP);
    show(_baseDamage, data.oldBaseDamage, data.newBaseDamage);
    if (const auto appear = Parameter(_parameters, "ResultAppear")) {
        SetAlpha(_resultGroup.Get(), appear->initialValue);
    }
    if (const auto appear = Parameter(_parameters, "UnlockedParamsAppear")) {
        SetAlpha(_unlockedParamsGroup.Get(), appear->initialValue);
    }
    // Decides which end state both Animation and Interupt go to. A missing list and an empty one
    // count the same: the result then stays on screen.
    _unlockedShown = data.unlockedParams && !data.unlockedParams->empty();
    if (!_unlockedShown || !_unlockedParamsGroup.Get()) {
        return;
    }
    for (const std::string& caption : *data.unlockedParams) {
        Engine::GameObject* entry =
            Engine::Object::Instantiate(_unlockedParamTemplate, &_unlockedParamsGroup.Get()->transform());
        if (!entry) {
            continue;
        }
        // The child is looked up by name, so it must match the one BuildUnlockedParam creates; an
        // entry without it appears with no text.
        if (Engine::Transform* child = entry->transform().Find("Caption")) {
            if (auto* text = child->gameObject().GetComponent<Engine::Text>()) {
                text->setText(caption);
            }
        }
        entry->SetActive(true);
    }
}

Engine::Task<> LevelUpWindowResultView::Animation() {
    KillTween(_sequence);
    auto sequence = Engine::Tweens::NewSequence();
    _sequence = sequence;
    if (const auto appear = Parameter(_parameters, "ResultAppear"); appear && _resultGroup.Get()) {
        sequence->Append(Engine::Tweens::FadeTo(*_resultGroup.Get(), appear->targetValue, appear->duration));
    }
    co_await sequence->WaitForCompletion();
    if (!_unlockedShown) {
        co_return;
    }
    // The second phase has its own sequence, stored in _sequence so that Interupt kills the one
    // that is running. With the defaults it holds the result for 0.4, fades it in 0.2, pauses 0.2
    // and brings the entries in over 0.3, 1.1 in total.
    auto unlocked = Engine::Tweens::NewSequence();
    _sequence = unlocked;
    unlocked->AppendInterval(0.4F);
    if (const auto fade = Parameter(_parameters, "ResultFade"); fade && _resultGroup.Get()) {
        unlocked->Append(Engine::Tweens::FadeTo(*_resultGroup.Get(), fade->targetValue, fade->duration));
    }
    unlocked->AppendInterval(0.2F);
    if (const auto appear = Parameter(_parameters, "UnlockedParamsAppear"); appear && _unlockedParamsGroup.Get()) {
        unlocked->Append(Engine::Tweens::FadeTo(*_unlockedParamsGroup.Get(), appear->targetValue, appear->duration));
    }
    co_await unlocked->WaitForCompletion();
}

void LevelUpWindowResultView::Interupt(bool skip) {
    KillTween(_sequence);
    if (!skip) {
        return;
    }
    // The two end states differ: without unlocked entries the result is left visible, and with
    // them it is faded out and the entries take its place.
    if (!_unlockedShown) {
        if (const auto appear = Parameter(_parameters, "ResultAppear")) {
            SetAlpha(_resultGroup.Get(), appear->targetValue);
        }
        return;
    }
    if (const auto fade = Parameter(_parameters, "ResultFade")) {
        SetAlpha(_resultGroup.Get(), fade->targetValue);
    }
    if (const auto appear = Parameter(_parameters, "UnlockedParamsAppear")) {
        SetAlpha(_unlockedParamsGroup.Get(), appear->targetValue);
    }
}

void LevelUpWindowResultView::Clear() {
    if (Engine::CanvasGroup* group = _unlockedParamsGroup.Get()) {
        Engine::Transform& holder = group->transform();
        // Goes from the last child to the first, so that a removal doesn't shift the indexes still
        // to be visited.
        for (int i = holder.childCount() - 1; i >= 0; --i) {
            Engine::Object::Destroy(&holder.GetChild(i)->gameObject());
        }
    }
}

} // namespace VT::MainMenu::LevelUp

namespace VT::MainMenu::LevelUp {

namespace {

// The same string registers the template and is later given to the result view, which creates its
// entries from it, so both uses must agree.
constexpr const char* UnlockedParamTemplate = "Prefabs/UI/LevelUp/UnlockedParam";
constexpr const char* SequenceSoundPath = "event:/SOUND/ui/levelup_sequence";
constexpr const char* ExperienceSoundPath = "event:/SOUND/ui/levelup_exp_tick";

// The window's sounds: the sequence holds at its cue until the window closes, and plays its ending at once
// once skipped.
void RegisterLevelUpSounds() {
    // The check keeps a second build of the window from registering the event again. The sequence
    // holds at 3.0 of its 4.0, so the last 1.0 is the ending that StopSound lets through.
    if (!Engine::AudioSystem::HasEvent(SequenceSoundPath)) {
        Engine::AudioSystem::RegisterEvent(
            {.path = SequenceSoundPath, .length = 4.0F, .sustainPoint = 3.0F, .parameters = {{"Skip", 0.0F}}});
    }
    if (!Engine::AudioSystem::HasEvent(ExperienceSoundPath)) {
        Engine::AudioSystem::RegisterEvent({.path = ExperienceSoundPath, .length = 0.1F});
    }
}

Engine::Text* AddText(Engine::GameObject& parent, const std::string& name) {
    return Engine::CreateUIChild(parent, name).AddComponent<Engine::Text>();
}

void BuildUnlockedParam(Engine::GameObject& root) {
    Engine::RectOf(root);
    AddText(root, "Caption");
}

// The window's timings: fades and slides of a few tenths of a second.
std::vector<std::pair<std::string, AnimationParameter>> DefaultParameters() {
    // The values are start, target and duration, and the names must match the strings the views
    // ask for. Not all are used: "SliderChange" gives just its duration, since the fill runs from
    // the slider's own value to the experience target.
    return {
        {"WindowAppear", {0.0F, 1.0F, 0.25F}},        {"ViewAppear", {0.0F, 1.0F, 0.3F}},
        {"ViewMove", {-200.0F, 0.0F, 0.3F}},          {"CloseWindow", {1.0F, 0.0F, 0.2F}},
        {"SliderChange", {0.0F, 0.0F, 0.6F}},         {"UpArrowMove", {-40.0F, 0.0F, 0.25F}},
        {"LevelTextMove", {0.0F, -60.0F, 0.25F}},     {"LevelTextMove2", {0.0F, -80.0F, 0.25F}},
        {"EnergyMoveScale", {0.0F, 1.0F, 0.3F}},      {"EnergyAppear", {0.0F, 1.0F, 0.3F}},
        {"EnergyUpscale", {1.0F, 2.0F, 0.2F}},        {"EnergyFade", {1.0F, 0.0F, 0.2F}},
        {"TitleGroupAppear", {0.0F, 1.0F, 0.2F}},     {"TitleTextDownscale", {1.6F, 0.9F, 0.15F}},
        {"TitleTextUpscale", {0.9F, 1.0F, 0.1F}},     {"NextLevelGroupAppear", {0.0F, 1.0F, 0.2F}},
        {"ResultAppear", {0.0F, 1.0F, 0.3F}},         {"ResultFade", {1.0F, 0.0F, 0.2F}},
        {"UnlockedParamsAppear", {0.0F, 1.0F, 0.3F}},
    };
}

} // namespace

// Builds the window under the menu canvas and returns its holder. The order matters: the template
// and sounds are registered first, then the parts are added and their fields filled, and the
// holder's context is set up last.
Engine::GameObject& AddLevelUpWindow(Engine::GameObject& menuCanvas) {
    Engine::ObjectTemplates::Register(UnlockedParamTemplate, BuildUnlockedParam);
    RegisterLevelUpSounds();
    Engine::GameObject& holder = Engine::StretchOverParent(Engine::CreateUIChild(menuCanvas, "LevelUpWindow"));
    // Built asleep: its unit's container hands the parts to each other before any wakes.
    holder.SetActive(false);
    holder.AddComponent<Engine::CanvasGroup>();
    // The part components sit on the holder, while this child is what gets shown and hidden.
    // Hiding it therefore doesn't switch off the model that waits for the next rise.
    Engine::GameObject& window = Engine::StretchOverParent(Engine::CreateUIChild(holder, "Window"));
    Engine::GameObject& content = Engine::StretchOverParent(Engine::CreateUIChild(window, "Content"));

    auto* parameters = holder.AddComponent<ParameterControllerView>();
    parameters->_parameters = DefaultParameters();

    auto* experience = holder.AddComponent<LevelUpWindowExpView>();
    experience->_loopSound.EventPath = ExperienceSoundPath;
    Engine::GameObject& sliderObject = Engine::CreateUIChild(content, "Experience");
    auto* slider = sliderObject.AddComponent<Engine::Slider>();
    Engine::GameObject& fill = Engine::CreateUIChild(sliderObject, "Fill");
    fill.AddComponent<Engine::Image>();
    slider->setFillRect(&Engine::RectOf(fill));
    experience->_slider = slider;
    Engine::GameObject& effect = Engine::CreateUIChild(sliderObject, "Effect");
    effect.SetActive(false);
    experience->_sliderEffect = &effect;

    auto* level = holder.AddComponent<LevelUpWindowLvlView>();
    Engine::GameObject& levelObject = Engine::CreateUIChild(content, "Level");
    level->_currentLevelText = AddText(levelObject, "CurrentLevel");
    Engine::GameObject& next = Engine::CreateUIChild(levelObject, "NextLevel");
    level->_nextLevelGroup = next.AddComponent<Engine::CanvasGroup>();
    level->_nextLevelText = AddText(next, "Level");
    level->_upArrow = &Engine::CreateUIChild(next, "UpArrow").transform();
    level->_energyImage = Engine::CreateUIChild(levelObject, "Energy").AddComponent<Engine::Image>();
    Engine::GameObject& titleGroup = Engine::CreateUIChild(levelObject, "Title");
    level->_titleGroup = titleGroup.AddComponent<Engine::CanvasGroup>();
    Engine::Text* title = AddText(titleGroup, "Text");
    title->gameObject().AddComponent<LocalizedText>(LevelUpCaptions::Title);
    level->_titleText = &title->transform();
    Engine::GameObject& spin = Engine::CreateUIChild(levelObject, "Spin");
    auto* spinAnimation = spin.AddComponent<Shell::LoadingAnimation>();
    spinAnimation->_loadingImage = &Engine::RectOf(spin);
    // Must start inactive, because StartSpins passes over a spin that is already active.
    spin.SetActive(false);
    level->_spinAnimations.emplace_back(spinAnimation);
    level->_effects.emplace_back(Engine::CreateUIChild(levelObject, "Burst").AddComponent<Engine::ParticleSystem>());

    auto* result = holder.AddComponent<LevelUpWindowResultView>();
    Engine::GameObject& resultObject = Engine::CreateUIChild(content, "Result");
    result->_resultGroup = resultObject.AddComponent<Engine::CanvasGroup>();
    AddText(resultObject, "HitPointsLabel")->gameObject().AddComponent<LocalizedText>(LevelUpCaptions::Health);
    result->_hitPoints.ValueDisplay = AddText(resultObject, "HitPoints");
    AddText(resultObject, "BaseDamageLabel")->gameObject().AddComponent<LocalizedText>(LevelUpCaptions::Damage);
    result->_baseDamage.ValueDisplay = AddText(resultObject, "BaseDamage");
    // Clear destroys every child of this object, so nothing permanent may be put under it.
    result->_unlockedParamsGroup = Engine::CreateUIChild(content, "Unlocked").AddComponent<Engine::CanvasGroup>();
    result->_unlockedParamTemplate = UnlockedParamTemplate;

    auto* view = holder.AddComponent<LevelUpWindowView>();
    view->_sequenceSound.EventPath = SequenceSoundPath;
    view->_playerName = AddText(content, "Nickname");
    view->_avatarImage = Engine::CreateUIChild(content, "Avatar").AddComponent<Engine::Image>();
    view->_window = &window;
    view->_contentPanel = &content.transform();
    view->_contentGroup = content.AddComponent<Engine::CanvasGroup>();

    holder.AddComponent<LevelUpWindowModel>();
    auto* presenter = holder.AddComponent<LevelUpWindowPresenter>();
    holder.AddComponent<Engine::UnitContext>()->AddInstaller(*holder.AddComponent<LevelUpWindowUnitInstaller>());

    // A tap anywhere skips to the end; the close button hides the window.
    Engine::GameObject& skip = Engine::StretchOverParent(Engine::CreateUIChild(window, "SkipArea"));
    skip.AddComponent<Engine::Image>();
    // Puts the skip area behind the content, which would otherwise lie under it and lose the taps
    // meant for the close button.
    skip.transform().SetAsFirstSibling();
    // The button listeners hold this reference, so a tap after the presenter is gone does nothing.
    const Engine::Ref<LevelUpWindowPresenter> target(presenter);
    skip.AddComponent<Engine::Button>()->onClick().AddListener([target] {
        if (LevelUpWindowPresenter* live = target.Get()) {
            live->SkipPressed();
        }
    });
    Engine::GameObject& close = Engine::CreateUIChild(content, "CloseButton");
    close.AddComponent<Engine::Image>();
    AddText(close, "Caption")->gameObject().AddComponent<LocalizedText>(LevelUpCaptions::Close);
    close.AddComponent<Engine::Button>()->onClick().AddListener([target] {
        if (LevelUpWindowPresenter* live = target.Get()) {
            live->HideWindow();
        }
    });

    // The skip area takes taps only while the steps run, the close button shows once they ended or were
    // skipped; a new showing starts with neither.
    const Engine::Ref<Engine::Button> skipButton(skip.GetComponent<Engine::Button>());
    const Engine::Ref<Engine::GameObject> closeButton(&close);
    // Captures references by value, as the four subscriptions below keep copies of it after this
    // function has returned.
    const auto controls = [skipButton, closeButton](bool skipping, bool closing) {
        if (Engine::Button* live = skipButton.Get()) {
            live->setInteractable(skipping);
        }
        if (Engine::GameObject* live = closeButton.Get()) {
            live->SetActive(closing);
        }
    };
    view->_onWindowOpened.Subscribe([controls] { controls(false, false); });
    view->_onAnimationStart.Subscribe([controls] { controls(true, false); });
    // Raised both by a show that ran to its end and by a skip, so either way the close button
    // appears and further skips are off.
    view->_onAnimationEnd.Subscribe([controls] { controls(false, true); });
    view->_onWindowClosed.Subscribe([controls] { controls(false, false); });
    controls(false, false);

    // Stays off until PlayTask switches it on. The registration's fields below are thus set while
    // its object is inactive.
    window.SetActive(false);
    auto* registration = window.AddComponent<Shell::RegisteringWindow>();
    registration->_parent = &holder;
    registration->_isPopupWindow = true;
    // Comes last because the bindings look for the components on the holder, and by now the parts
    // and their fields are in place.
    Lootbox::SetUpUnitContext(holder);
    return holder;
}

// Ties each interface to the component of its class on the object that asks. This works because
// AddLevelUpWindow puts all seven on the same holder; a part moved to a child object would no
// longer be found there.
void LevelUpWindowUnitInstaller::InstallBindings() {
    Engine::DiContainer& c = Container();
    c.Bind<ILevelUpWindowPresenter>().To<LevelUpWindowPresenter>().FromComponentOnAsker();
    c.Bind<ILevelUpWindowModel>().To<LevelUpWindowModel>().FromComponentOnAsker();
    c.Bind<ILevelUpWindowView>().To<LevelUpWindowView>().FromComponentOnAsker();
    c.Bind<ILevelUpWindowExpView>().To<LevelUpWindowExpView>().FromComponentOnAsker();
    c.Bind<ILevelUpWindowLvlView>().To<LevelUpWindowLvlView>().FromComponentOnAsker();
    c.Bind<IParameterControllerView>().To<ParameterControllerView>().FromComponentOnAsker();
    c.Bind<ILevelUpWindowResultView>().To<LevelUpWindowResultView>().FromComponentOnAsker();
}

} // namespace VT::MainMenu::LevelUp
