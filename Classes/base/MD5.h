#pragma once
// MD5 message digest (RFC 1321). Game commands and platform requests are
// signed with it; the text form is 32 lowercase hex digits.

#include <cstddef>
#include <cstdint>
#include <string>

class MD5 {
public:
    MD5();

    // Feeds more input; may be called any number of times before finish().
    void update(const void* data, std::size_t length);
    void update(const std::string& text) { update(text.data(), text.size()); }
    // Ends the message and writes the 16-byte digest. The object is spent
    // afterwards; reset() starts a new message.
    void finish(unsigned char digest[16]);
    std::string finishHex();
    void reset();

    static std::string hexDigest(const void* data, std::size_t length);
    static std::string hexDigest(const std::string& text) { return hexDigest(text.data(), text.size()); }

private:
    void transform(const unsigned char block[64]);

    uint32_t m_state[4];
    uint64_t m_bytes;          // message length so far
    unsigned char m_buffer[64];
};
