#include "engine/transport/EnetLibrary.h"

#include "engine/log/Log.h"
#include "engine/memory/RecycledBlocks.h"
#include "engine/transport/DatagramCoder.h"

#include <enet/enet.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <span>

namespace Engine {

namespace {

// ENet allocates each packet it sends and receives; from kept blocks, a steady stream of packets allocates
// nothing. A C callback must not throw: a failure is ENet's own out-of-memory path.
void* EnetAllocate(std::size_t size) {
    try {
        return RecycledBlocks::Allocate(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

void EnetRelease(void* block) {
    RecycledBlocks::Release(block);
}

// A host's compressor: ENet's range coder and the room for what it makes, kept for the host's life, and which way
// its datagrams go (a client's received ones come from the server, and the other way round).
struct DatagramCompression {
    void* RangeCoder = nullptr;
    DatagramCoder::Direction Sends = DatagramCoder::Direction::FromClient;
    DatagramCoder::Direction Receives = DatagramCoder::Direction::FromServer;
    std::array<std::uint8_t, ENET_PROTOCOL_MAXIMUM_MTU> Scratch{};
};

// Where VT_DATAGRAM_CAPTURE names a file, the plain bytes of every datagram sent go there for scripts/datagram-model
// to make the coder's models from: per datagram a 16-bit little-endian length, a 16-bit direction (0 from the
// server, 1 from a client) and the bytes. Read once; unset (the product), it costs a null test per datagram.
std::FILE* CaptureFile() {
    static std::FILE* const file = [] {
        const char* path = std::getenv("VT_DATAGRAM_CAPTURE");
        std::FILE* opened = path != nullptr && *path != '\0' ? std::fopen(path, "ab") : nullptr;
        // Unbuffered, so each record is one append: the server and the clients of one run may share the file.
        if (opened != nullptr) {
            std::setvbuf(opened, nullptr, _IONBF, 0);
        }
        return opened;
    }();
    return file;
}

void Capture(std::FILE* file, DatagramCoder::Direction direction,
             std::span<const std::span<const std::uint8_t>> parts) {
    std::array<std::uint8_t, 4 + ENET_PROTOCOL_MAXIMUM_MTU> record{};
    std::size_t length = 0;
    for (std::span<const std::uint8_t> part : parts) {
        const std::size_t take = std::min(part.size(), record.size() - 4 - length);
        std::memcpy(record.data() + 4 + length, part.data(), take);
        length += take;
    }
    record[0] = static_cast<std::uint8_t>(length & 0xFF);
    record[1] = static_cast<std::uint8_t>(length >> 8);
    record[2] = direction == DatagramCoder::Direction::FromServer ? 0 : 1;
    // One write a record: hosts on other threads and in other processes append whole records.
    std::fwrite(record.data(), 1, 4 + length, file);
}

// The mark of a datagram that ENet's range coder made.
constexpr std::uint8_t RangeCoded = 0;

size_t ENET_CALLBACK CompressDatagram(void* context, const ENetBuffer* in, size_t count, size_t limit, enet_uint8* out,
                                      size_t outLimit) {
    auto& compression = *static_cast<DatagramCompression*>(context);
    std::array<std::span<const std::uint8_t>, ENET_BUFFER_MAXIMUM> parts;
    // ENet's range coder reads a byte past an empty buffer (a zero-length packet's, whose data is null) as if it
    // held one: neither coder is given the empty ones, which hold nothing to compress.
    std::array<ENetBuffer, ENET_BUFFER_MAXIMUM> buffers;
    size_t kept = 0;
    for (size_t i = 0; i < count && kept < parts.size(); ++i) {
        if (in[i].dataLength > 0) {
            buffers[kept] = in[i];
            parts[kept++] = {static_cast<const std::uint8_t*>(in[i].data), in[i].dataLength};
        }
    }
    // Whichever is shorter: the fixed model knows the match's usual datagrams from their first byte, the coder that
    // learns as it goes does better on the unusual ones (long runs of like bytes, objects' full states).
    const std::span<const std::span<const std::uint8_t>> plain(parts.data(), kept);
    if (std::FILE* capture = CaptureFile(); capture != nullptr) {
        Capture(capture, compression.Sends, plain);
    }
    const size_t coded = DatagramCoder::Compress(compression.Sends, plain, {out, outLimit});
    // ENet's form is taken only where it is at least two bytes shorter than the best so far (its mark takes one) and
    // fits out with its mark. Given no more room than that, ENet's coder gives up at the first byte past it (it starts
    // afresh in every datagram, so giving up leaves nothing behind): where it loses, it stops there, not at the end.
    const size_t best = coded != 0 ? coded : limit;
    if (best < 3 || outLimit < 2) {
        return coded;
    }
    const size_t room = std::min({compression.Scratch.size(), best - 2, outLimit - 1});
    const size_t ranged = enet_range_coder_compress(compression.RangeCoder, buffers.data(), kept, limit,
                                                    compression.Scratch.data(), room);
    if (ranged == 0) {
        return coded;
    }
    out[0] = RangeCoded;
    std::memcpy(out + 1, compression.Scratch.data(), ranged);
    return ranged + 1;
}

size_t ENET_CALLBACK DecompressDatagram(void* context, const enet_uint8* in, size_t inLimit, enet_uint8* out,
                                        size_t outLimit) {
    if (inLimit > 0 && in[0] == RangeCoded) {
        return enet_range_coder_decompress(static_cast<DatagramCompression*>(context)->RangeCoder, in + 1, inLimit - 1,
                                           out, outLimit);
    }
    return DatagramCoder::Decompress(static_cast<DatagramCompression*>(context)->Receives, {in, inLimit},
                                     {out, outLimit});
}

void ENET_CALLBACK DestroyCompression(void* context) {
    auto* compression = static_cast<DatagramCompression*>(context);
    enet_range_coder_destroy(compression->RangeCoder);
    delete compression;
}

} // namespace

bool EnsureEnetInitialized() {
    static const bool initialized = [] {
        ENetCallbacks callbacks{};
        callbacks.malloc = &EnetAllocate;
        callbacks.free = &EnetRelease;
        if (enet_initialize_with_callbacks(ENET_VERSION, &callbacks) != 0) {
            Log::Error("ENet could not be initialised");
            return false;
        }
        return true;
    }();
    return initialized;
}

bool UseDatagramCompression(ENetHost* host, DatagramCoder::Direction sends) {
    auto compression = std::make_unique<DatagramCompression>();
    compression->Sends = sends;
    compression->Receives = sends == DatagramCoder::Direction::FromServer ? DatagramCoder::Direction::FromClient
                                                                          : DatagramCoder::Direction::FromServer;
    compression->RangeCoder = enet_range_coder_create();
    if (compression->RangeCoder == nullptr) {
        return false;
    }
    ENetCompressor compressor{};
    compressor.context = compression.release();
    compressor.compress = &CompressDatagram;
    compressor.decompress = &DecompressDatagram;
    compressor.destroy = &DestroyCompression;
    enet_host_compress(host, &compressor);
    return true;
}

} // namespace Engine
