#pragma once

#include "core/lifetime/MonoSingleton.h"

namespace VT {

// The main menu's canvas as the shell's start-up and dialogs see it: whether the menu has finished loading.
// The menu's screens build on it.
class CanvasController : public MonoSingleton<CanvasController> {
public:
    bool IsMainMenuLoaded = false;
};

} // namespace VT
