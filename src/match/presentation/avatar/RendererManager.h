#pragma once

// The visible skin of one avatar in a match: the "Body" part bound to a skeleton rig and the "Stuff" part
// (the weapon) on the rig's "Stuff" root, each with its own material instance, and the shader looks the
// avatar's states put on them (visibility colour and alpha, hit tint, status look, damage mask, dissolve).

#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/reflect/HandlerList.h"
#include "engine/tasks/Task.h"
#include "match/session/PlayerParts.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {
class Animator;
class GameObject;
class Material;
class Renderer;
class Tween;
} // namespace Engine

namespace VT::DataContainers::Customization {
class ComponentMeta;
class SkinServerData;
} // namespace VT::DataContainers::Customization

namespace VT::Customization {
class ComponentLink;
class Rig;
} // namespace VT::Customization

namespace VT {

// One built skin part: its record, its meta, its link and the material instance it owns.
class RendererObject {
public:
    RendererObject(std::shared_ptr<DataContainers::Customization::SkinServerData> data,
                   Customization::ComponentLink& link);
    RendererObject(const RendererObject&) = delete;
    RendererObject& operator=(const RendererObject&) = delete;

    std::shared_ptr<DataContainers::Customization::SkinServerData> Data;
    const std::shared_ptr<DataContainers::Customization::ComponentMeta>& Component() const { return _component; }
    Customization::ComponentLink* Link() const { return _link.Get(); }
    const std::shared_ptr<Engine::Material>& Material() const { return _material; }
    // The material the part was built with, for a meta that names none of its own.
    const std::shared_ptr<Engine::Material>& BuiltMaterial() const { return _built; }
    // Replaces the owned instance by a new copy of the material.
    void SetMaterial(const std::shared_ptr<Engine::Material>& material);
    // Destroys the part's object.
    void Clear();

private:
    std::shared_ptr<DataContainers::Customization::ComponentMeta> _component;
    Engine::Ref<Customization::ComponentLink> _link;
    std::shared_ptr<Engine::Material> _material;
    std::shared_ptr<Engine::Material> _built;
};

class RendererManager : public ARendererManager {
public:
    static constexpr std::string_view BodySlot = "Body";
    static constexpr std::string_view StuffSlot = "Stuff";
    static constexpr std::string_view FallbackBody = "skin_01_01_01";
    static constexpr std::string_view FallbackStuff = "weapon_000";
    static constexpr std::string_view Frenel = "_FresnelPower";
    static constexpr std::string_view StatusColor = "_StatusColor";
    static constexpr std::string_view StatusPower = "_StatusPower";
    static constexpr std::string_view ColorAmount = "_Tint";
    static constexpr std::string_view DamageMaskIntensity = "_DamageMaskIntensity";
    static constexpr std::string_view Invisibility = "_InvisibilityAmount";
    static constexpr std::string_view DisPower = "_DisPower";

    float _alphaSpeed = 2.0F;
    float _corpseAlpha = 0.0F;

    // Raised with the body's record after a body is built.
    Engine::Event<void(std::shared_ptr<DataContainers::Customization::SkinServerData> skin)> OnCharacterChange;

    void SetSlot(const std::string& slot, const std::string& skinId) override;
    // A random body and weapon of the game data.
    void Set();

    Customization::Rig* CurrentRig() const { return _rig.Get(); }
    Engine::Animator* Animator() const override { return _animator.Get(); }
    const std::string& CurrentBody() const override { return _currentBody; }
    const std::string& CurrentStuff() const override { return _currentStuff; }
    // The part in the slot; none before one is built.
    const RendererObject* Part(std::string_view slot) const;
    // The body's renderer.
    Engine::Renderer* Renderer() const;
    // The rig's roots; none without a rig.
    Engine::Transform* RootM() const;
    Engine::Transform* Head() const;
    Engine::Transform* AnkleL() const;
    Engine::Transform* AnkleR() const;
    Engine::Transform* StuffRoot() const;

    void OnReturnToNormal();
    void OnInvisibility();
    void OnFullInvisibility();
    void OnAstral();
    void OnDie();
    void OnSpawn();
    void InitialSpawnEffect();
    void SetActive(bool value);
    bool IsVisible() const;
    void SetTintColor(const Engine::Color& color);
    void SetColor(const Engine::Color& color);
    Engine::Color GetColor() const { return _currentColor; }
    void OnModifierActivate(float frenel, const Engine::Color& color, float power);
    void OnModifierDeactivate();
    void SetDamageMaskIntensity(float value);
    void SetMaterial(const std::shared_ptr<Engine::Material>& material) override;
    void EnableRenderers();
    void DisableRenderers();
    void PlayDisapearEffect();
    void SetDefaultMaterials();
    void OnColorIndexChange(int /*index*/) {}

    float VisibilityAlpha() const { return _visibilityAlpha; }
    float TargetVisibilityAlpha() const { return _targetVisibilityAlpha; }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void SetPartsActive(bool value);
    void SetBody(const std::string& id);
    void SetStuff(const std::string& id);
    void SetupRig(Customization::Rig& rig);
    void AttachLodEffects(const DataContainers::Customization::ComponentMeta& meta);
    template <class F> void ForEachPart(F&& action) const;
    Engine::Transform* RigRoot(std::string_view id) const;
    Engine::Task<> Disappear();

    static constexpr const char* InGameMaterialId = "InGame";
    static constexpr const char* DeathMaterialId = "Death";

    std::map<std::string, std::unique_ptr<RendererObject>, std::less<>> _renderers;
    std::string _currentBody;
    std::string _currentStuff;
    float _visibilityAlpha = 0.0F;
    float _targetVisibilityAlpha = 0.0F;
    Engine::Color _currentColor{0, 0, 0, 0};
    Engine::Color _targetColor{0, 0, 0, 0};
    Engine::Ref<Customization::Rig> _rig;
    Engine::Ref<Engine::Animator> _animator;
    std::vector<std::string> _bodies;
    std::vector<std::string> _stuffs;
    Engine::TaskHandle _disappear;
    bool _disappearing = false;
};

} // namespace VT
