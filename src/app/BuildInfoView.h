#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/tasks/Task.h"

#include <string>

namespace Engine {
class Text;
}

namespace VT {

enum class BuildInfoViewMode : int { Full = 0, BuildOnly = 1, ProfileOnly = 2 };

// Prints the build version and the player's id on the loading and menu screens once a profile is there,
// fading the text in.
class BuildInfoView : public Engine::MonoBehaviour {
public:
    static constexpr float FadeDuration = 0.6F;

    BuildInfoViewMode Mode = BuildInfoViewMode::Full;
    Engine::Ref<Engine::Text> BuildInfoText;
    // Full: {0} the version, {1} the user id; BuildOnly: {0} the version; ProfileOnly: {0} the user id.
    std::string BuildInfoTextFormat = "{0} {1}";
    float FadeTo = 1.0F;

    // The text a mode shows; empty for an unknown mode or a malformed format.
    static std::string Format(BuildInfoViewMode mode, const std::string& format, const std::string& version,
                              const std::string& userId);

protected:
    void Start() override;

private:
    Engine::Task<> Show();
};

} // namespace VT
