#pragma once

#include "data/localization/Localization.h"
#include "engine/resources/Paths.h"
#include "engine/resources/Resources.h"
#include "testing/SoftReset.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace VT::Testing {

// Language files of the tests in a resource root of their own, a fresh preferences folder (so every test
// is a first run) and the device's locale.
struct LocalizationFixture : ::testing::Test {
    Engine::Testing::TempDir root;
    Engine::Testing::TempDir data;
    std::optional<Engine::Testing::ScopedEnv> lcAll;
    Engine::Testing::ScopedEnv lcMessages{"LC_MESSAGES", std::nullopt};
    Engine::Testing::ScopedEnv lcTime{"LC_TIME", std::nullopt};
    Engine::Testing::ScopedEnv lang{"LANG", std::nullopt};

    LocalizationFixture() {
        root.Write("Localization/English.json",
                   R"({"Culture":"en-US","HELLO":"Hello","CARDS":"{0} card; {0} cards","ONE":"only {0}",
                       "UI_SHOP_OFFER_TXT_DAYS":"d","UI_SHOP_OFFER_TXT_HOURS":"h",
                       "UI_SHOP_OFFER_TXT_MINUTES":"m","UI_SHOP_OFFER_TXT_SECONDS":"s",
                       "UI_PROFILE_PROFILE_TXT_TIME_DAY":"D","TIME_HOUR":"H","TIME_MINUTE":"M","TIME_SECOND":"S",
                       "UI_PROFILE_PROFILE_TXT_TIME_YEAR":"Y","UI_PROFILE_PROFILE_TXT_TIME_MONTH":"Mo",
                       "UI_PROFILE_PROFILE_TXT_TIME_WEEK":"W","UI_PROFILE_HISTORY_TXT_TIMER_TODAY":"Today"})");
        root.Write("Localization/Russian.json",
                   R"({"Culture":"ru-RU","HELLO":"Привет","CARDS":"{0} карта; {0} карты; {0} карт",
                       "UI_PROFILE_PROFILE_TXT_TIME_DAY":"Д","TIME_HOUR":"Ч"})");
        root.Write("Localization/Thai.json", R"({"HELLO":"สวัสดี","CARDS":"{0} ใบ"})");
        Engine::Resources::SetRoot(root.Path().string());
        Engine::Paths::SetPersistentDataPath(data.Path().string());
        Device("en_US.UTF-8");
    }
    ~LocalizationFixture() override {
        Engine::Paths::SetPersistentDataPath({});
        Engine::Resources::SetRoot({});
    }

    void Device(const char* locale) {
        lcAll.reset();
        lcAll.emplace("LC_ALL", std::string(locale));
    }

    // Starts as the application would after a restart: a soft reset runs Initialize again.
    void Start() {
        (void)Localization::GetLanguage();
        SimulateSoftReset();
    }
};

} // namespace VT::Testing
