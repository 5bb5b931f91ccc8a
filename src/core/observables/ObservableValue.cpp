#include "core/observables/ObservableValue.h"

#include "engine/reflect/TypeBuilder.h"

#include <cstdint>
#include <memory>
#include <string>

namespace VT {

// The named observables are observable values to whoever lists a type's observables by their kind.
VT_DESCRIBE(ObservableBoolean) {
    VT_BASE(ObservableValue<bool>);
}
VT_DESCRIBE(ObservableInteger) {
    VT_BASE(ObservableValue<std::int32_t>);
}
VT_DESCRIBE(ObservableLong) {
    VT_BASE(ObservableValue<std::int64_t>);
}
VT_DESCRIBE(ObservableFloat) {
    VT_BASE(ObservableValue<float>);
}
VT_DESCRIBE(ObservableString) {
    VT_BASE(ObservableValue<std::string>);
}
VT_DESCRIBE(ObservableAggregateException) {
    VT_BASE(ObservableValue<std::shared_ptr<const AggregateException>>);
}

} // namespace VT
