/*
 * Supplies the constant 1 that the forwarding functions above it finally return.
 */
#include "engine/log/Log.h"

int LogLevel() { return 1; }
