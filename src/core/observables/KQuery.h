#pragma once

#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

namespace KQuery {

// A small composable query over the elements of collections: a pass-through of the element, extended by
// Map and Where steps, then run over any number of collections. Immutable: Map and Where build new
// queries, so one query can start several others. Every step is applied to every element, also after an
// earlier Where rejected it (then with the default value), so a Map function must accept the default.
template <class THead, class TValue> class Query {
public:
    // Turns one element into the result and says whether the element passes.
    using EvaluateDelegate = std::function<TValue(const THead& head, bool& valid)>;

    template <class Op> auto Map(Op op) const {
        using TNew = std::remove_cvref_t<std::invoke_result_t<Op&, const TValue&>>;
        auto previous = _evaluateOp;
        return Query<THead, TNew>(typename Query<THead, TNew>::EvaluateDelegate(
            [previous, op = std::move(op)](const THead& head, bool& valid) {
                TValue value = (*previous)(head, valid);
                TNew mapped = op(value);
                return valid ? std::move(mapped) : TNew{};
            }));
    }

    template <class Op> Query Where(Op op) const {
        auto previous = _evaluateOp;
        return Query(EvaluateDelegate([previous, op = std::move(op)](const THead& head, bool& valid) {
            TValue value = (*previous)(head, valid);
            const bool passes = static_cast<bool>(op(value));
            valid = valid && passes;
            return valid ? std::move(value) : TValue{};
        }));
    }

    // Calls action with the result of each element that passes, in the collection's order. A failure of a
    // step or of the action ends the run and reaches the caller.
    template <class Collection, class Action> void Execute(const Collection& collection, Action action) const {
        for (const auto& head : collection) {
            bool valid = false;
            TValue value = (*_evaluateOp)(head, valid);
            if (valid) {
                action(value);
            }
        }
    }

private:
    template <class, class> friend class Query;
    friend class QueryFactory;

    explicit Query(EvaluateDelegate evaluate)
        : _evaluateOp(std::make_shared<const EvaluateDelegate>(std::move(evaluate))) {}

    std::shared_ptr<const EvaluateDelegate> _evaluateOp;
};

class QueryFactory {
public:
    // The query whose evaluation returns the element itself, valid.
    template <class T> static Query<T, T> Create() {
        return Query<T, T>(typename Query<T, T>::EvaluateDelegate([](const T& head, bool& valid) {
            valid = true;
            return head;
        }));
    }
};

} // namespace KQuery
