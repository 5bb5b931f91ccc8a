#pragma once

// The persistent player of audio events by path: at a position, attached to an object, or for a fixed time.
// The same path plays at most once per frame (per object for attached sounds), however many views ask.

#include "match/spells/PresentationStandIns.h"

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <utility>

namespace VT {

class OneShotPlayer : public AOneShotPlayer {
public:
    // The object's instance id and the event path.
    using AttachedId = std::pair<std::int64_t, std::string>;

    // The world's one-shot player, made (and kept across scene loads) when there is none.
    static AOneShotPlayer& Ensure();

protected:
    void Awake() override;
    void PlayAttached(const std::string& soundId, Engine::GameObject& object) override;
    void PlayAt(const std::string& soundId, Engine::Vector3 position, float duration) override;

private:
    // Empties the frame's sets when a new frame began since the last request.
    void NewFrame();

    std::set<std::string, std::less<>> _alreadyUsedIds;
    std::set<AttachedId> _alreadyUsedAttachedIds;
    std::int64_t _frame = -1;
};

} // namespace VT
