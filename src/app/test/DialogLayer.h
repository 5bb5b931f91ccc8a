#pragma once

#include "app/DialogWindowSystem.h"
#include "engine/core/GameObject.h"
#include "menu/shell/MenuShellInstaller.h"

namespace VT::Testing {

// The client's dialog layer (the menu shell's dialog queue and system) on an object of its own.
inline DialogWindowSystem* CreateDialogLayer() {
    Shell::RegisterDialogTemplates();
    Shell::AddDialogLayer(Engine::GameObject::Create("Dialogs"));
    return DialogWindowSystem::Instance();
}

} // namespace VT::Testing
