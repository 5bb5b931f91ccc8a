/*
 * Runs the tutorial message box from show to hide. The show calls end in ShowMessage, which
 * records the message, sets _showTimer and starts the tweens; Update runs the timer down and calls
 * Hide. The end of Hide's fade-out takes the next message from the queue, so the queue moves only
 * when the box really fades out. Tween callbacks hold a Ref to the box and test it first, because
 * the box may be gone by the time they run. Once Block is set, only WinMessage still shows text,
 * by calling ShowMessage directly.
 */
#include "tutorial/battle/HelperBox.h"

#include "core/lifetime/ResetUtility.h"
#include "data/localization/Localization.h"
#include "data/localization/LocalizationCulture.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/tasks/YieldInstruction.h"
#include "engine/time/Time.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "match/flow/InfoPanel.h"
#include "match/presentation/audio/GameplaySounds.h"

#include <utility>

namespace VT::Tutorial {

Engine::PerWorld<Engine::Ref<HelperBox>> HelperBox::_instance =
    ResetUtility::Register<HelperBox, Engine::Ref<HelperBox>>("Instance");

VT_DESCRIBE(HelperBox) {
    t.Field<&HelperBox::_instance>("Instance").Private();
}

namespace {

constexpr float AlternativeFade = 1;
constexpr float InfoPanelFade = 1;
constexpr float DangerFadeOut = 0.1F;
constexpr float DangerFadeIn = 0.5F;

} // namespace

void HelperBox::Awake() {
    _canvasGroup = GetComponent<Engine::CanvasGroup>();
    _rectTransform = dynamic_cast<Engine::RectTransform*>(&transform());
    if (_text && !_textCanvas) {
        _textCanvas = _text->GetComponent<Engine::Canvas>();
    }
    *_instance = this;
    // Cyrillic lines sit taller in the box's font.
    if (_text) {
        _text->setLineSpacing(DeviceLanguage() == "ru" ? -6.0F : 0.0F);
    }
}

void HelperBox::OnDestroy() {
    // A newer box may already have registered itself, so only the box that is still the registered
    // one clears the reference.
    if (Instance() == this) {
        *_instance = nullptr;
    }
}

bool HelperBox::IsShowing() const {
    // The alpha test covers a non-fading message whose record the timer has already cleared, and a
    // box still fading out. Temporary messages then queue instead of cutting in.
    return _currentMessage.has_value() || (_canvasGroup && _canvasGroup->alpha() > 0);
}

// Replaces whatever is on screen at once and leaves the queue as it is, unlike ShowTemporarily,
// which waits its turn.
void HelperBox::Show(std::string text) {
    if (!Block) {
        ShowMessage({std::move(text), true}, false);
    }
}

void HelperBox::ShowWithoutFading(std::string text) {
    // Show already marks its message as non-fading, so both calls behave the same.
    Show(std::move(text));
}

void HelperBox::ShowLocalized(std::string key) {
    Show(Localization::GetText(key));
}

void HelperBox::ShowBig(std::string text) {
    if (!Block) {
        ShowMessage({std::move(text), true}, true);
    }
}

void HelperBox::ShowBigLocalized(std::string key) {
    ShowBig(Localization::GetText(key));
}

void HelperBox::ShowTemporarily(std::string text) {
    if (Block) {
        return;
    }
    if (IsShowing()) {
        _queue.push_back({std::move(text), false});
    } else {
        ShowMessage({std::move(text), false}, false);
    }
}

void HelperBox::ShowTemporarilyLocalized(std::string key) {
    ShowTemporarily(Localization::GetText(key));
}

void HelperBox::PlaySound(const std::string& id) {
    if (GameplaySounds* sounds = GameplaySounds::Instance()) {
        sounds->PlaySound(id);
    }
}

void HelperBox::FadeInfoPanel(bool visible) {
    if (InfoPanel* panel = _infoPanel ? _infoPanel.Get() : InfoPanel::Instance()) {
        panel->Show(visible);
    }
}

void HelperBox::ShowInAlternativeLook(const std::string& text) {
    if (_alternativeText) {
        _alternativeText->setText(text);
    }
    if (_alternativeCanvas) {
        // The running fade is stopped and alpha starts again from 0, so each message in this look
        // fades in afresh, even straight after another.
        Engine::Tweens::Kill(_alternativeCanvas.Get());
        _alternativeCanvas->setAlpha(0);
        Engine::Tweens::FadeTo(*_alternativeCanvas, 1, AlternativeFade);
    }
    PlaySound(OpenSound);
}

void HelperBox::ShowMessage(Message message, bool big) {
    FadeInfoPanel(false);
    const std::string text = message.Text;
    _currentMessage = std::move(message);
    // The time on screen includes the fade-in: with the defaults, 4 + 0.4 = 4.4 seconds.
    // Non-fading messages get the timer too, and Hide(false) decides what its end means for them.
    _showTimer = _showDuration + _showTime;
    if (_isAlternativeVisual) {
        ShowInAlternativeLook(text);
        return;
    }
    if (_rectTransform) {
        // Anchors and pivot share one corner, and x is 1 in both layouts. With the x position set
        // to 0 below, the box stays flush with its parent's right edge whatever its size; only the
        // vertical end differs.
        const Engine::Vector2 corner = big ? Engine::Vector2{1, 0} : Engine::Vector2{1, 1};
        _rectTransform->setAnchorMin(corner);
        _rectTransform->setAnchorMax(corner);
        _rectTransform->setPivot(corner);
        _rectTransform->setSizeDelta(big ? BigSize : NormalSize);
        _rectTransform->setAnchoredPosition({0, _rectTransform->anchoredPosition().y});
        Engine::Tweens::Kill(_rectTransform.Get(), true);
    }
    if (_canvasGroup) {
        Engine::Tweens::Kill(_canvasGroup.Get(), true);
    }
    if (_messageTransform) {
        Engine::Tweens::Kill(_messageTransform.Get(), true);
    }
    if (_textCanvas) {
        _textCanvas->setSortingOrder(IncomingSortingOrder);
    }
    const Engine::Ref<HelperBox> self(this);
    // The text canvas draws at order 32101 while its message comes in and moves up to 32103 once
    // the message is in place.
    const auto shown = [self] {
        if (self && self->_textCanvas) {
            self->_textCanvas->setSortingOrder(ShownSortingOrder);
        }
    };
    // The message's own width is the slide distance: x = width is its place outside the box and x
    // = 0 its resting place.
    const float width = _messageTransform ? _messageTransform->rect().width : 0.0F;
    const float y = _messageTransform ? _messageTransform->anchoredPosition().y : 0.0F;
    if (_canvasGroup && _canvasGroup->alpha() >= 1) {
        // A message is visible: the text swaps in place, sliding out and back in.
        if (!_messageTransform) {
            if (_text) {
                _text->setText(text);
            }
            PlaySound(OpenSound);
            shown();
            return;
        }
        // Each half takes _showTime / 2, 0.2 seconds by default. The text changes between the
        // halves, while the message is slid out, so the old line is not seen turning into the new
        // one.
        Engine::Tweens::AnchorPosTo(*_messageTransform, {width, y}, _showTime / 2)->OnComplete([self, text, y, shown] {
            if (!self) {
                return;
            }
            if (self->_text) {
                self->_text->setText(text);
            }
            Engine::Tweens::AnchorPosTo(*self->_messageTransform, {0, y}, self->_showTime / 2)->OnComplete(shown);
            self->PlaySound(OpenSound);
        });
        return;
    }
    if (_text) {
        Engine::Tweens::Kill(_text.Get(), true);
        _text->setText(text);
    }
    if (_canvasGroup) {
        _canvasGroup->setAlpha(0);
        // The box takes no touches until it has fully faded in, so a tap meant for something else
        // does not close a message that is just appearing.
        _canvasGroup->setBlocksRaycasts(false);
        Engine::Tweens::FadeTo(*_canvasGroup, 1, _showTime)->OnComplete([self] {
            if (self && self->_canvasGroup) {
                self->_canvasGroup->setBlocksRaycasts(true);
            }
        });
    }
    if (_messageTransform) {
        _messageTransform->setAnchoredPosition({width, y});
        // The delay equals the box's fade, so with the defaults the box fades in from 0 to 0.4
        // seconds and the message slides in from 0.4 to 0.8.
        Engine::Tweens::AnchorPosTo(*_messageTransform, {0, y}, _showTime)->SetDelay(_showTime).OnComplete(shown);
    } else {
        shown();
    }
    PlaySound(OpenSound);
}

void HelperBox::Hide(bool forceHide) {
    // Only a timer that runs out gets here with forceHide false. If something is queued, even a
    // non-fading message makes way for it; otherwise it stays visible with its record cleared, and
    // later temporary messages wait in the queue for the next real hide.
    if (!forceHide && _currentMessage && _currentMessage->NonFading && _queue.empty()) {
        // A non-fading message outlives its timer: it stays until it is tapped, closed or replaced.
        _currentMessage.reset();
        return;
    }
    _currentMessage.reset();
    // Stops Update from hiding the box a second time after a tap or a direct call.
    _showTimer = 0;
    if (_alternativeCanvas) {
        Engine::Tweens::Kill(_alternativeCanvas.Get());
        // Read before the fade-out starts, so the close sound depends on whether the panel was
        // fully visible beforehand.
        const bool wasShown = _alternativeCanvas->alpha() >= 1;
        Engine::Tweens::FadeTo(*_alternativeCanvas, 0, AlternativeFade);
        if (wasShown) {
            PlaySound(CloseSound);
        }
    }
    if (_canvasGroup) {
        Engine::Tweens::Kill(_canvasGroup.Get(), true);
        const Engine::Ref<HelperBox> self(this);
        Engine::Tweens::FadeTo(*_canvasGroup, 0, _hideTime)->OnComplete([self] {
            if (!self) {
                return;
            }
            if (self->_canvasGroup) {
                self->_canvasGroup->setBlocksRaycasts(false);
            }
            if (self->_queue.empty()) {
                return;
            }
            // Taken off the queue before it is shown. By now the record is cleared and alpha has
            // reached 0, so ShowTemporarily finds the box free and shows the message instead of
            // queueing it again.
            Message next = std::move(self->_queue.front());
            self->_queue.pop_front();
            if (next.NonFading) {
                self->ShowWithoutFading(std::move(next.Text));
            } else {
                self->ShowTemporarily(std::move(next.Text));
            }
        });
    }
    FadeInfoPanel(true);
    if (_canvasGroup && _canvasGroup->alpha() >= 1) {
        PlaySound(CloseSound);
    }
    if (_rectTransform) {
        Engine::Tweens::Kill(_rectTransform.Get(), true);
    }
}

void HelperBox::Update() {
    // Zero or less means no timer is running, so Hide(false) is called once per timer, in the
    // frame that crosses zero.
    if (_showTimer <= 0) {
        return;
    }
    _showTimer -= Engine::Time::deltaTime();
    if (_showTimer <= 0) {
        Hide(false);
    }
}

void HelperBox::OnPointerDown(Engine::PointerEventData&) {
    Hide(true);
}

void HelperBox::ShowWinMessage() {
    Block = true;
    // The queue must be emptied before Hide, or the end of the fade-out would find a message
    // waiting. The alternative look is turned off after Hide, so the win text uses the normal box.
    _queue.clear();
    Hide(true);
    _isAlternativeVisual = false;
    StartCoroutine(WinMessage());
}

Engine::Task<> HelperBox::WinMessage() {
    co_await Engine::WaitForSeconds(WinDelay);
    // This replaces the normal duration, so the win message stays for 5 seconds plus _showTime. It
    // is not non-fading, so it then leaves by itself.
    _showDuration = WinDuration;
    // The win text is the one show the block lets through.
    ShowMessage({Localization::GetText(WinKey), false}, false);
}

void HelperBox::FadeFrames(float baseAlpha, float baseTime, float dangerAlpha, float dangerTime) {
    // Either switch stops the other's fades: a quick dip in and out of lava would otherwise leave the danger
    // frame's slower fade-in running past its fade-out, both frames lit.
    if (_baseCanvasGroup) {
        Engine::Tweens::Kill(_baseCanvasGroup.Get());
        Engine::Tweens::FadeTo(*_baseCanvasGroup, baseAlpha, baseTime);
    }
    if (_dangerCanvasGroup) {
        Engine::Tweens::Kill(_dangerCanvasGroup.Get());
        Engine::Tweens::FadeTo(*_dangerCanvasGroup, dangerAlpha, dangerTime);
    }
}

// The outgoing frame leaves in 0.1 seconds while the incoming one takes 0.5, so the two overlap
// only briefly. HideDangerInfo mirrors this.
void HelperBox::ShowDangerInfo() {
    FadeFrames(0, DangerFadeOut, 1, DangerFadeIn);
}

void HelperBox::HideDangerInfo() {
    FadeFrames(1, DangerFadeIn, 0, DangerFadeOut);
}

} // namespace VT::Tutorial
