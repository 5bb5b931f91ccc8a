/*
 * Waits for the avatars controller, copies its ids and starts one task per id, which ends by
 * making a bar and binding it to its player. Later changes arrive through the list's callback and
 * are applied one by one. Where the copied ids and the list then differ in number, everything is
 * torn down and built again. A separate endless loop keeps the bars sorted for drawing. An avatar
 * is thus either in _pending or has its bar in hpBars, and removal has to look in both.
 */
#include "match/hud/bars/PlayerBarController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/tasks/YieldInstruction.h"
#include "match/hud/bars/HPBar.h"
#include "match/hud/bars/ModifierState.h"
#include "match/session/AvatarListMirror.h"
#include "match/session/AvatarsController.h"
#include "match/session/Player.h"
#include "match/session/PlayerController.h"

#include <algorithm>

namespace VT::Hud {

void PlayerBarController::Start() {
    StartCoroutine(Run());
}

Engine::Task<> PlayerBarController::Run() {
    while (!AvatarsController::Instance()) {
        co_await Engine::NextFrame();
    }
    AvatarsController* avatars = AvatarsController::Instance();
    for (const std::uint32_t id : avatars->AvatarsIds) {
        avatarLookup.push_back(id);
        AddAvatar(id);
    }
    // The list has a single change hook: whoever set it before still hears every change, and once this
    // controller is gone only they do.
    _chained = avatars->AvatarsIds.GetCallback();
    Engine::Ref<PlayerBarController> self(this);
    // The earlier callback is copied into the lambda and not read through self, so it can still be
    // called when self is gone.
    avatars->AvatarsIds.SetCallback([self, chained = _chained](Engine::SyncListOperation op, int index) {
        if (chained) {
            chained(op, index);
        }
        if (self) {
            self->SyncListChanged(op, index);
        }
    });
    _hooked = true;
    co_await Engine::WaitForSeconds(StartRefillDelay);
    RefillIfCountsDiffer();
    co_await Reorder();
}

Engine::Task<> PlayerBarController::Reorder() {
    co_await Engine::WaitForSeconds(ReorderInterval);
    for (;;) {
        // Bars destroyed elsewhere are dropped before the sort, because the comparison
        // dereferences both of its references.
        std::erase_if(hpBars, [](const Engine::Ref<HPBar>& bar) { return !bar; });
        std::sort(hpBars.begin(), hpBars.end(),
                  [](const Engine::Ref<HPBar>& a, const Engine::Ref<HPBar>& b) { return HPBarComparison(*a, *b) < 0; });
        // Moving each bar to the end in ascending order leaves the highest score last. Scores 5,
        // 1, 3 are sorted to 1, 3, 5, and the bar with 5 is moved last.
        for (const Engine::Ref<HPBar>& bar : hpBars) {
            bar->transform().SetAsLastSibling();
        }
        co_await Engine::WaitForSeconds(ReorderInterval);
    }
}

int PlayerBarController::HPBarComparison(const HPBar& a, const HPBar& b) {
    return a.Score() < b.Score() ? -1 : (a.Score() > b.Score() ? 1 : 0);
}

void PlayerBarController::SyncListChanged(Engine::SyncListOperation op, int index) {
    const AvatarsController* avatars = AvatarsController::Instance();
    if (!avatars) {
        return;
    }
    ApplyAvatarListChange(avatarLookup, avatars->AvatarsIds, op, index,
                          {.Added = [this](std::uint32_t id) { AddAvatar(id); },
                           .Removed = [this](std::uint32_t id) { RemovedAvatar(id); },
                           .Cleared = [this] { ClearHpBars(); }});
    RefillIfCountsDiffer();
}

void PlayerBarController::RefillIfCountsDiffer() {
    const AvatarsController* avatars = AvatarsController::Instance();
    // Only the counts are compared, not the ids: with 3 ids copied and 4 in the list, all bars are
    // made again.
    if (avatars && avatarLookup.size() != avatars->AvatarsIds.Count()) {
        Refill();
    }
}

void PlayerBarController::Refill() {
    // Clearing comes first because it also empties avatarLookup; otherwise each id would be
    // entered twice.
    ClearHpBars();
    if (const AvatarsController* avatars = AvatarsController::Instance()) {
        for (const std::uint32_t id : avatars->AvatarsIds) {
            avatarLookup.push_back(id);
            AddAvatar(id);
        }
    }
}

void PlayerBarController::AddAvatar(std::uint32_t netId) {
    // The task waits at least BarDelay before it erases its own entry, so the entry is already
    // stored by then.
    _pending.emplace_back(netId, StartCoroutine(WaitAndAdd(netId)));
}

Engine::Task<> PlayerBarController::WaitAndAdd(std::uint32_t netId) {
    VT::Player* player = VT::Player::GetPlayerByNetID(netId);
    while (!player) {
        co_await Engine::WaitForSeconds(RetryInterval);
        player = VT::Player::GetPlayerByNetID(netId);
    }
    co_await AddHpBar(Engine::Ref<VT::Player>(player));
}

Engine::Task<> PlayerBarController::AddHpBar(Engine::Ref<VT::Player> player) {
    // A negative colour index holds the bar back. The loop also ends when the player disappears,
    // which the check after the waits catches.
    while (player && player->ColorIndex.Get() < 0) {
        co_await Engine::NextFrame();
    }
    co_await Engine::WaitForSeconds(BarDelay);
    // The bar is made only once it is known who is watching: a spectator or a local player.
    while (!PlayerController::Spectator() && !VT::Player::My()) {
        co_await Engine::NextFrame();
    }
    // The player may have gone during any of the waits, so the reference is tested again before
    // use.
    if (!player || !BarTemplate || !_hpBarParent) {
        co_return;
    }
    HPBar& bar = BarTemplate(*_hpBarParent);
    bar.Player(player.Get());
    hpBars.emplace_back(&bar);
    const std::uint32_t id = player->netId();
    std::erase_if(_pending, [id](const auto& entry) { return entry.first == id; });
}

void PlayerBarController::RemovedAvatar(std::uint32_t netId) {
    for (auto it = _pending.begin(); it != _pending.end();) {
        if (it->first == netId) {
            StopCoroutine(it->second);
            it = _pending.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = hpBars.begin(); it != hpBars.end();) {
        HPBar* bar = it->Get();
        // Bars that have lost their player are removed along with the one asked for, and
        // references to destroyed bars are just erased.
        if (!bar || (bar->Player() && bar->Player()->netId() == netId) || !bar->Player()) {
            if (bar) {
                bar->UnsubscribeListeners();
                Engine::Object::Destroy(&bar->gameObject());
            }
            it = hpBars.erase(it);
        } else {
            ++it;
        }
    }
}

void PlayerBarController::ClearHpBars() {
    // Waiting tasks are stopped first, or they would add bars after the lists have been emptied.
    for (const auto& [id, task] : _pending) {
        StopCoroutine(task);
    }
    _pending.clear();
    for (const Engine::Ref<HPBar>& bar : hpBars) {
        if (bar) {
            bar->UnsubscribeListeners();
            Engine::Object::Destroy(&bar->gameObject());
        }
    }
    hpBars.clear();
    avatarLookup.clear();
}

void PlayerBarController::OnDestroy() {
    _hooked = false;
}

ModifierState* PlayerBarController::GetModifierState(const VT::Player* player) const {
    if (!player) {
        return nullptr;
    }
    for (const Engine::Ref<HPBar>& bar : hpBars) {
        if (bar && bar->Player() == player) {
            return bar->gameObject().GetComponent<ModifierState>();
        }
    }
    return nullptr;
}

void PlayerBarController::SetActiveDuration() {
    for (const Engine::Ref<HPBar>& bar : hpBars) {
        // Each text is flipped from its own state, so a mix of shown and hidden texts stays a mix,
        // only reversed.
        if (Engine::GameObject* text = bar ? bar->DurationText.Get() : nullptr) {
            text->SetActive(!text->activeSelf());
        }
    }
}

} // namespace VT::Hud
