/*
 * Feeds the text panels from three sources: EventSystemLogger polls the selected object in Update,
 * while SoundsLogger and QuestLogger receive events through delegates bound to themselves. Each
 * claims a static instance slot when created and frees it when destroyed. The install functions
 * parent a holder before adding its logger, because creation looks at the parent to choose which
 * object outlives scene loads. Two small components set the record label and keep an object
 * hidden.
 */
#include "devtools/loggers/Loggers.h"

#include "app/audio/AudioEvent.h"
#include "core/lifetime/DontDestroyOnLoadRegistry.h"
#include "core/lifetime/ResetUtility.h"
#include "core/scene/ImageSequenceRecorder.h"
#include "core/util/KLogger.h"
#include "engine/audio/AudioStarts.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "menu/quests/DailyQuestTriggerSystem.h"

#include <string>
#include <string_view>

namespace VT::DevTools {

Engine::PerWorld<Engine::Ref<EventSystemLogger>> EventSystemLogger::_instance =
    ResetUtility::Register<EventSystemLogger, Engine::Ref<EventSystemLogger>>("Instance");
Engine::PerWorld<Engine::Ref<SoundsLogger>> SoundsLogger::_instance =
    ResetUtility::Register<SoundsLogger, Engine::Ref<SoundsLogger>>("Instance");

Engine::PerWorld<Engine::Ref<QuestLogger>> QuestLogger::_instance =
    ResetUtility::Register<QuestLogger, Engine::Ref<QuestLogger>>("Instance");

VT_DESCRIBE(QuestLogger) {
    t.Field<&QuestLogger::_instance>("Instance").Private();
}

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
    // Only a different logger in the slot is a duplicate; an empty slot, or this same logger, goes
    // on to be recorded.
    if (instance.Get() && instance.Get() != &logger) {
        KLogger::LogError(std::string("Duplicate instance of ") + kind + " singleton!");
        // Removes the whole object the duplicate sits on, not just the component, and leaves the
        // slot as it was.
        Engine::Object::Destroy(&logger.gameObject());
        return false;
    }
    instance = &logger;
    // With a parent, the parent is the object kept, so a logger must already be under its root
    // when it is created.
    Engine::Transform* parent = logger.transform().parent();
    DontDestroyOnLoadRegistry::DontDestroyOnLoad(parent ? parent->gameObject() : logger.gameObject());
    return true;
}

} // namespace

void EventSystemLogger::OnCreated() {
    BecomeInstance(*this, *_instance, "EventSystemLogger");
}

void EventSystemLogger::OnDestroyed() {
    // A duplicate being destroyed fails this test, so it cannot empty the slot held by the first
    // logger.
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
    // Having no selection leaves _lastSelected alone, so selecting the same object again adds no
    // line.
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
    // Built afresh on each call; subscribing and unsubscribing match because both name the same
    // object and method.
    const Engine::Delegate<void(std::string)> handler{this, &SoundsLogger::ShowInfo};
    // The game's audio events, the emitters and the one-shots: every way a sound starts.
    Engine::Event<void(std::string)>* starts[] = {&AudioEvent::OnStart(), &Engine::AudioStarts::OfEmitters(),
                                                  &Engine::AudioStarts::OfOneShots()};
    // The flag keeps a second Enable from subscribing again, which would show each sound twice.
    if (IsActive && !_subscribed) {
        for (auto* started : starts) {
            started->Subscribe(handler);
        }
        _subscribed = true;
    } else if (!IsActive) {
        // Destruction comes through here too, since BaseLogger::OnDestroy toggles with IsActive
        // false; the events then no longer hold a delegate to this logger.
        if (_subscribed) {
            for (auto* started : starts) {
                started->Unsubscribe(handler);
            }
            _subscribed = false;
        }
        Clear();
    }
}

void QuestLogger::OnCreated() {
    BecomeInstance(*this, *_instance, "QuestLogger");
}

