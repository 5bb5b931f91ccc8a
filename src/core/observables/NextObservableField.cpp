#include "core/observables/NextObservableField.h"

#include "core/util/KLogger.h"

#include <string>

namespace DesignPatterns::NextObservables::Detail {

void LogHandlerFailure(std::exception_ptr failure) {
    std::string message = "unknown exception";
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& exception) {
        message = exception.what();
    } catch (...) {
    }
    // No stack trace is kept with a C++ exception; the line break stays where it would begin.
    VT::KLogger::LogError("EXCEPTION: " + message + "\n");
}

} // namespace DesignPatterns::NextObservables::Detail
