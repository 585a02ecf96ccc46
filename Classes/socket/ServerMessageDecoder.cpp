/*
 * Collects a fixed-size header and then its body from pieces of any size, and turns the body into
 * a JSON value. commit counts the bytes of the current phase and, once the phase is full, moves on
 * to headerComplete or bodyComplete; feed is a copying front for the same path. Bad data costs one
 * message, because exactly its announced bytes have been consumed, while a length out of range
 * breaks the decoder until reset.
 */
#include "socket/ServerMessageDecoder.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <utility>

#include <zlib.h>

#include "engine/base/Log.h"
#include "socket/ByteOrder.h"

struct ServerMessageDecoder::InflateState {
    z_stream zs;
    bool ready = false;
    // zlib reads the allocator and input fields in inflateInit; zeroed, they select its default
    // allocator and no input yet.
    InflateState() { std::memset(&zs, 0, sizeof zs); }
    ~InflateState() {
        // inflateEnd may only follow a successful inflateInit, which is what ready records.
        if (ready) inflateEnd(&zs);
    }
    // A fresh stream, reusing the inflater's memory when it exists.
    bool start() {
        if (ready) return inflateReset(&zs) == Z_OK;
        ready = inflateInit(&zs) == Z_OK;
        return ready;
    }
};

char* ServerMessageDecoder::Buffer::reserve(std::size_t n) {
    if (n > capacity || !data) {
        // Growing does not keep the old contents, so a buffer is reserved before its first byte is
        // written. A request for 0 still gives one byte and a non-null pointer.
        data.reset(new char[n ? n : 1]);
        capacity = n ? n : 1;
    }
    return data.get();
}

void ServerMessageDecoder::Buffer::releaseIfOver(std::size_t keep) {
    if (capacity > keep) {
        data.reset();
        capacity = 0;
    }
}

void ServerMessageDecoder::releaseLargeBuffers() {
    m_body.releaseIfOver(kKeptBufferSize);
    m_text.releaseIfOver(kKeptBufferSize);
}

ServerMessageDecoder::ServerMessageDecoder() : m_inflate(new InflateState()) {}

ServerMessageDecoder::~ServerMessageDecoder() = default;

void ServerMessageDecoder::reset() {
    m_have = 0;
    m_inBody = false;
    m_broken = false;
    m_header = Header();
    releaseLargeBuffers();
    m_value = Json::Value();
    m_reason.clear();
}

std::size_t ServerMessageDecoder::bytesWanted() const {
    if (m_broken) return 0;
    if (m_inBody) return static_cast<std::size_t>(m_header.bodyLength) - m_have;
    return kHeaderSize - m_have;
}

char* ServerMessageDecoder::receiveBuffer() {
    if (m_broken) return nullptr;
    // The address moves with each commit and changes buffer between phases, so it must be fetched
    // again before every receive.
    return (m_inBody ? m_body.data.get() : m_headerBytes) + m_have;
}

ServerMessageDecoder::Status ServerMessageDecoder::feed(const void* data, std::size_t length, std::size_t* consumed) {
    // With 50 bytes offered to an empty header phase, 36 are taken and *consumed is 36; the caller
    // passes the other 14 again. Once broken, nothing is taken and the result is Fatal.
    std::size_t take = length < bytesWanted() ? length : bytesWanted();
    if (consumed) *consumed = take;
    if (m_broken) return Status::Fatal;
    if (take == 0) return Status::NeedMore;
    std::memcpy(receiveBuffer(), data, take);
    return commit(take);
}

ServerMessageDecoder::Status ServerMessageDecoder::commit(std::size_t count) {
    if (m_broken) return Status::Fatal;
    std::size_t wanted = bytesWanted();
    m_have += count < wanted ? count : wanted;
    if (m_have < (m_inBody ? static_cast<std::size_t>(m_header.bodyLength) : std::size_t(kHeaderSize)))
        return Status::NeedMore;
    return m_inBody ? bodyComplete() : headerComplete();
}

ServerMessageDecoder::Status ServerMessageDecoder::fail(Status status, const char* fmt, ...) {
    char text[160];
    va_list ap;
    va_start(ap, fmt);
    std::vsnprintf(text, sizeof text, fmt, ap);
    va_end(ap);
    m_reason = text;
    // Only Fatal stops the stream; after BadData the decoder already waits for the next header.
    if (status == Status::Fatal) m_broken = true;
    return status;
}

