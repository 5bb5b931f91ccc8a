#pragma once

// What a podium drives on the figures standing on it: their content, their turn and their animation.

#include "engine/math/Vector3.h"

#include <string>
#include <string_view>

namespace VT::MainMenu::Podium::View {

class IPodiumViewContent {
public:
    virtual ~IPodiumViewContent() = default;
    virtual void SetContent(std::string_view contentId) = 0;
    virtual void ShowContent() = 0;
    virtual void HideContent() = 0;
};

// Angles in degrees.
class IRotable {
public:
    virtual ~IRotable() = default;
    virtual void Rotate(const Engine::Vector3& angle) = 0;
    virtual void SetAngle(const Engine::Vector3& angle) = 0;
    virtual void ResetRotation() = 0;
};

class IAnimable {
public:
    virtual ~IAnimable() = default;
    // Sets that animator trigger.
    virtual void PlayAnimation(std::string_view animation) = 0;
};

} // namespace VT::MainMenu::Podium::View
