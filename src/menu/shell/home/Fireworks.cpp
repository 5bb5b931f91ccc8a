/*
 * Plays the firework particles and a sound after certain purchases, and runs the looping glow of
 * the store icon. The presenter listens to the purchase reporter from Start to OnDestroy, filters
 * what was bought, and asks its view for both effects. StoreIconGlow stands apart: it builds its
 * sequence once in Awake, and SetPlay then restarts or rewinds that same sequence.
 */
#include "menu/shell/home/Fireworks.h"

#include "app/audio/UISound.h"
#include "data/profile/StoreBundleData.h"
#include "engine/core/Transform.h"
#include "engine/di/DiContainer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Graphic.h"
#include "menu/shell/home/MenuUnits.h"

namespace VT::Shell {

void FireworksView::Play() {
    if (Engine::ParticleSystem* fireworks = _fireworkSystem.Get()) {
        fireworks->Play(true);
    }
}

void FireworksView::PlayBuySound() {
    if (UISound* sound = UISound::Instance()) {
        sound->PlayOneShot(BuySound);
    }
}

void FireworksPresenter::Construct(IPurchaseReporter& purchaseReporter, IFireworksView& fireworksView) {
    _purchaseReporter = &purchaseReporter;
    _fireworksView = &fireworksView;
}

void FireworksPresenter::Awake() {
    // The first presenter to wake keeps the slot; a later one still handles purchases but is not
    // returned by Instance.
    if (!_instance->Get()) {
        _instance = this;
    }
}

void FireworksPresenter::Start() {
    // The flag records a real subscription, which lets OnDestroy use the reporter without a null
    // check and keeps a second call from subscribing twice.
    if (_purchaseReporter && !_subscribed) {
        _purchaseReporter->OnPurchaseCompleted().Subscribe({this, &FireworksPresenter::PurchaseCompleted});
        _subscribed = true;
    }
}

void FireworksPresenter::OnDestroy() {
    // Only the presenter that holds the slot clears it, so destroying a second one leaves the
    // first reachable.
    if (_instance->Get() == this) {
        _instance = nullptr;
    }
    if (_subscribed) {
        _purchaseReporter->OnPurchaseCompleted().Unsubscribe({this, &FireworksPresenter::PurchaseCompleted});
        _subscribed = false;
    }
}

// Success and type must both fit: a completed Gem purchase plays the effects, a failed one does
// not, and neither does a completed purchase of a type outside these three.
void FireworksPresenter::PurchaseCompleted(bool success, const DataContainers::IStoreBundleData& bundle) {
    const DataContainers::StoreBundleType type = bundle.GetType();
    if (success &&
        (type == DataContainers::StoreBundleType::SpecialOffer ||
         type == DataContainers::StoreBundleType::Customization || type == DataContainers::StoreBundleType::Gem)) {
        Play();
    }
}

void FireworksPresenter::Play() {
    if (_fireworksView) {
        _fireworksView->Play();
        _fireworksView->PlayBuySound();
    }
}

void FireworksInstaller::InstallBindings() {
    Container().Bind<IFireworksView>().To<FireworksView>().FromComponentOnAsker();
    if (FireworksPresenter* presenter = _fireworksPresenter.Get()) {
        Container().Bind<IFireworksPresenter>().FromInstance(*presenter);
    }
}

void StoreIconGlow::Awake() {
    Engine::Graphic* glow = _glowImage.Get();
    if (!glow) {
        return;
    }
    Engine::Transform& icon = glow->transform();
    // One round lasts 1.0: fade in until 0.2, grow to 1.5 while fading out until 0.4, then wait
    // 0.6. The Join makes the second fade run alongside the scaling instead of after it.
    _glowAnimation = Engine::Tweens::NewSequence();
    _glowAnimation->Append(Engine::Tweens::FadeTo(*glow, 1.0F, 0.2F));
    _glowAnimation->Append(Engine::Tweens::ScaleTo(icon, 1.5F, 0.2F));
    _glowAnimation->Join(Engine::Tweens::FadeTo(*glow, 0.0F, 0.2F));
    // Puts the size back while the glow is fully faded out, so the jump from 1.5 to 1 is not seen.
    // The image is captured as a Ref because the callback fires long after Awake and the graphic
    // may be gone by then.
    _glowAnimation->AppendCallback([image = Engine::Ref<Engine::Graphic>(glow)] {
        if (Engine::Graphic* live = image.Get()) {
            live->transform().setLocalScale({1.0F, 1.0F, 1.0F});
        }
    });
    _glowAnimation->AppendInterval(0.6F);
    _glowAnimation->SetLoops(-1);
    // SetPlay reuses this sequence for the component's whole life, so it must not be discarded on
    // its own.
    _glowAnimation->SetAutoKill(false);
    _glowAnimation->SetEase(Engine::Ease::InOutQuad);
    _glowAnimation->Pause();
}

void StoreIconGlow::SetPlay(bool value) {
    // There is no sequence when Awake found no glow image, or after OnDestroy.
    if (!_glowAnimation) {
        return;
    }
    if (value) {
        _glowAnimation->Restart(true);
    } else {
        _glowAnimation->Rewind(true);
    }
}

void StoreIconGlow::OnDestroy() {
    if (_glowAnimation) {
        // Dropping the pointer alone might not stop the tween, which would go on working on the
        // glow, so it is killed first.
        _glowAnimation->Kill();
        _glowAnimation.reset();
    }
}

} // namespace VT::Shell
