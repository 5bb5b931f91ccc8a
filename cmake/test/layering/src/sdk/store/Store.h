/*
 * Forwards LogLevel() inline, without going through the logger or the JSON header.
 */
#pragma once

#include "engine/log/Log.h"

inline int StoreLevel() { return LogLevel(); }
