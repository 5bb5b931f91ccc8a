#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/tasks/Task.h"

#include <cstdint>

namespace Engine {
class RectTransform;
}

namespace VT::Transport {
class InboxService;
}

namespace VT::DevTools {

// Plays a season rating rescale as if the backend had sent it: the rating first moves to the rescaled value,
// then the inbox raises the rescale message.
class RescaleMessageSimulator : public Engine::MonoBehaviour {
public:
    std::int32_t EventId = 0;
    std::int32_t OldRating = 0;
    std::int32_t RescaledRating = 0;
    std::int32_t Rank = 0;
    // The inbox that raises the message; the client's own unless set.
    Transport::InboxService* Inbox = nullptr;

    void Push();

private:
    Engine::Task<> Run();
};

// Two rectangles to look at by hand; the calculation does nothing.
class InverseTransformPointTest : public Engine::MonoBehaviour {
public:
    Engine::Ref<Engine::RectTransform> object1;
    Engine::Ref<Engine::RectTransform> parent1;

    void Calculate() {}
};

} // namespace VT::DevTools
