#include "devtools/loggers/Loggers.h"

#include "app/audio/AudioEvent.h"
#include "core/lifetime/DontDestroyOnLoadRegistry.h"
#include "core/lifetime/ResetUtility.h"
#include "core/util/KLogger.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"

#include <string_view>

namespace VT::DevTools {

Engine::PerWorld<Engine::Ref<EventSystemLogger>> EventSystemLogger::_instance =
    ResetUtility::Register<EventSystemLogger, Engine::Ref<EventSystemLogger>>("Instance");
Engine::PerWorld<Engine::Ref<SoundsLogger>> SoundsLogger::_instance =
    ResetUtility::Register<SoundsLogger, Engine::Ref<SoundsLogger>>("Instance");

VT_DESCRIBE(EventSystemLogger) {
    t.Field<&EventSystemLogger::_instance>("Instance").Private();
}

VT_DESCRIBE(SoundsLogger) {
    t.Field<&SoundsLogger::_instance>("Instance").Private();
    // The developer options switch it by message.
    t.Method<&SoundsLogger::Enable>("Enable");
    t.Method<&SoundsLogger::Disable>("Disable");
}

namespace {

// The first logger of its kind becomes the instance and outlives scene loads; a later one removes itself.
template <class T> bool BecomeInstance(T& logger, Engine::Ref<T>& instance, const char* kind) {
    if (instance.Get() && instance.Get() != &logger) {
        KLogger::LogError(std::string("Duplicate instance of ") + kind + " singleton!");
        Engine::Object::Destroy(&logger.gameObject());
        return false;
    }
    instance = &logger;
    Engine::Transform* parent = logger.transform().parent();
    DontDestroyOnLoadRegistry::DontDestroyOnLoad(parent ? parent->gameObject() : logger.gameObject());
    return true;
}

} // namespace

void EventSystemLogger::OnCreated() {
    BecomeInstance(*this, *_instance, "EventSystemLogger");
}

void EventSystemLogger::OnDestroyed() {
    if (Instance() == this) {
        *_instance = nullptr;
    }
}

void EventSystemLogger::ToggleLogger() {
    if (!IsActive) {
        Clear();
    }
}

void EventSystemLogger::ShowInfo(const std::string& objectName, const std::string& parentName) {
    ShowLine(SceneObjectLabel + objectName + ". Parent: " + parentName);
}

void EventSystemLogger::Update() {
    if (!IsActive) {
        return;
    }
    Engine::EventSystem* events = Engine::EventSystem::current();
    Engine::GameObject* selected = events ? events->currentSelectedGameObject() : nullptr;
    if (!selected || selected == _lastSelected.Get()) {
        return;
    }
    _lastSelected = selected;
    Engine::Transform* parent = selected->transform().parent();
    ShowInfo(selected->name(), parent ? parent->gameObject().name() : "-");
}

void SoundsLogger::OnCreated() {
    BecomeInstance(*this, *_instance, "SoundsLogger");
}

void SoundsLogger::OnDestroyed() {
    if (Instance() == this) {
        *_instance = nullptr;
    }
}

void SoundsLogger::ToggleLogger() {
    const Engine::Delegate<void(std::string)> handler{this, &SoundsLogger::ShowInfo};
    if (IsActive && !_subscribed) {
        AudioEvent::OnStart().Subscribe(handler);
        _subscribed = true;
    } else if (!IsActive) {
        if (_subscribed) {
            AudioEvent::OnStart().Unsubscribe(handler);
            _subscribed = false;
        }
        Clear();
    }
}

void InstallLoggers() {
    if (EventSystemLogger::Instance() || SoundsLogger::Instance()) {
        return;
    }
    Engine::GameObject& root = Engine::GameObject::Create("DeveloperLoggers");
    for (const char* name : {"EventSystemLogger", SoundsLogger::ObjectName}) {
        Engine::GameObject& holder = Engine::GameObject::Create(name);
        holder.transform().SetParent(&root.transform(), false);
        Engine::GameObject& panel = Engine::GameObject::Create("Text");
        panel.transform().SetParent(&holder.transform(), false);
        Engine::GameObject& background = Engine::GameObject::Create("BackGround");
        background.transform().SetParent(&holder.transform(), false);
        BaseLogger* logger = std::string_view(name) == SoundsLogger::ObjectName
                                 ? static_cast<BaseLogger*>(holder.AddComponent<SoundsLogger>())
                                 : holder.AddComponent<EventSystemLogger>();
        logger->_panelText = panel.AddComponent<Engine::Text>();
        logger->_panelTextBackGround = background.AddComponent<Engine::Text>();
    }
}

void Cheat::Awake() {
    gameObject().SetActive(false);
}

void Cheat::Update() {
    if (gameObject().activeSelf()) {
        gameObject().SetActive(false);
    }
}

} // namespace VT::DevTools
