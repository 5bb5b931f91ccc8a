#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/tasks/Task.h"
#include "engine/tasks/YieldInstruction.h"
#include "profile/model/Profile.h"

#include <functional>
#include <memory>
#include <utility>

namespace VT::MainMenu {

// The holder tells of a replaced profile before it stores it, and the triggers read the stored one: the
// replacement is taken up on the next frame.
inline Engine::Task<> AfterTheHolderStored(std::function<void(std::shared_ptr<ProfileModel>)> follow) {
    co_await Engine::NextFrame();
    follow(Profile::Current());
}

// Hands each profile the holder replaces to its owner's follow, on the owner, once the holder has stored it
// (a new login, a progress reset).
class ReplacedProfileFollow {
public:
    using Follow = std::function<void(std::shared_ptr<ProfileModel>)>;

    ReplacedProfileFollow() = default;
    ReplacedProfileFollow(const ReplacedProfileFollow&) = delete;
    ReplacedProfileFollow& operator=(const ReplacedProfileFollow&) = delete;
    ~ReplacedProfileFollow() { Stop(); }

    void Start(Engine::MonoBehaviour& owner, Follow follow) {
        Stop();
        _owner = &owner;
        _follow = std::move(follow);
        _holder = Profile::Instance();
        if (Profile* holder = _holder.Get()) {
            holder->OnCurrentProfileChanged.Subscribe({this, &ReplacedProfileFollow::OnReplaced});
        }
    }
    void Stop() {
        if (Profile* holder = _holder.Get()) {
            holder->OnCurrentProfileChanged.Unsubscribe({this, &ReplacedProfileFollow::OnReplaced});
        }
        _holder = nullptr;
    }

private:
    void OnReplaced(std::shared_ptr<ProfileModel> /*oldProfile*/, std::shared_ptr<ProfileModel> /*newProfile*/) {
        if (Engine::MonoBehaviour* owner = _owner.Get()) {
            owner->StartCoroutine(AfterTheHolderStored(_follow));
        }
    }

    Engine::Ref<Engine::MonoBehaviour> _owner;
    Engine::Ref<Profile> _holder;
    Follow _follow;
};

} // namespace VT::MainMenu
