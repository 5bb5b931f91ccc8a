#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/math/Uuid.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace Engine {

class AIGraphInstance;
class AIGraphLibrary;
class IContextProvider;

// Seconds, drawn from the seeded generator (Random.Range: both bounds included).
struct AITimeRange {
    float Min = 0.0F;
    float Max = 0.0F;
};

// One graph evaluated for one object: which graph, who supplies its context, how often and from when.
struct UtilityAIClient {
    Uuid GraphId;
    IContextProvider* ContextProvider = nullptr;
    AITimeRange Interval{1.0F, 1.0F};
    AITimeRange StartDelay{0.0F, 0.0F};
};

// Evaluates its clients' graphs on the frame loop, in its Update: so only while its object is active (and
// it is enabled). Each client is first evaluated a start delay after the component starts (or after it is
// added, for a client added later), then again an interval after each evaluation; both are drawn anew
// from the seeded generator each time, in client order, so a fixed seed gives the same evaluations. Time is
// the scaled game time; evaluations that fall due while the object is inactive happen when it is active
// again. Each client has its own graph instance, made from the graphs set on the component when first due.
class UtilityAIComponent : public MonoBehaviour {
public:
    UtilityAIComponent();
    ~UtilityAIComponent() override;

    // The graphs the clients' ids are looked up in.
    void SetGraphs(std::shared_ptr<const AIGraphLibrary> graphs);
    // The index of the new client; -1 (logged) without a context provider or with a range that is
    // negative or whose minimum exceeds its maximum.
    int AddClient(const UtilityAIClient& client);
    // The client thinks with that graph from its next evaluation, on its own schedule; false for no such client.
    bool SetClientGraph(std::size_t index, const Uuid& graphId);
    std::size_t ClientCount() const { return _clients.size(); }
    const UtilityAIClient& GetClient(std::size_t index) const { return _clients.at(index).Settings; }

protected:
    void Start() override;
    void Update() override;

private:
    struct ClientState {
        UtilityAIClient Settings;
        Ref<Object> ProviderObject; // set when the provider is an engine object, to notice its end
        bool ProviderIsObject = false;
        std::unique_ptr<AIGraphInstance> Instance;
        double NextEvaluation = 0.0;
        bool Reported = false; // a problem of this client was logged already
    };

    void Schedule(ClientState& client, const AITimeRange& range, double now);
    void Evaluate(std::size_t index, ClientState& client);
    void Report(std::size_t index, ClientState& client, const std::string& problem);

    std::shared_ptr<const AIGraphLibrary> _graphs;
    std::vector<ClientState> _clients;
    bool _started = false;
};

} // namespace Engine
