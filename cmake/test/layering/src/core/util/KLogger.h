/*
 * Forwards LogLevel() through an inline function, so several sources may include it.
 */
#pragma once

#include "engine/log/Log.h"

inline int KLoggerLevel() { return LogLevel(); }
