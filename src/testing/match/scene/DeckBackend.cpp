/*
 * Answers profile requests from memory, giving each user id asked for the same deck. Both request
 * methods meet in GetProfiles, which either answers at once or queues the request until Release.
 */
#include "testing/match/scene/DeckBackend.h"

#include "data/profile/CardData.h"
#include "data/profile/ProfileData.h"
#include "profile/model/ProfileModel.h"

#include <memory>

namespace VT::SceneMatchTest {

void DeckBackend::GetBattleProfiles(std::vector<std::string> userIds, ProfilesCallback callback) {
    GetProfiles(std::move(userIds), std::move(callback));
}

void DeckBackend::GetProfiles(std::vector<std::string> userIds, ProfilesCallback callback) {
    if (HoldBack) {
        _held.emplace_back(std::move(userIds), std::move(callback));
        return;
    }
    Answer(std::move(userIds), std::move(callback));
}

void DeckBackend::Release() {
    HoldBack = false;
    // The queue is moved out and the flag cleared before the first answer, so a callback that asks
    // again is answered at once and does not touch the list being walked.
    auto held = std::move(_held);
    for (auto& [ids, callback] : held) {
        Answer(std::move(ids), std::move(callback));
    }
}

void DeckBackend::Answer(std::vector<std::string> userIds, ProfilesCallback callback) {
    std::vector<std::shared_ptr<ProfileModel>> profiles;
    for (const std::string& userId : userIds) {
        DataContainers::ProfileData data;
        data.UserId = userId;
        data.Nickname = userId;
        data.Level = 1;
        data.ActiveCardsIds = _deck;
        std::vector<DataContainers::CardData> collection;
        for (const std::string& id : _deck) {
            DataContainers::CardData card;
            card.Id = id;
            card.Count = 1;
            card.Level = 1;
            collection.push_back(card);
        }
        data.CardsIds = collection;
        auto profile = std::make_shared<ProfileModel>();
        profile->UpdateFrom(data);
        // Each profile is announced on its own before the callback gets the full list, which keeps
        // the order of the ids; an id asked for twice gets two profiles.
        OnUserProfileReceived.Invoke(userId, profile);
        profiles.push_back(std::move(profile));
    }
    callback(true, std::move(profiles));
}

} // namespace VT::SceneMatchTest
