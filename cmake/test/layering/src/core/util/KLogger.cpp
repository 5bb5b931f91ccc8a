/*
 * Returns the level that its header takes from the engine's log.
 */
#include "core/util/KLogger.h"

int KLoggerCount() { return KLoggerLevel(); }
