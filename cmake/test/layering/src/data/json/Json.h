/*
 * Forwards the logger's level inline, one step further from the engine's log.
 */
#pragma once

#include "core/util/KLogger.h"

inline int JsonLevel() { return KLoggerLevel(); }