void QuestLogger::OnDestroyed() {
    if (Instance() == this) {
        *_instance = nullptr;
    }
    // Needed here because this class's ToggleLogger does not unsubscribe when switched off.
    Unsubscribe();
    IsActive = false;
}

namespace {
using QuestHandler = Engine::Delegate<void(const std::string&, std::int32_t, std::int32_t)>;
}

void QuestLogger::Unsubscribe() {
    MainMenu::DailyQuestTriggerSystem::OnQuestTrigger().Unsubscribe(QuestHandler{this, &QuestLogger::ShowInfo});
}

void QuestLogger::ShowInfo(const std::string& questId, std::int32_t progress, std::int32_t goal) {
    ShowLine("QuestId: " + questId + ". Progress: " + std::to_string(progress) + "/" + std::to_string(goal));
}

void QuestLogger::ToggleLogger() {
    if (IsActive) {
        // Switching off keeps the subscription, so switching on again removes it first; Enable,
        // Disable, Enable still leaves a single one.
        Unsubscribe();
        MainMenu::DailyQuestTriggerSystem::OnQuestTrigger().Subscribe(QuestHandler{this, &QuestLogger::ShowInfo});
    } else {
        Clear();
    }
}

namespace {
// Gives the logger its two text components, each on a child object of its own. Passing false to
// SetParent keeps the child's local placement instead of its world placement.
BaseLogger& AddLoggerObject(BaseLogger& logger) {
    Engine::GameObject& panel = Engine::GameObject::Create("Text");
    panel.transform().SetParent(&logger.transform(), false);
    Engine::GameObject& background = Engine::GameObject::Create("BackGround");
    background.transform().SetParent(&logger.transform(), false);
    logger._panelText = panel.AddComponent<Engine::Text>();
    logger._panelTextBackGround = background.AddComponent<Engine::Text>();
    return logger;
}
} // namespace

QuestLogger& QuestLogger::Install() {
    // A repeated call hands back the logger already installed and creates no objects.
    if (QuestLogger* existing = Instance()) {
        return *existing;
    }
    Engine::GameObject& root = Engine::GameObject::Create("DeveloperMenuLoggers");
    Engine::GameObject& holder = Engine::GameObject::Create(ObjectName);
    holder.transform().SetParent(&root.transform(), false);
    // The logger claims the instance slot during this call, and the root made above is what it
    // marks to be kept.
    auto* logger = holder.AddComponent<QuestLogger>();
    AddLoggerObject(*logger);
    return *logger;
}

void InstallLoggers() {
    // Either logger being present is enough to skip both, so a second root is not made.
    if (EventSystemLogger::Instance() || SoundsLogger::Instance()) {
        return;
    }
    Engine::GameObject& root = Engine::GameObject::Create("DeveloperLoggers");
    for (const char* name : {"EventSystemLogger", SoundsLogger::ObjectName}) {
        Engine::GameObject& holder = Engine::GameObject::Create(name);
        holder.transform().SetParent(&root.transform(), false);
        // Compared as string_view to test the characters, not the pointers. The cast gives both
        // branches the common type BaseLogger, which the conditional needs.
        AddLoggerObject(std::string_view(name) == SoundsLogger::ObjectName
                            ? static_cast<BaseLogger&>(*holder.AddComponent<SoundsLogger>())
                            : *holder.AddComponent<EventSystemLogger>());
    }
}

void RecordVideoText::OnClick() {
    const ImageSequenceRecorder* recorder = ImageSequenceRecorder::Instance();
    if (Engine::Text* label = Label.Get()) {
        // A missing recorder counts as not recording, so the label offers to start.
        label->setText(recorder && recorder->IsRecording ? StopRecord : StartRecord);
    }
}

void Cheat::Awake() {
    gameObject().SetActive(false);
}

// Hides the object again after other code has switched it on.
void Cheat::Update() {
    if (gameObject().activeSelf()) {
        gameObject().SetActive(false);
    }
}

} // namespace VT::DevTools
