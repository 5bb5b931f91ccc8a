#pragma once

#include "engine/tasks/Task.h"
#include "engine/tasks/YieldInstruction.h"
#include "profile/model/Profile.h"

#include <functional>
#include <memory>

namespace VT::MainMenu {

// The holder tells of a replaced profile before it stores it, and the triggers read the stored one: the
// replacement is taken up on the next frame.
inline Engine::Task<> AfterTheHolderStored(std::function<void(std::shared_ptr<ProfileModel>)> follow) {
    co_await Engine::NextFrame();
    follow(Profile::Current());
}

} // namespace VT::MainMenu
