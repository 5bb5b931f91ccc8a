#pragma once

// A view's copy of the avatars controller's id list (`AvatarsController::AvatarsIds`), kept in step with the
// list's change events by the views made per avatar (the overhead bars, the speech balloons).

#include "engine/net/SyncList.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace VT {

struct AvatarListChanges {
    std::function<void(std::uint32_t id)> Added;
    std::function<void(std::uint32_t id)> Removed;
    std::function<void()> Cleared;
};

// Applies one change of the list (`ids`, as it stands after the change) to the copy, telling the view what came
// and went. A change the copy cannot follow is skipped; the caller compares the counts and rebuilds when they differ.
void ApplyAvatarListChange(std::vector<std::uint32_t>& copy, const Engine::SyncListUInt& ids,
                           Engine::SyncListOperation op, int index, const AvatarListChanges& changes);

} // namespace VT
