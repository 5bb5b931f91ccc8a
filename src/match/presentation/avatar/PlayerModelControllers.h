/*
 * The base class owns the timing and the state, and the two subclasses own the materials and
 * decide which parts a value reaches. Callers choose a look through the On... methods, which store
 * a target or write a status to the material at once. A subclass has to supply SetVisibilityColor
 * for the moving values and CurrentMaterial for the disappear effect, and it takes its material in
 * Awake. Until then its material setters find no material and skip it.
 */
#pragma once

// Single-mesh models driven directly, without a skin renderer manager: each keeps its mesh's visibility
// colour and alpha moving towards the look of its state, and can dissolve the model away.

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/tasks/Task.h"

#include <memory>
#include <vector>

namespace Engine {
class Material;
class Renderer;
class SkinnedMeshRenderer;
} // namespace Engine

namespace VT::Gameplay::View {

class PlayerModelControllerBase : public Engine::MonoBehaviour {
public:
    // These names must match the properties of the shaders on the models, since materials are
    // addressed by string.
    static constexpr const char* FresnelProperty = "_FresnelPower";
    static constexpr const char* StatusColorProperty = "_StatusColor";
    static constexpr const char* StatusPowerProperty = "_StatusPower";
    static constexpr const char* TintProperty = "_Tint";
    static constexpr const char* DamageMaskProperty = "_DamageMaskIntensity";
    static constexpr const char* InvisibilityProperty = "_InvisibilityAmount";
    static constexpr const char* DissolveProperty = "_DisPower";
    // Seconds. The fade also sets how long the disappear effect waits before it swaps in the death
    // material.
    static constexpr float DamageMaskFade = 0.7F;
    static constexpr float DissolveTime = 2.5F;

    struct MaterialPack {
        std::shared_ptr<Engine::Material> Normal;
        // Each model owns its copy.
        void CreateMaterials();
    };

    Engine::Ref<Engine::SkinnedMeshRenderer> _model;
    Engine::Ref<Engine::Renderer> _staff;
    // Optional: without it the disappear effect fades the damage mask and leaves the model's
    // material in place.
    std::shared_ptr<Engine::Material> _deathMaterial;
    // Units per second for the alpha and for each colour channel; at 2, going from 1 to 0.5 takes
    // a quarter of a second.
    float _alphaSpeed = 2;
    // The alpha a dead model fades to, and the value at which Update deactivates the object.
    float _corpseAlpha = 0;

    Engine::SkinnedMeshRenderer* Model() const { return _model.Get(); }
    Engine::Renderer* Renderer() const;
    float VisibilityAlpha() const { return _visibilityAlpha; }
    const Engine::Color& CurrentColor() const { return _currentColor; }
    bool IsDead() const { return _isDead; }

    void SetActive(bool active);
    void OnSpawn();
    void OnDie();
    void PlayDisapearEffect();
    static void SetMaterialProperties(Engine::Material& material, float frenel, const Engine::Color& color,
                                      float power);

    virtual void OnAstral() = 0;
    // Reports the mesh renderer's own visibility, not the fade's alpha; without a mesh the answer
    // is false.
    virtual bool IsVisible() = 0;
    virtual void OnInvisibility() = 0;
    virtual void OnFullInvisibility();
    virtual void DisableRenderers() = 0;
    virtual void OnReturnToNormal() = 0;
    virtual void SetTintColor(const Engine::Color& color) = 0;
    virtual void SetColor(const Engine::Color& color) = 0;
    virtual Engine::Color GetColor() = 0;
    virtual void OnColorIndexChange(int index) = 0;
    virtual void OnModifierActivate(float frenel, const Engine::Color& color, float power) = 0;
    virtual void OnModifierDeactivate() = 0;
    virtual void SetDamageMaskIntensity(float value) = 0;

protected:
    static const Engine::Color White;
    static const Engine::Color AstralColor;

