/*
 * Turns modifier events into sounds, renderer changes and an ice block's dissolve on an avatar.
 * The controller subscribes each view to the avatar's modifier events; InvokeEffect drops those of
 * other ids, records activation and runs the matching action from the event list. Separately, the
 * invisibility status drives SetInvisible and SetVisible. Both paths meet in three flags, for
 * modifier active, avatar hidden and sound muted, and the sound actions check the mute before they
 * play. The stasis view stands apart and tweens one material.
 */
#include "match/presentation/effects/ModifierView.h"

#include "core/net/NetworkPeers.h"
#include "core/util/KLogger.h"
#include "engine/audio/AudioEmitter.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/tween/Tweens.h"
#include "match/combat/BuffElements.h"
#include "match/combat/Modifier.h"
#include "match/combat/ModifiersBehaviour.h"
#include "match/session/Player.h"
#include "match/session/PlayerParts.h"
#include "match/session/Team.h"
#include "match/spells/PresentationStandIns.h"

namespace VT {
namespace {

namespace Exp = Gameplay::Model::Modifiers::Experimental;

} // namespace

void ModifierView::Awake() {
    _emitter = GetComponent<Engine::AudioEmitter>();
    auto* mover = GetComponentInParent<PlayerModelMover>(true);
    // A view outside a model mover or a player gets no status listeners and an empty renderer
    // list; its emitter is already set by then.
    if (!mover) {
        return;
    }
    Player = mover->GetComponentInParent<VT::Player>(true);
    if (!Player) {
        return;
    }
    _modifiersBehaviour = dynamic_cast<Gameplay::Model::ModifiersBehaviour*>(Player->ModifiersBehaviour.Get());
    if (Gameplay::Model::ModifiersBehaviour* modifiers = _modifiersBehaviour.Get()) {
        modifiers->Status.OnActivate.AddListener<Exp::IInvisibility>({this, &ModifierView::SetInvisible});
        modifiers->Status.OnDeactivate.AddListener<Exp::IInvisibility>({this, &ModifierView::SetVisible});
    }
    CollectRenderers();
}

void ModifierView::OnDestroy() {
    if (Gameplay::Model::ModifiersBehaviour* modifiers = _modifiersBehaviour.Get()) {
        modifiers->Status.OnActivate.RemoveListener<Exp::IInvisibility>({this, &ModifierView::SetInvisible});
        modifiers->Status.OnDeactivate.RemoveListener<Exp::IInvisibility>({this, &ModifierView::SetVisible});
    }
    QuickStopEmitter();
}

std::uint32_t ModifierView::PlayerId() const {
    return Player ? Player->AsNetId() : 0;
}

bool ModifierView::IsLocalAvatar() const {
    return Player && Player.Get() == VT::Player::My();
}

bool ModifierView::Skipped() const {
    // Two separate reasons for silence: a view limited to the local player sits on someone else's
    // avatar, or the view is muted by invisibility.
    return (PlaySoundLocally && !IsLocalAvatar()) || _muteSound;
}

void ModifierView::InvokeEffect(std::uint32_t sender, std::uint32_t receiver, std::string modifierId,
                                std::string eventId) {
    if (!NetworkPeers::IsClientActive() || modifierId != Id) {
        return;
    }
    // The flag changes before the listeners and the action run, so they already see the new state
    // through IsModifierActive.
    if (eventId == ActivateEvent) {
        _isModifierActive = true;
    } else if (eventId == DeactivateEvent) {
        _isModifierActive = false;
    }
    OnInvokeEffect.Invoke(sender, receiver, modifierId, eventId);
    for (const ModifierEvent& entry : EventList) {
        if (entry.Id == eventId) {
            if (entry.Event) {
                entry.Event();
            }
            // Only the first entry with the event's id counts. A later duplicate is not reached,
            // even when the first has no action.
            break;
        }
    }
}

void ModifierView::SetInvisible() {
    const VT::Player* my = VT::Player::My();
    const Gameplay::Model::ModifiersBehaviour* modifiers = _modifiersBehaviour.Get();
    // Hiding applies only to an opponent whom the local player cannot see. Teammates keep the
    // visuals, and without a local player nothing is hidden.
    if (!my || !Player || Team::Same(Player.Get(), my) || !modifiers || modifiers->VisibleFor(my->AsNetId())) {
        return;
    }
    // With an inactive modifier there is nothing to silence, so only the hidden flag below is
    // recorded. The inner check keeps a repeated activation from stopping the emitter and hiding
    // the renderers again.
    if (_isModifierActive) {
        _muteSound = true;
        if (!_isInvisibilityActive) {
            QuickStopEmitter();
            SetRenderers(false);
        }
    }
    _isInvisibilityActive = true;
}

void ModifierView::SetVisible() {
    if (!NetworkPeers::IsClientActive()) {
        return;
    }
    if (_isModifierActive) {
        // Unmuting must come before PlayEmitter, which goes through Skipped and would otherwise
        // stay silent. The hidden flag is cleared last because it tells here whether the emitter
        // has to be started again.
        _muteSound = false;
        if (_isInvisibilityActive) {
            PlayEmitter();
        }
    }
    SetRenderers(true);
    _isInvisibilityActive = false;
}

void ModifierView::PlayEmitter() {
    Engine::AudioEmitter* emitter = _emitter.Get();
    if (Skipped() || !emitter || !Engine::AudioSystem::HasEvent(emitter->eventPath())) {
        return;
    }
    // Stopping first makes a repeated call restart the sound from its beginning. An unknown event
    // path returns above and leaves the current sound alone.
    emitter->Stop();
    emitter->Play();
}

void ModifierView::LocalPlayEmitter() {
    if (IsLocalAvatar() && !_muteSound) {
        PlayEmitter();
    }
}

void ModifierView::StopEmitter() {
    Engine::AudioEmitter* emitter = _emitter.Get();
    if (!emitter || !emitter->IsPlaying()) {
        return;
    }
    // The cue lets the event run on to its own ending; the hard stop is used only when the cue
    // cannot be triggered.
    if (emitter->instance().TriggerCue() != Engine::AudioResult::Ok) {
        emitter->instance().Stop(Engine::StopMode::Immediate);
    }
}

void ModifierView::QuickStopEmitter() {
    if (Engine::AudioEmitter* emitter = _emitter.Get(); emitter && emitter->instance().IsValid()) {
        emitter->instance().Stop(Engine::StopMode::Immediate);
    }
}

void ModifierView::PlayOneShot(const std::string& eventPath) {
    if (!Skipped()) {
        AOneShotPlayer::PlayOneShotAttached(eventPath, gameObject());
    }
}

APlayerAudio* ModifierView::Audio() const {
    return Player ? Player->GetComponent<APlayerAudio>() : nullptr;
}

void ModifierView::PlayVoiceEvent(const std::string& voiceId) {
    if (APlayerAudio* audio = Audio(); audio && !Skipped()) {
        audio->PlayVoice(voiceId);
    }
}

void ModifierView::StopVoiceEvent(const std::string& voiceId) {
    // A muted view still stops its line: a line begun before the avatar hid must not outlast the modifier.
    if (APlayerAudio* audio = Audio(); audio && !(PlaySoundLocally && !IsLocalAvatar())) {
        audio->StopVoice(voiceId);
    }
}

void ModifierView::PlaySound(const std::string& soundId) {
    // PlaySoundLocally is not consulted here, unlike in PlayVoiceEvent: these sounds play on other
    // players' avatars too unless the view is muted.
    if (APlayerAudio* audio = Audio(); audio && !_muteSound) {
        audio->PlaySound(soundId);
    }
}

void ModifierView::LocalPlaySound(const std::string& soundId) {
    if (APlayerAudio* audio = Audio(); audio && IsLocalAvatar() && !_muteSound) {
        audio->PlaySound(soundId);
    }
}

void ModifierView::SetRenderers(bool value) {
    bool lost = false;
    for (const Engine::Ref<Engine::Renderer>& renderer : _renderers) {
        if (Engine::Renderer* live = renderer.Get()) {
            live->setEnabled(value);
        } else {
            lost = true;
        }
    }
    // The rebuild waits until the loop is over, since CollectRenderers clears the vector being
    // walked. Renderers found by it take their state from the next call on.
    if (lost) {
        CollectRenderers();
    }
}

void ModifierView::CollectRenderers() {
    _renderers.clear();
    for (Engine::Renderer* renderer : GetComponentsInChildren<Engine::Renderer>(true)) {
        _renderers.emplace_back(renderer);
    }
}

void ModifierViewController::InitiliazeViews(Gameplay::Model::ModifiersBehaviour* modifiers) {
    Engine::GameObject* root = ViewEffectRoot.Get();
    if (!root || !modifiers) {
        return;
    }
    for (ModifierView* view : root->GetComponentsInChildren<ModifierView>(false)) {
        Exp::Modifier* modifier = modifiers->GetById(view->Id);
        // Views whose id matches no modifier of this avatar stay unsubscribed and never react.
        if (!modifier) {
            continue;
        }
        modifiers->OnModifierSpecialEvent.Subscribe({view, &ModifierView::InvokeEffect});
        // The map keeps the first view of a modifier. A second view with the same id is reported
        // and left out of the map, but it was subscribed just above and still reacts to events.
        if (!ModifiersView.emplace(modifier, view).second) {
            KLogger::LogError(std::string(DuplicateViewError) + view->Id);
        }
    }
}

void StasisModifierView::Start() {
    if (_iceBlock) {
        if (auto* renderer = _iceBlock->GetComponent<Engine::Renderer>()) {
            // Activate does nothing until this material is set, so it has no effect before Start
            // has run.
            _material = renderer->material();
        }
    }
}

void StasisModifierView::Activate(bool value) {
    if (!_material || !_iceBlock) {
        return;
    }
    // A tween still running on the material is stopped first, so that two of them do not write the
    // same property.
    Engine::Tweens::Kill(_material.get());
    // The property jumps to the starting end rather than going on from its current value: a
    // release at 0.4 goes to 1 and then falls to 0.
    _material->SetFloat(DissolveProperty, value ? 0.0F : 1.0F);
    // The block is shown in both directions, because the release also has to be seen dissolving.
    // It is switched off only when that tween completes.
    _iceBlock->SetActive(true);
    _iceBlock->transform().setLocalPosition(_objectOffset);
    // Freezing runs from 0 to 1 and then raises OnIceBlock; release runs from 1 to 0 and then
    // hides the block, each over _changeStateTime. The link ties the tween to this component,
    // whose pointer the completion callback captures.
    Engine::Tweens::MaterialFloatTo(_material, std::string(DissolveProperty), value ? 1.0F : 0.0F, _changeStateTime)
        ->SetEase(Engine::Ease::OutSine)
        .SetLink(*this)
        .OnComplete([this, value] {
            if (value) {
                OnIceBlock.Invoke();
            } else if (_iceBlock) {
                _iceBlock->SetActive(false);
            }
        });
}

} // namespace VT
