/*
 * Forwards JsonLevel() inline, and through it the logger's and the log's level.
 */
#pragma once

#include "data/json/Json.h"

inline int RecordLevel() { return JsonLevel(); }
