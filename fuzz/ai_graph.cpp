// Arbitrary text as a decision graph, against a registry with a scorer and an action that have tuning
// fields of every kind a graph can set. A graph that is added can be found by its id, instantiated and
// evaluated; a refused one leaves the library as it was. Nothing may crash, leak or read out of bounds.

#include "FuzzSupport.h"

#include "engine/ai/AIContext.h"
#include "engine/ai/AIGraph.h"
#include "engine/ai/AITypeRegistry.h"
#include "engine/ai/ContextualScorer.h"
#include "engine/log/Log.h"
#include "engine/math/Vector3.h"
#include "engine/reflect/Reflect.h"
#include "engine/reflect/TypeBuilder.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace FuzzAI {

enum class Mode : std::uint8_t { Idle = 0, Chase = 4 };
VT_ENUM(Mode, Idle, Chase);

struct Step {
    VT_REFLECTABLE(Step);
    int Count = 0;
    float Length = 0.0F;
};

class Near final : public Engine::ContextualScorer {
    VT_REFLECTABLE(Near);

public:
    float Score(Engine::IAIContext&) override { return _flag ? score : -score; }

    bool _flag = false;
    std::uint8_t _small = 0;
    std::int64_t _big = 0;
    double _precise = 0.0;
    std::string _text;
    Mode _mode = Mode::Idle;
    Engine::Vector3 _point;
};

class Walk final : public Engine::AIAction {
    VT_REFLECTABLE(Walk);

public:
    void Execute(Engine::IAIContext&) override { ++runs; }

    std::vector<Engine::Vector3> _points;
    std::vector<int> _numbers;
    std::vector<Step> _steps;
    Step _step;
    int runs = 0;
};

class Plain final : public Engine::AIAction {
public:
    void Execute(Engine::IAIContext&) override {}
};

VT_DESCRIBE(Step) {
    VT_STRUCT();
    VT_FIELD(Count);
    VT_FIELD(Length).JsonName("length");
}

VT_DESCRIBE(Near) {
    VT_FIELD(_flag);
    VT_FIELD(_small);
    VT_FIELD(_big);
    VT_FIELD(_precise);
    VT_FIELD(_text).Private();
    VT_FIELD(_mode);
    VT_FIELD(_point);
}

VT_DESCRIBE(Walk) {
    VT_FIELD(_points);
    VT_FIELD(_numbers);
    VT_FIELD(_steps);
    VT_FIELD(_step);
}

} // namespace FuzzAI

namespace {

using VT::Fuzz::Check;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const Engine::AITypeRegistry& types = []() -> const Engine::AITypeRegistry& {
        VT::Fuzz::Quiet();
        static Engine::AITypeRegistry registry;
        registry.RegisterScorer<FuzzAI::Near>("Near");
        registry.RegisterAction<FuzzAI::Walk>("Walk");
        registry.RegisterAction<FuzzAI::Plain>("Plain");
        return registry;
    }();
    std::string_view text(reinterpret_cast<const char*>(data), size);

    (void)Engine::ParseGraphId(text);
    Engine::AIGraphLibrary library;
    bool added = library.AddFromJson(types, text, "fuzz");
    Check(library.Count() == (added ? 1U : 0U));
    if (added) {
        // A second copy has the same id and is refused.
        Check(!library.AddFromJson(types, text, "again") && library.Count() == 1);
    }
    if (!added) {
        return 0;
    }
    // The one graph, whatever its id: found through the id text the graph was written with.
    struct Context : Engine::IAIContext {};
    Context context;
    for (std::size_t i = 0; i + 36 <= size; ++i) {
        auto id = Engine::ParseGraphId(text.substr(i, 36));
        if (!id) {
            continue;
        }
        if (auto graph = library.Find(*id)) {
            Check(graph->Id() == *id);
            auto instance = graph->Instantiate();
            int chosen = instance->Evaluate(context);
            Check(chosen >= -1 && chosen < static_cast<int>(graph->OptionCount()));
            Check((chosen == -1) == (graph->OptionCount() == 0));
            break;
        }
    }
    return 0;
}
