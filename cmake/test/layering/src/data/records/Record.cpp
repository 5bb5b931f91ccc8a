/*
 * Returns RecordLevel(), the far end of a chain of forwarding calls.
 */
#include "data/records/Record.h"

int RecordCount() { return RecordLevel(); }
