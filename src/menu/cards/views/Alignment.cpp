/*
 * Keeps one transform lined up with another by copying its position, size and alpha whenever a
 * scroll view raises its update. The binder wraps its handles in observable fields; the controller
 * subscribes to them in Start, passes new targets to the aligners and hooks UpdateView to the
 * current scroll view. An aligner looks up its own component in Awake and copies only while it is
 * enabled and has a live target. OnDestroy takes back the subscriptions and the scroll hook.
 */
#include "menu/cards/views/Alignment.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "menu/shell/widgets/ScrollRectEx.h"

#include <cmath>

namespace VT::MainMenuClasses::View::BaseItemClasses {

void AlignmentBinder::Init(Engine::RectTransform* target, VT::ScrollRectEx* scrollView) {
    SetTarget(target);
    SetScrollView(scrollView);
}

void AlignmentBinder::StoreScroll(VT::ScrollRectEx* value) {
    _scroll = value;
}

VT::ScrollRectEx* AlignmentBinder::ReadScroll() {
    // The downcast holds because StoreScroll is the only writer of _scroll and accepts nothing but
    // a ScrollRectEx.
    return static_cast<VT::ScrollRectEx*>(_scroll.Get());
}

// Built on the first call and kept, so setters and subscribers share one field whichever of them
// comes first. The field reads and writes the handle through the two delegates.
AlignmentBinder::RectField& AlignmentBinder::TargetTransformObservation() {
    if (!_targetField) {
        _targetField =
            RectField::Create(this, {this, &AlignmentBinder::StoreTarget}, {this, &AlignmentBinder::ReadTarget});
    }
    return *_targetField;
}

AlignmentBinder::ScrollField& AlignmentBinder::ScrollRectExObservation() {
    if (!_scrollField) {
        _scrollField =
            ScrollField::Create(this, {this, &AlignmentBinder::StoreScroll}, {this, &AlignmentBinder::ReadScroll});
    }
    return *_scrollField;
}

AlignmentBinder::GroupField& AlignmentBinder::TargetCanvasGroupObservation() {
    if (!_groupField) {
        _groupField =
            GroupField::Create(this, {this, &AlignmentBinder::StoreGroup}, {this, &AlignmentBinder::ReadGroup});
    }
    return *_groupField;
}

void AlignmentBinder::OnValidate() {
    TargetTransformObservation().Flush();
    ScrollRectExObservation().Flush();
    TargetCanvasGroupObservation().Flush();
}

void AlignmentPosition::Awake() {
    // The cast gives null on an object with a plain Transform, and Align then does nothing.
    _rectTransform = dynamic_cast<Engine::RectTransform*>(&transform());
    _hasRectTransform = _rectTransform.Get() != nullptr;
}

void AlignmentPosition::TargetTransform(Engine::RectTransform* target) {
    _target = target;
    _hasTarget = target != nullptr;
}

void AlignmentPosition::Align() {
    if (_hasRectTransform && _hasTarget && _enabled) {
        // _hasTarget only says that a target was given. It may have been destroyed since, so the
        // handle is read again.
        if (Engine::RectTransform* target = _target.Get()) {
            transform().setPosition(target->position());
        }
    }
}

void AlignmentSize::Awake() {
    _rectTransform = dynamic_cast<Engine::RectTransform*>(&transform());
    _hasRectTransform = _rectTransform.Get() != nullptr;
}

void AlignmentSize::TargetTransform(Engine::RectTransform* target) {
    _target = target;
    _hasTarget = target != nullptr;
}

void AlignmentSize::Align() {
    if (!_hasRectTransform || !_hasTarget || !_enabled) {
        return;
    }
    Engine::RectTransform* target = _target.Get();
    Engine::RectTransform* own = _rectTransform.Get();
    if (!target || !own) {
        return;
    }
    const auto rect = target->rect();
    const auto size = own->sizeDelta();
    // Going from 100.2 to 100.9 writes nothing, as both truncate to 100, while 100.9 to 101.0
    // does. A change on one axis writes both, with their fractions.
    if (std::trunc(rect.width) != std::trunc(size.x) || std::trunc(rect.height) != std::trunc(size.y)) {
        own->setSizeDelta({rect.width, rect.height});
    }
}

void AlignmentAlpha::Awake() {
    _group = GetComponent<Engine::CanvasGroup>();
    _hasGroup = _group.Get() != nullptr;
}

void AlignmentAlpha::TargetCanvasGroup(Engine::CanvasGroup* group) {
    _target = group;
    _hasTarget = group != nullptr;
}

void AlignmentAlpha::Align() {
    if (_hasGroup && _hasTarget && _enabled) {
        Engine::CanvasGroup* own = _group.Get();
        Engine::CanvasGroup* target = _target.Get();
        if (own && target) {
            own->setAlpha(target->alpha());
        }
    }
}

// These lookups have to be done before Start, whose flushes call straight into TargetChanged and
// GroupChanged. A missing aligner stays null and is skipped.
void AlignmentController::Awake() {
    _position = GetComponent<AlignmentPosition>();
    _size = GetComponent<AlignmentSize>();
    _alpha = GetComponent<AlignmentAlpha>();
}

void AlignmentController::Start() {
    _binder = GetComponent<AlignmentBinder>();
    AlignmentBinder* binder = _binder.Get();
    if (!binder) {
        return;
    }
    const AlignmentBinder::ScrollField::ChangedDelegate scroll{this, &AlignmentController::ScrollChanged};
    // Flushing to the new subscriber delivers a value that was set before Start, for example by
    // the binder's Init, which would otherwise be missed.
    binder->ScrollRectExObservation().Subscribe(scroll).Flush(scroll);
    const AlignmentBinder::RectField::ChangedDelegate target{this, &AlignmentController::TargetChanged};
    binder->TargetTransformObservation().Subscribe(target).Flush(target);
    const AlignmentBinder::GroupField::ChangedDelegate group{this, &AlignmentController::GroupChanged};
    binder->TargetCanvasGroupObservation().Subscribe(group).Flush(group);
}

void AlignmentController::OnDestroy() {
    AlignmentBinder* binder = _binder.Get();
    if (!binder) {
        return;
    }
    const AlignmentBinder::ScrollField::ChangedDelegate scroll{this, &AlignmentController::ScrollChanged};
    // The faked change to null makes ScrollChanged remove UpdateView from the current scroll view.
    // Unsubscribing from the field alone would leave that hook pointing at a destroyed controller.
    binder->ScrollRectExObservation().Unsubscribe(scroll).Fake(scroll, nullptr);
    binder->TargetTransformObservation().Unsubscribe({this, &AlignmentController::TargetChanged});
    binder->TargetCanvasGroupObservation().Unsubscribe({this, &AlignmentController::GroupChanged});
}

// A delegate built afresh from the same object and method removes the one added earlier. Removing
// before adding keeps a single hook even if old and new are the same scroll view.
void AlignmentController::ScrollChanged(AlignmentBinder*, VT::ScrollRectEx* oldScroll, VT::ScrollRectEx* newScroll) {
    const Engine::Delegate<void()> update{this, &AlignmentController::UpdateView};
    if (oldScroll) {
        oldScroll->UpdateCalls -= update;
    }
    if (newScroll) {
        newScroll->UpdateCalls += update;
    }
}

// A null target is passed on as well, which clears _hasTarget and stops the aligners.
void AlignmentController::TargetChanged(AlignmentBinder*, Engine::RectTransform*, Engine::RectTransform* newTarget) {
    if (AlignmentPosition* position = _position.Get()) {
        position->TargetTransform(newTarget);
    }
    if (AlignmentSize* size = _size.Get()) {
        size->TargetTransform(newTarget);
    }
}

void AlignmentController::GroupChanged(AlignmentBinder*, Engine::CanvasGroup*, Engine::CanvasGroup* newGroup) {
    if (AlignmentAlpha* alpha = _alpha.Get()) {
        alpha->TargetCanvasGroup(newGroup);
    }
}

// Called by the scroll view's UpdateCalls and not by the engine, so a disabled controller still
// gets here and must check for itself.
void AlignmentController::UpdateView() {
    if (!enabled()) {
        return;
    }
    if (AlignmentPosition* position = _position.Get()) {
        position->Align();
    }
    if (AlignmentSize* size = _size.Get()) {
        size->Align();
    }
    if (AlignmentAlpha* alpha = _alpha.Get()) {
        alpha->Align();
    }
}

} // namespace VT::MainMenuClasses::View::BaseItemClasses
