#include "menu/cards/info/CardInfoTabs.h"

#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"

namespace VT::MainMenu {

void CardInfoCellTabsController::SetPanel(const std::string& name) {
    for (const KeyTab& tab : _tabs) {
        Engine::CanvasGroup* content = tab.Content.Get();
        if (!content) {
            continue;
        }
        const bool chosen = tab.Key == name;
        Engine::Tweens::Kill(content);
        Engine::Tweens::FadeTo(*content, chosen ? 1.0F : 0.0F, FadeTime);
        content->setInteractable(chosen);
        content->setBlocksRaycasts(chosen);
    }
}

} // namespace VT::MainMenu
