#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/tasks/Task.h"

#include <map>
#include <string>
#include <vector>

namespace Engine {
class GameObject;
class InputField;
class Text;
} // namespace Engine

namespace VT {

class ASyncTransform;

// A nickname field for every player of the match, by colour slot within the player's team side; editing one
// renames the player where the match server runs.
class NicknamesController : public Engine::MonoBehaviour {
public:
    std::vector<Engine::Ref<Engine::InputField>> _nicknamesTeam1;
    std::vector<Engine::Ref<Engine::InputField>> _nicknamesTeam2;

protected:
    void Start() override;

private:
    Engine::Task<> FillWhenStarted();
};

// Names the quality level once it has changed; shown only while the developer panel is.
class QualityLevelDisplay : public Engine::MonoBehaviour {
public:
    static constexpr float CheckSeconds = 1.0F;
    static constexpr const char* Prefix = "Quality Level: ";

    Engine::Ref<Engine::Text> Label;
    Engine::Ref<Engine::GameObject> Cheats;
    std::map<int, std::string> LevelNames{{0, "Low"}, {1, "Medium"}, {2, "High"}};

    void OnCheatsToggled();

protected:
    void Start() override;

private:
    Engine::Task<> Watch();

    int _shownLevel = 0;
};

// The screen's size in pixels.
class ScreenDebugInfo : public Engine::MonoBehaviour {
public:
    Engine::Ref<Engine::Text> Label;

protected:
    void Start() override;
};

// Holds the avatar's position synchroniser and two display objects for a look by hand.
class SyncTransformDebug : public Engine::MonoBehaviour {
public:
    Engine::Ref<ASyncTransform> SyncTransform;
    Engine::Ref<Engine::GameObject> ServerPosition;
    Engine::Ref<Engine::GameObject> ClientPosition;
};

} // namespace VT
