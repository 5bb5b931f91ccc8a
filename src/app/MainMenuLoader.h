#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/perworld/PerWorld.h"
#include "engine/tasks/Task.h"

namespace VT {

// Marks the main menu as loaded once its canvas exists, and unloads the menu's loader scene.
class MainMenuLoader : public Engine::MonoBehaviour {
public:
    static constexpr const char* LoaderScene = "MainMenu";

    // Set while the menu was entered after a lost connection; cleared when the loader goes.
    static bool IsConnectionLosed() { return *_isConnectionLosed; }
    static void IsConnectionLosed(bool value) { _isConnectionLosed = value; }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    Engine::Task<> Load();

    static Engine::PerWorld<bool> _isConnectionLosed;
};

} // namespace VT
