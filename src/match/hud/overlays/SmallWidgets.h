#pragma once

// Small independent components of the match HUD: the small-screen detector, the screen-sleep switch, a
// pointer-event relay and its enter/exit forwarding pair, the counter modifier's
// flying effect, the walked-distance read-out and the scene's holder of the avatars' damage look.

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/perworld/PerWorld.h"
#include "engine/reflect/HandlerList.h"
#include "engine/reflect/Reflect.h"
#include "engine/tasks/Task.h"
#include "engine/ui/EventSystem.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Engine {
class Image;
class ParticleSystem;
class Sprite;
class Text;
class Texture;
} // namespace Engine

namespace VT {
class Player;
namespace Gameplay::Model {
class ModifiersBehaviour;
}
} // namespace VT

namespace VT::Hud {

// Raises its event when the screen is small, for the scene to shrink the HUD with SetScale.
class SmallHUDDetector : public Engine::MonoBehaviour {
public:
    Engine::Event<void()> OnSmallHUDDetected;
    Engine::Vector2 _minScreenSize{1334, 750};

    static bool IsSmall(int width, int height, Engine::Vector2 minimum);
    void SetScale(float value);

protected:
    void Start() override;
};

// Keeps the device screen from dimming during the match.
class SceneScreenDimmingController : public Engine::MonoBehaviour {
protected:
    void Start() override;
};

// Relays its UI element's pointer events to whoever subscribes.
class OnDragEvent : public Engine::MonoBehaviour,
                    public Engine::IPointerDownHandler,
                    public Engine::IPointerUpHandler,
                    public Engine::IBeginDragHandler,
                    public Engine::IDragHandler,
                    public Engine::IEndDragHandler,
                    public Engine::IPointerClickHandler {
public:
    Engine::Event<void(Engine::PointerEventData&)> OnPointerDownAction;
    Engine::Event<void(Engine::PointerEventData&)> OnPointerUpAction;
    Engine::Event<void(Engine::PointerEventData&)> OnBeginDragAction;
    Engine::Event<void(Engine::PointerEventData&)> OnDragAction;

    void OnPointerDown(Engine::PointerEventData& eventData) override { OnPointerDownAction.Invoke(eventData); }
    void OnPointerUp(Engine::PointerEventData& eventData) override { OnPointerUpAction.Invoke(eventData); }
    void OnBeginDrag(Engine::PointerEventData& eventData) override { OnBeginDragAction.Invoke(eventData); }
    void OnDrag(Engine::PointerEventData& eventData) override { OnDragAction.Invoke(eventData); }
    void OnEndDrag(Engine::PointerEventData& /*eventData*/) override {}
    void OnPointerClick(Engine::PointerEventData& /*eventData*/) override {}
};

// The counter modifier's effect: when the counter answers an enemy's attack, a particle flies from this
// object to the attacker.
class CounterView : public Engine::MonoBehaviour {
public:
    static constexpr const char* CounterId = "300004";
    static constexpr const char* EnemyAttacked = "OnEnemyAttacked";

    Engine::Ref<Engine::ParticleSystem> _particleSystem;
    float _time = 0.3F;
    Engine::Ref<Gameplay::Model::ModifiersBehaviour> _modifierView;

    void PlayEffect(std::uint32_t sender, std::uint32_t receiver, std::string modifierId, std::string eventId);
    bool Flying() const { return _flying; }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    Engine::Task<> Fly(Engine::Ref<Player> target);
    bool _flying = false;
};

// The developer read-out of the distance the local avatar has walked.
class DistanceMeter : public Engine::MonoBehaviour {
public:
    static constexpr const char* Prefix = "Dist = ";

    Engine::Ref<Engine::Text> _text;

    void ResetDistanceCheat();
    float Distance() const { return _distance; }

protected:
    void Start() override;
    void Update() override;

private:
    Engine::Task<> Bind();
    void Write();

    Engine::Vector3 _prevPos;
    float _distance = 0;
    Engine::Ref<Player> _player;
};

// The avatars' shared damage look of the loaded scene.
class CharacterSceneDataHolder : public Engine::MonoBehaviour {
    VT_REFLECTABLE(CharacterSceneDataHolder);

public:
    struct SceneData {
        std::shared_ptr<Engine::Texture> DamageMask;
        Engine::Color DamageColorB{1, 0, 0, 1};
    };

    static CharacterSceneDataHolder* Instance() { return _instance->Get(); }
    SceneData CharacterSceneData;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    static Engine::PerWorld<Engine::Ref<CharacterSceneDataHolder>> _instance;
};

// The text of a number in the general format of the current culture.
std::string GeneralNumber(float value);

} // namespace VT::Hud
