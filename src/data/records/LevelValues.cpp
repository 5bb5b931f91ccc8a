/*
 * Logs a negative level for the AtLevel templates, so their header needs no logger include.
 */
#include "data/records/LevelValues.h"

#include "core/util/KLogger.h"

#include <string>

namespace VT::DataContainers::Detail {

void LogNegativeLevel(int level) {
    KLogger::LogError("[DataContainers] negative level " + std::to_string(level) + " asked of a per-level list");
}

} // namespace VT::DataContainers::Detail
