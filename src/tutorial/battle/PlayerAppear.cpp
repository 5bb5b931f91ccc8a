/*
 * Runs the local avatar's entrance as one coroutine and reacts to its win and death through
 * subscriptions. Start launches Entrance, which waits until the local player is known, dresses and
 * hooks it, pauses for EntranceWait, and then chooses by the shared SpawnInSpawns flag whether
 * rings and runes go off and deaths are forwarded. The handlers rely on the stored player
 * reference, and OnDestroy takes back the subscriptions made on that player.
 */
#include "tutorial/battle/PlayerAppear.h"

#include "data/localization/Localization.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/tasks/WaitUntil.h"
#include "engine/tasks/YieldInstruction.h"
#include "match/arena/Rune.h"
#include "match/flow/InfoPanel.h"
#include "match/presentation/camera/CameraOperator.h"
#include "match/session/GameModeTutorial.h"
#include "match/session/GameSession.h"
#include "match/session/Player.h"
#include "match/session/PlayerAIController.h"
#include "match/session/damage/DamageAgent.h"
#include "match/spells/LinkContainer.h"
#include "tutorial/battle/EventManager.h"
#include "tutorial/battle/Step.h"

namespace VT::Tutorial {

VT_DESCRIBE(PlayerAppear) {}

namespace {

Gameplay::Model::DamageAgent* AgentOf(Player& player) {
    return dynamic_cast<Gameplay::Model::DamageAgent*>(player.DamageAgent.Get());
}

void SetFollow(bool follow) {
    if (CameraOperator* camera = CameraOperator::Instance()) {
        camera->Follow(follow);
    }
}

} // namespace

void DisableRingsAndRunes() {
    if (Gameplay::LinkContainer* links = Gameplay::LinkContainer::Instance()) {
        for (Engine::MonoBehaviour* system : {links->RingHexSystemModel.Get(), links->RuneSystem.Get()}) {
            if (system) {
                system->setEnabled(false);
            }
        }
    }
}

void PlayerAppear::Start() {
    StartCoroutine(Entrance());
}

Engine::Task<> PlayerAppear::Entrance() {
    // A missing big state counts as 0, so it gets the nickname of the first battle; only state 2
    // turns SpawnInSpawns on here.
    const std::int32_t state = Runner::BigState().value_or(0);
    GameModeTutorial::SpawnInSpawns() = state == 2;
    SetFollow(false);
    // Its first-connection freeze is known only once its spawn set-up is.
    Engine::WaitUntil mine([] { return Player::IsMyAppearanceKnown(); });
    co_await mine;
    _player = Player::My();
    Player& my = *_player;
    // A first connection keeps the camera still until the end of the entrance; otherwise it
    // follows from here on.
    if (!my.IsFirstConnection()) {
        SetFollow(true);
    }
    if (state == 0) {
        my.Nickname(Localization::GetText("TUTORIAL_YOU_NICKNAME"));
    }
    if (my.RendererManager) {
        my.RendererManager->SetSlot("Body", EntranceSkin);
    }
    my.OnPlayerWin.Subscribe({this, &PlayerAppear::OnPlayerWin});
    if (auto* agent = AgentOf(my)) {
        agent->OnDieEvent.Subscribe({this, &PlayerAppear::OnMyDeath});
    }
    co_await Engine::WaitForSeconds(EntranceWait);
    // The flag is read again after the wait rather than taken from state, because
    // SecondBigStep::SpawnPlayers can set it too.
    if (!GameModeTutorial::SpawnInSpawns()) {
        // The avatar may have gone during the wait, so it is fetched from the reference again
        // instead of through my.
        if (Player* player = _player.Get(); player && player->DamageAgent) {
            player->DamageAgent->OnDied.Subscribe({this, &PlayerAppear::OnDied});
            _firesDeaths = true;
        }
        DisableRingsAndRunes();
    }
    SetFollow(true);
}

// With the player down, the one bot still standing takes the round.
void PlayerAppear::OnMyDeath() {
    GameSession* session = GameSession::Instance();
    if (!session) {
        return;
    }
    const auto bots = session->SessionPlayers().AliveBots();
    // With two or more bots standing there is no single winner to name, and with none there is
    // nobody to crown.
    if (bots.size() != 1) {
        return;
    }
    auto* bot = dynamic_cast<Player*>(bots.front());
    if (!bot) {
        return;
    }
    // Immunity and the stopped AI come before Win, so the bot can neither be hurt nor go on
    // deciding once it is declared the winner.
    if (auto* agent = AgentOf(*bot)) {
        agent->IsGodlike = true;
    }
    if (PlayerAIController* ai = bot->AiController.Get()) {
        ai->setEnabled(false);
        if (ai->DecisionMaker) {
            ai->DecisionMaker->SetActive(false);
        }
    }
    bot->Win();
}

void PlayerAppear::OnDied(const Gameplay::Model::DeathData& /*data*/) {
    if (EventManager* hub = EventManager::Instance()) {
        hub->Fire("PlayerDeath");
    }
}

void PlayerAppear::OnPlayerWin() {
    DisableRingsAndRunes();
    if (Player* my = _player.Get()) {
        if (auto* agent = AgentOf(*my)) {
            agent->IsGodlike = true;
        }
    }
    for (const Engine::Ref<Rune>& rune : Rune::Runes()) {
        if (rune) {
            rune->setEnabled(false);
        }
    }
    if (InfoPanel* panel = InfoPanel::Instance()) {
        panel->Detach();
    }
}

// Mirrors the subscriptions of Entrance. The OnDied one depends on _firesDeaths, since Entrance
// makes it only when SpawnInSpawns is off.
void PlayerAppear::OnDestroy() {
    if (Player* player = _player.Get()) {
        player->OnPlayerWin.Unsubscribe({this, &PlayerAppear::OnPlayerWin});
        if (auto* agent = AgentOf(*player)) {
            agent->OnDieEvent.Unsubscribe({this, &PlayerAppear::OnMyDeath});
        }
        if (_firesDeaths && player->DamageAgent) {
            player->DamageAgent->OnDied.Unsubscribe({this, &PlayerAppear::OnDied});
        }
    }
}

} // namespace VT::Tutorial
