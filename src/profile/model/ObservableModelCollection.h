#pragma once

#include "core/observables/ObservableCollection.h"
#include "data/profile/RecordView.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

namespace VT {

// An observable collection of element models M kept in step with a list of records D by key K: a model
// whose key is still in the list is updated in place (views bound to it stay attached), a record with a new
// key gets a new model appended in list order, and a model whose key is gone is removed. Each update raises
// an added event per new model, a removed event per removed one, then always one collection-changed event
// (both lists possibly empty), and last a cleared event when it became empty. Handed out as
// ReadOnlyObservableCollection<std::shared_ptr<M>>.
template <class K, class M, class D>
class ObservableModelCollection : public ReadOnlyObservableCollection<std::shared_ptr<M>> {
public:
    using ModelKey = std::function<K(const M& model)>;
    using DataKey = std::function<K(const D& data)>;
    // True when the two keys are the same.
    using KeyComparer = std::function<bool(const K& a, const K& b)>;

    ObservableModelCollection(ModelKey modelKey, DataKey dataKey, KeyComparer comparer = std::equal_to<K>())
        : _modelKey(std::move(modelKey)), _dataKey(std::move(dataKey)), _comparer(std::move(comparer)) {
        if (!_modelKey || !_dataKey || !_comparer) {
            throw std::invalid_argument("ObservableModelCollection needs its key functions");
        }
    }

    // An absent list counts as empty.
    void UpdateFromData(DataContainers::ViewList<D> data) {
        std::vector<std::shared_ptr<M>>& models = this->_values;
        const bool wasEmpty = models.empty();
        std::vector<std::shared_ptr<M>> added;
        for (const D& record : data) {
            const K key = _dataKey(record);
            auto found = std::find_if(models.begin(), models.end(), [&](const std::shared_ptr<M>& model) {
                return _comparer(_modelKey(*model), key);
            });
            if (found != models.end()) {
                (*found)->UpdateFrom(record);
                continue;
            }
            auto model = std::make_shared<M>();
            model->UpdateFrom(record);
            models.push_back(model);
            added.push_back(std::move(model));
        }
        std::vector<std::shared_ptr<M>> removed;
        std::erase_if(models, [&](const std::shared_ptr<M>& model) {
            const K key = _modelKey(*model);
            const bool kept = std::any_of(data.begin(), data.end(),
                                          [&](const D& record) { return _comparer(_dataKey(record), key); });
            if (!kept) {
                removed.push_back(model);
            }
            return !kept;
        });
        this->FireEvents(added, removed, models.empty() && !wasEmpty);
    }

private:
    ModelKey _modelKey;
    DataKey _dataKey;
    KeyComparer _comparer;
};

} // namespace VT
