/*
 * Animates the hero choice's description panel and plays the screen's sounds by id. Initialize
 * records the resting places and builds three paused sequences, for switching content, opening and
 * closing; the Restart methods replay them and do nothing before that. Opening starts the content
 * sequence itself, and FillContent, called in the middle of that sequence, dresses the panel for
 * the current _index, so _index must be set before a restart. The sound player keeps a map from id
 * to the events held in its own list.
 */
#include "tutorial/battle/HeroChoiceDescription.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Screen.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"

#include <functional>

namespace VT::Tutorial {

VT_DESCRIBE(TutorialUICharacterDescription) {}
VT_DESCRIBE(TutorialCharacterSoundPlayer) {}

namespace {

constexpr float OpenDelay = 0.4F;
// FillContent resets the glow's scale to 1, so its x axis grows from 1 to 2.5.
constexpr float GlowWidth = 2.5F;
// The glow background's y scale starts at 2 and is squeezed to 0.5 as the name plate slides home.
constexpr float GlowBgStartHeight = 2;
constexpr float GlowBgHeight = 0.5F;

void SetAlpha(Engine::Image* image, float alpha) {
    if (image) {
        Engine::Color color = image->color();
        color.a = alpha;
        image->setColor(color);
    }
}

// One axis of an object's scale, tweened from its value when the tween starts.
std::shared_ptr<Engine::Tweener> ScaleAxisTo(Engine::Transform& transform, float Engine::Vector3::*axis, float end,
                                             float duration) {
    // The tween may outlive the object, so both lambdas hold a Ref and check it on each use.
    Engine::Ref<Engine::Transform> ref(&transform);
    auto tween = Engine::Tweens::To(
        [ref, axis] { return ref ? ref->localScale().*axis : 0.0F; },
        [ref, axis](float value) {
            if (ref) {
                // The scale is read afresh on each step, so changes made meanwhile to the other
                // two axes are kept.
                Engine::Vector3 scale = ref->localScale();
                scale.*axis = value;
                ref->setLocalScale(scale);
            }
        },
        end, duration);
    tween->SetTarget(&transform);
    return tween;
}

std::shared_ptr<Engine::Sequence> Paused() {
    auto sequence = Engine::Tweens::NewSequence();
    // Without this a finished sequence would be discarded and Restart would have nothing to
    // replay.
    sequence->SetAutoKill(false);
    sequence->Pause();
    return sequence;
}

} // namespace

float TutorialUICharacterDescription::ScreenWidth() {
    return static_cast<float>(Engine::Screen::width());
}

// Call it while the panel and the name plate are at rest: their current positions become the
// places that the animations return to, so a call in the middle of a slide would record a shifted
// one.
void TutorialUICharacterDescription::Initialize() {
    // Kills the sequences of an earlier call, so that old and new ones do not move the same
    // objects.
    OnDestroy();
    if (_nameBg) {
        _nameBgPos = _nameBg->transform().localPosition();
    }
    _defaultPos = transform().localPosition();
    // The callbacks check this reference because the panel may be gone by the time they run.
    const Engine::Ref<TutorialUICharacterDescription> self(this);

    // Append starts a stage and Join runs alongside it. With all parts present and the default
    // times, the stages are 0.15 s to fade out, 0.15 s to show the new content and 0.15 s to slide
    // the plate home, 0.45 s in all.
    _contentAnimation = Paused();
    if (_nameBg) {
        _contentAnimation->Append(Engine::Tweens::FadeTo(*_nameBg, 0, _fadeTime));
    }
    if (_textGroup) {
        _contentAnimation->Join(Engine::Tweens::FadeTo(*_textGroup, 0, _fadeTime));
    }
    // The swap sits after the fade-out, so the old text is not seen changing into the new one.
    _contentAnimation->AppendCallback([self] {
        if (self) {
            self->FillContent();
        }
    });
    if (_nameBg) {
        _contentAnimation->Append(Engine::Tweens::FadeTo(*_nameBg, 1, _unfadeTime));
    }
    if (_textGroup) {
        _contentAnimation->Join(Engine::Tweens::FadeTo(*_textGroup, 1, _unfadeTime));
    }
    if (_glow) {
        _contentAnimation->Join(ScaleAxisTo(_glow->transform(), &Engine::Vector3::x, GlowWidth, _unfadeTime));
        _contentAnimation->Join(Engine::Tweens::FadeTo(*_glow, 1, _unfadeTime));
    }
    // GlowOut starts tweens of its own that last _glowTime, 0.5 s by default. They run on past the
    // end of this sequence, and pausing it does not stop them.
    _contentAnimation->AppendCallback([self] {
        if (self) {
            self->GlowOut();
        }
    });
    if (_nameBg) {
        _contentAnimation->Append(Engine::Tweens::LocalMoveTo(_nameBg->transform(), _nameBgPos, _unfadeTime));
    }
    if (_glowBg) {
        _contentAnimation->Join(ScaleAxisTo(_glowBg->transform(), &Engine::Vector3::y, GlowBgHeight, _unfadeTime));
    }
    _contentAnimation->SetEase(Engine::Ease::InOutQuart);

    _openAnimation = Paused();
    // Input and content start at once, ahead of the 0.4 s interval, so most of the content switch
    // has played before the panel slides in.
    _openAnimation->AppendCallback([self] {
        if (self && self->_canvasGroup) {
            self->_canvasGroup->setBlocksRaycasts(true);
            self->_canvasGroup->setInteractable(true);
        }
        if (self) {
            self->RestartContent();
        }
    });
    _openAnimation->AppendInterval(OpenDelay);
    _openAnimation->AppendCallback([self] {
        if (self) {
            // Places the panel a third of the screen to the right just before the slide, for
            // example 640 for a width of 1920. The width is read at each opening.
            self->transform().setLocalPosition(self->_defaultPos + Engine::Vector3{ScreenWidth() / 3, 0, 0});
        }
    });
    _openAnimation->Append(Engine::Tweens::LocalMoveTo(transform(), _defaultPos, _unfadeTime));
    if (_canvasGroup) {
        _openAnimation->Join(Engine::Tweens::FadeTo(*_canvasGroup, 1, _unfadeTime));
    }
    _openAnimation->SetEase(Engine::Ease::InOutQuad);

    _closeAnimation = Paused();
    // Input goes off first, so a panel that is sliding away takes no more taps.
    _closeAnimation->AppendCallback([self] {
        if (self && self->_canvasGroup) {
            self->_canvasGroup->setBlocksRaycasts(false);
            self->_canvasGroup->setInteractable(false);
        }
    });
    // This target is worked out once, when the sequence is built, unlike the opening's offset.
    _closeAnimation->Append(Engine::Tweens::LocalMoveTo(
        transform(), _defaultPos + Engine::Vector3{ScreenWidth() / 3, 0, 0}, _fadeTime));
    if (_canvasGroup) {
        _closeAnimation->Join(Engine::Tweens::FadeTo(*_canvasGroup, 0, _fadeTime));
    }
    // Puts the panel back at its resting place after the fade, so a later Initialize records the
    // right position.
    _closeAnimation->AppendCallback([self] {
        if (self) {
            self->transform().setLocalPosition(self->_defaultPos);
        }
    });
}

// Sets the values that the rest of the content sequence animates from: the plate a twentieth of
// the screen to the right, the glow at scale 1 and its background stretched.
void TutorialUICharacterDescription::FillContent() {
    if (_nameBg) {
        _nameBg->transform().setLocalPosition(_nameBgPos + Engine::Vector3{ScreenWidth() / 20, 0, 0});
    }
    if (_glow) {
        _glow->transform().setLocalScale(Engine::Vector3::one);
    }
    if (_glowBg) {
        Engine::Vector3 scale = _glowBg->transform().localScale();
        scale.y = GlowBgStartHeight;
        _glowBg->transform().setLocalScale(scale);
    }
    for (std::size_t i = 0; i < _textPack.size(); ++i) {
        if (_textPack[i]) {
            // At most one block stays on; an index outside the pack switches them all off.
            _textPack[i]->SetActive(static_cast<std::int32_t>(i) == _index);
        }
    }
    // Without a variant for the index, the sprites and colours already on the panel stay.
    if (_index < 0 || static_cast<std::size_t>(_index) >= _optionVariants.size()) {
        return;
    }
    const TutorDescriptionVariant& variant = _optionVariants[static_cast<std::size_t>(_index)];
    if (_glowBg) {
        _glowBg->setSprite(variant.GlowBg);
        // White also restores full alpha after Clear. No tween in the content sequence fades this
        // image in, so this line is what makes it visible again.
        _glowBg->setColor(Engine::Color::white);
    }
    if (_nameBg) {
        _nameBg->setSprite(variant.NameBg);
        _nameBg->setColor(Engine::Color::white);
    }
    if (_glow) {
        _glow->setColor(variant._glowColor);
    }
}

void TutorialUICharacterDescription::GlowOut() {
    if (!_glow) {
        return;
    }
    Engine::Tweens::ScaleTo(_glow->transform(), Engine::Vector3::zero, _glowTime)->SetEase(Engine::Ease::InOutQuad);
    Engine::Tweens::FadeTo(*_glow, 0, _glowTime)->SetEase(Engine::Ease::InOutQuad);
}

// For a panel that is already open: it neither blanks the content nor slides the panel.
void TutorialUICharacterDescription::Set(std::int32_t index) {
    _index = index;
    RestartContent();
}

void TutorialUICharacterDescription::Open(std::int32_t index) {
    _index = index;
    Clear();
    RestartOpening();
}

void TutorialUICharacterDescription::Close() {
    RestartClosing();
}

// Hides the content only; the panel's own position and group alpha are left to the open and close
// sequences.
void TutorialUICharacterDescription::Clear() {
    for (const auto& text : _textPack) {
        if (text) {
            text->SetActive(false);
        }
    }
    SetAlpha(_glowBg.Get(), 0);
    SetAlpha(_nameBg.Get(), 0);
    SetAlpha(_glow.Get(), 0);
}

void TutorialUICharacterDescription::RestartContent() {
    if (_contentAnimation) {
        _contentAnimation->Restart();
    }
}

void TutorialUICharacterDescription::RestartOpening() {
    // Both sequences drive the same position and alpha, so the closing one must stop before the
    // opening one starts.
    if (_closeAnimation) {
        _closeAnimation->Pause();
    }
    if (_openAnimation) {
        _openAnimation->Restart();
    }
}

void TutorialUICharacterDescription::RestartClosing() {
    if (_openAnimation) {
        _openAnimation->Pause();
    }
    // Stopped as well, so that FillContent cannot change the content while the panel is leaving.
    if (_contentAnimation) {
        _contentAnimation->Pause();
    }
    if (_closeAnimation) {
        _closeAnimation->Restart();
    }
}

// Also the first step of Initialize. The reset makes IsInitialized false and turns a repeated call
// into a no-op.
void TutorialUICharacterDescription::OnDestroy() {
    for (auto* sequence : {&_contentAnimation, &_openAnimation, &_closeAnimation}) {
        if (*sequence) {
            (*sequence)->Kill();
            sequence->reset();
        }
    }
}

void TutorialCharacterSoundPlayer::Start() {
    _soundMap.clear();
    for (IdentifableSound& sound : _identifableSounds) {
        // The map points into _identifableSounds, so that list must not grow or be reordered after
        // the start. If two entries share an id, the later one is used.
        _soundMap[sound.Id] = &sound.Event;
    }
}

// An unknown id is ignored, and so is any id before Start has filled the map.
void TutorialCharacterSoundPlayer::Play(const std::string& id) {
    if (const auto found = _soundMap.find(id); found != _soundMap.end()) {
        found->second->Play();
    }
}

void TutorialCharacterSoundPlayer::Stop(const std::string& id) {
    if (const auto found = _soundMap.find(id); found != _soundMap.end()) {
        found->second->Stop(true);
    }
}

void TutorialCharacterSoundPlayer::StopAll() {
    for (const auto& [id, event] : _soundMap) {
        event->Stop(true);
    }
}

void TutorialCharacterSoundPlayer::OnDestroy() {
    for (const auto& [id, event] : _soundMap) {
        event->Stop(true);
        event->Release();
    }
    // Cleared before the list, so the map does not hold pointers to destroyed events.
    _soundMap.clear();
    _identifableSounds.clear();
}

} // namespace VT::Tutorial
