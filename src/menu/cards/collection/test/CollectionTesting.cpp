/*
 * Prepares the profile and the records for the collection's cases and runs profile operations
 * without a delay. A case edits the record `data` through helpers such as Own and Decks, which end
 * in Apply, so the model and its listeners see the change at once. Operations queued by the code
 * under test reach the installed queue, run on a copy of that same record and, once completed, are
 * written back and passed to the model. A case can therefore read the saved outcome straight from
 * `data`.
 */
#include "menu/cards/collection/test/CollectionTesting.h"

#include "engine/tasks/TaskScheduler.h"
#include "testing/SoftReset.h"

namespace VT::CollectionTesting {

void ImmediateQueue::QueueForProcessing(std::shared_ptr<Requests::AUpdateProfileOperation> operation,
                                        Requests::ProfileUpdatedCallback profileUpdated,
                                        Requests::PersistedCallback persisted) {
    Requests::ProfileOperationQueue::Entry entry{std::move(operation), std::move(profileUpdated), std::move(persisted)};
    if (hold) {
        // A held operation is neither run nor listed in `ran` until Release.
        held.push_back(std::move(entry));
        return;
    }
    Run(std::move(entry));
}

// Works on a copy of the record, so an operation that does not report completion leaves the record
// and the model as they were. With `refuse` set the operation is not called at all and counts as
// failed.
void ImmediateQueue::Run(Requests::ProfileOperationQueue::Entry entry) {
    // Listed before the outcome is known, so `ran` holds refused operations too.
    ran.push_back(entry.Operation);
    bool completed = false;
    DataContainers::ProfileData copy = *record;
    if (!refuse) {
        // Only operations without a sequence are used by these screens.
        auto sequence = entry.Operation->UpdateProfile(copy, [&completed] { completed = true; });
        (void)sequence;
    }
    // Completion counts only when it is reported within the call above; the callback refers to a
    // local and must not be kept for later.
    if (completed) {
        *record = copy;
        model->UpdateFrom(*record);
    }
    // Called on failure as well, and after the model was updated, so on success the caller already
    // finds the new profile.
    entry.ProfileUpdated(completed);
}

void ImmediateQueue::Release() {
    // The list is emptied before anything runs. An operation queued from a callback while `hold`
    // is still set then lands in the new list, not in the one being walked.
    auto entries = std::exchange(held, {});
    for (auto& entry : entries) {
        Run(std::move(entry));
    }
}

CollectionFixture::CollectionFixture() {
    // Run dereferences both the model and the record, so they are set before the queue is
    // installed.
    queue.model = profile;
    queue.record = &data;
    Requests::ProfileOperationQueue::Install(queue);
    // Past the tutorial unless a case says otherwise.
    data.Tutorial_Big_State = 10;
    DataContainers::LeagueData league;
    league.Number = 5;
    data.LeagueData = league;
    Engine::GameObject::Create("Profile").AddComponent<Profile>()->CurrentProfile(profile);
}

CollectionFixture::~CollectionFixture() {
    // The queue is a member and was installed by reference, so it is withdrawn before the members
    // are destroyed.
    Requests::ProfileOperationQueue::Uninstall(queue);
}

// The extra members go into the JSON text as they are, after a comma added here, so they must come
// without a leading one.
void CollectionFixture::Weapon(const std::string& id, int rarity, int mana, const std::string& members) const {
    Asset("DataContainers/Server/Cards/" + id, "VT.DataContainers.WeaponCardServerData",
          "\"Id\": \"" + id + "\", \"NameId\": \"NAME_" + id + "\", \"Rarity\": " + std::to_string(rarity) +
              ", \"ManaCost\": " + std::to_string(mana) + (members.empty() ? "" : ", " + members));
}

void CollectionFixture::Own(const std::vector<std::tuple<std::string, int, int>>& cards) {
    std::vector<DataContainers::CardData> list;
    for (const auto& [id, count, level] : cards) {
        DataContainers::CardData card;
        card.Id = id;
        card.Count = count;
        card.Level = level;
        list.push_back(card);
    }
    data.CardsIds = list;
    Apply();
}

void CollectionFixture::Decks(const std::vector<std::vector<std::string>>& decks, int active,
                              std::vector<bool> locked) {
    std::vector<DataContainers::CardSetData> sets;
    // All five sets are written whatever is given: with one deck passed, sets 1 to 4 have no
    // cards, and a missing lock flag means unlocked.
    for (std::size_t i = 0; i < 5; ++i) {
        DataContainers::CardSetData set;
        set.GUID = "deck" + std::to_string(i);
        set.Name = "Deck " + std::to_string(i + 1);
        if (i < decks.size()) {
            set.Cards = decks[i];
        }
        set.Locked = i < locked.size() && locked[i];
        sets.push_back(set);
    }
    data.ActiveCardsSet = sets;
    data.ActiveSetIndex = active;
    // An active index past the given decks yields an empty active deck. It must not be negative,
    // since it is used as an index.
    data.ActiveCardsIds = active < static_cast<int>(decks.size()) ? decks[active] : std::vector<std::string>{};
    Apply();
}

void CollectionFixture::Leagues(const std::vector<std::string>& guids) const {
    std::string refs;
    for (std::size_t i = 0; i < guids.size(); ++i) {
        const std::string path = "DataContainers/Server/TrophyRoad/Leagues/" + guids[i];
        // Stages follow one another without a gap: league 2 runs from 200 to 299 and league 3
        // starts at 300.
        const int low = static_cast<int>(i) * 100;
        Asset(path, "VT.DataContainers.TrophyRoad.NewLeagueServerData",
              "\"GUID\": \"" + guids[i] + "\", \"Number\": " + std::to_string(i) +
                  ", \"Stages\": [{\"X1\": " + std::to_string(low) + ", \"X2\": " + std::to_string(low + 99) + "}]");
        // The descriptive record shares the league's id, which is how a case finds it by name.
        Asset("DataContainers/Server/TrophyRoad/Meta/" + guids[i], "VT.DataContainers.TrophyRoad.LeagueMetaData",
              "\"Id\": \"" + guids[i] + "\", \"NameId\": \"" + guids[i] + "\"");
        refs += (refs.empty() ? "" : ", ") + std::string("{\"$ref\": \"") + path + "\"}";
    }
    Asset("DataContainers/Server/TrophyRoad/TrophyRoadServerData", "VT.DataContainers.TrophyRoad.TrophyRoadServerData",
          "\"StandartLeagues\": [" + refs + "]");
}

// The number is not checked against the written leagues, so cases can place the player below the
// first or past the last.
void CollectionFixture::PlayerLeague(int number) {
    DataContainers::LeagueData league;
    league.Number = number;
    data.LeagueData = league;
    Apply();
}

std::vector<std::string> CollectionFixture::Ran() const {
    std::vector<std::string> names;
    for (const auto& operation : queue.ran) {
        names.push_back(operation->ClassName());
    }
    return names;
}

} // namespace VT::CollectionTesting
