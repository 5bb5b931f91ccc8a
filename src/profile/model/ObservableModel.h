#pragma once

#include "core/observables/ReadOnlyObservable.h"

#include <memory>

namespace VT {

// An observable holder of one element model M filled from a record part D that may be absent: an absent
// part sets none; otherwise the held model (made first when there is none) is updated in place and set as
// the value, so observers hear of a change only when a model appears or goes. Handed out as
// ReadOnlyObservable<std::shared_ptr<M>>.
template <class M, class D> class ObservableModel : public ObservedObject<std::shared_ptr<M>> {
public:
    ObservableModel() : ObservedObject<std::shared_ptr<M>>(nullptr) {}

    void UpdateFromData(const D* data) {
        if (!data) {
            this->Value(nullptr);
            return;
        }
        std::shared_ptr<M> model = this->Value() ? this->Value() : std::make_shared<M>();
        model->UpdateFrom(*data);
        this->Value(std::move(model));
    }
};

} // namespace VT
