/*
 * Keeps one container per world: Awake claims the slot and OnDestroy frees it.
 */
#include "match/spells/LinkContainer.h"

#include "core/lifetime/ResetUtility.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/TypeBuilder.h"

namespace VT::Gameplay {

Engine::PerWorld<Engine::Ref<LinkContainer>> LinkContainer::_instance =
    ResetUtility::Register<LinkContainer, Engine::Ref<LinkContainer>>("Instance");

VT_DESCRIBE(LinkContainer) {
    t.Field<&LinkContainer::_instance>("Instance").Private();
}

void LinkContainer::Awake() {
    // A second container destroys its whole object and leaves the first in place.
    if (LinkContainer* existing = Instance(); existing && existing != this) {
        Engine::Object::Destroy(&gameObject());
        return;
    }
    *_instance = this;
}

void LinkContainer::OnDestroy() {
    // A refused duplicate does not clear the live container's slot.
    if (Instance() == this) {
        *_instance = nullptr;
    }
}

} // namespace VT::Gameplay
