/*
 * Brings a card's picture from a waiting slot into its button with three tweens: the card's scale,
 * the cost badge's scale and the card's position. Both ways to start go through Launch, which
 * calls PrepareTween to stop older tweens and park the card, then builds new ones. While _prepared
 * is set, Update holds the card on the slot; the flag is cleared when the flight takes over, so
 * the two don't fight over the position. Complete skips the animation and sets the end state
 * directly.
 */
#include "match/hud/controls/ComingAbilityMover.h"

#include "core/lifetime/ResetUtility.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "match/hud/controls/ControlsNotices.h"

#include <algorithm>
#include <memory>

namespace VT::Hud {

Engine::PerWorld<std::vector<Engine::Ref<ComingAbilityMover>>> ComingAbilityMover::_comingAbilityMovers =
    ResetUtility::Register<ComingAbilityMover, std::vector<Engine::Ref<ComingAbilityMover>>>("ComingAbilityMovers");
// Unlike the per-world list above, this is a plain static: all worlds in the process share it, and
// nothing here sets it back to true.
bool ComingAbilityMover::_firstMoveButton = true;

VT_DESCRIBE(ComingAbilityMover) {
    t.Field<&ComingAbilityMover::_comingAbilityMovers>("ComingAbilityMovers").Private();
}

void ComingAbilityMover::Awake() {
    ComingAbilityMovers().emplace_back(this);
}

void ComingAbilityMover::OnDestroy() {
    StopTweens();
    auto& movers = ComingAbilityMovers();
    // The sweep also drops references that are already dead, not just this mover's own.
    std::erase_if(movers, [this](const Engine::Ref<ComingAbilityMover>& mover) {
        return !mover || mover.Get() == this;
    });
}

Engine::Transform& ComingAbilityMover::Card() {
    return transform();
}

void ComingAbilityMover::StopTweens() {
    Engine::Tweens::Kill(&Card());
    if (Engine::RectTransform* badge = _manaCostTransform.Get()) {
        Engine::Tweens::Kill(static_cast<Engine::Transform*>(badge));
    }
    // The flight is built from a getter and a setter rather than on a transform, so it is stopped
    // through its own handle.
    if (_flight) {
        _flight->Kill();
        _flight.reset();
    }
}

void ComingAbilityMover::PrepareTween() {
    StopTweens();
    Engine::Transform& card = Card();
    // Without a slot the card keeps its place and scale, and the growth in Launch starts from
    // whatever scale it has.
    if (Engine::Transform* from = _from.Get()) {
        card.setPosition(from->position());
        card.setLocalScale(Engine::Vector3::one * ParkedScale);
    }
    if (Engine::RectTransform* badge = _manaCostTransform.Get()) {
        badge->setLocalScale(Engine::Vector3::zero);
    }
    if (Engine::GameObject* elements = _elementsParent.Get()) {
        elements->SetActive(false);
    }
    // Drawn first, behind the other buttons, while it waits.
    if (Engine::Transform* parent = card.parent()) {
        parent->SetAsFirstSibling();
    }
    _prepared = true;
}

void ComingAbilityMover::Unprepare() {
    _prepared = false;
    if (Engine::Transform* parent = Card().parent()) {
        parent->SetAsLastSibling();
    }
}

void ComingAbilityMover::Update() {
    Engine::Transform* from = _from.Get();
    if (_prepared && from && !Card().position().Equals(from->position())) {
        Card().setPosition(from->position()); // follows a slot that moves while it waits
    }
}

Engine::TweenPtr ComingAbilityMover::StartTweening() {
    return Launch(0, false);
}

Engine::TweenPtr ComingAbilityMover::StartTweening(float delay) {
    return Launch(delay, true);
}

Engine::TweenPtr ComingAbilityMover::Launch(float delay, bool delayed) {
    PrepareTween();
    // An undelayed flight ends the waiting at once, so Update can't pull the card back to the
    // slot. A delayed one keeps the flag until the growth's OnStart calls Unprepare, after the
    // delay.
    if (!delayed) {
        _prepared = false;
    }
    const ComingAbilityData& data = _comingAbilityData;
    Engine::Ref<ComingAbilityMover> self(this);
    Engine::Transform& card = Card();
    auto growth = Engine::Tweens::ScaleTo(card, 1.0F, data.ScaleDuration);
    growth->SetEase(data.ScaleCurve).SetDelay(delay).OnStart([self] {
        if (ComingAbilityMover* mover = self.Get()) {
            mover->Unprepare();
        }
    });
    if (Engine::RectTransform* badge = _manaCostTransform.Get()) {
        // With the default timing and a delay of 0.5, the badge starts at 0.25 + 0.5 = 0.75, just
        // as the card lands, and is full size at 1.0.
        Engine::Tweens::ScaleTo(*badge, 1.0F, data.ManaDelay)->SetEase(data.ManaCurve).SetDelay(data.ManaDuration + delay);
    }
    if (!_from || !_to) {
        return growth;
    }
    // Getter and setter share this value on the heap because both outlive this call.
    auto progress = std::make_shared<float>(0.0F);
    _flight = Engine::Tweens::To([progress] { return *progress; },
                                 [self, progress](float v) {
                                     *progress = v;
                                     ComingAbilityMover* mover = self.Get();
                                     Engine::Transform* from = mover ? mover->_from.Get() : nullptr;
                                     Engine::Transform* to = mover ? mover->_to.Get() : nullptr;
                                     if (from && to) {
                                         // Both ends are read again at each step, so the flight
                                         // follows a slot or button that moves. Unclamped, a curve
                                         // that rises above 1 carries the card past the button
                                         // before it settles; at v = 0.5, x values of 160 and 380
                                         // give 270.
                                         mover->Card().setPosition(
                                             Engine::Vector3::LerpUnclamped(from->position(), to->position(), v));
                                     }
                                 },
                                 1.0F, data.MoveDuration);
    _flight->SetEase(data.MoveCurve).SetDelay(delay).SetLink(gameObject()).OnComplete([self, delayed] {
        ComingAbilityMover* mover = self.Get();
        if (!mover) {
            return;
        }
        if (Engine::GameObject* elements = mover->_elementsParent.Get()) {
            elements->SetActive(true);
        }
        // Undelayed flights neither play the sound nor use up the flag.
        if (delayed && _firstMoveButton) {
            _firstMoveButton = false;
            ControlsNotices::PlaySound(FirstArrivalSound);
        }
    });
    return _flight;
}

void ComingAbilityMover::Complete() {
    StopTweens();
    Engine::Transform& card = Card();
    if (Engine::Transform* parent = card.parent()) {
        parent->SetAsLastSibling();
    }
    card.setLocalScale(Engine::Vector3::one);
    if (Engine::Transform* to = _to.Get()) {
        card.setPosition(to->position());
    }
    if (Engine::RectTransform* badge = _manaCostTransform.Get()) {
        badge->setLocalScale(Engine::Vector3::one);
    }
    if (Engine::GameObject* elements = _elementsParent.Get()) {
        elements->SetActive(true);
    }
    _prepared = false;
}

} // namespace VT::Hud
