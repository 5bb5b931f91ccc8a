/*
 * Animates two HUD panels that slide in, flash and fade out. QuestPanel shows queued entries one
 * at a time: the entry on show stays at the head until its sequence completes, which removes it
 * and starts the next. HitCounterPanel has no queue; new values replace the old ones and restart a
 * countdown that Update runs down. In both, _sequence marks the running animation, and callbacks
 * compare it with their own sequence so that a late one changes nothing.
 */
#include "match/flow/QuestPanel.h"

#include "data/localization/Localization.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/time/Time.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "match/flow/HudText.h"

#include <algorithm>
#include <functional>
#include <string_view>

namespace VT {

namespace {

constexpr Engine::Color White{1, 1, 1, 1};

// Both start see-through and white: the light at its normal scale, the glow three times larger and turned back.
void PrepareFlash(Engine::Image& light, Engine::Image& glow) {
    // Resets colour, scale and angle, since an earlier flash leaves all of them at its end values.
    light.setColor({1, 1, 1, 0});
    light.transform().setLocalScale({1, 1, 1});
    glow.setColor({1, 1, 1, 0});
    glow.transform().setLocalScale({3, 3, 3});
    glow.transform().setLocalEulerAngles({0, 0, -30});
}

// From `at`: the light squashes and fades, the glow shrinks to its size, turns and fades after the fill delay.
void Flash(Engine::Sequence& sequence, float at, Engine::Image& light, Engine::Image& glow, float fillDelay,
           float fadeOut) {
    Engine::Ref<Engine::Image> lightRef = &light;
    Engine::Ref<Engine::Image> glowRef = &glow;
    // Both images stay invisible until this moment, so the flash can be laid out in advance
    // without showing during the slide.
    sequence.InsertCallback(at, [lightRef, glowRef] {
        if (lightRef && glowRef) {
            lightRef->setColor(White);
            glowRef->setColor(White);
        }
    });
    sequence.Insert(at, Engine::Tweens::ScaleTo(light.transform(), Engine::Vector3{1, 0.2F, 1}, 0.2F));
    sequence.Insert(at, Engine::Tweens::FadeTo(light, 0, 1));
    sequence.Insert(at, Engine::Tweens::ScaleTo(glow.transform(), 1, 0.3F));
    // Lasts exactly until the glow's fade ends: with a delay of 0.5 and a fade of 0.3, both finish
    // 0.8 after the start.
    sequence.Insert(at,
                    Engine::Tweens::LocalRotateTo(glow.transform(), Engine::Vector3{0, 0, 90}, fillDelay + fadeOut));
    sequence.Insert(at + fillDelay, Engine::Tweens::FadeTo(glow, 0, fadeOut));
}

void KillFlash(Engine::Image* image, bool complete) {
    if (image) {
        Engine::Tweens::Kill(image, complete);
        // The scaling and turning run on the transform and the colour fades on the image, so both
        // targets have to be killed.
        Engine::Tweens::Kill(&image->transform(), complete);
    }
}

} // namespace

// --- Quest progress

void QuestPanel::Awake() {
    if (QuestPanel* earlier = Instance(); earlier && earlier != this) {
        Engine::Object::Destroy(&earlier->gameObject());
    }
    *_instance = this;
}

void QuestPanel::OnDestroy() {
    if (_sequence) {
        _sequence->Kill();
        _sequence = nullptr;
    }
    // A panel replaced in Awake must not clear the entry of its successor.
    if (Instance() == this) {
        *_instance = nullptr;
    }
}

std::string QuestPanel::Count(std::int32_t value, std::int32_t total) const {
    std::string text = HudText::Format(_countTextFormat, std::to_string(value));
    constexpr std::string_view placeholder = "{1}";
    const std::string target = std::to_string(total);
    // The first placeholder is filled by Format, the second here: "{0}/{1}" with 3 and 10 becomes
    // "3/10". The search goes on behind the inserted number, so each occurrence is replaced once.
    for (std::size_t at = text.find(placeholder); at != std::string::npos;
         at = text.find(placeholder, at + target.size())) {
        text.replace(at, placeholder.size(), target);
    }
    return text;
}

void QuestPanel::Enqueue(QuestData data) {
    _queue.push_back(std::move(data));
    // A running sequence means the panel is busy; its completion callback will reach the new entry
    // in turn.
    if (!_sequence) {
        ShowHead();
    }
}

void QuestPanel::Clear() {
    if (_sequence) {
        // The member is emptied before the kill, so a callback raised by it no longer finds its
        // sequence there and cannot start the next entry.
        std::shared_ptr<Engine::Sequence> running = std::move(_sequence);
        _sequence = nullptr;
        running->Kill();
    }
    KillFlash(_glow.Get(), false);
    KillFlash(_light.Get(), false);
    if (_canvasGroup) {
        _canvasGroup->setAlpha(0);
    }
    _queue.clear();
}

void QuestPanel::AlignToRight(float x, float y) {
    if (_panel) {
        _panel->setAnchorMin({1, 1});
        _panel->setAnchorMax({1, 1});
        // Only the horizontal pivot moves to the right edge; the vertical one is kept.
        _panel->setPivot({1, _panel->pivot().y});
        _panel->setAnchoredPosition({x, y});
    }
    // Turns the slide-in round so that it comes from the other side. Each call flips the sign, so
    // a second call would turn it back.
    _moveX = -_moveX;
}

void QuestPanel::ShowHead() {
    // Leaves the queue untouched, so entries that cannot be shown are kept.
    if (_queue.empty() || !_panel || !_canvasGroup) {
        return;
    }
    // The entry is not removed yet. The tween callbacks below copy what they need from it instead
    // of keeping this reference.
    const QuestData& data = _queue.front();
    auto sequence = Engine::Tweens::NewSequence();
    _sequence = sequence;
    if (_icon) {
        _icon->setSprite(data.Icon);
    }
    // A completed quest skips the counting and shows a finished bar with the localized text.
    const bool completed = data.To == data.Total;
    // A quest without a target shows an empty bar rather than dividing by zero.
    const auto part = [&data](std::int32_t value) {
        return data.Total > 0 ? static_cast<float>(value) / static_cast<float>(data.Total) : 0.0F;
    };
    const std::string counter = completed ? Localization::GetText(CompletedKey) : Count(data.From, data.Total);

    const Engine::Vector3 home = _panel->localPosition();
    // Begins _moveX away from home: with home at 100 and _moveX at 40 it starts at 60 and slides
    // to 100.
    _panel->setLocalPosition({home.x - _moveX, home.y, home.z});
    _canvasGroup->setAlpha(0);
    if (_progressFill) {
        _progressFill->setFillAmount(part(completed ? data.To : data.From));
    }
    if (_nameText) {
        _nameText->setText(data.Name);
    }
    if (_countText) {
        _countText->setText(counter);
    }
    const bool flash = _glow && _light;
    if (flash) {
        PrepareFlash(*_light, *_glow);
    }

    sequence->Append(Engine::Tweens::LocalMoveTo(*_panel, home, _moveXDuration));
    sequence->Join(Engine::Tweens::FadeTo(*_canvasGroup, 1, _fadeInDuration));
    if (flash) {
        // The flash begins when the longer of the two entrance tweens ends: with 0.3 and 0.2 it
        // begins at 0.3.
        Flash(*sequence, std::max(_moveXDuration, _fadeInDuration), *_light, *_glow, _fillDelay, _fadeOutDuration);
    }
    sequence->AppendInterval(_fillDelay);
    if (!completed && _progressFill) {
        sequence->Append(Engine::Tweens::FillTo(*_progressFill, part(data.To), _fillDuration));
        // Shared by the getter and the setter below, so the tween reads back the value it last
        // wrote. It outlives this method because both lambdas hold it.
        auto shown = std::make_shared<std::int32_t>(data.From);
        Engine::Ref<QuestPanel> self = this;
        const std::int32_t total = data.Total;
        std::function<int()> get = [shown] { return *shown; };
        std::function<void(int)> set = [shown, self, total](int value) {
            *shown = value;
            if (self && self->_countText) {
                self->_countText->setText(self->Count(value, total));
            }
        };
        // Joined to the bar's fill with the same duration, so number and bar arrive together.
        sequence->Join(Engine::Tweens::To(std::move(get), std::move(set), static_cast<int>(data.To), _fillDuration));
    }
    sequence->Append(Engine::Tweens::FadeTo(*_canvasGroup, 0, _fadeOutDuration));
    Engine::Ref<QuestPanel> self = this;
    // By address: the sequence keeps this callback, which must not keep the sequence.
    const Engine::Sequence* shownSequence = sequence.get();
    sequence->OnComplete([self, shownSequence] {
        // Ignores a sequence that Clear has dropped or another has replaced; otherwise it would
        // remove an entry that is not its own.
        if (!self || self->_sequence.get() != shownSequence) {
            return;
        }
        // Emptied before ShowHead, so that with nothing left to show the panel counts as idle and
        // the next Enqueue starts at once.
        self->_sequence = nullptr;
        if (!self->_queue.empty()) {
            self->_queue.pop_front();
        }
        self->ShowHead();
    });
}

// --- Hit counter

void HitCounterPanel::Awake() {
    if (HitCounterPanel* earlier = Instance(); earlier && earlier != this) {
        Engine::Object::Destroy(&earlier->gameObject());
    }
    *_instance = this;
}

void HitCounterPanel::OnDestroy() {
    if (_sequence) {
        _sequence->Kill();
        _sequence = nullptr;
    }
    if (Instance() == this) {
        *_instance = nullptr;
    }
}

void HitCounterPanel::Write(std::int32_t hits, std::int32_t damage) {
    if (_hitCountText) {
        _hitCountText->setText(std::to_string(hits));
    }
    if (_damageCountText) {
        _damageCountText->setText(std::to_string(damage));
    }
}

void HitCounterPanel::SetValues(std::int32_t hits, std::int32_t damage, std::uint32_t /*targetId*/) {
    // While the panel is on show, new values only change the texts and extend the time; the
    // entrance plays again only after the timer has run out.
    if (_defaultShowTimer <= 0) {
        Show(hits, damage);
        return;
    }
    Write(hits, damage);
    _defaultShowTimer = _showTime;
}

void HitCounterPanel::Show(std::int32_t hits, std::int32_t damage) {
    _defaultShowTimer = _showTime;
    if (_sequence) {
        // Moved out first, as in QuestPanel::Clear, so the kill callback finds the member already
        // empty.
        std::shared_ptr<Engine::Sequence> running = std::move(_sequence);
        _sequence = nullptr;
        running->Kill();
    }
    if (_canvasGroup) {
        // Stops a fade-out begun by Update, which is not part of the sequence and would go on
        // pulling the alpha to zero.
        Engine::Tweens::Kill(_canvasGroup.Get());
        _canvasGroup->setAlpha(0);
    }
    KillFlash(_light.Get(), true);
    KillFlash(_glow.Get(), true);
    if (_panel) {
        const Engine::Vector2 at = _panel->anchoredPosition();
        // Starts one panel width to the left: a panel 300 wide begins at -300 and slides to 0.
        _panel->setAnchoredPosition({-_panel->rect().width, at.y});
    }
    Write(hits, damage);
    const bool flash = _light && _glow;
    if (flash) {
        PrepareFlash(*_light, *_glow);
    }
    // The numbers are already written and the timer is running; only the animation is left out.
    if (!_panel || !_canvasGroup) {
        return;
    }
    auto sequence = Engine::Tweens::NewSequence();
    _sequence = sequence;
    sequence->Append(Engine::Tweens::AnchorPosTo(*_panel, {0, _panel->anchoredPosition().y}, _moveXDuration));
    sequence->Join(Engine::Tweens::FadeTo(*_canvasGroup, 1, _fadeInDuration));
    if (flash) {
        Flash(*sequence, std::max(_moveXDuration, _fadeInDuration), *_light, *_glow, _fillDelay, _fadeOutDuration);
    }
    Engine::Ref<HitCounterPanel> self = this;
    const Engine::Sequence* shownSequence = sequence.get();
    sequence->OnKill([self, shownSequence] {
        // Clears the member only for its own sequence, so killing an old one cannot drop a newer
        // one.
        if (self && self->_sequence.get() == shownSequence) {
            self->_sequence = nullptr;
        }
    });
}

void HitCounterPanel::Update() {
    if (_defaultShowTimer <= 0) {
        return;
    }
    _defaultShowTimer -= Engine::Time::deltaTime();
    // Reached once per showing, as the check at the top returns on later frames; the fade-out is
    // therefore started a single time.
    if (_defaultShowTimer <= 0 && _canvasGroup) {
        Engine::Tweens::FadeTo(*_canvasGroup, 0, _fadeOutDuration);
    }
}

} // namespace VT
