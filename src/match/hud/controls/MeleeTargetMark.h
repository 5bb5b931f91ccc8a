#pragma once

// The melee target marks of the overhead bars: the bar of the closest suitable enemy is lit about seven times
// a second while the local player lives, and a mark shows its attacked look for 1.5 s after a melee hit.

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/perworld/PerWorld.h"
#include "engine/tasks/Task.h"
#include "match/session/MatchEventRecords.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Engine {
class Image;
class Sprite;
class Transform;
} // namespace Engine

namespace VT::Hud {

class MeleeTargetMark : public Engine::MonoBehaviour {
public:
    static constexpr float AttackedDuration = 1.5F;

    // Set by the template.
    std::vector<Engine::Ref<Engine::Image>> _targetMarks;
    std::shared_ptr<Engine::Sprite> _aimmed;
    std::shared_ptr<Engine::Sprite> _attacked;
    Engine::Color _markedColor = Engine::Color::white;
    Engine::Color _unmarkedColor{1, 1, 1, 0};

    std::uint32_t TargetId = 0;

    void PlayerAttackedHandler(const Gameplay::Model::AttackData& data);
    void SetIsMarked(bool value);
    void SetIsAttacked(bool value);
    bool IsMarked() const { return _isMarked; }
    bool IsAttacked() const { return _isAttacked; }
    // Marked or attacked: the mark shows.
    bool Lit() const { return _isMarked || _isAttacked; }

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    // The images show the mark's state: tinted while lit, the attacked look after a hit.
    void Refresh();

    bool _isMarked = false;
    bool _isAttacked = false;
    float _attackedTimer = 0;
};

class MeleeTargetMarksController : public Engine::MonoBehaviour {
public:
    static constexpr float REPEAT_RATE = 0.14F;
    static std::vector<MeleeTargetMark*>& MeleeTargetMarks() { return *_marks; }

protected:
    void Start() override;

private:
    Engine::Task<> Search();

    static inline Engine::PerWorld<std::vector<MeleeTargetMark*>> _marks;
};

// A bar's mark, its image dark until lit.
MeleeTargetMark& BuildMeleeTargetMark(Engine::Transform& bar);

} // namespace VT::Hud
