#include "menu/chests/StoreTilePointer.h"

#include "core/util/KLogger.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/UiChild.h"
#include "menu/chests/AnimatedPointer.h"
#include "menu/shop/store/StoreTemplates.h"
#include "menu/shop/store/StoreWindow.h"

namespace VT::MainMenu::Lootbox {

void AddStoreTilePointer(Engine::GameObject& menuCanvas) {
    auto* templates = menuCanvas.GetComponentInChildren<Shop::StoreTemplates>(true);
    auto* window = menuCanvas.GetComponentInChildren<Shop::StoreWindowView>(true);
    if (!templates || !window) {
        KLogger::LogError("AddStoreTilePointer: the menu canvas has no store");
        return;
    }
    // It points into the store window, so no window hides it.
    LootboxHelperAnimatedPointerPresenter& pointer =
        AddAnimatedPointer(window->gameObject(), "DailyOfferPointer", false);
    templates->_pointerTargetMaker = [pointer = Engine::Ref<LootboxHelperAnimatedPointerPresenter>(&pointer)](
                                         Engine::GameObject& tile) -> IPointerTarget* {
        LootboxHelperAnimatedPointerPresenter* live = pointer.Get();
        return live ? &AddPointerTarget(Engine::CreateUIChild(tile, "PointerTarget"), *live) : nullptr;
    };
}

} // namespace VT::MainMenu::Lootbox
