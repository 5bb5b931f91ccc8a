#pragma once

#include "data/profile/ProfileData.h"
#include "engine/core/GameObject.h"
#include "menu/services/InboxService.h"
#include "profile/model/Profile.h"
#include "profile/model/ProfileModel.h"
#include "profile/operations/AUpdateProfileOperation.h"

#include <cstdint>

#include <memory>
#include <utility>
#include <vector>

namespace VT::DevTools::MenuTesting {

// A profile operation queue that records each operation and reports it done at once, without running it.
struct CompletingQueue final : Requests::IProfileOperationQueue {
    std::vector<std::shared_ptr<Requests::AUpdateProfileOperation>> operations;
    void QueueForProcessing(std::shared_ptr<Requests::AUpdateProfileOperation> operation,
                            Requests::ProfileUpdatedCallback updated, Requests::PersistedCallback) override {
        operations.push_back(std::move(operation));
        updated(true);
    }
};

// A signed-in profile with its operations recorded, and an inbox of its own that keeps the rescale messages it
// raises. A base placed before the runtime, so it outlives the objects whose teardown still reports to it.
struct SignedInMenu {
    std::shared_ptr<ProfileModel> profile = std::make_shared<ProfileModel>();
    CompletingQueue queue;
    Transport::InboxService inbox;
    std::vector<Models::RescaleMessageModel> messages;

    // Needs the runtime: the profile singleton is a scene object.
    void SignIn(std::int64_t realRating) {
        DataContainers::ProfileData data;
        data.UserId = "u1";
        data.RealRating = realRating;
        profile->UpdateFrom(data);
        Engine::GameObject::Create("Profile").AddComponent<Profile>()->CurrentProfile(profile);
        inbox.OnDynamicRescaleMessageReceived.Subscribe(
            [this](const Models::RescaleMessageModel& message) { messages.push_back(message); });
    }
};

} // namespace VT::DevTools::MenuTesting
