/*
 * Evaluates decision graphs for a list of clients, each on a timer of its own. Due times are drawn
 * when the component starts, or on adding once it has started; Update then evaluates the clients
 * that are due and draws their next time. An evaluation builds the graph instance on first use,
 * asks the provider for a context and runs the instance on it. A client that cannot evaluate is
 * reported once and stays scheduled until new graphs or a new graph id let it try, and report,
 * afresh.
 */
#include "engine/ai/UtilityAIComponent.h"

#include "engine/ai/AIContext.h"
#include "engine/ai/AIGraph.h"
#include "engine/log/Log.h"
#include "engine/math/Random.h"
#include "engine/time/Time.h"

#include <exception>
#include <string>
#include <utility>

namespace Engine {

namespace {

// A NaN bound fails one of the comparisons, so it counts as invalid too.
bool IsValid(const AITimeRange& range) {
    return range.Min >= 0.0F && range.Max >= range.Min;
}

} // namespace

// Defined here because the header only forward-declares AIGraphInstance, and destroying the
// clients' unique_ptrs needs the complete type.
UtilityAIComponent::UtilityAIComponent() = default;
UtilityAIComponent::~UtilityAIComponent() = default;

void UtilityAIComponent::SetGraphs(std::shared_ptr<const AIGraphLibrary> graphs) {
    _graphs = std::move(graphs);
    for (ClientState& client : _clients) {
        client.Instance.reset();
        client.Reported = false;
    }
}

int UtilityAIComponent::AddClient(const UtilityAIClient& client) {
    const std::string what = "[AI] A client of '" + name() + "' for the graph " + client.GraphId.ToString();
    if (!client.ContextProvider) {
        Log::Error(what + " is refused: it has no context provider");
        return -1;
    }
    if (!IsValid(client.Interval) || !IsValid(client.StartDelay)) {
        Log::Error(what + " is refused: its interval and start delay need 0 <= min <= max");
        return -1;
    }
    ClientState& state = _clients.emplace_back();
    state.Settings = client;
    if (auto* object = dynamic_cast<Object*>(client.ContextProvider)) {
        state.ProviderObject = Ref<Object>(object);
        state.ProviderIsObject = true;
    }
    // Before the start nothing is drawn, since Start draws for every client; a draw here as well
    // would shift the seeded sequence.
    if (_started) {
        Schedule(state, client.StartDelay, Time::timeAsDouble());
    }
    return static_cast<int>(_clients.size() - 1);
}

bool UtilityAIComponent::SetClientGraph(std::size_t index, const Uuid& graphId) {
    if (index >= _clients.size()) {
        return false;
    }
    ClientState& client = _clients[index];
    client.Settings.GraphId = graphId;
    client.Instance.reset();
    client.Reported = false;
    return true;
}

void UtilityAIComponent::Start() {
    _started = true;
    const double now = Time::timeAsDouble();
    for (ClientState& client : _clients) {
        Schedule(client, client.Settings.StartDelay, now);
    }
}

void UtilityAIComponent::Update() {
    const double now = Time::timeAsDouble();
    // By index: an action may add clients while it runs.
    for (std::size_t i = 0; i < _clients.size(); ++i) {
        if (_clients[i].NextEvaluation > now) {
            continue;
        }
        Evaluate(i, _clients[i]);
        // Counted from this frame's time, not from the time that was due, so a client several
        // intervals late evaluates once instead of catching up. It is indexed again because
        // Evaluate may have moved the list.
        Schedule(_clients[i], _clients[i].Settings.Interval, now);
    }
}

void UtilityAIComponent::Schedule(ClientState& client, const AITimeRange& range, double now) {
    client.NextEvaluation = now + Random::Range(range.Min, range.Max);
}

void UtilityAIComponent::Evaluate(std::size_t index, ClientState& client) {
    // Must come before the GetContext call, which goes through a raw pointer that does not notice
    // the provider's end.
    if (client.ProviderIsObject && !client.ProviderObject) {
        Report(index, client, "its context provider was destroyed");
        return;
    }
    if (!client.Instance) {
        std::shared_ptr<const AIGraph> graph = _graphs ? _graphs->Find(client.Settings.GraphId) : nullptr;
        if (!graph) {
            Report(index, client, _graphs ? "no such graph is loaded" : "no graphs are set on the component");
            return;
        }
        client.Instance = graph->Instantiate();
    }
    IAIContext* context = client.Settings.ContextProvider->GetContext(client.Settings.GraphId);
    if (!context) {
        Report(index, client, "its context provider has no context");
        return;
    }
    // The instance is held here: an action may add clients, which moves the client list.
    AIGraphInstance& instance = *client.Instance;
    // An exception ends just this evaluation: it is logged each time, unlike the problems that go
    // through Report, and Update still schedules the next one.
    try {
        instance.Evaluate(*context);
    } catch (const std::exception& e) {
        Log::Error("[AI] The graph '" + instance.Graph().Name() + "' of '" + name() + "' threw: " + e.what());
    }
}

void UtilityAIComponent::Report(std::size_t index, ClientState& client, const std::string& problem) {
    if (client.Reported) {
        return;
    }
    client.Reported = true;
    Log::Error("[AI] The client " + std::to_string(index) + " of '" + name() + "' (graph " +
               client.Settings.GraphId.ToString() + ") does not think: " + problem);
}

} // namespace Engine
