/*
 * Seals text for tests: a four-byte check value goes before the secret, which is mixed with the
 * object's key, and the whole is written as hex. Opening runs these steps backwards and gives the
 * secret only when the check value, worked out anew, agrees. The counters and the refuse switch
 * sit in the shared State, so a test holding it can steer the store from outside.
 */
#include "support/FakePlatformKeyStore.h"

#include <cstdint>
#include <random>

namespace testsupport {

namespace {

const char* const kHex = "0123456789abcdef";

std::string hex(const std::string& bytes) {
    std::string out;
    for (unsigned char c : bytes) {
        out += kHex[c >> 4];
        out += kHex[c & 15];
    }
    return out;
}

// Reads only what hex() writes, even-length lowercase text: "6a" gives the byte 0x6a, while "6A"
// and "6ab" give nullopt.
std::optional<std::string> unhex(const std::string& text) {
    if (text.size() % 2) return std::nullopt;
    std::string out;
    for (std::size_t i = 0; i < text.size(); i += 2) {
        auto digit = [](char c) -> int {
            if (c >= '0' && c <= '9') return c - '0';
            if (c >= 'a' && c <= 'f') return c - 'a' + 10;
            return -1;
        };
        const int hi = digit(text[i]), lo = digit(text[i + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        out += static_cast<char>(hi * 16 + lo);
    }
    return out;
}

// FNV-1a over the key and the secret: the check value.
std::string check(const std::string& key, const std::string& secret) {
    std::uint32_t h = 2166136261u;
    for (unsigned char c : key + '\0' + secret) h = (h ^ c) * 16777619u;
    return std::string{static_cast<char>(h >> 24), static_cast<char>(h >> 16), static_cast<char>(h >> 8),
                       static_cast<char>(h)};
}

std::string mix(const std::string& key, const std::string& text) {
    std::string out = text;
    // Xor with the same bytes twice gives the text back, so mix() serves both seal() and open().
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = static_cast<char>(out[i] ^ key[i % key.size()] ^ (i * 31));
    return out;
}

} // namespace

FakePlatformKeyStore::FakePlatformKeyStore() : FakePlatformKeyStore(std::make_shared<State>()) {}

FakePlatformKeyStore::FakePlatformKeyStore(std::shared_ptr<State> state) : m_state(std::move(state)) {
    std::random_device random;
    for (int i = 0; i < 16; ++i) m_key += static_cast<char>(random() & 0xff);
}

std::optional<std::string> FakePlatformKeyStore::seal(const std::string& secret) {
    // Counted before the refusal, so refused calls show in the count too.
    ++m_state->seals;
    if (m_state->refuse) return std::nullopt;
    return hex(check(m_key, secret) + mix(m_key, secret));
}

std::optional<std::string> FakePlatformKeyStore::open(const std::string& sealed) {
    ++m_state->opens;
    if (m_state->refuse) return std::nullopt;
    std::optional<std::string> bytes = unhex(sealed);
    // The first four bytes are the check value. An empty secret seals to just these (eight hex
    // digits) and opens again as an empty string, not nullopt.
    if (!bytes || bytes->size() < 4) return std::nullopt;
    std::string secret = mix(m_key, bytes->substr(4));
    if (check(m_key, secret) != bytes->substr(0, 4)) return std::nullopt;
    return secret;
}

} // namespace testsupport
