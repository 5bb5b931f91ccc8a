/*
 * Looks up the bar graph beside it and schedules UpdateGraph by name, once a second after a first
 * second's wait.
 */
#include "devtools/loggers/Ping.h"

#include "devtools/loggers/BarGraph.h"
#include "engine/reflect/TypeBuilder.h"

namespace VT::DevTools {

VT_DESCRIBE(Ping) {
    VT_METHOD(UpdateGraph);
}

void Ping::Start() {
    _graph = GetComponent<BarGraph>();
    InvokeRepeating("UpdateGraph", 1.0F, 1.0F);
}

void Ping::Enqueue(std::deque<float>& samples, float value) const {
    samples.push_back(value);
    // With a Capacity of 3, adding 4 to 1, 2, 3 leaves 2, 3, 4.
    if (static_cast<int>(samples.size()) > Capacity) {
        samples.pop_front();
    }
}

} // namespace VT::DevTools
