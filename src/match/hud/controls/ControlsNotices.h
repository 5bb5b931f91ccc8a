#pragma once

// Where the card and melee controls send what they tell the player: error notices and sounds. The HUD's info
// panel and the match sounds fill these in; until they do, each is logged.

#include <functional>
#include <string>

namespace VT::Hud {

class ControlsNotices {
public:
    using Handler = std::function<void(const std::string&)>;

    static void ShowErrorMessage(const std::string& text);
    static void PlaySound(const std::string& soundId);

    // Per world; an empty handler restores the logging default.
    static void SetErrorHandler(Handler handler);
    static void SetSoundHandler(Handler handler);
};

} // namespace VT::Hud
