/*
 * Shows connection trouble through two independent icons. The latency controller polls a
 * round-trip source once per interval and switches its icon by a threshold. The disconnected icons
 * share one alpha and one count per world: the first icon enabled starts the blinking tween, the
 * last one disabled stops it, and each copies the alpha to its image in LateUpdate.
 */
#include "match/hud/overlays/ConnectionIcons.h"

#include "core/lifetime/ResetUtility.h"
#include "core/net/NetworkPeers.h"
#include "engine/core/GameObject.h"
#include "engine/net/NetworkClient.h"
#include "engine/net/NetworkConnection.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/tasks/YieldInstruction.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Graphic.h"
#include "match/hud/overlays/OverlayParts.h"

#include <functional>
#include <utility>

namespace VT::Hud {

std::optional<int> MatchClientRoundTrip() {
    const Engine::NetworkClient* client = NetworkPeers::Client();
    if (!client || !client->Connection()) {
        return std::nullopt;
    }
    return client->Connection()->RoundTripTime();
}

void BadLatencyIconController::Start() {
    // A source assigned before Start is kept.
    if (!RoundTrip) {
        RoundTrip = MatchClientRoundTrip;
    }
    StartCoroutine(Check());
}

Engine::Task<> BadLatencyIconController::Check() {
    for (;;) {
        // The wait comes first, so the icon keeps its initial state for one interval.
        co_await Engine::WaitForSeconds(CheckInterval);
        if (!_icon) {
            continue;
        }
        const std::optional<int> rtt = RoundTrip ? RoundTrip() : std::nullopt;
        // The comparison is strict: with a threshold of 250, a round trip of 250 hides the icon
        // and 251 shows it. An unknown round trip hides it too.
        _icon->SetActive(rtt.has_value() && *rtt > _activationThreshold);
    }
}

Engine::PerWorld<float> DisconnectedIcon::_alpha =
    ResetUtility::Register<DisconnectedIcon, float>("_alpha", [] { return 1.0F; });
Engine::PerWorld<std::int32_t> DisconnectedIcon::_activeCount =
    ResetUtility::Register<DisconnectedIcon, std::int32_t>("_activeCount");

VT_DESCRIBE(DisconnectedIcon) {
    t.Field<&DisconnectedIcon::_alpha>("_alpha").Private();
    t.Field<&DisconnectedIcon::_activeCount>("_activeCount").Private();
}

void DisconnectedIcon::OnEnable() {
    if ((*_activeCount)++ == 0) {
        *_alpha = 0;
        std::function<float()> alpha = [] { return *_alpha; };
        std::function<void(float)> setAlpha = [](float value) { *_alpha = value; };
        // Runs until killed, using the duration and ease of the icon that started it. Yoyo plays
        // every second loop backwards, so a duration of 1 s gives a full blink of 2 s.
        Engine::Tweens::To(std::move(alpha), std::move(setAlpha), 1.0F, _duration)
            ->SetEase(_ease)
            .SetLoops(-1, Engine::LoopType::Yoyo)
            .SetId(TWEEN_ID);
    }
}

void DisconnectedIcon::OnDisable() {
    if ((*_activeCount)-- == 1) {
        Engine::Tweens::KillById(TWEEN_ID, true);
    }
}

void DisconnectedIcon::LateUpdate() {
    SetColor(_image.Get(), White(*_alpha));
}

} // namespace VT::Hud
