/*
 * Logs a CountedPool lookup miss here, so the template header needs no logger include.
 */
#include "data/records/CountedPool.h"

#include "core/util/KLogger.h"

#include <string>

namespace VT::DataContainers::Detail {

void LogMissingPoolKey(std::string_view key) {
    KLogger::LogError("[CountedPool] no entry for the key " + std::string(key));
}

} // namespace VT::DataContainers::Detail
