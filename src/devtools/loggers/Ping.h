#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Reflect.h"

#include <cstdint>
#include <deque>

namespace VT::DevTools {

class BarGraph;

// The ping display of the cheat panel: round-trip samples for its bar graph.
class Ping : public Engine::MonoBehaviour {
    VT_REFLECTABLE(Ping);

public:
    int Capacity = 50;

    // Appends the value, dropping the oldest past Capacity.
    void Enqueue(std::deque<float>& samples, float value) const;
    void UpdateGraph() {}

    std::deque<float>& NetworkSamples() { return _networkSamples; }
    std::deque<float>& EchoSamples() { return _echoSamples; }

protected:
    void Start() override;

private:
    Engine::Ref<BarGraph> _graph;
    std::uint8_t _error = 0;
    std::deque<float> _networkSamples;
    std::deque<float> _echoSamples;
};

} // namespace VT::DevTools
