/*
 * Lights a mark on overhead bars for two independent reasons: being the closest melee target and
 * having just been hit. Each mark enters a shared per-world list on waking; the controller's
 * search walks that list and sets the marked state, while PlayerAttackedHandler sets the attacked
 * one and Update times it out. Both setters end in Refresh, which redraws the images from the two
 * flags.
 */
#include "match/hud/controls/MeleeTargetMark.h"

#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/tasks/YieldInstruction.h"
#include "engine/time/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "match/combat/hand/MeleeBehaviourModel.h"
#include "match/session/Player.h"
#include "match/session/PlayerController.h"
#include "match/session/damage/DamageAgent.h"

#include <algorithm>

namespace VT::Hud {

void MeleeTargetMark::Awake() {
    MeleeTargetMarksController::MeleeTargetMarks().push_back(this);
    Refresh();
}

void MeleeTargetMark::OnDestroy() {
    auto& marks = MeleeTargetMarksController::MeleeTargetMarks();
    // The list holds bare pointers, so a destroyed mark must leave it before the next search walks
    // it.
    marks.erase(std::remove(marks.begin(), marks.end(), this), marks.end());
}

MeleeTargetMark& BuildMeleeTargetMark(Engine::Transform& bar) {
    Engine::GameObject& object = Engine::CreateUIObject("MeleeTargetMark", &bar);
    auto* image = Engine::CreateUIObject("Mark", &object.transform()).AddComponent<Engine::Image>();
    image->setRaycastTarget(false);
    auto* mark = object.AddComponent<MeleeTargetMark>();
    mark->_targetMarks = {image};
    mark->_aimmed = Engine::Sprite::Create("MeleeTargetAimed", {64, 64});
    mark->_attacked = Engine::Sprite::Create("MeleeTargetAttacked", {64, 64});
    return *mark;
}

void MeleeTargetMark::SetIsMarked(bool value) {
    _isMarked = value;
    Refresh();
}

void MeleeTargetMark::SetIsAttacked(bool value) {
    _isAttacked = value;
    Refresh();
}

void MeleeTargetMark::Refresh() {
    for (const auto& image : _targetMarks) {
        if (Engine::Image* shown = image.Get()) {
            shown->setColor(Lit() ? _markedColor : _unmarkedColor);
            // The attacked look wins when a mark is both marked and attacked.
            shown->setSprite(_isAttacked ? _attacked : _aimmed);
        }
    }
}

void MeleeTargetMark::PlayerAttackedHandler(const Gameplay::Model::AttackData& data) {
    const VT::Player* my = VT::Player::My();
    if (!my || PlayerController::Spectator()) {
        return;
    }
    if (data.AttackerId == my->AsNetId() && data.AbilityId == Gameplay::Model::MeleeBehaviourModel::MeleeCardId) {
        SetIsAttacked(true);
        // Another hit starts the 1.5 s over instead of adding to it.
        _attackedTimer = AttackedDuration;
    }
}

void MeleeTargetMark::Update() {
    // An idle timer stops here, so the reset below runs once each time the timer runs out.
    if (_attackedTimer <= 0) {
        return;
    }
    _attackedTimer -= Engine::Time::deltaTime();
    if (_attackedTimer <= 0) {
        SetIsAttacked(false);
    }
}

void MeleeTargetMarksController::Start() {
    StartCoroutine(Search());
}

// The search pauses while the local player is dead and takes up again once it lives.
Engine::Task<> MeleeTargetMarksController::Search() {
    while (true) {
        // Looked up afresh on each pass, as the player can change while the coroutine is
        // suspended.
        VT::Player* my = VT::Player::My();
        if (!my || !my->IsAlive()) {
            for (MeleeTargetMark* mark : MeleeTargetMarks()) {
                mark->SetIsMarked(false);
            }
            // The wait is one frame, not REPEAT_RATE, so a player who lives again is noticed at
            // once.
            co_await Engine::NextFrame();
            continue;
        }
        std::uint32_t id = 0;
        if (auto* melee = my->GetComponent<Gameplay::Model::MeleeBehaviourModel>()) {
            if (const auto* target = melee->FindClosestMeleeTarget()) {
                id = target->AsNetId();
            }
        }
        for (MeleeTargetMark* mark : MeleeTargetMarks()) {
            // TargetId starts at 0, so without the test on id a mark with no target yet would
            // light whenever no enemy is found.
            mark->SetIsMarked(id != 0 && mark->TargetId == id);
        }
        co_await Engine::WaitForSeconds(REPEAT_RATE);
    }
}

} // namespace VT::Hud
