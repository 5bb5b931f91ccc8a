#pragma once

#include "engine/reflect/Delegate.h"

#include <stdexcept>
#include <utility>

namespace VT {

// Binds a change handler to the element it follows, for features that watch one observable of each
// element of a changing list: CreateSenderCallback when an element arrives (then subscribe the handler),
// RetrieveAndRemoveSenderCallback when it leaves (then unsubscribe what it gives). One dictionary (a map
// from model to handler) per followed observable.
class ObservableUtils {
public:
    template <class V> using Handler = Engine::Delegate<void(V oldValue, V newValue)>;

    // A handler calling func(model, old, new), recorded under model. A dictionary holds one handler per
    // model: recording a second one before the first was taken back is refused (std::invalid_argument),
    // since the first could then never be unsubscribed.
    template <class V, class M, class Func, class Dictionary>
    static Handler<V> CreateSenderCallback(const M& model, Func func, Dictionary& dictionary) {
        if (dictionary.find(model) != dictionary.end()) {
            throw std::invalid_argument("CreateSenderCallback: a handler is already recorded for this model");
        }
        Handler<V> handler([model, func = std::move(func)](V oldValue, V newValue) {
            func(model, std::move(oldValue), std::move(newValue));
        });
        dictionary.emplace(model, handler);
        return handler;
    }

    // The handler recorded for model, removed from the dictionary; a null handler (and no change) when the
    // model has none.
    template <class M, class Dictionary>
    static typename Dictionary::mapped_type RetrieveAndRemoveSenderCallback(const M& model, Dictionary& dictionary) {
        auto found = dictionary.find(model);
        if (found == dictionary.end()) {
            return {};
        }
        auto handler = std::move(found->second);
        dictionary.erase(found);
        return handler;
    }
};

} // namespace VT
