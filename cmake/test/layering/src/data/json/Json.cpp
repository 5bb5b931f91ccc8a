/*
 * Returns JsonLevel(), which reaches the engine's log through the logger's header.
 */
#include "data/json/Json.h"

int JsonCount() { return JsonLevel(); }
