#include "match/hud/controls/Announcer.h"

#include "data/localization/Localization.h"
#include "engine/core/GameObject.h"
#include "engine/tasks/YieldInstruction.h"
#include "match/arena/ManaBehaviour.h"
#include "match/arena/ManasphereModel.h"
#include "match/combat/hand/MeleeBehaviourModel.h"
#include "match/session/Player.h"
#include "match/session/damage/DamageAgent.h"

#include <algorithm>

namespace VT::Hud {

void Announcer::Awake() {
    ListenToSpheres(true);
}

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
    if (auto* melee = dynamic_cast<Gameplay::Model::MeleeBehaviourModel*>(_meleeBehaviour.Get())) {
        melee->OnNotReloadedAttack.Unsubscribe({this, &Announcer::NotReloadedAttack});
    }
}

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
    if (!_messageQueue.empty() &&
        std::find(_containsMessages.begin(), _containsMessages.end(), text) != _containsMessages.end()) {
        return;
    }
    _containsMessages.push_back(text);
    _messageQueue.push_back({text, isNegative});
    if (_messageQueue.size() == 1 && !_show.IsRunning()) {
        Publish();
    }
}

void Announcer::Publish() {
    if (_messageQueue.empty()) {
        _shownText.clear();
        return;
    }
    _shownText = _messageQueue.front().Text;
    _shownNegative = _messageQueue.front().IsNegative;
    _show = StartCoroutine(TemporaryShow());
}

Engine::Task<> Announcer::TemporaryShow() {
    co_await Engine::WaitForSeconds(_appearTime + _duration + _appearTime);
    if (!_messageQueue.empty()) {
        const std::string text = _messageQueue.front().Text;
        _messageQueue.pop_front();
        if (auto it = std::find(_containsMessages.begin(), _containsMessages.end(), text);
            it != _containsMessages.end()) {
            _containsMessages.erase(it);
        }
    }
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
    Stop();
    _shownText = text;
    _shownNegative = isNegative;
}

void Announcer::HideSuperMessage() {
    if (!_isShowingSuperMessage) {
        return;
    }
    _show = StartCoroutine(SlideOutSuper());
}

Engine::Task<> Announcer::SlideOutSuper() {
    co_await Engine::WaitForSeconds(_appearTime);
    _isShowingSuperMessage = false;
    _shownText.clear();
    _show = {};
}

void Announcer::AnnounceMaxMana() {
    Enqueue(Localization::GetText("HUD_NOTIFY_TXT_MAXMANA"), false);
}

void Announcer::NotReloadedAttack() {
    Enqueue(Localization::GetText("HUD_NOTIFY_TXT_CANTATTACK"), true);
}

} // namespace VT::Hud
