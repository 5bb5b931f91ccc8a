#pragma once

#include "engine/transport/DatagramCoder.h"

typedef struct _ENetHost ENetHost;

namespace Engine {

// ENet's process-wide start-up, done once on first use (its shutdown is left to process exit). False when
// ENet cannot start; the caller reports NoResources.
bool EnsureEnetInitialized();

// Compresses the host's datagrams as every peer of the match's transports does (both ends must): with the
// datagram coder (DatagramCoder.h) with the model of the way it sends (a listening host's from the server, any
// other's from a client) and decodes with the other way's, or where ENet's own range coder, which learns as it goes,
// makes a datagram shorter (long runs of like bytes), with that one, marked by a leading 0 byte that no coded form of
// the datagram coder starts with. False, and the host's datagrams go uncompressed, where ENet's coder cannot be set up.
bool UseDatagramCompression(ENetHost* host, DatagramCoder::Direction sends);

} // namespace Engine
