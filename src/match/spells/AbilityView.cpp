/*
 * Turns the cast events of the AbilityModel on the same object into sound, animation and a
 * particle effect. Awake subscribes to the model, while Initialize copies the owner and card
 * values once the model has them. At a cast, BeforeCast runs PlayEffects, which hands over to the
 * animator; PlayPlayerParticle places and plays the particles when the animator's event comes.
 */
#include "match/spells/AbilityView.h"

#include "core/util/KLogger.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tasks/WaitUntil.h"
#include "engine/tasks/YieldInstruction.h"
#include "match/session/Player.h"
#include "match/spells/AbilityModel.h"
#include "match/spells/PresentationStandIns.h"

namespace VT::Gameplay::Abilities {

namespace {
constexpr const char* CastPhrase = "OnCast";

APlayerAudio* AudioOf(VT::Player* owner) {
    return owner ? owner->GetComponent<APlayerAudio>() : nullptr;
}
} // namespace

void AbilityView::Awake() {
    abilityModel = GetComponent<AbilityModel>();
    if (AbilityModel* model = abilityModel.Get()) {
        model->BeforeCast.Subscribe({this, &AbilityView::BeforeCast});
        model->AfterCast.Subscribe({this, &AbilityView::AfterCast});
    }
}

void AbilityView::Start() {
    StartCoroutine(Initialize());
}

void AbilityView::OnDestroy() {
    if (AbilityModel* model = abilityModel.Get()) {
        model->BeforeCast.Unsubscribe({this, &AbilityView::BeforeCast});
        model->AfterCast.Unsubscribe({this, &AbilityView::AfterCast});
    }
    if (APlayerAnimator* animator = playerAnimator.Get()) {
        animator->OnPlayCastEffect.Unsubscribe({this, &AbilityView::PlayPlayerParticle});
    }
}

// Owner and card can arrive at different times, so each has its own wait, and without a model the
// first wait never ends. _initialized is set last, after the values have been copied.
Engine::Task<> AbilityView::Initialize() {
    Engine::WaitUntil owner([this] { return abilityModel && abilityModel->Owner() != nullptr; });
    co_await owner;
    Engine::WaitUntil card([this] { return abilityModel && abilityModel->Data() != nullptr; });
    co_await card;
    player = abilityModel->Owner();
    const auto& data = *abilityModel->Data();
    preparationDuration = data.PreparationDuration();
    castOffset = data.ParticleOffset();
    animationClip = data.CastAnimationClip();
    playerAnimator = player ? player->GetComponent<APlayerAnimator>() : nullptr;
    _initialized = true;
}

bool AbilityView::RunsClient() const {
    AbilityModel* model = abilityModel.Get();
    return model && model->isClient();
}

void AbilityView::BeforeCast(CastData) {
    if (!RunsClient()) {
        return;
    }
    PlayEffects();
    if (APlayerAnimator* animator = playerAnimator.Get();
        animator && !animationClip.empty() && animator->HasAnimator()) {
        animator->SetTrigger(animationClip);
    }
}

void AbilityView::PlayEffects() {
    if (!_castSoundEvent.empty()) {
        if (APlayerAudio* audio = AudioOf(player.Get())) {
            audio->InvokeAbilitySoundEvent(_castSoundEvent);
        } else {
            KLogger::LogError(AudioError);
        }
    }
    if (APlayerAnimator* animator = playerAnimator.Get()) {
        // Subscribed before the call below, so an event raised during that call is not missed.
        animator->OnPlayCastEffect.Subscribe({this, &AbilityView::PlayPlayerParticle});
        animator->CastPlayParticle();
    }
}

void AbilityView::PlayPlayerParticle() {
    // One subscription per cast: dropped whether or not there is an effect to play.
    if (APlayerAnimator* animator = playerAnimator.Get()) {
        animator->OnPlayCastEffect.Unsubscribe({this, &AbilityView::PlayPlayerParticle});
    }
    Engine::ParticleSystem* effect = CastParticle.Get();
    VT::Player* owner = player.Get();
    if (!effect || !owner) {
        return;
    }
    effect->Clear();
    Engine::Transform& node = effect->transform();
    // Parented again at each cast, because DetachAfterPreparation may have left the effect loose
    // in the world since the last one.
    node.SetParent(&owner->transform(), false);
    node.setLocalPosition(castOffset);
    if (!_dontChangeParticleRotation) {
        node.setLocalRotation(Engine::Quaternion::identity);
    }
    if (CastFromHand) {
        StartCoroutine(DetachAfterPreparation());
    }
    if (!_dontChangeParticleRotation) {
        // A world rotation, which replaces the local identity set above: the effect faces the way
        // the owner does, whatever the parent's rotation.
        node.setRotation(Engine::Quaternion::LookRotation(owner->transform().forward()));
    }
    effect->Play();
}

// The wait counts from the moment the effect is placed. Detaching keeps the world pose, so the
// effect stays put while the avatar moves on.
Engine::Task<> AbilityView::DetachAfterPreparation() {
    co_await Engine::WaitForSeconds(preparationDuration);
    if (Engine::ParticleSystem* effect = CastParticle.Get()) {
        effect->transform().SetParent(nullptr, true);
    }
}

void AbilityView::AfterCast() {
    if (!RunsClient()) {
        return;
    }
    // A missing audio component is passed over silently here, while the cast and impact sounds log
    // an error for it.
    if (APlayerAudio* audio = AudioOf(player.Get())) {
        audio->PlaySaySound(CastPhrase, true);
    }
}

void AbilityView::PlayImpactSound() {
    if (_impactSound.empty()) {
        return;
    }
    if (APlayerAudio* audio = AudioOf(player.Get())) {
        audio->InvokeAbilitySoundEvent(_impactSound);
    } else {
        KLogger::LogError(AudioError);
    }
}

} // namespace VT::Gameplay::Abilities
