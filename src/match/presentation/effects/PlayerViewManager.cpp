/*
 * Builds the avatar's effect objects from templates and ties them to the avatar's match events.
 * Awake creates three child objects and looks up the components that the templates put there;
 * Start then finds the avatar's damage agent and mana, hands them to those components and calls
 * Bind. From then on a heal, a mana change or an animation trigger ends in PlayerVFXSystem::Invoke
 * with a string id. Unbind takes the subscriptions back and runs at the latest when the manager is
 * destroyed.
 */
#include "match/presentation/effects/PlayerViewManager.h"

#include "data/records/CardServerData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/reflect/Reflect.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "match/arena/ManaBehaviour.h"
#include "match/combat/ModifiersBehaviour.h"
#include "match/presentation/effects/ImpactEffect.h"
#include "match/presentation/effects/ModifierView.h"
#include "match/presentation/effects/PlayerCircles.h"
#include "match/presentation/effects/PlayerVFXSystem.h"
#include "match/presentation/effects/SuperIdleParticle.h"
#include "match/session/Player.h"
#include "match/session/damage/DamageAgent.h"

#include <memory>
#include <string>

namespace VT {
namespace {

// A one-time effect, played when asked.
Engine::ParticleSystem* AddEffect(Engine::GameObject& object) {
    auto* particles = object.AddComponent<Engine::ParticleSystem>();
    // With playOnAwake off, switching the finished object on does not start the effect; with loop
    // off, a single Play runs out by itself.
    particles->main().playOnAwake = false;
    particles->main().loop = false;
    return particles;
}

// A child with a particle system; the action that plays it.
std::function<void()> ParticleChild(Engine::GameObject& parent, const std::string& name) {
    Engine::GameObject& child = Engine::GameObject::Create(name);
    child.transform().SetParent(&parent.transform(), false);
    Engine::Ref<Engine::ParticleSystem> particles = AddEffect(child);
    // The action holds a Ref and not a raw pointer, because it is stored in the event list and may
    // be called after the child has been destroyed; it then does nothing.
    return [particles] {
        if (Engine::ParticleSystem* live = particles.Get()) {
            live->Play();
        }
    };
}

} // namespace

void BuildAvatarEffects(Engine::GameObject& root) {
    auto* vfx = root.AddComponent<PlayerVFXSystem>();
    // The id serves both as the event's key and as the child's name. These are the ids that the
    // manager fires itself; any other id that arrives through the trigger handler finds no entry
    // in this template and is ignored.
    for (const std::string_view id :
         {PlayerViewManager::ForceManaIncreaseId, PlayerViewManager::ManaRegenChangeId, PlayerViewManager::HealId}) {
        vfx->_events.push_back({std::string(id), {ParticleChild(root, std::string(id))}});
    }
    Engine::GameObject& trails = Engine::GameObject::Create("Trails");
    trails.transform().SetParent(&root.transform(), false);
    auto* trail = trails.AddComponent<PlayerTrail>();
    // Pairs a child name with the address of the field it fills, so both trail systems are built
    // by the same steps.
    for (auto [name, slot] : {std::pair{"FireTrail", &trail->FireTrail}, std::pair{"Trail", &trail->Trail}}) {
        Engine::GameObject& system = Engine::GameObject::Create(name);
        system.transform().SetParent(&trails.transform(), false);
        *slot = AddEffect(system);
    }
    Engine::GameObject& idle = Engine::GameObject::Create("SuperIdle");
    idle.transform().SetParent(&root.transform(), false);
    idle.AddComponent<SuperIdleParticle>();
}

void BuildAvatarImpacts(Engine::GameObject& root) {
    auto* impacts = root.AddComponent<ImpactEffectOperator>();
    // Melee is no weapon card's effect kind here but an id of its own, so it is put in by hand.
    // The other ids are read from the enum's reflected names, which gives a newly added kind its
    // impact object without a change in this function. If the enum has no reflection data, melee
    // is the sole impact.
    std::vector<std::string> ids{std::string(ImpactEffectOperator::MeleeId)};
    if (const Engine::EnumInfo* kinds = Engine::TypeOf<DataContainers::WeaponCardServerData::ImpactEffects>().Enum()) {
        for (const Engine::EnumInfo::Entry& entry : kinds->Entries()) {
            if (entry.Name != "None") {
                ids.push_back(entry.Name);
            }
        }
    }
    // The id "Ice", for example, makes a child named "IceImpact" whose _id is "Ice". The lookup
    // goes by _id, so the names in the enum are part of the contract.
    for (const std::string& id : ids) {
        Engine::GameObject& effect = Engine::GameObject::Create(id + "Impact");
        effect.transform().SetParent(&root.transform(), false);
        AddEffect(effect);
        auto* impact = effect.AddComponent<ImpactEffect>();
        impact->_id = id;
        // Melee alone gets a second part for critical hits. It starts switched off and is handed
        // to the impact, which decides when to show it.
        if (id == ImpactEffectOperator::MeleeId) {
            Engine::GameObject& critical = Engine::GameObject::Create("Critical");
            critical.transform().SetParent(&effect.transform(), false);
            AddEffect(critical);
            critical.SetActive(false);
            impact->_additionalEffect = &critical;
        }
        impacts->_impactEffects.emplace_back(impact);
    }
}

void BuildAvatarModifierViews(Engine::GameObject& root) {
    auto* controller = root.AddComponent<ModifierViewController>();
    controller->ViewEffectRoot = &root;
    // A particle view for the statuses that show on the body.
    for (const char* id : {"300009", "300013", "300033", "300034"}) {
        Engine::GameObject& object = Engine::GameObject::Create(std::string("ModifierView_") + id);
        object.transform().SetParent(&root.transform(), false);
        Engine::ParticleSystem* particles = AddEffect(object);
        auto* view = object.AddComponent<ModifierView>();
        view->Id = id;
        // Both actions below copy this Ref, so they stay callable after the particle object is
        // gone.
        Engine::Ref<Engine::ParticleSystem> live = particles;
        view->EventList.push_back({std::string(ModifierView::ActivateEvent), [live] {
                                       if (live) {
                                           live->Play();
                                       }
                                   }});
        view->EventList.push_back({std::string(ModifierView::DeactivateEvent), [live] {
                                       if (live) {
                                           live->Stop();
                                       }
                                   }});
    }
    // The stasis: the ice block.
    Engine::GameObject& stasis = Engine::GameObject::Create("ModifierView_300057");
    // Two components share this object: the ModifierView matches the id and receives the events,
    // and the StasisModifierView works the ice block. The block starts inactive, so nothing shows
    // until the activate event calls Activate(true).
    stasis.transform().SetParent(&root.transform(), false);
    Engine::GameObject& ice = Engine::GameObject::Create("IceBlock");
    ice.transform().SetParent(&stasis.transform(), false);
    ice.AddComponent<Engine::MeshRenderer>()->setSharedMaterial(std::make_shared<Engine::Material>("Ice", "IceBlock"));
    ice.SetActive(false);
    auto* view = stasis.AddComponent<ModifierView>();
    view->Id = "300057";
    auto* block = stasis.AddComponent<StasisModifierView>();
    block->_iceBlock = &ice;
    Engine::Ref<StasisModifierView> frozen = block;
    view->EventList.push_back({std::string(ModifierView::ActivateEvent), [frozen] {
                                   if (frozen) {
                                       frozen->Activate(true);
                                   }
                               }});
    view->EventList.push_back({std::string(ModifierView::DeactivateEvent), [frozen] {
                                   if (frozen) {
                                       frozen->Activate(false);
                                   }
                               }});
}

// The player and the handler are set after the component has been added, when Awake may already
// have run. Awake must therefore not read these two fields; Start and Bind do.
void AddAvatarView(Engine::GameObject& avatar, Engine::GameObject& model) {
    auto* handler = avatar.AddComponent<ViewTriggerHandler>();
    auto* manager = model.AddComponent<PlayerViewManager>();
    manager->_player = avatar.GetComponent<Player>();
    manager->_triggerHandler = handler;
}

// Keeps the object inactive while the template fills it, so that its components wake with their
// fields already set. PlayerVFXSystem shows why: it reads _events in Awake, and on an active
// object it would wake inside AddComponent with an empty list and never learn an id.
Engine::GameObject& PlayerViewManager::Instantiate(const Template& build, const char* name) {
    Engine::GameObject& object = Engine::GameObject::Create(name);
    object.SetActive(false);
    object.transform().SetParent(&transform(), false);
    if (build) {
        build(object);
    }
    object.SetActive(true);
    return object;
}

// Fills in the built-in templates just where none was set, so a replacement must be in place
// before this runs. A replacement need not add the expected component: the Ref is then empty and
// the later steps skip it.
void PlayerViewManager::Awake() {
    if (!EffectsTemplate) {
        EffectsTemplate = BuildAvatarEffects;
    }
    if (!ImpactsTemplate) {
        ImpactsTemplate = BuildAvatarImpacts;
    }
    if (!ModifierViewsTemplate) {
        ModifierViewsTemplate = BuildAvatarModifierViews;
    }
    _vfxPlayer = Instantiate(EffectsTemplate, "Effects").GetComponent<PlayerVFXSystem>();
    _impacts = Instantiate(ImpactsTemplate, "Impacts").GetComponent<ImpactEffectOperator>();
    _modifiersView = Instantiate(ModifierViewsTemplate, "ModifierViews").GetComponent<ModifierViewController>();
    if (_vfxPlayer) {
        // Trail and idle particle live on children of the effects object, so they can be looked up
        // only after it is built. The argument true includes inactive children.
        _trail = _vfxPlayer->GetComponentInChildren<PlayerTrail>(true);
        _idleParticle = _vfxPlayer->GetComponentInChildren<SuperIdleParticle>(true);
    }
}

// Without a player it returns before Bind, so nothing is subscribed.
void PlayerViewManager::Start() {
    Player* player = _player.Get();
    if (!player) {
        return;
    }
    // The player holds these parts under more general types. If a part is missing or of another
    // type, the cast gives null and Bind leaves out its events.
    _agent = dynamic_cast<Gameplay::Model::DamageAgent*>(player->DamageAgent.Get());
    _mana = dynamic_cast<ManaBehaviour*>(player->ManaBehaviour.Get());
    if (PlayerTrail* trail = _trail.Get()) {
        trail->SetPlayer(*player);
    }
    if (SuperIdleParticle* idle = _idleParticle.Get()) {
        idle->SetPlayer(*player);
    }
    if (ImpactEffectOperator* impacts = _impacts.Get()) {
        impacts->Initialize(_agent.Get());
    }
    if (ModifierViewController* views = _modifiersView.Get()) {
        views->InitiliazeViews(dynamic_cast<Gameplay::Model::ModifiersBehaviour*>(player->ModifiersBehaviour.Get()));
    }
    Bind();
}

// Connects the events once; the flag keeps a repeated call from subscribing the same handlers
// again. It relies on the agent and mana found in Start: called earlier, it would find both empty,
// yet set the flag, and the call in Start would then return without subscribing them.
void PlayerViewManager::Bind() {
    if (_bound) {
        return;
    }
    _bound = true;
    // Trigger ids go straight from the handler to the effects object and do not pass through this
    // manager.
    if (ViewTriggerHandler* handler = _triggerHandler.Get(); handler && _vfxPlayer) {
        handler->OnTriggerActivate.Subscribe({_vfxPlayer.Get(), &PlayerVFXSystem::Invoke});
    }
    if (Gameplay::Model::DamageAgent* agent = _agent.Get()) {
        agent->OnHealReceived.Subscribe({this, &PlayerViewManager::OnHealReceived});
    }
    if (ManaBehaviour* mana = _mana.Get()) {
        mana->OnManaRegenChange.Subscribe({this, &PlayerViewManager::OnManaRegenChange});
        mana->OnForceManaIncrease.Subscribe({this, &PlayerViewManager::OnForceManaIncrease});
    }
}

// Mirrors Bind pair by pair, so a subscription added there needs its counterpart here. The sources
// are checked again because they can be destroyed before the manager. Clearing the flag lets a
// later Bind connect anew.
void PlayerViewManager::Unbind() {
    if (!_bound) {
        return;
    }
    _bound = false;
    if (ViewTriggerHandler* handler = _triggerHandler.Get(); handler && _vfxPlayer) {
        handler->OnTriggerActivate.Unsubscribe({_vfxPlayer.Get(), &PlayerVFXSystem::Invoke});
    }
    if (Gameplay::Model::DamageAgent* agent = _agent.Get()) {
        agent->OnHealReceived.Unsubscribe({this, &PlayerViewManager::OnHealReceived});
    }
    if (ManaBehaviour* mana = _mana.Get()) {
        mana->OnManaRegenChange.Unsubscribe({this, &PlayerViewManager::OnManaRegenChange});
        mana->OnForceManaIncrease.Unsubscribe({this, &PlayerViewManager::OnForceManaIncrease});
    }
}

// The subscriptions point at this object, so they have to be withdrawn before it goes.
void PlayerViewManager::OnDestroy() {
    Unbind();
}

void PlayerViewManager::Fire(std::string_view id) {
    if (PlayerVFXSystem* vfx = _vfxPlayer.Get()) {
        vfx->Invoke(std::string(id));
    }
}

// Heals with another reason, such as a spell's "200015", pass without an effect.
void PlayerViewManager::OnHealReceived(Gameplay::Model::HealData data) {
    if (data.HealReasonId == HealthPackReasonId) {
        Fire(HealId);
    }
}

// The rate is ignored: a rise and a drop fire the same effect.
void PlayerViewManager::OnManaRegenChange(float /*rate*/) {
    Fire(ManaRegenChangeId);
}

void PlayerViewManager::OnForceManaIncrease() {
    Fire(ForceManaIncreaseId);
}

} // namespace VT
