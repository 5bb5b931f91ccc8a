#pragma once

// Spell effects and mana regeneration points coloured by the viewer's side: per relation key, a kit of colour
// changes for the particle systems, line and trail renderers, sprites and mesh materials of one effect object.
// The colour options pick the key on each client and apply the matching kit.

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Gradient.h"
#include "engine/render/ParticleSystem.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {
class LineRenderer;
class Material;
class MeshRenderer;
class SpriteRenderer;
class TrailRenderer;
} // namespace Engine

namespace VT::Gameplay::Abilities {
class IAbilityRecolor;
}

namespace VT {

class ManaRegenPoint;

namespace View {

// The relation keys, in their choice-list order.
inline constexpr std::array<std::string_view, 4> RecolorKeys{"TeamAlly", "TeamEnemy", "DuelYou", "DuelEnemy"};

struct GradientOrColorHolder {
    enum class Mode : int { Color = 0, Gradient = 1, RandomBetweenTwoGradients = 2 };
    Mode UseMode = Mode::Color;
    Engine::Color Color = Engine::Color::white;
    Engine::Gradient Gradient;
    Engine::Gradient RandomGradient1;
    Engine::Gradient RandomGradient2;
};

struct GradientOrRandom {
    enum class GradientMode : int { Gradient = 0, RandomBetweenTwoGradients = 1 };
    GradientMode UseMode = GradientMode::Gradient;
    Engine::Gradient Gradient;
    Engine::Gradient RandomGradient1;
    Engine::Gradient RandomGradient2;
};

struct ParticleColorSetter {
    Engine::Ref<Engine::ParticleSystem> Particles;
    bool EditStartColor = false;
    GradientOrColorHolder StartColor;
    bool EditOverLifeTime = false;
    GradientOrRandom ColorOverLifeTime;
    bool EditBySpeed = false;
    GradientOrRandom ColorBySpeed;
    bool EditTrailsOverLifeTime = false;
    GradientOrColorHolder TrailColorOverLifeTime;
    bool EditTrailOver = false;
    GradientOrColorHolder ColorOverTrail;
};

struct LineRendererColorSetter {
    Engine::Ref<Engine::LineRenderer> Renderer;
    Engine::Gradient Gradient;
};

struct TrailsRendererColorSetter {
    Engine::Ref<Engine::TrailRenderer> Renderer;
    Engine::Gradient Gradient;
};

struct SpriteRendererColorSetter {
    Engine::Ref<Engine::SpriteRenderer> Renderer;
    Engine::Color Color = Engine::Color::white;
};

struct MeshRendererMaterialSetter {
    Engine::Ref<Engine::MeshRenderer> Renderer;
    std::shared_ptr<Engine::Material> Material;
};

struct RecolorKit {
    std::vector<ParticleColorSetter> ParticleColors;
    std::vector<LineRendererColorSetter> LineColors;
    std::vector<TrailsRendererColorSetter> TrailColors;
    std::vector<SpriteRendererColorSetter> SpriteColors;
    std::vector<MeshRendererMaterialSetter> MeshMaterials;
};

struct RecolorDictionary {
    std::string Key;
    View::RecolorKit RecolorKit;

    static bool NotNull(const std::string& key) { return !key.empty(); }
};

// The first entry of the key, or none.
const RecolorKit* FindKit(const std::vector<RecolorDictionary>& items, std::string_view key);

class ComponentRecolor : public Engine::MonoBehaviour {
public:
    std::vector<RecolorDictionary> RecolorItems;

    // Applies the kit: particles, lines, trails, sprites, then meshes; a setter whose target is gone is skipped.
    void RecolorSpells(const RecolorKit& kit);
    // True when no key occurs twice.
    static bool KeysValidator(const std::vector<RecolorDictionary>& items);
};

// The viewer: the local avatar, or the match's first player where there is none (a watcher).
std::uint32_t RecolorViewerId();

// A spell's visuals, coloured by whose side cast it: in a team battle ally or enemy, elsewhere own or not.
class AbilityColorOption : public Engine::MonoBehaviour {
public:
    Engine::Ref<ComponentRecolor> _abilityRecolor;
    std::vector<RecolorDictionary> _recolorsItems;

    static std::string RecolorKey(std::uint32_t ownerId);
    void TryRecolor(std::uint32_t ownerId);
    // Makes the "RecolorComponent" child that carries the visuals' recolour component.
    ComponentRecolor& AddRecolorComponent();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    Gameplay::Abilities::IAbilityRecolor* _spellModel = nullptr;
    Engine::Ref<Engine::Object> _spellObject;
};

// A mana regeneration point's visuals, coloured by whether its team is the viewer's.
class ManaRegenPointColorOption : public Engine::MonoBehaviour {
public:
    Engine::Ref<ComponentRecolor> _componentRecolor;
    std::vector<RecolorDictionary> _recolorsItems;

    static std::string GetRecolorKey(std::uint32_t teamId);
    void TryRecolor(std::uint32_t teamId);
    ComponentRecolor& AddRecolorComponent();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Engine::Ref<ManaRegenPoint> _manaRegenModel;
};

} // namespace View
} // namespace VT
