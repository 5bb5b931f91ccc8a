/*
 * Hooks the menu's animated pointer up to the store: it adds the pointer to the canvas, then gives
 * the store templates a callback that makes a pointer target under a tile.
 */
#include "menu/chests/StoreTilePointer.h"

#include "core/util/KLogger.h"
#include "engine/core/GameObject.h"
#include "engine/ui/UiChild.h"
#include "menu/shell/AnimatedPointer.h"
#include "menu/shop/store/StoreTemplates.h"
#include "menu/shop/store/StoreWindow.h"

namespace VT::MainMenu::Lootbox {

void AddStoreTilePointer(Engine::GameObject& menuCanvas) {
    auto* templates = menuCanvas.GetComponentInChildren<Shop::StoreTemplates>(true);
    auto* window = menuCanvas.GetComponentInChildren<Shop::StoreWindowView>(true);
    // Checked before anything is added, so a canvas lacking either part is left unchanged.
    if (!templates || !window) {
        KLogger::LogError("AddStoreTilePointer: the menu canvas has no store");
        return;
    }
    // Its tiles' places go to the menu's pointer, which draws over the store window.
    AnimatedPointer::AddMenuPointer(menuCanvas);
    templates->_pointerTargetMaker = [](Engine::GameObject& tile) -> IPointerTarget* {
        return &AnimatedPointer::AddPointerTarget(Engine::CreateUIChild(tile, "PointerTarget"));
    };
}

} // namespace VT::MainMenu::Lootbox
