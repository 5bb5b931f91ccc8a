/*
 * Passes error texts and sound ids to the handler set for the current world, or writes them to the
 * log when there is none.
 */
#include "match/hud/controls/ControlsNotices.h"

#include "core/util/KLogger.h"
#include "engine/perworld/PerWorld.h"

namespace VT::Hud {

namespace {
Engine::PerWorld<ControlsNotices::Handler> errorHandler;
Engine::PerWorld<ControlsNotices::Handler> soundHandler;
} // namespace

void ControlsNotices::ShowErrorMessage(const std::string& text) {
    // An empty std::function tests false, so a world with no handler, or one that was cleared,
    // falls through to the log.
    if (const Handler& handler = *errorHandler) {
        handler(text);
        return;
    }
    KLogger::Log("[Controls] notice: " + text);
}

void ControlsNotices::PlaySound(const std::string& soundId) {
    if (const Handler& handler = *soundHandler) {
        handler(soundId);
        return;
    }
    KLogger::Log("[Controls] sound: " + soundId);
}

void ControlsNotices::SetErrorHandler(Handler handler) {
    *errorHandler = std::move(handler);
}

void ControlsNotices::SetSoundHandler(Handler handler) {
    *soundHandler = std::move(handler);
}

} // namespace VT::Hud
