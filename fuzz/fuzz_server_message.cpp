// Fuzzes the server-message decoder.
// First byte: bits 0-5 piece size (0: all at once); bit 6 picks the mode;
// bit 7 turns debug logging on (the logged copies are formatted then).
//   mode 0: the rest is the raw stream (headers and bodies);
//   mode 1: the rest is a body; a header is made for it, and with bit 5 of
//           the second byte the body is deflated first (bit 4: announce one
//           byte too many).
#include <cstddef>
#include <cstdint>
#include <string>

#include <zlib.h>

#include "engine/base/Log.h"
#include "socket/ServerMessageDecoder.h"

namespace {

void putBE(std::string& out, uint32_t v) {
    for (int i = 3; i >= 0; --i) out += static_cast<char>((v >> (8 * i)) & 0xff);
}

std::string makeMessage(const uint8_t* data, size_t size, uint8_t flags) {
    std::string body(reinterpret_cast<const char*>(data), size);
    std::string wire = body;
    bool compress = flags & 0x20;
    if (compress) {
        uLongf n = compressBound(static_cast<uLong>(body.size()));
        wire.assign(n, '\0');
        if (compress2(reinterpret_cast<Bytef*>(wire.data()), &n, reinterpret_cast<const Bytef*>(body.data()),
                      static_cast<uLong>(body.size()), 1) != Z_OK)
            return std::string();
        wire.resize(n);
    }
    std::string out;
    putBE(out, 20002);
    putBE(out, 0);
    putBE(out, 1024);
    putBE(out, flags & 1);
    putBE(out, 0);
    putBE(out, compress ? 1 : 0);
    putBE(out, static_cast<uint32_t>(wire.size()));
    putBE(out, static_cast<uint32_t>(body.size() + ((flags & 0x10) ? 1 : 0)));
    putBE(out, (flags >> 1) & 1);
    return out + wire;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool once = [] {
        engine::Log::setSink([](const std::string&) {});
        return true;
    }();
    (void)once;
    if (size < 1) return 0;
    const uint8_t control = data[0];
    engine::Log::setDebugEnabled(control & 0x80);
    std::string stream;
    if (control & 0x40) {
        if (size < 2) return 0;
        stream = makeMessage(data + 2, size - 2, data[1]);
    } else {
        stream.assign(reinterpret_cast<const char*>(data + 1), size - 1);
    }
    const size_t piece = (control & 0x3f) ? (control & 0x3f) : stream.size();

    ServerMessageDecoder decoder;
    size_t pos = 0;
    while (pos < stream.size()) {
        size_t n = piece < stream.size() - pos ? piece : stream.size() - pos;
        size_t used = 0;
        ServerMessageDecoder::Status st = decoder.feed(stream.data() + pos, n, &used);
        pos += used;
        switch (st) {
        case ServerMessageDecoder::Status::Message: {
            Json::Value v = decoder.takeValue();
            (void)v.isObject();
            break;
        }
        case ServerMessageDecoder::Status::Fatal:
            decoder.reset();
            if (used == 0) ++pos;  // skip a byte and try again
            break;
        default:
            break;
        }
    }
    return 0;
}
