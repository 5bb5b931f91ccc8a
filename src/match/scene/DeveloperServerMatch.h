#pragma once

#include "engine/core/MonoBehaviour.h"
#include "match/scene/MatchScene.h"

#include <optional>
#include <vector>

namespace VT::MatchScene {

// A developer's switches of a dedicated server's match, from its environment, so that one person can play a
// whole short match against it: VT_DEV_MATCH_SECONDS=N cuts every mode's fight to N seconds, and
// VT_DEV_FILL_BOTS=1 fills the arena's empty places with bots as soon as the first person's avatar is ready
// and starts the match then. Neither is read by a client or a host.
class DeveloperServerMatch : public Engine::MonoBehaviour {
public:
    static constexpr const char* MatchSecondsSetting = "VT_DEV_MATCH_SECONDS";
    static constexpr const char* FillBotsSetting = "VT_DEV_FILL_BOTS";

    // The fight's length the setting asks for: a positive number of seconds, else none.
    static std::optional<float> MatchSeconds();
    // Every mode's fight cut to the setting's length; unchanged without it.
    static void ApplyMatchSeconds(std::vector<ModeEntry>& modes);
    // The bot filler on its own object when the setting is on; none otherwise.
    static DeveloperServerMatch* Install();

protected:
    void Update() override;

private:
    bool _filled = false;
};

} // namespace VT::MatchScene
