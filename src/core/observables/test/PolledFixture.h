#pragma once

#include "core/observables/ObservableIterator.h"
#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Runtime.h"
#include "engine/reflect/Reflect.h"
#include "engine/time/Clock.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace PolledTest {

enum class SessionState : std::uint8_t { Created, InProgress, Finished };
VT_ENUM(SessionState, Created, InProgress, Finished);
enum class AccessType : std::int32_t { Open, Closed };
VT_ENUM(AccessType, Open, Closed);

// An observed scene component: plain members, raising nothing.
class Session : public Engine::MonoBehaviour {
    VT_REFLECTABLE(Session);

public:
    SessionState State = SessionState::Created;
    std::int32_t RemainHealth = 100;
    float Speed = 0;
    std::string Title;
    std::vector<std::string> CardsIds;
    static inline Session* Instance = nullptr;
    static inline std::vector<std::uint32_t> AvatarsIds;

    AccessType GetAccessType() const { return _accessType; }
    void SetAccessType(AccessType value) { _accessType = value; }
    std::int32_t Doubled() const { return RemainHealth * 2; }
    void SetRegion(std::string region) { _region = std::move(region); }

private:
    std::string _region;
    AccessType _accessType = AccessType::Open;
};

class DuelSession : public Session {
    VT_REFLECTABLE(DuelSession);

public:
    std::int32_t Round = 0;
};

// An observed object that is not a scene object: owned by shared pointers.
struct ProfileModel {
    VT_REFLECTABLE(ProfileModel);
    std::int32_t MatchNum = 0;
    std::vector<std::string> Friends;
};

// A runtime on a manual clock with the iterator made and started. Its Period is 0, so every frame runs
// exactly one pass: Pass() is one frame.
class PolledFixture : public ::testing::Test {
protected:
    static constexpr double Dt = 0.03125;

    PolledFixture() {
        DesignPatterns::NextObservables::ObservableIterator::IsQuit = false;
        iterator = DesignPatterns::NextObservables::ObservableIterator::GetOrCreateIterator();
        iterator->Period = 0;
        runtime.RunFrames(1, Dt); // the iterator starts and waits for its first pass
    }

    void Pass(int count = 1) { runtime.RunFrames(count, Dt); }

    Session& NewSession(const char* name = "Session") {
        return *Engine::GameObject::Create(name).AddComponent<Session>();
    }

    std::shared_ptr<Engine::ManualClock> clock = std::make_shared<Engine::ManualClock>();
    Engine::Runtime runtime{clock};
    DesignPatterns::NextObservables::ObservableIterator* iterator = nullptr;
};

// Records each call as "name:sender:old->new" (sender "-" when none). Each recorder's handler is its
// own method bound to it, so a delegate made anew for the same recorder equals an earlier one.
template <class T> std::string Text(const T& value) {
    if constexpr (std::is_same_v<T, std::string>) {
        return value;
    } else if constexpr (std::is_enum_v<T>) {
        return std::to_string(static_cast<int>(value));
    } else if constexpr (std::is_pointer_v<T>) {
        return value ? "object" : "none";
    } else if constexpr (std::is_floating_point_v<T>) {
        return std::to_string(static_cast<double>(value));
    } else {
        return std::to_string(value);
    }
}

template <class Target, class Value> struct Recorder {
    using Changed = Engine::Delegate<void(Target*, const std::string&, Value, Value)>;

    std::string name;
    std::vector<std::string>* trace;

    void OnChanged(Target* sender, const std::string& member, Value oldValue, Value newValue) {
        trace->push_back(name + ":" + (sender ? member : "-") + ":" + Text(oldValue) + "->" + Text(newValue));
    }
    Changed Handler() { return {this, &Recorder::OnChanged}; }
};

} // namespace PolledTest