ServerMessageDecoder::Status ServerMessageDecoder::headerComplete() {
    m_have = 0;
    m_value = Json::Value();
    m_reason.clear();
    Header& h = m_header;
    h.msgId = getInt32(m_headerBytes, 0);
    // The uid fills bytes 4 to 11, which is why isCode starts at 12; the eight fields together
    // make up the 36 bytes.
    h.uid = getInt64(m_headerBytes, 4);
    h.isCode = getInt32(m_headerBytes, 12);
    h.reserved = getInt32(m_headerBytes, 16);
    h.compressed = getInt32(m_headerBytes, 20);
    h.bodyLength = getInt32(m_headerBytes, 24);
    h.uncompressedLength = getInt32(m_headerBytes, 28);
    h.trailing = getInt32(m_headerBytes, 32);

    if (h.bodyLength < 0 || h.bodyLength > kMaxLength)
        return fail(Status::Fatal, "message %d: body length %d out of range", h.msgId, h.bodyLength);
    // The uncompressed length is checked only for a compressed body, as it is not used otherwise.
    if (h.compressed && (h.uncompressedLength < 0 || h.uncompressedLength > kMaxLength))
        return fail(Status::Fatal, "message %d: uncompressed length %d out of range", h.msgId, h.uncompressedLength);

    // An empty body finishes the message at once, so the caller gets its final status without a
    // HeaderReady before it.
    if (h.bodyLength == 0) return bodyComplete();
    // The room must exist before m_inBody is set, since receiveBuffer then points into m_body.
    m_body.reserve(static_cast<std::size_t>(h.bodyLength));
    m_inBody = true;
    return Status::HeaderReady;
}

ServerMessageDecoder::Status ServerMessageDecoder::bodyComplete() {
    // The phase is put back before decoding, so a body that fails to decode still leaves the
    // decoder ready for the next header.
    m_inBody = false;
    m_have = 0;
    Status st = decodeBody();
    releaseLargeBuffers();
    return st;
}

ServerMessageDecoder::Status ServerMessageDecoder::decodeBody() {
    const Header& h = m_header;
    const std::size_t bodyLength = static_cast<std::size_t>(h.bodyLength);
    if (!h.compressed) return decodeText(m_body.data.get(), bodyLength);

    const std::size_t expected = static_cast<std::size_t>(h.uncompressedLength);
    if (bodyLength == 0) {
        if (expected == 0) return decodeText(nullptr, 0);
        return fail(Status::BadData, "message %d: empty compressed body, %zu bytes announced", h.msgId, expected);
    }
    // One spare byte tells a stream longer than announced from an exact one.
    char* text = m_text.reserve(expected + 1);
    if (!m_inflate->start()) return fail(Status::BadData, "message %d: inflate start failed", h.msgId);
    z_stream& zs = m_inflate->zs;
    zs.next_in = reinterpret_cast<Bytef*>(m_body.data.get());
    zs.avail_in = static_cast<uInt>(bodyLength);
    zs.next_out = reinterpret_cast<Bytef*>(text);
    // With 100 bytes announced there is room for 101. A stream of 101 bytes ends normally but
    // fails the length check below; a longer one runs out of room and never reaches Z_STREAM_END.
    zs.avail_out = static_cast<uInt>(expected + 1);
    int rc = inflate(&zs, Z_FINISH);
    std::size_t produced = zs.total_out;
    if (rc != Z_STREAM_END)
        return fail(Status::BadData, "message %d: inflate failed (%d)", h.msgId, rc);
    if (produced != expected)
        return fail(Status::BadData, "message %d: inflated %zu bytes, %zu announced", h.msgId, produced, expected);
    if (engine::Log::debugEnabled()) engine::logDebug("gzipConten:%s", std::string(text, produced).c_str());
    return decodeText(text, produced);
}

ServerMessageDecoder::Status ServerMessageDecoder::decodeText(const char* text, std::size_t length) {
    m_value = Json::Value();
    // An empty text is a valid message with a null value; the parser is not asked, as it would
    // find no JSON.
    if (length == 0) return Status::Message;
    if (!m_parser.parse(text, text + length, m_value)) {
        return fail(Status::BadData, "message %d: body is not valid JSON", m_header.msgId);
    }
    if (engine::Log::debugEnabled()) engine::logDebug("JsonText:%s", m_value.toStyledString().c_str());
    return Status::Message;
}

Json::Value ServerMessageDecoder::takeValue() {
    Json::Value v(std::move(m_value));
    // Makes the member a definite null again, so a second call returns null rather than whatever
    // the move left.
    m_value = Json::Value();
    return v;
}
