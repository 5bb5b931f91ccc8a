#pragma once

// What the spell views need of the avatar's presentation parts, which the match presentation will supply:
// its animation, its sounds and voice lines, its networked animator, the scene's one-shot sound player and
// the bushes' reaction. The spell views find them on the avatar's object (the player on the scene).

#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/net/NetworkBehaviour.h"
#include "engine/perworld/PerWorld.h"
#include "engine/reflect/HandlerList.h"
#include "engine/reflect/Reflect.h"
#include "engine/tasks/Task.h"

#include <memory>
#include <string>

namespace Engine {
class EventInstance;
}

namespace VT::DataContainers {
class CharacterVoiceData;
}

namespace VT {

// The avatar's animation component.
class APlayerAnimator : public Engine::MonoBehaviour {
public:
    Engine::Event<void()> OnPlayCastEffect;
    // Raises the cast-effect event at once.
    void CastPlayParticle() { OnPlayCastEffect.Invoke(); }
    // The model has an animator.
    virtual bool HasAnimator() const = 0;
    // Sets the model animator's trigger.
    virtual void SetTrigger(const std::string& name) = 0;
};

// The avatar's sounds.
class APlayerAudio : public Engine::NetworkBehaviour {
public:
    // The character's voices, when the skin's character changes.
    virtual void SetVoice(std::shared_ptr<const DataContainers::CharacterVoiceData> /*voice*/) {}
    // An avatar sound by id: attached to the avatar here; at the avatar for its owner only.
    virtual void PlaySound(const std::string& /*soundId*/) {}
    virtual void PlaySoundLocally(const std::string& /*soundId*/) {}
    // The character's voice line by id, attached to the avatar; stopped with its fade-out.
    virtual void PlayVoice(const std::string& /*voiceId*/) {}
    virtual void StopVoice(const std::string& /*voiceId*/) {}
    // Played by the peer with authority at the avatar (relayed by the server or the owning client).
    virtual void InvokeAbilitySoundEvent(const std::string& soundEventId) = 0;
    // The avatar's voice line, unless one played within the last second; with locally, on this peer only.
    virtual void PlaySaySound(const std::string& phrase, bool locally) = 0;
};

// The avatar's networked animator: a trigger set where it has authority and relayed.
class ANetworkAnimator : public Engine::NetworkBehaviour {
public:
    virtual void SetTrigger(const std::string& name) = 0;
};

// The scene's one-shot sound player.
class AOneShotPlayer : public Engine::MonoBehaviour {
    VT_REFLECTABLE(AOneShotPlayer);

public:
    static AOneShotPlayer* Instance() { return _instance->Get(); }
    // Plays the sound once, attached to the object; nothing without a player in the scene.
    static void PlayOneShotAttached(const std::string& soundId, Engine::GameObject& object) {
        if (AOneShotPlayer* player = Instance()) {
            player->PlayAttached(soundId, object);
        }
    }
    // Plays the sound once at the position; with a duration, stops it (letting it fade) after that many
    // seconds. Nothing without a player in the scene.
    static void PlayOneShot(const std::string& soundId, Engine::Vector3 position, float duration = 0) {
        if (AOneShotPlayer* player = Instance()) {
            player->PlayAt(soundId, position, duration);
        }
    }

protected:
    virtual void PlayAttached(const std::string& soundId, Engine::GameObject& object) = 0;
    // Through the audio system.
    virtual void PlayAt(const std::string& soundId, Engine::Vector3 position, float duration);
    void Awake() override { *_instance = this; }
    void OnDestroy() override {
        if (_instance->Get() == this) {
            *_instance = nullptr;
        }
    }

private:
    Engine::Task<> StopAfter(float duration, Engine::EventInstance instance);
    // Registered for the soft reset, which leaves none.
    static Engine::PerWorld<Engine::Ref<AOneShotPlayer>> _instance;
};

// A sound player under an avatar or a spell object, started and let go by the spell's view.
class AGameplaySoundPlayer : public Engine::MonoBehaviour {
public:
    // Starts the emitter again from its beginning.
    virtual void PlayEmitter() = 0;
    // Lets the emitter's sound play out past its cue, or stops it when it has none.
    virtual void StopEmitter() = 0;
};

// A living line between two points that a tether view shows and moves.
class ALinkRenderer : public Engine::MonoBehaviour {
public:
    virtual bool Active() = 0;
    virtual void Active(bool value) = 0;
    // The two ends in world space; redraws.
    virtual void UpdateCornersPosition(Engine::Vector3 start, Engine::Vector3 end) = 0;
};

// A bush's reaction to a spell effect.
class APropsAttacked : public Engine::MonoBehaviour {
public:
    virtual void TriggerAttack() = 0;
};

} // namespace VT
