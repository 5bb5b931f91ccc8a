/*
 * Recolours spells and mana regeneration points by whose side they are on, as seen by the player
 * at this peer. A spell or point raises its recolour event with an owner or team id; the matching
 * option turns that id into one of four keys, looks up the kit stored under it and has the
 * ComponentRecolor apply it. The kits are taken from that component when the option starts up, and
 * the event handlers are removed again on destruction.
 */
#include "match/presentation/effects/ComponentRecolor.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Renderer.h"
#include "match/arena/ManaRegenPoint.h"
#include "data/records/GameModeType.h"
#include "match/session/GameSession.h"
#include "match/session/SessionAvatar.h"
#include "match/session/SessionPlayers.h"
#include "match/session/Team.h"
#include "match/spells/AbilityModel.h"

#include <set>

namespace VT::View {

namespace {

// The integer range excludes its upper end, so the draw is 0 or 1 and both gradients are equally
// likely. The result refers to one of the arguments and must be used while they live.
const Engine::Gradient& EitherGradient(const Engine::Gradient& first, const Engine::Gradient& second) {
    return Engine::Random::Range(0, 2) == 0 ? first : second;
}

// A mode outside the enumeration leaves the part as it was.
void Apply(const GradientOrColorHolder& holder, Engine::MinMaxGradient& target) {
    switch (holder.UseMode) {
    case GradientOrColorHolder::Mode::Color:
        target = Engine::MinMaxGradient(holder.Color);
        break;
    case GradientOrColorHolder::Mode::Gradient:
        target = Engine::MinMaxGradient(holder.Gradient);
        break;
    case GradientOrColorHolder::Mode::RandomBetweenTwoGradients:
        target = Engine::MinMaxGradient(EitherGradient(holder.RandomGradient1, holder.RandomGradient2));
        break;
    }
}

// The counterpart for parts that take no plain colour. The random choice is made once per call, so
// the whole part gets one of the two gradients until the next recolouring.
void Apply(const GradientOrRandom& holder, Engine::MinMaxGradient& target) {
    switch (holder.UseMode) {
    case GradientOrRandom::GradientMode::Gradient:
        target = Engine::MinMaxGradient(holder.Gradient);
        break;
    case GradientOrRandom::GradientMode::RandomBetweenTwoGradients:
        target = Engine::MinMaxGradient(EitherGradient(holder.RandomGradient1, holder.RandomGradient2));
        break;
    }
}

// The editor's set-up step: a "RecolorComponent" child carrying a new recolour component.
ComponentRecolor& AddRecolorChild(Engine::Component& owner) {
    Engine::GameObject& child = Engine::GameObject::Create("RecolorComponent");
    child.transform().SetParent(&owner.transform(), false);
    return *child.AddComponent<ComponentRecolor>();
}

// Without a session this is false, so the callers fall back to the duel keys.
bool IsTeamBattle() {
    GameSession* session = GameSession::Instance();
    return session && GameModeType::IsTeamBattle(session->LocalGameModeType.Get());
}

} // namespace

// Null when the key is absent. With duplicate keys the first entry wins. The pointer leads into
// the list, so it is valid only while the list is neither changed nor destroyed.
const RecolorKit* FindKit(const std::vector<RecolorDictionary>& items, std::string_view key) {
    for (const RecolorDictionary& item : items) {
        if (item.Key == key) {
            return &item.RecolorKit;
        }
    }
    return nullptr;
}

// Applies every list of the kit in turn. An entry whose target is unset or gone is skipped, and
// the remaining ones still take effect.
void ComponentRecolor::RecolorSpells(const RecolorKit& kit) {
    for (const ParticleColorSetter& setter : kit.ParticleColors) {
        Engine::ParticleSystem* particles = setter.Particles.Get();
        if (!particles) {
            continue;
        }
        // Each part of a particle system has its own switch; where it is off, the existing colour
        // stays.
        if (setter.EditStartColor) {
            Apply(setter.StartColor, particles->main().startColor);
        }
        if (setter.EditOverLifeTime) {
            Apply(setter.ColorOverLifeTime, particles->colorOverLifetime().color);
        }
        if (setter.EditBySpeed) {
            Apply(setter.ColorBySpeed, particles->colorBySpeed().color);
        }
        if (setter.EditTrailsOverLifeTime) {
            Apply(setter.TrailColorOverLifeTime, particles->trails().colorOverLifetime);
        }
        if (setter.EditTrailOver) {
            Apply(setter.ColorOverTrail, particles->trails().colorOverTrail);
        }
    }
    for (const LineRendererColorSetter& setter : kit.LineColors) {
        if (Engine::LineRenderer* line = setter.Renderer.Get()) {
            line->setColorGradient(setter.Gradient);
        }
    }
    for (const TrailsRendererColorSetter& setter : kit.TrailColors) {
        if (Engine::TrailRenderer* trail = setter.Renderer.Get()) {
            trail->setColorGradient(setter.Gradient);
        }
    }
    for (const SpriteRendererColorSetter& setter : kit.SpriteColors) {
        if (Engine::SpriteRenderer* sprite = setter.Renderer.Get()) {
            sprite->setColor(setter.Color);
        }
    }
    for (const MeshRendererMaterialSetter& setter : kit.MeshMaterials) {
        if (Engine::MeshRenderer* mesh = setter.Renderer.Get()) {
            mesh->setSharedMaterial(setter.Material);
        }
    }
}

// Stops at the first repeated key; an empty list passes. Repeats matter because FindKit would
// never reach the second entry.
bool ComponentRecolor::KeysValidator(const std::vector<RecolorDictionary>& items) {
    std::set<std::string_view> seen;
    for (const RecolorDictionary& item : items) {
        if (!seen.insert(item.Key).second) {
            return false;
        }
    }
    return true;
}

// Whose eyes the colours are meant for: the local avatar, or on a peer without one the first
// player of the session, so that a spectator sees that player's side as its own. It is 0 when
// there is nobody to stand in.
std::uint32_t RecolorViewerId() {
    if (SessionAvatar* mine = SessionAvatar::My()) {
        return mine->AsNetId();
    }
    GameSession* session = GameSession::Instance();
    if (!session) {
        return 0;
    }
    const ISessionPlayers::Avatars& players = session->SessionPlayers().AllPlayers();
    return players.empty() || !players.front() ? 0 : players.front()->AsNetId();
}

// ---- spells ----

std::string AbilityColorOption::RecolorKey(std::uint32_t ownerId) {
    const std::uint32_t viewer = RecolorViewerId();
    // The mode decides how sides are compared. For viewer 7 and a spell owned by teammate 9, a
    // team battle gives "TeamAlly"; outside team battles the ids must be equal, so the same pair
    // gives "DuelEnemy".
    if (IsTeamBattle()) {
        return Team::Same(viewer, ownerId) ? "TeamAlly" : "TeamEnemy";
    }
    return viewer == ownerId ? "DuelYou" : "DuelEnemy";
}

// Called by the spell with its owner's id. Without a recolour component or a kit for the key, the
// spell keeps its colours.
void AbilityColorOption::TryRecolor(std::uint32_t ownerId) {
    ComponentRecolor* recolor = _abilityRecolor.Get();
    if (const RecolorKit* kit = recolor ? FindKit(_recolorsItems, RecolorKey(ownerId)) : nullptr) {
        recolor->RecolorSpells(*kit);
    }
}

ComponentRecolor& AbilityColorOption::AddRecolorComponent() {
    ComponentRecolor& recolor = AddRecolorChild(*this);
    _abilityRecolor = &recolor;
    return recolor;
}

void AbilityColorOption::Start() {
    // The kits are taken once, here, and TryRecolor reads this list from then on.
    if (ComponentRecolor* recolor = _abilityRecolor.Get()) {
        _recolorsItems = recolor->RecolorItems;
    }
    // The spell's model on the same object: a spell, or one of its pooled projectiles.
    for (Engine::Component* component : GetComponents<Engine::Component>()) {
        // The first component that implements the interface is used and the search ends there, so
        // the handler is added to one model only.
        if (auto* spell = dynamic_cast<Gameplay::Abilities::IAbilityRecolor*>(component)) {
            _spellModel = spell;
            _spellObject = component;
            spell->AddRecolorHandler({this, &AbilityColorOption::TryRecolor});
            break;
        }
    }
}

void AbilityColorOption::OnDestroy() {
    // Both are set together in Start, so neither is set when no model was found and there is
    // nothing to remove.
    if (_spellModel && _spellObject) {
        _spellModel->RemoveRecolorHandler({this, &AbilityColorOption::TryRecolor});
    }
}

// ---- mana regeneration points ----

std::string ManaRegenPointColorOption::GetRecolorKey(std::uint32_t teamId) {
    // A point belongs to a team, not to a player, so the viewer's id is turned into a team first.
    // If the viewer is on team 2, a point of team 2 gives "TeamAlly" in a team battle and
    // "DuelYou" otherwise.
    const bool own = Team::ByPlayer(RecolorViewerId()) == teamId;
    if (IsTeamBattle()) {
        return own ? "TeamAlly" : "TeamEnemy";
    }
    return own ? "DuelYou" : "DuelEnemy";
}

void ManaRegenPointColorOption::TryRecolor(std::uint32_t teamId) {
    ComponentRecolor* recolor = _componentRecolor.Get();
    if (const RecolorKit* kit = recolor ? FindKit(_recolorsItems, GetRecolorKey(teamId)) : nullptr) {
        recolor->RecolorSpells(*kit);
    }
}

ComponentRecolor& ManaRegenPointColorOption::AddRecolorComponent() {
    ComponentRecolor& recolor = AddRecolorChild(*this);
    _componentRecolor = &recolor;
    return recolor;
}

void ManaRegenPointColorOption::Awake() {
    // A component that was assigned beforehand is kept; otherwise the children are searched,
    // inactive ones included. This comes before the kits are read, since they come from whatever
    // is found.
    if (!_componentRecolor) {
        _componentRecolor = GetComponentInChildren<ComponentRecolor>(true);
    }
    if (ComponentRecolor* recolor = _componentRecolor.Get()) {
        _recolorsItems = recolor->RecolorItems;
    }
    // Without a point on the same object nothing is subscribed, and the option stays idle.
    if (auto* point = GetComponent<ManaRegenPoint>()) {
        _manaRegenModel = point;
        point->OnRecolorPoint.Subscribe({this, &ManaRegenPointColorOption::TryRecolor});
    }
}

void ManaRegenPointColorOption::OnDestroy() {
    // The point may have been destroyed first, in which case there is nothing to unsubscribe from.
    if (ManaRegenPoint* point = _manaRegenModel.Get()) {
        point->OnRecolorPoint.Unsubscribe({this, &ManaRegenPointColorOption::TryRecolor});
    }
}

} // namespace VT::View
