#pragma once

#include "core/lifetime/ResetUtility.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Application.h"
#include "engine/core/QualitySettings.h"
#include "engine/core/Runtime.h"
#include "engine/resources/Paths.h"
#include "engine/resources/PlayerPrefs.h"
#include "engine/resources/Resources.h"
#include "engine/time/Clock.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

namespace VT::Testing {

// A world on a manual clock with preferences of its own and the build's game data (weak-device threshold
// 1740 MB, the aim colours).
struct SettingsFixture : ::testing::Test {
    Engine::Testing::TempDir data;
    std::shared_ptr<Engine::ManualClock> clock = std::make_shared<Engine::ManualClock>();
    Engine::Runtime runtime{clock};

    SettingsFixture() {
        Engine::Application::Reset();
        Engine::Paths::SetPersistentDataPath(data.Path().string());
        Engine::Resources::SetRoot(std::string(VT_SOURCE_DIR) + "/resources");
        ResetUtility::Reset();
        Engine::AudioSystem::Reset();
        for (std::string_view vca : {"vca:/music", "vca:/sound", "vca:/ambient"}) {
            Engine::AudioSystem::RegisterVca(std::string(vca));
        }
    }
    ~SettingsFixture() override {
        Engine::Application::NotifyQuit();
        ResetUtility::Reset();
        Engine::AudioSystem::Reset();
        Engine::Resources::UnloadAll();
        Engine::Resources::SetRoot({});
        Engine::Paths::SetPersistentDataPath({});
        // The quit that ended this world must not outlive it: while the flag stands, singletons refuse to be made.
        Engine::Application::Reset();
    }

    static void Device(bool weak) { Engine::SystemInfo::setSystemMemorySize(weak ? 1024 : 4096); }
    // What a restart would read.
    std::string Saved() const { return Engine::Testing::ReadFile(data / Engine::PlayerPrefs::FileName).value_or(""); }
    static float VcaVolume(std::string_view path) {
        Engine::Vca vca;
        float volume = -1;
        Engine::AudioSystem::GetVca(path, vca);
        vca.GetVolume(volume);
        return volume;
    }
    void Frames(int count) { runtime.RunFrames(count, 0.02); }
};

} // namespace VT::Testing
