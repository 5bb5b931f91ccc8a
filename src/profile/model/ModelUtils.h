#pragma once

#include "data/profile/RecordView.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace VT {

class ModelUtils {
public:
    // Brings a list of element models in step with a list of records, matching them by position: the model
    // list is trimmed from the end or extended with new default models to the record list's length, then
    // model i is updated from record i. Surviving models keep their identity (views may hold them); an
    // absent record list empties the model list.
    template <class M, class D>
    static void UpdateList(std::vector<std::shared_ptr<M>>& source, DataContainers::ViewList<D> data) {
        if (data.IsNull()) {
            source.clear();
            return;
        }
        const std::size_t count = data.Count();
        if (source.size() > count) {
            source.resize(count);
        }
        while (source.size() < count) {
            source.push_back(std::make_shared<M>());
        }
        for (std::size_t i = 0; i < count; ++i) {
            source[i]->UpdateFrom(data[i]);
        }
    }
};

} // namespace VT
