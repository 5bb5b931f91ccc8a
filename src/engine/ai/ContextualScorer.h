#pragma once

namespace Engine {

class IAIContext;

// A scorer of a decision graph. Graphs set `score` (the value a scorer typically returns when its
// condition holds), `disabled` and the tuning fields the scorer type registers; every graph instance has
// its own copy, so a scorer may keep state between calls. Scorer types are registered by name with an
// AITypeRegistry, and must be default-constructible and copyable.
class ContextualScorer {
public:
    virtual ~ContextualScorer() = default;

    // This scorer's contribution to its option's total. Not called while disabled.
    virtual float Score(IAIContext& context) = 0;

    float score = 0.0F;
    bool disabled = false;

protected:
    ContextualScorer() = default;
    ContextualScorer(const ContextualScorer&) = default;
    ContextualScorer& operator=(const ContextualScorer&) = default;
};

// An action of a decision graph, run when its option wins. Registered, set and copied like scorers.
class AIAction {
public:
    virtual ~AIAction() = default;

    virtual void Execute(IAIContext& context) = 0;

protected:
    AIAction() = default;
    AIAction(const AIAction&) = default;
    AIAction& operator=(const AIAction&) = default;
};

} // namespace Engine
