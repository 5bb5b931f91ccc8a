#pragma once

#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/net/NetworkBehaviour.h"
#include "engine/net/SyncVar.h"

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace Engine {
class Animator;
class Image;
} // namespace Engine

namespace VT {

class SessionAvatar;

// A capture point of a team battle. The server runs the capture rules and publishes the progress and the
// holder; clients show the ring in the viewer's side's colour. The team mode counts the points each team holds.
class ScorePoint : public Engine::NetworkBehaviour {
    VT_NETWORK_CLASS(ScorePoint);

public:
    // The runes a completed capture may award, one drawn at random.
    static constexpr std::array<std::string_view, 3> RuneModifiers = {"300028", "300017", "300021"};
    // How far the ring's fill moves towards the progress in one frame.
    static constexpr float FillStep = 0.015F;

    // The capture rules, run on the server.
    struct Point {
        std::int32_t CurrentTeam = -1;
        // Starts full: the first side neutralises the point before it captures it.
        float _captureTime = 10;
        float _captureDuration = 10;
        float Radius = 5;
        Engine::Vector3 Position;
        // Inside the radius, in order of entry.
        std::vector<Engine::Ref<SessionAvatar>> _players;

        float Progress() const { return _captureDuration > 0 ? _captureTime / _captureDuration : 0; }
        void Update(float dt);
        // Whether a player there stands inside the radius, on the ground plane.
        bool Inside(const Engine::Vector3& player) const;
        // One uncontested step for the team inside; true when it completes a capture.
        bool Capture(std::int32_t team, float dt);

    private:
        void RefreshPlayers();
        bool Contested() const;
        static void AwardRune(SessionAvatar& player);
    };

    Point Model;
    Engine::SyncVar<float> Progress;
    Engine::SyncVar<std::int32_t> TeamId{-1};
    float ProgressView = 1;

    Engine::Ref<Engine::Image> _radiusImage;
    Engine::Ref<Engine::Image> _radiusFillImage;
    Engine::Color _allyColor = Engine::Color::white;
    Engine::Color _enemyColor = Engine::Color::white;
    Engine::Ref<Engine::Animator> AppearAnimator;

    void SetProgressView(float value);
    // The ring's colour for this viewer.
    Engine::Color FillColor() const;

protected:
    void Start() override;
    void Update() override;
};

} // namespace VT
