/*
 * Shows times that change and runs small timed behaviours on the engine clock. A remaining time
 * goes through a presenter, which drops updates that would not alter the text, to a view, which
 * keeps the last time so that it can render again in another language. Ages are computed from a
 * stored creation time each time the server clock's minute event fires. The countdown, the
 * cooldown and the displacer each hold their own time state, and the first and last of them
 * advance it in Update.
 */
#include "menu/shell/widgets/TimeViews.h"

#include "backend/push/ServerTimeInformer.h"
#include "core/util/TextFormat.h"
#include "data/localization/Localization.h"
#include "data/localization/LocalizationCulture.h"
#include "data/localization/TimeHelper.h"
#include "engine/di/DiContainer.h"
#include "engine/time/Time.h"
#include "engine/ui/Text.h"
#include "menu/profile/history/ProfileMatchHistory.h"

#include <cstdio>

namespace VT {

// Also restarts a countdown under way, dropping the part of a second gathered so far. A duration
// of zero is still reported here, and completes one second later in Update.
void TimerPresenter::Run(TimeSpan duration) {
    _running = true;
    _remaining = duration;
    _waited = 0.0F;
    OnTimeChanged.Invoke(duration);
}

void TimerPresenter::Update() {
    if (!_running) {
        return;
    }
    _waited += Engine::Time::deltaTime();
    // A long frame is worked off in whole seconds: with 2.5 waited and 5 s remaining, listeners
    // hear 4 and 3, and 0.5 is carried over. _running is tested each round because a listener may
    // call Stop.
    while (_running && _waited >= 1.0F) {
        _waited -= 1.0F;
        _remaining = _remaining - TimeSpan::FromSeconds(1);
        if (_remaining > TimeSpan::Zero()) {
            OnTimeChanged.Invoke(_remaining);
        } else {
            // Cleared before the listeners are told, so that one calling Run from OnComplete
            // starts a countdown that stays running.
            _running = false;
            OnComplete.Invoke();
        }
    }
}

// Leaves the remembered time and the state alone, so the next UpdateRemainTime still compares with
// the last time it was given itself.
void RemainTimePresenter::ForceUpdate(TimeSpan remainTime) {
    if (_view) {
        _view->SetText(remainTime);
    }
}

void RemainTimePresenter::UpdateRemainTime(TimeSpan t) {
    const TimeSpan prev = _prevRemainTime;
    bool render = false;
    // From a day up, minutes do not count: going from 2 d 5 h 41 min to 2 d 5 h 40 min renders
    // nothing. Between an hour and a day a change of minute renders, and below an hour each call
    // does.
    if (t.Days() >= 1) {
        render = t.Days() != prev.Days() || t.Hours() != prev.Hours();
        _state = RemainTimeState::GreaterDay;
    } else if (t.Hours() < 1) {
        render = true;
        _state = RemainTimeState::Less;
    } else {
        render = t.Days() != prev.Days() || t.Hours() != prev.Hours() || t.Minutes() != prev.Minutes();
        _state = RemainTimeState::GreaterHour;
    }
    if (render && _view) {
        _view->SetText(t);
    }
    _prevRemainTime = t;
}

void ChestRemainTimeView::Awake() {
    Engine::Ref<ChestRemainTimeView> self = this;
    // Kept in a field because OnDestroy has to remove the same delegate that is added here.
    _onLanguageChange = [self] {
        if (self) {
            self->Render();
        }
    };
    Localization::OnLanguageChange() += _onLanguageChange;
}

void ChestRemainTimeView::OnDestroy() {
    Localization::OnLanguageChange() -= _onLanguageChange;
}

void ChestRemainTimeView::SetText(TimeSpan remainTime) {
    _remainTime = remainTime;
    Render();
}

void ChestRemainTimeView::Render() {
    if (_remainText) {
        _remainText->setText(TimeHelper::FormatDuration(_remainTime, false, true));
    }
}

void RemainTimeView::Awake() {
    Engine::Ref<RemainTimeView> self = this;
    _onLanguageChange = [self] {
        if (self) {
            self->Render();
        }
    };
    Localization::OnLanguageChange() += _onLanguageChange;
}

void RemainTimeView::OnDestroy() {
    Localization::OnLanguageChange() -= _onLanguageChange;
}

void RemainTimeView::SetText(TimeSpan remainTime) {
    _remainTime = remainTime;
    Render();
}

void RemainTimeView::Render() {
    if (_remainText) {
        // The caption is looked up at each render: a view in a window not shown yet is told times before it wakes.
        const std::string time = TimeHelper::FormatDuration(_remainTime, false, true);
        const std::string caption = Localization::GetText(_remainTextKey);
        // If the format cannot be applied, the time is shown alone, without its caption.
        _remainText->setText(TryFormatValues(_remainTextFormat, caption, time).value_or(time));
    }
}

bool CooldownTracker::IsReady() const {
    // The comparison is strict and _actionTime starts at 0, so with a cooldown of 1 the first
    // action has to wait until the engine clock has passed 1.
    return Engine::Time::time() > _actionTime + _cooldownTime;
}

void CooldownTracker::ResetTimer() {
    _actionTime = Engine::Time::time();
}

void CooldownTracker::TryAction() {
    if (IsReady()) {
        if (OnActionIsReady) {
            OnActionIsReady();
        }
        // The cooldown starts anew even when no callback is set. A refused try does not touch it,
        // so repeated tries do not lengthen the wait.
        _actionTime = Engine::Time::time();
    } else if (ShowToast && !_notReadyText.empty()) {
        ShowToast(NotReadyMessage(), "CooldownTracker");
    }
}

std::string CooldownTracker::NotReadyMessage() const {
    const std::string text = Localization::GetText(_notReadyText);
    char seconds[32];
    // With the action at 10, a cooldown of 5 and the clock at 12.5, this gives "2.5".
    std::snprintf(seconds, sizeof seconds, "%.1f",
                  static_cast<double>(_actionTime + _cooldownTime - Engine::Time::time()));
    std::string shown;
    for (std::size_t at = 0; at < text.size();) {
        if (text.compare(at, 3, "{0}") == 0) {
            shown += seconds;
            at += 3;
        } else {
            shown += text[at++];
        }
    }
    return shown;
}

void TemporalDisplacer::Awake() {
    _home = transform().parent();
}

void TemporalDisplacer::Displace() {
    // The position is taken only when leaving home. A second call while away would otherwise
    // overwrite it with the place under the destination.
    if (_atHome) {
        _oldPosition = transform().localPosition();
        transform().SetParent(_destination.Get(), true);
    }
    _lastMesageIncomeTime = Engine::Time::time();
    _atHome = false;
}

void TemporalDisplacer::ReturnHome() {
    // The parent comes first, since the saved local position is relative to the home parent.
    transform().SetParent(_home.Get(), true);
    transform().setLocalPosition(_oldPosition);
    _atHome = true;
}

void TemporalDisplacer::Update() {
    if (_atHome) {
        return;
    }
    if (Engine::Time::time() > _lastMesageIncomeTime + _secondsToShow) {
        ReturnHome();
    } else if (_holder) {
        transform().setPosition(_holder->position());
    }
}

std::string TimeSpanTextView::AgeText(TimeSpan age, bool skipDetailsIfMoreThanWeek, const std::string& prefixPhrase) {
    // An age of exactly 7 days still gets the relative text.
    const std::string text = skipDetailsIfMoreThanWeek && age.TotalDays() > 7.0
                                 ? Localization::GetText("UI_SOCIAL_FRIENDS_STATUS_WEEKORMORE")
                                 : MainMenu::ProfileMatchHistory::GetMatchHistoryDateFormat(age);
    return prefixPhrase.empty() ? text : prefixPhrase + "\n" + ToLowerText(text);
}

void TimeSpanTextView::SetTime(const DateTime& createdAt, std::string prefixPhrase) {
    _prefixPhrase = std::move(prefixPhrase);
    // The server's local time is its UTC time moved by the profile's offset, as the informer keeps it.
    ServerTimeInformer* informer = ServerTimeInformer::Instance();
    // If the informer's two clocks are 3 hours apart, a creation time of 10:00 becomes 13:00,
    // which can be subtracted from the Now() used for rendering. Without an informer the time is
    // used unchanged.
    StartShowing(informer ? createdAt.Add(informer->Now() - informer->UtcNow()) : createdAt);
}

void TimeSpanTextView::SetTime(std::int64_t unixMilliseconds) {
    _prefixPhrase.clear();
    StartShowing(DateTime::UnixEpoch().AddMilliseconds(static_cast<double>(unixMilliseconds)).ToLocalTime());
}

void TimeSpanTextView::StartShowing(const DateTime& createdAtLocal) {
    _createdAt = createdAtLocal;
    // Drops the subscription of an earlier SetTime, so that a reused view is not called twice a
    // minute.
    Unsubscribe();
    ServerTimeInformer* informer = ServerTimeInformer::Instance();
    // Rendered at once, as the next minute tick may be almost a minute away.
    Render(informer ? informer->Now() : DateTime::Now());
    if (informer) {
        informer->UpdateEveryMinute.Subscribe(_onMinute);
        _informer = informer;
    }
}

void TimeSpanTextView::Unsubscribe() {
    // Goes to the informer that was subscribed to, not to the current instance. The reference is
    // then cleared, so a repeated call does nothing.
    if (ServerTimeInformer* informer = _informer.Get()) {
        informer->UpdateEveryMinute.Unsubscribe(_onMinute);
    }
    _informer = nullptr;
}

void TimeSpanTextView::Render(DateTime now) {
    if (_timeText) {
        _timeText->setText(AgeText(now - _createdAt, _skipDetailsIfMoreThanWeek, _prefixPhrase));
    }
}

void RemainTimeInstaller::InstallBindings() {
    Engine::DiContainer& c = Container();
    c.Bind<IRemainTimePresenter>().FromComponentOnAsker();
    c.Bind<IRemainTimeView>().FromComponentOnAsker();
    c.Bind<ITimerPresenter>().FromComponentOnAsker();
}

} // namespace VT
