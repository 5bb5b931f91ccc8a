#pragma once

#include "engine/ai/ContextualScorer.h"
#include "engine/math/Uuid.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class AIGraphInstance;
class AITypeRegistry;
class IAIContext;

// The 36-character text form of an id ("0f8fad5b-d9cb-469f-a165-70867728950e", either case); empty when
// the text is not one.
std::optional<Uuid> ParseGraphId(std::string_view text);

// A decision graph as loaded: options, each with scorers whose scores are summed and actions that run
// when the option wins. It holds the prototypes that every instance copies.
class AIGraph : public std::enable_shared_from_this<AIGraph> {
public:
    AIGraph(const AIGraph&) = delete;
    AIGraph& operator=(const AIGraph&) = delete;
    ~AIGraph();

    const Uuid& Id() const { return _id; }
    const std::string& Name() const { return _name; }
    std::size_t OptionCount() const { return _options.size(); }
    const std::string& OptionName(std::size_t index) const { return _options.at(index).Name; }

    // A new instance: its own copies of every scorer and action, so that state they keep is per instance.
    std::unique_ptr<AIGraphInstance> Instantiate() const;

private:
    friend class AIGraphLibrary;
    friend class AIGraphInstance;

    template <class Base> struct Node {
        std::unique_ptr<Base> Prototype;
        std::unique_ptr<Base> (*Clone)(const Base& prototype) = nullptr;
    };
    struct Option {
        std::string Name;
        std::vector<Node<ContextualScorer>> Scorers;
        std::vector<Node<AIAction>> Actions;
    };

    AIGraph() = default;

    Uuid _id;
    std::string _name;
    std::vector<Option> _options;
};

// One client's copy of a graph.
class AIGraphInstance {
public:
    ~AIGraphInstance();

    // Totals every option (the sum of the scores of its scorers that are not disabled), runs the actions
    // of the option with the highest total (the first of equal ones) in order, and returns its index; -1
    // for a graph without options.
    int Evaluate(IAIContext& context);
    const AIGraph& Graph() const { return *_graph; }

private:
    friend class AIGraph;
    struct Option {
        std::vector<std::unique_ptr<ContextualScorer>> Scorers;
        std::vector<std::unique_ptr<AIAction>> Actions;
    };

    explicit AIGraphInstance(std::shared_ptr<const AIGraph> graph) : _graph(std::move(graph)) {}

    std::shared_ptr<const AIGraph> _graph;
    std::vector<Option> _options;
};

// The graphs of a game, by id, read from JSON:
//
//   { "id": "0f8fad5b-d9cb-469f-a165-70867728950e", "name": "Hedgehog",
//     "options": [
//       { "name": "Rest",
//         "scorers": [ { "type": "IsIdlingForTime", "score": 10, "_targetTime": 3 },
//                      { "type": "IsNearPlayer", "score": -20, "disabled": true } ],
//         "actions": [ { "type": "Burrow" } ] } ] }
//
// "type" names a type of the AITypeRegistry; "score" and "disabled" (scorers only) and the type's tuning
// fields are optional and keep the type's defaults when left out. Tuning values may be booleans, numbers
// (integers must fit their field), text, enumerators (by name or value), points ({"x":1,"z":2} or
// [1,0,2]), registered structures and lists of these. Anything else - an unknown key, type or field, a
// value of the wrong kind, a malformed or repeated id - is an error that names the source and the place,
// and the graph is not added.
class AIGraphLibrary {
public:
    AIGraphLibrary();
    ~AIGraphLibrary();
    AIGraphLibrary(const AIGraphLibrary&) = delete;
    AIGraphLibrary& operator=(const AIGraphLibrary&) = delete;

    // One graph from JSON text; `source` names it in the messages. False (logged) when it is not added.
    bool AddFromJson(const AITypeRegistry& types, std::string_view json, std::string_view source);
    // Every text asset under the folder of the build's resources, each one graph; returns how many were
    // added (each failure is logged).
    int LoadFolder(const AITypeRegistry& types, std::string_view folder);

    // Null when no graph has the id.
    std::shared_ptr<const AIGraph> Find(const Uuid& id) const;
    std::size_t Count() const { return _graphs.size(); }

private:
    std::map<std::array<std::uint8_t, 16>, std::shared_ptr<const AIGraph>> _graphs;
};

} // namespace Engine
