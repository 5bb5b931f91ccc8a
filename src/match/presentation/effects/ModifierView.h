#pragma once

// A status effect shown on an avatar: each view belongs to one modifier id and turns the modifier's special
// events (activation, deactivation, hits, breaks...) into the actions set up for them. While the avatar is
// hidden from the local player, an active view hides its renderers and mutes its sound. The controller
// connects an avatar's views to its modifier events; the stasis view freezes the avatar in an ice block.

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/reflect/HandlerList.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {
class AudioEmitter;
class GameObject;
class Material;
class Renderer;
} // namespace Engine

namespace VT {

class APlayerAudio;
class Player;
namespace Gameplay::Model {
class ModifiersBehaviour;
namespace Modifiers::Experimental {
class Modifier;
}
} // namespace Gameplay::Model

struct ModifierEvent {
    std::string Id;
    std::function<void()> Event;
};

class ModifierView : public Engine::MonoBehaviour {
public:
    static constexpr std::string_view ActivateEvent = "OnActivate";
    static constexpr std::string_view DeactivateEvent = "OnDeactivate";

    std::string Id;
    std::vector<ModifierEvent> EventList;
    bool PlaySoundLocally = true;
    Engine::Ref<VT::Player> Player;
    Engine::Event<void(std::uint32_t sender, std::uint32_t receiver, std::string modifierId, std::string eventId)>
        OnInvokeEffect;

    void InvokeEffect(std::uint32_t sender, std::uint32_t receiver, std::string modifierId, std::string eventId);
    std::uint32_t PlayerId() const;
    bool IsModifierActive() const { return _isModifierActive; }
    bool IsHidden() const { return _isInvisibilityActive; }
    bool IsMuted() const { return _muteSound; }

    // Actions for the event lists.
    void PlayEmitter();
    void LocalPlayEmitter();
    void StopEmitter();
    void QuickStopEmitter();
    void PlayOneShot(const std::string& eventPath);
    // The avatar's voice lines and sounds by id.
    void PlayVoiceEvent(const std::string& voiceId);
    void StopVoiceEvent(const std::string& voiceId);
    void PlaySound(const std::string& soundId);
    void LocalPlaySound(const std::string& soundId);
    void EnableRenderers() { SetRenderers(true); }
    void DisableRenderers() { SetRenderers(false); }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    bool IsLocalAvatar() const;
    APlayerAudio* Audio() const;
    bool Skipped() const;
    void SetInvisible();
    void SetVisible();
    void SetRenderers(bool value);
    void CollectRenderers();

    Engine::Ref<Gameplay::Model::ModifiersBehaviour> _modifiersBehaviour;
    Engine::Ref<Engine::AudioEmitter> _emitter;
    std::vector<Engine::Ref<Engine::Renderer>> _renderers;
    bool _isModifierActive = false;
    bool _isInvisibilityActive = false;
    bool _muteSound = false;
};

class ModifierViewController : public Engine::MonoBehaviour {
public:
    static constexpr std::string_view DuplicateViewError = "ModifiersBehaviour already contains ";

    Engine::Ref<Engine::GameObject> ViewEffectRoot;
    std::map<Gameplay::Model::Modifiers::Experimental::Modifier*, Engine::Ref<ModifierView>> ModifiersView;

    void InitiliazeViews(Gameplay::Model::ModifiersBehaviour* modifiers);
};

class StasisModifierView : public Engine::MonoBehaviour {
public:
    static constexpr std::string_view DissolveProperty = "_DisPower";

    Engine::Ref<Engine::GameObject> _iceBlock;
    float _changeStateTime = 0.5F;
    Engine::Vector3 _objectOffset{0.0F, -1.65F, 0.0F};
    Engine::Event<void()> OnIceBlock;

    void Activate(bool value);
    const std::shared_ptr<Engine::Material>& IceMaterial() const { return _material; }

protected:
    void Start() override;

private:
    std::shared_ptr<Engine::Material> _material;
};

} // namespace VT
