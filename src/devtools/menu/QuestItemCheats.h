#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"

#include <cstdint>

namespace VT::MainMenuClasses::View::DailyQuestsWindowClasses {
class QuestItem;
}

namespace VT::DevTools {

// A tester's actions on one daily quest row. The progress they name is the backend's to give, so none of them
// changes anything on the device.
class QuestItemCheats : public Engine::MonoBehaviour {
public:
    Engine::Ref<MainMenuClasses::View::DailyQuestsWindowClasses::QuestItem> _questItem;

    void Complete();
    void AddProgress(std::int32_t amount);
    void AlmostComplete();
    void SetProgress(std::int32_t value);
};

} // namespace VT::DevTools
