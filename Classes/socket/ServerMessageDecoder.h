#pragma once
// Decodes the game server's stream: a 36-byte big-endian header, then a body
// of exactly body-length bytes, zlib-compressed when flagged, holding JSON.
//
// Bytes go in through feed() in any pieces, or straight from the socket:
// receive at most bytesWanted() bytes into receiveBuffer() and commit() the
// count. Each phase (header, then body) ends with a status, so a caller can
// stop after a header or after one message:
//   HeaderReady  the header is in, a body follows;
//   Message      a message is complete: header() and takeValue();
//   BadData      a message was unusable (bad JSON, failed or short
//                inflation); the stream goes on with the next header;
//   Fatal        the header cannot be trusted (negative length, over 16 MiB);
//                nothing more is taken until reset().

#include <cstddef>
#include <memory>
#include <string>

#include <json/json.h>

#include "engine/base/JsonParser.h"

class ServerMessageDecoder {
public:
    static constexpr int kHeaderSize = 36;
    static constexpr int kMaxLength = 16 * 1024 * 1024;

    struct Header {
        int msgId = 0;
        int uid = 0;  // low 32 bits of the 64-bit uid
        int isCode = 0;
        int reserved = 0;
        int compressed = 0;
        int bodyLength = 0;
        int uncompressedLength = 0;
        int trailing = 0;
    };

    enum class Status { NeedMore, HeaderReady, Message, BadData, Fatal };

    ServerMessageDecoder();
    ~ServerMessageDecoder();
    ServerMessageDecoder(const ServerMessageDecoder&) = delete;
    ServerMessageDecoder& operator=(const ServerMessageDecoder&) = delete;

    bool inBody() const { return m_inBody; }
    bool isBroken() const { return m_broken; }
    // Bytes the current phase still lacks; 0 once broken.
    std::size_t bytesWanted() const;
    // Room for bytesWanted() bytes of the current phase; null once broken.
    char* receiveBuffer();
    // Counts bytes written into receiveBuffer() (at most bytesWanted()).
    Status commit(std::size_t count);
    // Copies in at most the rest of the current phase; *consumed tells how
    // much was taken. Feed the remainder again after a non-NeedMore status.
    Status feed(const void* data, std::size_t length, std::size_t* consumed);

    // The header of the message in progress or just finished.
    const Header& header() const { return m_header; }
    // After Message: the body (null for an empty body).
    Json::Value takeValue();
    // After BadData or Fatal: what was wrong, for the log.
    const std::string& reason() const { return m_reason; }

    // Back to waiting for a header; a partial message is dropped.
    void reset();

private:
    Status headerComplete();
    Status bodyComplete();
    Status decodeBody();
    Status decodeText(const char* text, std::size_t length);
    Status fail(Status status, const char* fmt, ...) __attribute__((format(printf, 3, 4)));
    void releaseLargeBuffers();

    // A buffer kept between small messages. Allocating one makes the
    // allocator merge the small blocks that the last message's JSON values
    // freed: for a small message that work costs more than it saves, but a
    // large one (a thousand times more values) is parsed much faster into
    // merged memory than into blocks scattered over megabytes, so its
    // buffers are allocated afresh.
    struct Buffer {
        std::unique_ptr<char[]> data;
        std::size_t capacity = 0;
        char* reserve(std::size_t n);
        void releaseIfOver(std::size_t keep);
    };
    // Buffers up to this size stay for the next message.
    static constexpr std::size_t kKeptBufferSize = 64 * 1024;

    char m_headerBytes[kHeaderSize];
    std::size_t m_have = 0;
    bool m_inBody = false;
    bool m_broken = false;
    Header m_header;
    Buffer m_body;
    Buffer m_text;  // inflated body
    struct InflateState;
    std::unique_ptr<InflateState> m_inflate;
    Json::Value m_value;
    std::string m_reason;
    engine::JsonParser m_parser;
};
