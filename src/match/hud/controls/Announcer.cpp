/*
 * Runs a one-at-a-time notice strip as a queue driven by coroutines. Enqueue adds a text and
 * starts a show if the strip is idle; the show slides the head of the queue in, waits, slides it
 * out, removes it and publishes the next. _messageQueue and _containsMessages must change
 * together, since the second answers the duplicate check for the first. A super message empties
 * both, takes over _show and makes Enqueue refuse texts until its slide-out has ended.
 */
#include "match/hud/controls/Announcer.h"

#include "data/localization/Localization.h"
#include "engine/core/GameObject.h"
#include "engine/math/Random.h"
#include "engine/math/Vector2.h"
#include "engine/tasks/YieldInstruction.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "match/arena/ManaBehaviour.h"
#include "match/arena/ManasphereModel.h"
#include "match/combat/hand/MeleeBehaviourModel.h"
#include "match/session/Player.h"
#include "match/session/damage/DamageAgent.h"

#include <algorithm>

namespace VT::Hud {

namespace {
constexpr const char* MaxManaKey = "HUD_NOTIFY_TXT_MAXMANA";
constexpr const char* CantAttackKey = "HUD_NOTIFY_TXT_CANTATTACK";
} // namespace

void Announcer::Awake() {
    ListenToSpheres(true);
}

// A call that asks for the state already in force does nothing, so Stop can run again, as it does
// on destruction after a super message, without a second unsubscribe.
void Announcer::ListenToSpheres(bool on) {
    if (on == _listeningToSpheres) {
        return;
    }
    _listeningToSpheres = on;
    if (on) {
        ManasphereModel::OnFailedToPick().Subscribe({this, &Announcer::OnFailedToPickSphere});
    } else {
        ManasphereModel::OnFailedToPick().Unsubscribe({this, &Announcer::OnFailedToPickSphere});
    }
}

// A sphere left on the ground because the mana is full says so.
void Announcer::OnFailedToPickSphere() {
    const VT::Player* my = VT::Player::My();
    const auto* agent = my ? dynamic_cast<const Gameplay::Model::DamageAgent*>(my->DamageAgent.Get()) : nullptr;
    const auto* mana = my ? dynamic_cast<const ManaBehaviour*>(my->ManaBehaviour.Get()) : nullptr;
    // Without a mana component there is nothing to compare, and a spirit gets no notice even at
    // full mana.
    if (!mana || (agent && agent->IsSpirit.Get())) {
        return;
    }
    if (mana->CurrentMana() >= mana->MaxMana) {
        AnnounceMaxMana();
    }
}

void Announcer::Start() {
    StartCoroutine(BindMelee());
}

void Announcer::OnDestroy() {
    Stop();
    if (Gameplay::Model::MeleeBehaviourModel* melee = _meleeBehaviour.Get()) {
        melee->OnNotReloadedAttack.Unsubscribe({this, &Announcer::NotReloadedAttack});
    }
    _meleeBehaviour = nullptr;
}

// The local avatar arrives a while after the HUD.
Engine::Task<> Announcer::BindMelee() {
    while (!VT::Player::My()) {
        co_await Engine::NextFrame();
    }
    if (auto* melee = VT::Player::My()->GetComponent<Gameplay::Model::MeleeBehaviourModel>()) {
        _meleeBehaviour = melee;
        melee->OnNotReloadedAttack.Subscribe({this, &Announcer::NotReloadedAttack});
    }
}

void Announcer::Enqueue(const std::string& text, bool isNegative) {
    if (_isShowingSuperMessage) {
        return;
    }
    // The notice on screen counts: it leaves the queue only when its slide-out ends.
    if (!_messageQueue.empty() &&
        std::find(_containsMessages.begin(), _containsMessages.end(), text) != _containsMessages.end()) {
        return;
    }
    _containsMessages.push_back(text);
    _messageQueue.push_back({text, isNegative});
    // A size of one means nothing was waiting or on screen before this text. With more, the
    // running show reaches it through its own call to Publish.
    if (_messageQueue.size() == 1 && !_show.IsRunning()) {
        Publish();
    }
}

void Announcer::Publish() {
    if (_messageQueue.empty()) {
        return;
    }
    const ContainsMessage& head = _messageQueue.front();
    Put(head.Text, head.IsNegative);
    _show = StartCoroutine(TemporaryShow());
}

void Announcer::Put(const std::string& text, bool isNegative) {
    if (Engine::Text* label = _tMesh.Get()) {
        label->setText(text);
    }
    if (Engine::Image* background = _background.Get()) {
        background->setSprite(isNegative ? _negativeBackgroundSprite : _backgroundSprite);
    }
}

void Announcer::Place(float x, float y) {
    if (Engine::RectTransform* rect = _rect.Get()) {
        rect->setAnchoredPosition({x, y});
    }
}

// The time left, a, counts down, so alpha reads the curve at the elapsed share and the position at
// the remaining share. With 0.25 s, a linear curve and 0.05 s gone, alpha is 0.2 and x is -0.8 of
// _offsetX. An _appearTime of zero skips the loop and with it the division.
Engine::Task<> Announcer::SlideIn() {
    Place(-_offsetX, 0);
    for (float a = _appearTime; a > 0;) {
        a -= Engine::Time::deltaTime();
        if (Engine::CanvasGroup* group = _canvasGroup.Get()) {
            group->setAlpha(_animationCurve.Evaluate(1 - a / _appearTime));
        }
        Place(-_animationCurve.Evaluate(a / _appearTime) * _offsetX, _offsetY);
        co_await Engine::WaitForEndOfFrame();
    }
}

// SlideIn with the two shares swapped: x runs from 0 to +_offsetX, so the strip leaves on the side
// opposite to the one it came from.
Engine::Task<> Announcer::SlideOut() {
    for (float a = _appearTime; a > 0;) {
        a -= Engine::Time::deltaTime();
        if (Engine::CanvasGroup* group = _canvasGroup.Get()) {
            group->setAlpha(_animationCurve.Evaluate(a / _appearTime));
        }
        Place(_animationCurve.Evaluate(1 - a / _appearTime) * _offsetX, _offsetY);
        co_await Engine::WaitForEndOfFrame();
    }
}

Engine::Task<> Announcer::TemporaryShow() {
    co_await SlideIn();
    co_await Engine::WaitForSeconds(_duration);
    co_await SlideOut();
    if (!_messageQueue.empty()) {
        const std::string text = _messageQueue.front().Text;
        _messageQueue.pop_front();
        if (auto it = std::find(_containsMessages.begin(), _containsMessages.end(), text);
            it != _containsMessages.end()) {
            _containsMessages.erase(it);
        }
    }
    // Cleared before Publish, which stores the next show's handle here; clearing it afterwards
    // would lose that handle.
    _show = {};
    Publish();
}

void Announcer::Stop() {
    if (_show.IsRunning()) {
        StopCoroutine(_show);
    }
    _show = {};
    _messageQueue.clear();
    _containsMessages.clear();
    ListenToSpheres(false);
}

void Announcer::ShowSuperMessage(const std::string& text, bool isNegative) {
    _isShowingSuperMessage = true;
    // Has to come before the new text and slide-in: a notice still running would move the same
    // strip, and its end would publish the next one over the super message.
    Stop();
    Put(text, isNegative);
    _show = StartCoroutine(SuperMessageIn());
}

Engine::Task<> Announcer::SuperMessageIn() {
    co_await SlideIn();
}

void Announcer::HideSuperMessage() {
    if (!_isShowingSuperMessage) {
        return;
    }
    if (_show.IsRunning()) {
        StopCoroutine(_show);
    }
    // Enqueue stays closed during this slide-out, because the flag drops only at its end.
    _show = StartCoroutine(SuperMessageOut());
}

Engine::Task<> Announcer::SuperMessageOut() {
    co_await SlideOut();
    _isShowingSuperMessage = false;
    _show = {};
}

void Announcer::AnnounceMaxMana() {
    Enqueue(Localization::GetText(MaxManaKey), false);
}

void Announcer::NotReloadedAttack() {
    Enqueue(Localization::GetText(CantAttackKey), true);
}

void Announcer::TestRandomNotice() {
    Enqueue("Test " + std::to_string(Engine::Random::Range(0, 100)), true);
}

// On an idle strip only "Test 1" and "Test 2" are queued: the loop ends before a notice can leave
// the queue, so the last four are duplicates.
void Announcer::TestNoticeSeries() {
    for (const char* number : {"1", "2", "1", "1", "2", "2"}) {
        Enqueue(std::string("Test ") + number, true);
    }
}

} // namespace VT::Hud
