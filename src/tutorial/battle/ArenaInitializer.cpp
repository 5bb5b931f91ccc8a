/*
 * Brings the tutorial arena into the state of one variant and drives the ring countdown on
 * request. Start launches a coroutine that waits for server-side rings and a lava, then passes
 * Initialize the variant taken from the big state. Initialize leaves the rings disabled; the
 * ShowTimer calls enable them or set a countdown, reaching them through the link container and not
 * through ArenaInitializer.
 */
#include "tutorial/battle/ArenaInitializer.h"

#include "core/lifetime/ResetUtility.h"
#include "core/util/CollectionExtensions.h"
#include "core/util/KLogger.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/tasks/WaitUntil.h"
#include "match/arena/BaseLava.h"
#include "match/arena/RingHexSystemModel.h"
#include "match/spells/LinkContainer.h"
#include "tutorial/battle/Step.h"

#include <algorithm>

namespace VT::Tutorial {

Engine::PerWorld<std::int32_t> ArenaInitializer::_index =
    ResetUtility::Register<ArenaInitializer, std::int32_t>("Index");

VT_DESCRIBE(ArenaInitializer) {
    t.Field<&ArenaInitializer::_index>("Index").Private();
}

VT_DESCRIBE(SetArena) {}

VT_DESCRIBE(ShowTimer) {}

void ArenaInitializer::Start() {
    StartCoroutine(InitializeOnceTheArenaIsUp());
}

Engine::Task<> ArenaInitializer::InitializeOnceTheArenaIsUp() {
    // The match spawns the rings and the lava after the scene is built; the fall is the server's to make.
    const Engine::Ref<ArenaInitializer> self(this);
    // The wait holds a Ref instead of this, because the component may be destroyed between two
    // polls. A dead Ref ends the wait, and the check after co_await then skips the set-up.
    Engine::WaitUntil arenaUp([self] {
        if (!self) {
            return true;
        }
        // Rings without the server role keep the wait going, so this path does not initialize the
        // arena there.
        const RingHexSystemModel* rings =
            self->RingHexSystem ? self->RingHexSystem.Get() : RingHexSystemModel::Instance();
        return rings && rings->isServer() && (self->Lava || Engine::Object::FindObjectOfType<BaseLava>(true));
    });
    co_await arenaUp;
    if (self) {
        // No big state counts as 0. States 0 and 1 give variant 0, states 2 and 3 variant 1.
        Initialize(VariantOf(Runner::BigState().value_or(0)));
    }
}

void ArenaInitializer::Initialize(std::int32_t index) {
    const int at = std::max(index, 0);
    for (const auto* objects : {&Layouts, &Colliders}) {
        // Null entries are skipped. Nothing is switched off here, so this relies on the other
        // variants being off already.
        if (Engine::GameObject* object = ArrayExtensions::TryGetElementById(*objects, at).Get()) {
            object->SetActive(true);
        }
    }
    if (!RingHexSystem) {
        RingHexSystem = RingHexSystemModel::Instance();
    }
    if (!Lava) {
        Lava = Engine::Object::FindObjectOfType<BaseLava>(true);
    }
    if (RingHexSystemModel* rings = RingHexSystem.Get()) {
        rings->ForceSetGround(ArrayExtensions::TryGetElementById(Grounds, at));
        rings->setEnabled(false);
    } else {
        KLogger::LogError("[Tutorial] ArenaInitializer: the arena has no rings");
    }
    if (BaseLava* lava = Lava.Get()) {
        lava->Position(ArrayExtensions::TryGetElementById(Positions, at));
    } else {
        KLogger::LogError("[Tutorial] ArenaInitializer: the arena has no lava");
    }
    _initialized = true;
}

namespace {

RingHexSystemModel* LinkedRings() {
    const Gameplay::LinkContainer* links = Gameplay::LinkContainer::Instance();
    // The cast turns a null link and an object of another class alike into null, so callers need a
    // single test.
    auto* rings = links ? dynamic_cast<RingHexSystemModel*>(links->RingHexSystemModel.Get()) : nullptr;
    if (!rings) {
        KLogger::LogError("[Tutorial] ShowTimer: the scene links no rings");
    }
    return rings;
}

} // namespace

void ShowTimer::Show() {
    if (RingHexSystemModel* rings = LinkedRings()) {
        rings->Set(TimerRing, DefaultTime, DefaultTime, true);
    }
}

void ShowTimer::Show(std::int32_t time) {
    if (RingHexSystemModel* rings = LinkedRings()) {
        const auto seconds = static_cast<float>(time);
        rings->Set(TimerRing, seconds, seconds, true);
        rings->Init();
    }
}

void ShowTimer::Enable() {
    if (RingHexSystemModel* rings = LinkedRings()) {
        rings->setEnabled(true);
        rings->skipSetup = true;
    }
}

void ShowTimer::EnableWithoutSkip() {
    if (RingHexSystemModel* rings = LinkedRings()) {
        rings->setEnabled(true);
    }
}

} // namespace VT::Tutorial
