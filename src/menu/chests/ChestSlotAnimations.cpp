/*
 * Turns chest slot states into tweens on the slots' images and material. The manager presenter
 * asks a slot's presenter for its chest type or state, then calls the animation view kept at the
 * same index. The view builds two sorts of sequence: one-shot show tweens, which it starts and
 * does not keep, and looping glows, which it keeps in two handles so that they can be restarted or
 * killed later. The first of those handles also answers whether a slot is already glowing, so
 * starting, restarting and stopping all depend on it being set and cleared correctly.
 */
#include "menu/chests/ChestSlotAnimations.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "engine/render/Material.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "menu/chests/ChestSlots.h"
#include "menu/shell/BaseTweenAnimations.h"

namespace VT::MainMenu::Lootbox {

namespace {

constexpr Engine::Color White{1.0F, 1.0F, 1.0F, 1.0F};
// Shares its red, green and blue with White, so a colour tween between the two changes nothing but
// alpha.
constexpr Engine::Color TransparentWhite{1.0F, 1.0F, 1.0F, 0.0F};

Engine::Color WithAlpha(Engine::Color color, float alpha) {
    color.a = alpha;
    return color;
}

} // namespace

bool LootboxAnimationManagerPresenter::InjectDependencies(Engine::InjectContext& context) {
    return Engine::DiAccess::Inject<LootboxAnimationManagerPresenter>(*this, context);
}

// An index outside 0 to 3 is ignored, so -1 or 4 plays nothing.
void LootboxAnimationManagerPresenter::PlayShowAnimation(std::int32_t lootboxIndex) {
    if (lootboxIndex < 0 || lootboxIndex >= Slots) {
        return;
    }
    const auto slot = static_cast<std::size_t>(lootboxIndex);
    // The type is read from the presenter at this moment, so the slot must already hold the new
    // chest when this is called.
    if (_views[slot] && _presenters[slot]) {
        _views[slot]->PlayShowAnimation(_presenters[slot]->LootboxType());
    }
}

// Covers the opened slots in one pass to keep their loops aligned. If slots 0 and 2 glow and slot
// 3 has just opened, 0 and 2 go back to the start of their cycle while 3 begins its first.
void LootboxAnimationManagerPresenter::PlayUnlockAnimation() {
    for (std::size_t slot = 0; slot < Slots; ++slot) {
        if (!_presenters[slot] || !_views[slot] || !_presenters[slot]->IsOpened()) {
            continue;
        }
        if (_views[slot]->IsUnlockAnimationPlaying()) {
            _views[slot]->RestartUnlockAnimation();
        } else {
            _views[slot]->PlayUnlockedAnimation();
        }
    }
}

void LootboxAnimationManagerPresenter::PlayResearchAnimation() {
    for (std::size_t slot = 0; slot < Slots; ++slot) {
        if (_presenters[slot] && _views[slot] && _presenters[slot]->IsAcquiring()) {
            _views[slot]->StopResearchAnimation();
            _views[slot]->PlayResearchAnimation();
        }
    }
}

// Picks the slots by their present state, so call it after a slot has stopped being opened; a slot
// that still reports opened keeps its glow.
void LootboxAnimationManagerPresenter::StopUnlockAnimation() {
    for (std::size_t slot = 0; slot < Slots; ++slot) {
        if (_presenters[slot] && _views[slot] && !_presenters[slot]->IsOpened()) {
            _views[slot]->StopUnlockAnimation();
        }
    }
}

void LootboxAnimationView::PlayShowAnimation(const std::string& lootboxType) {
    if (lootboxType == "tome_adept") {
        PlayVariant(_adept.Get(), AdeptPeak, _adeptColor);
    } else if (lootboxType == "tome_royal") {
        PlayVariant(_royal.Get(), RoyalPeak, _royalColor);
    } else if (lootboxType == "tome_mystical") {
        PlayVariant(_mystic.Get(), MysticPeak, _mysticColor);
    } else {
        // Any type not named above, an empty string included, gets the iron look.
        PlayVariant(_iron.Get(), IronPeak, _ironColor);
    }
}

void LootboxAnimationView::PlayVariant(Engine::GameObject* particles, float peak, const Engine::Color& color) {
    _lastShowPeak = peak;
    if (particles) {
        particles->SetActive(true);
    }
    auto appear = Engine::Tweens::NewSequence();
    appear->AppendInterval(0.32F);
    bool joined = false;
    for (Engine::Image* image : {_tomeImage.Get(), _chainImage.Get()}) {
        if (!image) {
            continue;
        }
        image->setColor(TransparentWhite);
        auto fade = Engine::Tweens::ColorTo(*image, White, 0.2F);
        // The first image present is appended, to follow the delay, and a second one joins it, to
        // fade at the same time. Without a tome image the chain is appended instead.
        joined ? appear->Join(fade) : appear->Append(fade);
        joined = true;
    }
    appear->SetLink(gameObject());
    // Flash and tint both need the material; without it the images still fade in.
    if (!_tomeMaterial) {
        return;
    }
    auto flash = Engine::Tweens::NewSequence();
    flash->AppendInterval(1.0F);
    flash->Append(Engine::Tweens::MaterialFloatTo(_tomeMaterial, "_MainTexEmi", peak, 0.14F));
    flash->Append(Engine::Tweens::MaterialFloatTo(_tomeMaterial, "_MainTexEmi", 1.0F, 0.86F));
    flash->SetLink(gameObject());
    // Set at full strength before the delay, so the tint is already there while the images appear.
    _tomeMaterial->SetColor("_Tint", color);
    auto tint = Engine::Tweens::NewSequence();
    tint->AppendInterval(1.09F);
    tint->Append(Engine::Tweens::MaterialColorTo(_tomeMaterial, "_Tint", WithAlpha(color, 0.0F), 0.91F));
    tint->SetLink(gameObject());
}

// One cycle lasts 1.0 s: fade in for 0.2 s, grow and fade out together for 0.2 s, then pause for
// 0.6 s.
std::shared_ptr<Engine::Sequence> LootboxAnimationView::GlowLoop(Engine::Image& glow, float scale) {
    Engine::Transform& transform = glow.gameObject().transform();
    auto loop = Engine::Tweens::NewSequence();
    loop->Append(Engine::Tweens::FadeTo(glow, 1.0F, 0.2F));
    loop->Append(Engine::Tweens::ScaleTo(transform, scale, 0.2F));
    loop->Join(Engine::Tweens::FadeTo(glow, 0.0F, 0.2F));
    // The scale goes back to one when alpha has reached zero, so the jump in size is not seen and
    // the next cycle grows from the same size.
    loop->AppendCallback([&transform] { transform.setLocalScale(Engine::Vector3::one); });
    loop->AppendInterval(0.6F);
    loop->SetLoops(-1);
    loop->SetEase(Engine::Ease::InOutQuad);
    loop->SetLink(gameObject());
    return loop;
}

// Overwrites both handles without killing what they held, so call it when no loop is running; the
// manager checks this first and restarts a running one instead.
void LootboxAnimationView::PlayUnlockedAnimation() {
    if (Engine::Image* glow = _unlockedTomeGlow1.Get()) {
        glow->setColor(TransparentWhite);
    }
    if (Engine::Image* glow = _unlockedTomeGlow2.Get()) {
        glow->gameObject().transform().setLocalScale(Engine::Vector3::one);
    }
    if (Engine::Image* glow = _unlockedTomeGlow1.Get()) {
        _unlockAnimation = GlowLoop(*glow, 1.5F);
    }
    if (Shell::ShiningAnimationView* shine = _shiningAnimation.Get()) {
        shine->Play();
    }
    if (Engine::Image* glow = _unlockedTomeGlow2.Get()) {
        _unlockFrameGlowAnimation = GlowLoop(*glow, 1.3F);
    }
}

void LootboxAnimationView::RestartUnlockAnimation() {
    for (const auto& sequence : {_unlockAnimation, _unlockFrameGlowAnimation}) {
        if (sequence) {
            sequence->Restart(true);
        }
    }
    if (Shell::ShiningAnimationView* shine = _shiningAnimation.Get()) {
        shine->Restart();
    }
}

void LootboxAnimationView::StopUnlockAnimation() {
    // Goes through pointers to the members, since the reset must clear the handles themselves and
    // not copies. The loops are killed before the images are touched below, as a running one would
    // write over the restored values.
    for (auto* sequence : {&_unlockAnimation, &_unlockFrameGlowAnimation}) {
        if (*sequence) {
            (*sequence)->Kill(false);
            sequence->reset();
        }
    }
    if (Shell::ShiningAnimationView* shine = _shiningAnimation.Get()) {
        shine->Stop();
    }
    for (Engine::Image* glow : {_unlockedTomeGlow1.Get(), _unlockedTomeGlow2.Get()}) {
        if (glow) {
            glow->setColor(TransparentWhite);
        }
    }
    if (Engine::Image* glow = _unlockedTomeGlow2.Get()) {
        glow->gameObject().transform().setLocalScale(Engine::Vector3::one);
    }
    if (Engine::Image* tome = _tomeImage.Get()) {
        Engine::Transform& transform = tome->gameObject().transform();
        Engine::Vector3 position = transform.localPosition();
        // Drops just the vertical offset; x and z keep their values.
        position.y = 0.0F;
        transform.setLocalPosition(position);
    }
}

void LootboxAnimationView::OnDestroy() {
    for (const auto& sequence : {_unlockAnimation, _unlockFrameGlowAnimation}) {
        if (sequence) {
            sequence->Kill(false);
        }
    }
}

} // namespace VT::MainMenu::Lootbox
