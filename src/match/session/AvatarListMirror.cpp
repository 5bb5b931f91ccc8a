/*
 * Replays one change of the synchronised id list on a view's own copy, and calls the view back for
 * ids that came or went.
 */
#include "match/session/AvatarListMirror.h"

namespace VT {

void ApplyAvatarListChange(std::vector<std::uint32_t>& copy, const Engine::SyncListUInt& ids,
                           Engine::SyncListOperation op, int index, const AvatarListChanges& changes) {
    // A negative index turns into a huge unsigned number, so it fails the bound checks below.
    const auto at = static_cast<std::size_t>(index);
    switch (op) {
    case Engine::SyncListOperation::Add:
        if (at < ids.Count()) {
            copy.push_back(ids[at]);
            changes.Added(ids[at]);
        }
        break;
    case Engine::SyncListOperation::Clear:
        // Only the callback runs here; the copy keeps its entries unless the callback empties it.
        changes.Cleared();
        break;
    case Engine::SyncListOperation::Insert:
        if (at < ids.Count() && at <= copy.size()) {
            copy.insert(copy.begin() + index, ids[at]);
            changes.Added(ids[at]);
        }
        break;
    case Engine::SyncListOperation::Set:
        if (at < ids.Count() && at < copy.size()) {
            copy[at] = ids[at];
        }
        break;
    case Engine::SyncListOperation::Remove:
    case Engine::SyncListOperation::RemoveAt:
        if (at < copy.size()) {
            // The id is read before the erase, since the list no longer holds it.
            const std::uint32_t id = copy[at];
            copy.erase(copy.begin() + index);
            changes.Removed(id);
        }
        break;
    case Engine::SyncListOperation::Dirty:
        break;
    }
}

} // namespace VT
