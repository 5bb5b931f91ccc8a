/*
 * Keeps a per-world list of wandering creatures and passes AI calls on to each creature's Wander
 * component. Awake lists the creature and Start looks up its Wander, so a listed creature may not
 * have one yet; until then the Wander-based getters return zero and the setters do nothing. The
 * provider hands the same context to the AI graphs.
 */
#include "match/bots/creatures/WanderNPCContext.h"

#include "core/lifetime/ResetUtility.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeBuilder.h"
#include "match/bots/creatures/Wander.h"

#include <algorithm>

namespace VT {

Engine::PerWorld<std::vector<WanderNPCContext*>> WanderNPCContext::Wanderers =
    ResetUtility::Register<WanderNPCContext, std::vector<WanderNPCContext*>>("Wanderers");

VT_DESCRIBE(WanderNPCContext) {
    t.Field<&WanderNPCContext::Wanderers>("Wanderers");
}

// Listing happens here rather than in Start, and OnDestroy must undo it because the list holds raw
// pointers.
void WanderNPCContext::Awake() {
    Wanderers->push_back(this);
}

void WanderNPCContext::Start() {
    Wander = GetComponent<VT::Wander>();
}

void WanderNPCContext::OnDestroy() {
    std::erase(*Wanderers, this);
}

float WanderNPCContext::Speed() const {
    return Wander ? Wander->MoveSpeed() : 0.0F;
}

void WanderNPCContext::SetSpeed(float speed) {
    if (Wander) {
        Wander->SetSpeed(speed);
    }
}

Engine::Vector3 WanderNPCContext::Destination() const {
    return Wander ? Wander->Destination() : Engine::Vector3::zero;
}

float WanderNPCContext::GetIdleTime() const {
    return Wander ? Wander->IdleTime() : 0.0F;
}

void WanderNPCContext::SetDestination(const Engine::Vector3& point) {
    if (Wander) {
        Wander->SetDestination(point);
    }
}

void WanderNPCContext::Idle(const Engine::Vector3& point) {
    if (Wander) {
        Wander->Idle(point);
    }
}

void WanderNPCContext::SetTrigger(const std::string& name) {
    if (Wander) {
        Wander->SetTrigger(name);
    }
}

void WanderNPCContext::Warp(const Engine::Vector3& point, float delay) {
    if (Wander) {
        Wander->Warp(point, delay);
    }
}

// Read from the creature's own transform, so it works even without a Wander.
Engine::Vector3 WanderNPCContext::Position() const {
    return transform().position();
}

void WanderNPCContextProvider::Start() {
    _wanderNPCContext = GetComponent<WanderNPCContext>();
}

// Empty until Start has run; the graph id plays no part.
Engine::IAIContext* WanderNPCContextProvider::GetContext(const Engine::Uuid& /*graphId*/) {
    return _wanderNPCContext.Get();
}

} // namespace VT
