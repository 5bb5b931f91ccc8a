/*
 * Plays the match with synthetic touches, in a cycle of StrokeFrames calls to Play: drag the
 * movement stick, let it go, then tap a card. Along the way it adds up the distance walked and
 * counts strokes and taps. The down flags record which fingers are touching, so a touch is ended
 * only if it was begun.
 */
#include "match/hud/controls/FingerScript.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Input.h"
#include "engine/ui/PointerDriver.h"
#include "match/hud/controls/ControlsHud.h"
#include "match/session/GameSession.h"
#include "match/session/Player.h"

#include <cmath>
#include <string>

namespace VT::Hud {

void FingerScript::Release() {
    if (_stickDown) {
        Engine::Input::EndTouch(StickFinger);
        _stickDown = false;
    }
    if (_cardDown) {
        Engine::Input::EndTouch(CardFinger);
        _cardDown = false;
    }
}

void FingerScript::Play() {
    Player* my = Player::My();
    GameSession* session = GameSession::Instance();
    const bool fighting = my && session && session->State.Get() == GameSessionState::InProgress;
    if (!fighting) {
        Release();
        // Forgetting the position keeps a jump between two fights out of the walked distance.
        _hasLastPosition = false;
        return;
    }
    const Engine::Vector3 position = my->transform().position();
    if (_hasLastPosition) {
        _walked += Engine::Vector3::Distance(position, _lastPosition);
    }
    _lastPosition = position;
    _hasLastPosition = true;
    const int step = _frame++ % StrokeFrames;
    // A card touch from the previous call is lifted here, which makes it a tap.
    if (_cardDown) {
        Engine::Input::EndTouch(CardFinger);
        _cardDown = false;
    }
    if (step == 0) {
        Engine::GameObject* stick = Engine::GameObject::Find(MovementStickName);
        if (stick && stick->activeInHierarchy()) {
            _stickFrom = Engine::PointerDriver::ScreenPointOf(*stick);
            Engine::Input::BeginTouch(StickFinger, _stickFrom);
            _stickDown = true;
            ++_strokes;
        }
    } else if (_stickDown && step <= 5) {
        // Each stroke a quarter turn on from the last.
        const float angle = static_cast<float>(_strokes % 4) * 1.5707964F;
        const float reach = StickReach * static_cast<float>(step) / 5.0F;
        Engine::Input::MoveTouch(StickFinger,
                                 _stickFrom + Engine::Vector2{std::cos(angle) * reach, std::sin(angle) * reach});
    } else if (_stickDown && step == StrokeFrames - 10) {
        Engine::Input::EndTouch(StickFinger);
        _stickDown = false;
    } else if (step == StrokeFrames - 5) {
        // The stroke count also picks the card, so successive strokes go through the hand: stroke
        // 4 taps card 4 % 3 = 1.
        const std::string name = std::string(AbilityJoystickName) + std::to_string(_strokes % HandJoysticks);
        Engine::GameObject* card = Engine::GameObject::Find(name);
        if (card && card->activeInHierarchy()) {
            Engine::Input::BeginTouch(CardFinger, Engine::PointerDriver::ScreenPointOf(*card));
            _cardDown = true;
            ++_taps;
        }
    }
}

} // namespace VT::Hud
