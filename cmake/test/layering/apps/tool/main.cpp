/*
 * Exits with success at once; the engine's log header is its only include.
 */
#include "engine/log/Log.h"

int main() {
    return 0;
}
