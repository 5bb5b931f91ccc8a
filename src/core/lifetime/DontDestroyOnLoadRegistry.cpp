/*
 * Keeps a per-world list of root objects that outlive scene loads and destroys them together on
 * demand. Entries whose object has gone read as null and stay listed until the list is emptied, so
 * counting and destruction pass over them.
 */
#include "core/lifetime/DontDestroyOnLoadRegistry.h"

#include "core/lifetime/ResetUtility.h"
#include "core/util/KLogger.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeBuilder.h"

#include <algorithm>
#include <exception>

namespace VT {

using Objects = std::vector<Engine::Ref<Engine::GameObject>>;

Engine::PerWorld<Objects> DontDestroyOnLoadRegistry::_objects =
    ResetUtility::Register<DontDestroyOnLoadRegistry, Objects>("_objects", [] { return Objects{}; });

VT_DESCRIBE(DontDestroyOnLoadRegistry) {
    // A reset looks the member up by this name, which must match the one given to Register; a
    // member it cannot find is skipped without a message.
    VT_FIELD(_objects).Private();
}

void DontDestroyOnLoadRegistry::DontDestroyOnLoad(Engine::GameObject& target) {
    // Two objects of one hierarchy share a root and so give a single entry.
    Engine::GameObject& root = target.transform().root().gameObject();
    if (Contains(root)) {
        return;
    }
    _objects->emplace_back(&root);
    Engine::Object::DontDestroyOnLoad(&root);
}

void DontDestroyOnLoadRegistry::DestroyAll() {
    // Destruction handlers may record new objects; those stay for the next reset.
    const Objects snapshot = std::move(_objects.Get());
    // Emptied before the first destruction, so whatever the handlers record goes into a list the
    // loop below is not walking.
    _objects->clear();
    for (const auto& entry : snapshot) {
        Engine::GameObject* object = entry.Get();
        if (!object) {
            continue;
        }
        try {
            Engine::Object::DestroyImmediate(object);
        } catch (const std::exception& e) {
            KLogger::LogError(std::string("[DonDestroyOnLoad Registry] - ") + e.what());
        } catch (...) {
            KLogger::LogError("[DonDestroyOnLoad Registry] - " + KLogger::ExceptionText(std::current_exception()));
        }
    }
}

std::size_t DontDestroyOnLoadRegistry::Count() {
    return static_cast<std::size_t>(
        std::count_if(_objects->begin(), _objects->end(), [](const auto& entry) { return entry.Get() != nullptr; }));
}

bool DontDestroyOnLoadRegistry::Contains(const Engine::GameObject& root) {
    return std::any_of(_objects->begin(), _objects->end(), [&](const auto& entry) { return entry.Get() == &root; });
}

} // namespace VT
