#pragma once

#include "engine/ai/AIContext.h"
#include "engine/ai/ContextualScorer.h"
#include "engine/math/Vector3.h"
#include "engine/reflect/Reflect.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Engine {
class AITypeRegistry;
}

namespace Engine::Testing {

struct ForagerContext : IAIContext {
    float hunger = 0.0F;
    float danger = 0.0F;
    std::vector<std::string> done;
    std::vector<std::uint64_t> passes;
};

class IsHungry final : public ContextualScorer {
    VT_REFLECTABLE(IsHungry);

public:
    float Score(IAIContext& context) override {
        return static_cast<ForagerContext&>(context).hunger > _threshold ? score : 0.0F;
    }

private:
    float _threshold = 0.9F;
};

class Danger final : public ContextualScorer {
public:
    float Score(IAIContext& context) override { return score * static_cast<ForagerContext&>(context).danger; }
};

// Counts the calls of its own graph instance, and says so.
class Counter final : public ContextualScorer {
public:
    float Score(IAIContext& context) override {
        static_cast<ForagerContext&>(context).done.push_back("call " + std::to_string(++_calls));
        return 0.0F;
    }

private:
    int _calls = 0;
};

// Notes the scoring pass it is asked in, or acts in.
class PassSeen final : public ContextualScorer {
public:
    float Score(IAIContext& context) override {
        static_cast<ForagerContext&>(context).passes.push_back(context.scoringPass());
        return 0.0F;
    }
};

class PassActed final : public AIAction {
public:
    void Execute(IAIContext& context) override {
        static_cast<ForagerContext&>(context).passes.push_back(context.scoringPass());
    }
};

class Record final : public AIAction {
    VT_REFLECTABLE(Record);

public:
    void Execute(IAIContext& context) override { static_cast<ForagerContext&>(context).done.push_back(_label); }

private:
    std::string _label;
};

enum class Gait : std::uint8_t { Walk = 0, Run = 4 };
VT_ENUM(Gait, Walk, Run);

struct Leg {
    VT_REFLECTABLE(Leg);

public:
    int Steps = 0;
    float Length = 0.0F;
};

// One field of every kind a graph can set.
class Tuned final : public AIAction {
    VT_REFLECTABLE(Tuned);

public:
    // Writes every field into the context.
    void Execute(IAIContext& context) override;

    bool _flag = false;
    std::uint8_t _small = 0;
    std::int64_t _big = 0;
    double _precise = 0.0;
    std::string _text;
    Gait _gait = Gait::Walk;
    Vector3 _point;
    std::vector<Vector3> _points;
    std::vector<int> _numbers;
    Leg _leg;
};

// The scorer and action types of these tests, by name.
void RegisterTestTypes(AITypeRegistry& types);

} // namespace Engine::Testing
