#pragma once

#include "core/observables/SubscriberListing.h"

#include <string>

namespace VT {

// Subscriber listings for diagnostics, one "Method: {0}; Target: {1}\n" line per handler, no count line.
class ObservationExtensions {
public:
    // Any handler list, event access or Nimbra::ObservableField (anything with VtHandlers()); "null" when
    // it has no handlers.
    template <class Handlers> static std::string PrintSubscribers(const Handlers& handlers) {
        auto infos = handlers.VtHandlers();
        if (infos.empty()) {
            return "null";
        }
        return Detail::SubscriberLines(infos);
    }
};

} // namespace VT