    // An override in a subclass has to call this one, or neither the fades nor the switch-off
    // after death take place.
    void Update() override;
    // The look a visibility state moves towards.
    void Target(float alpha, const Engine::Color& color);
    virtual void SetVisibilityColor(float r, float g, float b, float a) = 0;
    // The material the disappear effect fades and then replaces.
    virtual std::shared_ptr<Engine::Material> CurrentMaterial() const = 0;
    // Fills as many slots as TakeMaterial counted, so TakeMaterial has to run on the model first.
    virtual void SetModelMaterial(const std::shared_ptr<Engine::Material>& material);
    // One material as long as the model's list, on the model.
    std::shared_ptr<Engine::Material> TakeMaterial(const std::shared_ptr<Engine::Material>& source);

    // Holds the list last given to the mesh by TakeMaterial, with the same material in each slot.
    std::vector<std::shared_ptr<Engine::Material>> _materialsBuffer;
    std::size_t _modelMaterialsCount = 0;

private:
    Engine::Task<> Disappear();

    // Current values chase the target values. Both start at zero, so a new model writes no
    // visibility colour until a state call or a spawn moves a target away from zero, and it then
    // fades in from nothing.
    float _visibilityAlpha = 0;
    float _targetVisibilityAlpha = 0;
    Engine::Color _currentColor{0, 0, 0, 0};
    Engine::Color _targetColor{0, 0, 0, 0};
    bool _isDead = false;
};

// A model with one material and a staff.
class CapeModelController : public PlayerModelControllerBase {
public:
    // The source for Awake, which clones it; Material() returns the clone, so changing this field
    // afterwards does not alter the model.
    std::shared_ptr<Engine::Material> _modelMaterial;

    const std::shared_ptr<Engine::Material>& Material() const { return _currentMaterial; }

    // Half-visible and astral share the alpha 0.5 and differ in colour alone.
    void OnAstral() override { Target(0.5F, AstralColor); }
    bool IsVisible() override;
    void OnInvisibility() override { Target(0.5F, White); }
    void DisableRenderers() override;
    void OnReturnToNormal() override { Target(1, White); }
    // Tint and colour are the same shader property here, so whichever is set last wins.
    void SetTintColor(const Engine::Color& color) override { SetColor(color); }
    void SetColor(const Engine::Color& color) override;
    Engine::Color GetColor() override;
    // This model has no look that depends on the colour index.
    void OnColorIndexChange(int /*index*/) override {}
    void OnModifierActivate(float frenel, const Engine::Color& color, float power) override;
    void OnModifierDeactivate() override;
    void SetDamageMaskIntensity(float value) override;

protected:
    void Awake() override;
    void SetVisibilityColor(float r, float g, float b, float a) override;
    std::shared_ptr<Engine::Material> CurrentMaterial() const override { return _currentMaterial; }

private:
    std::shared_ptr<Engine::Material> _currentMaterial;
};

// A model with a staff, a dagger and the dagger's holder.
class DarkKnightModelController : public PlayerModelControllerBase {
public:
    // Awake clones Normal through TakeMaterial, so the mesh does not draw with the pack's own
    // pointer.
    MaterialPack _modelMaterial;
    Engine::Ref<Engine::SkinnedMeshRenderer> _dagger;
    Engine::Ref<Engine::SkinnedMeshRenderer> _daggerHolder;

    const std::shared_ptr<Engine::Material>& Material() const { return _currentMaterial; }

    void OnAstral() override { Target(0.5F, AstralColor); }
    bool IsVisible() override;
    void OnInvisibility() override { Target(0.5F, White); }
    void DisableRenderers() override;
    void OnReturnToNormal() override { Target(1, White); }
    void SetTintColor(const Engine::Color& color) override { SetColor(color); }
    void SetColor(const Engine::Color& color) override;
    Engine::Color GetColor() override;
    void OnColorIndexChange(int /*index*/) override {}
    void OnModifierActivate(float frenel, const Engine::Color& color, float power) override;
    void OnModifierDeactivate() override;
    void SetDamageMaskIntensity(float value) override;

protected:
    void Awake() override;
    void SetVisibilityColor(float r, float g, float b, float a) override;
    std::shared_ptr<Engine::Material> CurrentMaterial() const override { return _currentMaterial; }

private:
    std::shared_ptr<Engine::Material> _currentMaterial;
};

} // namespace VT::Gameplay::View
