#pragma once

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace VT::Hud {

// A player's fingers on the battle HUD, scripted, for the developer's demo run and the match benchmarks: while
// the fight goes on, strokes of the movement stick, each a quarter turn on from the last, held for most of a
// second and a half, and a tap on a card of the hand between strokes. Touches are reported to the current world's
// input, so each client's world runs its own script.
class FingerScript {
public:
    // Finger ids of the script: apart from each other and from anything a test's driver uses.
    static constexpr int StickFinger = 7;
    static constexpr int CardFinger = 8;
    // A stroke: pressed, pulled out over a few frames, held, let go; then a card's tap.
    static constexpr int StrokeFrames = 90;
    static constexpr float StickReach = 60;

    // One frame of the script, before or during the world's frame; outside a fight it lets go of everything.
    void Play();
    void Release();

    int Strokes() const { return _strokes; }
    int Taps() const { return _taps; }
    // How far the player's avatar went while the script played, in metres.
    float Walked() const { return _walked; }

private:
    int _frame = 0;
    int _strokes = 0;
    int _taps = 0;
    bool _stickDown = false;
    bool _cardDown = false;
    Engine::Vector2 _stickFrom;
    float _walked = 0;
    bool _hasLastPosition = false;
    Engine::Vector3 _lastPosition;
};

} // namespace VT::Hud
