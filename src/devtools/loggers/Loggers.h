#pragma once

#include "devtools/loggers/BaseLogger.h"
#include "engine/core/Ref.h"
#include "engine/perworld/PerWorld.h"
#include "engine/reflect/Reflect.h"

#include <cstdint>
#include <string>

namespace Engine {
class GameObject;
class Text;
} // namespace Engine

namespace VT::DevTools {

// The interface's selected object, each time it changes, while switched on.
class EventSystemLogger : public BaseLogger {
    VT_REFLECTABLE(EventSystemLogger);

public:
    static constexpr const char* SceneObjectLabel = "Selected: ";

    static EventSystemLogger* Instance() { return _instance->Get(); }

    void ShowInfo(const std::string& objectName, const std::string& parentName);
    void ShowInfo(const std::string& text) { ShowLine(text); }

protected:
    void Update() override;
    void OnCreated() override;
    void OnDestroyed() override;
    void ToggleLogger() override;

private:
    static Engine::PerWorld<Engine::Ref<EventSystemLogger>> _instance;
    Engine::Ref<Engine::GameObject> _lastSelected;
};

// The path of every audio event that starts, while switched on.
class SoundsLogger : public BaseLogger {
    VT_REFLECTABLE(SoundsLogger);

public:
    // The scene object the developer options panel looks for.
    static constexpr const char* ObjectName = "SoundsLogger";

    static SoundsLogger* Instance() { return _instance->Get(); }

    void ShowInfo(std::string path) { ShowLine(path); }

protected:
    void OnCreated() override;
    void OnDestroyed() override;
    void ToggleLogger() override;

private:
    static Engine::PerWorld<Engine::Ref<SoundsLogger>> _instance;
    bool _subscribed = false;
};

// Daily quest progress as the quest triggers report it. It stays subscribed while switched off, so lines keep
// arriving; switching it off clears what is shown.
class QuestLogger : public BaseLogger {
    VT_REFLECTABLE(QuestLogger);

public:
    static constexpr const char* ObjectName = "QuestLogger";
    static QuestLogger* Instance() { return _instance->Get(); }
    void ShowInfo(const std::string& questId, std::int32_t progress, std::int32_t goal);
    // On the developer menu, once: under a root of its own that outlives scene loads.
    static QuestLogger& Install();

protected:
    void OnCreated() override;
    void OnDestroyed() override;
    void ToggleLogger() override;

private:
    void Unsubscribe();

    static Engine::PerWorld<Engine::Ref<QuestLogger>> _instance;
};

// A logger that shows nothing.
class AnalyticLogger : public BaseLogger {
public:
    // Nothing makes one the instance.
    static AnalyticLogger* Instance() { return nullptr; }

protected:
    void OnCreated() override {}
    void OnDestroyed() override {}
    void ToggleLogger() override {}
};

// The record button's label: what pressing it next does to the screen-frame recorder.
class RecordVideoText : public Engine::MonoBehaviour {
public:
    std::string StopRecord = "Stop Record";
    std::string StartRecord = "Start Record";
    Engine::Ref<Engine::Text> Label;
    void OnClick();
};

// The music system's sound debugger slot; nothing sets the instance or reads the switch.
class SoundDebugger : public Engine::MonoBehaviour {
public:
    bool Active = false;
    static SoundDebugger* Instance() { return nullptr; }
};

// Keeps the object it sits on hidden.
class Cheat : public Engine::MonoBehaviour {
protected:
    void Awake() override;
    void Update() override;
};

} // namespace VT::DevTools

namespace VT::DevTools {

// The developer overlays of a device, made once and kept across scene loads: the interface and sounds
// loggers (switched off) under one root, each on an object of its own name.
void InstallLoggers();

} // namespace VT::DevTools
