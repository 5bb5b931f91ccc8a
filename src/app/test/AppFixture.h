#pragma once

#include "core/lifetime/ResetUtility.h"
#include "core/observables/ObservableField.h"
#include "engine/core/Application.h"
#include "engine/core/Runtime.h"
#include "engine/resources/Paths.h"
#include "engine/resources/PlayerPrefs.h"
#include "engine/time/Clock.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace VT::Testing {

// A runtime on a manual clock, 50 frames a second, and preferences of its own. Every registered static
// starts each test at its default, as after a soft reset, the subscriptions a test makes through Subscribe
// end with it, and the application quits before its objects go.
struct AppFixture : ::testing::Test {
    static constexpr double FrameTime = 0.02;

    Engine::Testing::TempDir data;

    std::shared_ptr<Engine::ManualClock> clock = std::make_shared<Engine::ManualClock>();
    Engine::Runtime runtime{clock};

    AppFixture() {
        Engine::Application::Reset();
        Engine::Paths::SetPersistentDataPath(data.Path().string());
        ResetUtility::Reset();
    }
    ~AppFixture() override {
        for (auto& end : _subscriptions) {
            end();
        }
        // As at the end of a run: the objects go once the application quits.
        Engine::Application::NotifyQuit();
        ResetUtility::Reset();
        Engine::Paths::SetPersistentDataPath({});
    }

    // The saved preferences file's text: what a restart would read.
    std::string SavedPreferences() const {
        return Engine::Testing::ReadFile(data / Engine::PlayerPrefs::FileName).value_or("");
    }

    template <class O, class V, class F> void Subscribe(Nimbra::ObservableField<O, V>& field, F&& handler) {
        typename Nimbra::ObservableField<O, V>::ChangedDelegate subscriber(std::forward<F>(handler));
        field.Subscribe(subscriber);
        _subscriptions.push_back([&field, subscriber] { field.Unsubscribe(subscriber); });
    }

    void Frames(int count) { runtime.RunFrames(count, FrameTime); }
    // Frames covering the seconds (rounded up to whole frames).
    void Seconds(double seconds) { Frames(static_cast<int>(seconds / FrameTime + 0.999)); }

private:
    std::vector<std::function<void()>> _subscriptions;
};

} // namespace VT::Testing
