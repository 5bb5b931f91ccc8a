/*
 * Small display helpers that fill their labels and fields from the running game. The nickname
 * fields wait for the session to start and then let a tester rename players, the quality label
 * follows the engine's level by polling, and the screen label is written once. Labels may be
 * unset, and the helpers check for that before writing.
 */
#include "devtools/match/DisplayAids.h"

#include "engine/core/GameObject.h"
#include "engine/core/QualitySettings.h"
#include "engine/render/Screen.h"
#include "engine/tasks/YieldInstruction.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "match/session/GameSession.h"
#include "match/session/Player.h"
#include "match/session/PlayerParts.h"
#include "match/session/SessionPlayers.h"
#include "match/session/Team.h"

namespace VT {

void NicknamesController::Start() {
    StartCoroutine(FillWhenStarted());
}

Engine::Task<> NicknamesController::FillWhenStarted() {
    // Checks once per frame until a session exists and is past PreStart. The instance is read
    // again on each pass, since it may not exist when the wait begins.
    while (!GameSession::Instance() || GameSession::Instance()->State.Get() <= GameSessionState::PreStart) {
        co_await Engine::NextFrame();
    }
    for (SessionAvatar* avatar : GameSession::Instance()->SessionPlayers().AllPlayers()) {
        auto* player = dynamic_cast<Player*>(avatar);
        if (!player) {
            continue;
        }
        // Team index 1 uses the first list, and any other index uses the second.
        const auto& fields = Team::GetPlayerTeamIndex(player) == 1 ? _nicknamesTeam1 : _nicknamesTeam2;
        const int slot = player->ColorIndex.Get();
        // The player's ColorIndex serves as the slot. With three fields per team, slots 0 to 2 are
        // used; a negative or larger value, or an unset field, leaves that player without a field.
        if (slot < 0 || static_cast<std::size_t>(slot) >= fields.size() || !fields[slot].Get()) {
            continue;
        }
        Engine::InputField& field = *fields[static_cast<std::size_t>(slot)];
        field.setText(player->Nickname());
        field.gameObject().SetActive(true);
        // The listener holds a Ref and not the raw pointer, because it can still be called after
        // the player is gone. The edit is then dropped.
        field.onEndEdit().AddListener([named = Engine::Ref<Player>(player)](const std::string& text) {
            if (Player* renamed = named.Get()) {
                renamed->Nickname(text);
            }
        });
    }
}

void QualityLevelDisplay::Start() {
    // The level at the start counts as already shown, so the label keeps its initial text until
    // the level first changes.
    _shownLevel = Engine::QualitySettings::GetQualityLevel();
    StartCoroutine(Watch());
}

Engine::Task<> QualityLevelDisplay::Watch() {
    while (true) {
        co_await Engine::WaitForSeconds(CheckSeconds);
        const int level = Engine::QualitySettings::GetQualityLevel();
        if (level == _shownLevel) {
            continue;
        }
        // Stored before the name is looked up, so a level without a name is handled once and the
        // old text stays.
        _shownLevel = level;
        const auto name = LevelNames.find(level);
        if (Engine::Text* label = Label.Get(); label && name != LevelNames.end()) {
            label->setText(Prefix + name->second);
        }
    }
}

void QualityLevelDisplay::OnCheatsToggled() {
    if (Engine::Text* label = Label.Get()) {
        // With no Cheats object set, the label is hidden.
        label->gameObject().SetActive(Cheats.Get() && Cheats->activeSelf());
    }
}

void ScreenDebugInfo::Start() {
    if (Engine::Text* label = Label.Get()) {
        label->setText("Screen; width: " + std::to_string(Engine::Screen::width()) +
                       " height: " + std::to_string(Engine::Screen::height()));
    }
}

} // namespace VT
