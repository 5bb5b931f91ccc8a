#include "match/flow/spectator/ObserverPanels.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "match/session/GameSession.h"
#include "match/session/Player.h"
#include "match/session/Team.h"
#include "match/session/damage/DamageAgent.h"

#include <string>

namespace VT {

Player* ObservedPlayerAt(int index) {
    GameSession* session = GameSession::Instance();
    if (!session || index < 0) {
        return nullptr;
    }
    const auto& all = session->SessionPlayers().AllPlayers();
    return static_cast<std::size_t>(index) < all.size() ? dynamic_cast<Player*>(all[static_cast<std::size_t>(index)])
                                                        : nullptr;
}

namespace {

// From the last slot down: a slot that got no player is hidden and dropped for good.
void DropUnusedSlots(SpectatorSlots& slots) {
    for (std::size_t i = slots.size(); i-- > 0;) {
        SpectatorContentInfo* slot = slots[i].Get();
        if (slot && slot->InitCompleate()) {
            continue;
        }
        if (slot) {
            slot->gameObject().SetActive(false);
        }
        slots.erase(slots.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

} // namespace

void SpectatorPlayerStatus::ActivateNewPlayer(int playerIndex) {
    if (_player) {
        DeactivatePlayer();
    }
    _player = ObservedPlayerAt(playerIndex);
    _damageAgent = _player ? Gameplay::Model::AgentOf(_player.Get()) : nullptr;
}

void SpectatorPlayerStatus::DeactivatePlayer() {
    _player = nullptr;
    _damageAgent = nullptr;
}

void SpectatorContentInfo::Awake() {
    _canvas = gameObject().GetComponent<Engine::CanvasGroup>();
}

void SpectatorContentInfo::SetObservePlayer(int index) {
    if (SpectatorPlayerStatus* status = _playerStatus.Get()) {
        status->PlayerChange(index);
    }
    _initialized = true;
}

void SpectatorContentInfo::HideCanvas() {
    if (Engine::CanvasGroup* canvas = _canvas.Get()) {
        canvas->setAlpha(0);
    }
}

void SpectatorContentInfo::ShowCanvas() {
    if (Engine::CanvasGroup* canvas = _canvas.Get()) {
        canvas->setAlpha(1);
    }
}

void SpectatorAllPlayersInfo::Init(bool isDeathmatch) {
    for (const auto& object : _teamPanel) {
        if (object) {
            object->SetActive(!isDeathmatch);
        }
    }
    if (_leftFFaPanel) {
        _leftFFaPanel->SetActive(isDeathmatch);
    }
    GameSession* session = GameSession::Instance();
    if (!session) {
        return;
    }
    const auto& all = session->SessionPlayers().AllPlayers();
    if (isDeathmatch) {
        for (std::size_t i = 0; i < all.size() && i < _ffaPlayersContent.size(); ++i) {
            if (_ffaPlayersContent[i]) {
                _ffaPlayersContent[i]->SetObservePlayer(static_cast<int>(i));
            }
        }
        DropUnusedSlots(_ffaPlayersContent);
        return;
    }
    std::size_t blue = 0;
    std::size_t red = 0;
    for (std::size_t i = 0; i < all.size(); ++i) {
        const bool blueSide = Team::Same(all[i], all.front());
        SpectatorSlots& slots = blueSide ? _blueTeamContent : _redTeamContent;
        std::size_t& next = blueSide ? blue : red;
        if (next < slots.size() && slots[next]) {
            slots[next]->SetObservePlayer(static_cast<int>(i));
        }
        ++next;
    }
    DropUnusedSlots(_blueTeamContent);
    DropUnusedSlots(_redTeamContent);
}

void SpectatorTeamHP::Init(const SpectatorSlots& slots) {
    for (const auto& slot : slots) {
        SpectatorPlayerStatus* status = slot ? slot->GetPlayerStatus() : nullptr;
        Gameplay::Model::DamageAgent* agent = status ? status->GetDamageAgent() : nullptr;
        if (!agent) {
            continue;
        }
        _teamDamageAgents.emplace_back(agent);
        _maxTeamHP += agent->FullHealth.Get();
        _aliveMaxHP += agent->FullHealth.Get();
        agent->HealthChangedOnClient.Subscribe({this, &SpectatorTeamHP::OnHealthChanged});
    }
}

void SpectatorTeamHP::OnDestroy() {
    for (const auto& agent : _teamDamageAgents) {
        if (agent) {
            agent->HealthChangedOnClient.Unsubscribe({this, &SpectatorTeamHP::OnHealthChanged});
        }
    }
}

void SpectatorTeamHP::OnHealthChanged(Gameplay::Model::DamageAgent* /*agent*/, std::int32_t /*value*/) {
    Redraw();
}

void SpectatorTeamHP::Redraw() {
    _currentTeamHP = 0;
    _aliveMaxHP = 0;
    for (const auto& agent : _teamDamageAgents) {
        if (!agent) {
            continue;
        }
        _currentTeamHP += agent->RemainHealth.Get();
        if (agent->IsAlive()) {
            _aliveMaxHP += agent->FullHealth.Get();
        }
    }
    // A side whose full health was 0 at the start has nothing to measure against: empty, "0%".
    const float max = static_cast<float>(_maxTeamHP);
    const float current = _maxTeamHP > 0 ? static_cast<float>(_currentTeamHP) / max : 0.0F;
    const float alive = _maxTeamHP > 0 ? static_cast<float>(_aliveMaxHP) / max : 0.0F;
    if (_currentTeamHPImage) {
        _currentTeamHPImage->setFillAmount(current);
    }
    if (_aliveTeamHPImage) {
        _aliveTeamHPImage->setFillAmount(alive);
    }
    if (_healthPercentText) {
        _healthPercentText->setText(std::to_string(static_cast<int>(current * 100.0F)) + "%");
    }
}

void SpectatorTopPanel::Init() {
    if (SpectatorAllPlayersInfo* players = _allPlayersInfo.Get()) {
        if (_blueTeamHP) {
            _blueTeamHP->Init(players->GetBlueTeamContent());
        }
        if (_redTeamHP) {
            _redTeamHP->Init(players->GetRedTeamContent());
        }
    }
    _initialized = true;
}

} // namespace VT
