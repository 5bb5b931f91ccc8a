#include "core/commands/WaitAndInstantiateTemplateIntoSelf.h"

#include "core/commands/YieldUtils.h"
#include "core/scene/TemplatePath.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace VT::Model {

void WaitAndInstantiateTemplateIntoSelf::Start() {
    StartCoroutine(WaitAndInstantiate());
}

Engine::Task<> WaitAndInstantiateTemplateIntoSelf::WaitAndInstantiate() {
    co_await YieldUtils::WaitForSeconds(WaitTime);
    TemplatePath load{WayToTemplate, {}};
    co_await load.LoadTemplateRoutine();
    if (!load.Template.empty()) {
        Engine::Object::Instantiate(load.Template, &transform(), true);
    }
}

} // namespace VT::Model
