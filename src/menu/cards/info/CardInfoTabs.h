#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"

#include <string>
#include <vector>

namespace Engine {
class CanvasGroup;
}

namespace VT::MainMenu {

// A cell's tabs: the chosen one fades in and takes touches, every other fades out and takes none.
class CardInfoCellTabsController : public Engine::MonoBehaviour {
public:
    struct KeyTab {
        std::string Key;
        Engine::Ref<Engine::CanvasGroup> Content;
    };

    float FadeTime = 0.4F;
    std::vector<KeyTab> _tabs;

    void SetPanel(const std::string& name);
};

} // namespace VT::MainMenu
