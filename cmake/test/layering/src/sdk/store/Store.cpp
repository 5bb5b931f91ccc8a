/*
 * Returns StoreLevel(), which its header takes straight from the engine's log.
 */
#include "sdk/store/Store.h"

int StoreCount() { return StoreLevel(); }
