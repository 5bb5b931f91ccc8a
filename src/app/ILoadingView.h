#pragma once

#include "engine/reflect/HandlerList.h"

#include <string>

namespace VT {

// A loading view that announces the id of the scene it loads.
class ILoadingView {
public:
    virtual ~ILoadingView() = default;
    Engine::Event<void(std::string sceneId)> OnSceneIdChanged;
};

} // namespace VT
