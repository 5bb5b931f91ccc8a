/*
 * Attaches the mark component to arena zones and publishes the marked object through a shared
 * reference. MarkArenaZone covers both the zone in the scene and the template for later ones;
 * Awake then sets the reference and OnDestroy clears it.
 */
#include "tutorial/battle/Lava.h"

#include "core/lifetime/ResetUtility.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/ObjectTemplateSteps.h"
#include "engine/core/ObjectTemplates.h"
#include "engine/reflect/TypeBuilder.h"
#include "match/arena/ArenaZone.h"
#include "match/arena/BaseLava.h"

namespace VT::Tutorial {

Engine::PerWorld<Engine::Ref<Engine::GameObject>> Lava::_instance =
    ResetUtility::Register<Lava, Engine::Ref<Engine::GameObject>>("Instance");

VT_DESCRIBE(Lava) {
    t.Field<&Lava::_instance>("Instance").Private();
}

namespace {

// Checks first, so marking the same zone again does not add a second component.
void MarkZone(Engine::GameObject& zone) {
    if (!zone.GetComponent<Lava>()) {
        zone.AddComponent<Lava>();
    }
}

} // namespace

void Lava::MarkArenaZone() {
    // Inactive zones too: the mark is what brings a hidden one back.
    if (auto* zone = Engine::Object::FindObjectOfType<BaseLava>(true)) {
        MarkZone(zone->gameObject());
    }
    // Without a registered template there is nothing to extend, and only the zone found above gets
    // the mark.
    if (Engine::ObjectTemplates::Contains(ArenaZone::Template)) {
        Engine::ExtendObjectTemplate(ArenaZone::Template, [](Engine::GameObject& root) { MarkZone(root); });
    }
}

void Lava::Awake() {
    *_instance = &gameObject();
}

void Lava::OnDestroy() {
    // Clears the reference only if it still points here: a newer zone may have published itself
    // before this one was destroyed, and its entry must stay.
    if (Instance() == &gameObject()) {
        *_instance = nullptr;
    }
}

} // namespace VT::Tutorial
