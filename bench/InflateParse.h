#pragma once
// The bare work the link does for one compressed message, as a baseline for
// the link benchmarks: zlib inflate of the body, then a parse with the
// link's parser. Like the link, it keeps its inflater from message to
// message and keeps its text buffer for messages up to 64 KiB, allocating a
// larger one afresh.

#include <cstddef>
#include <cstring>
#include <memory>

#include <json/json.h>
#include <zlib.h>

#include "engine/base/JsonParser.h"
#include "support/LinkSampleBody.h"

class InflateParse {
public:
    InflateParse() {
        std::memset(&m_zs, 0, sizeof m_zs);
        m_ready = inflateInit(&m_zs) == Z_OK;
    }
    ~InflateParse() {
        if (m_ready) inflateEnd(&m_zs);
    }
    InflateParse(const InflateParse&) = delete;
    InflateParse& operator=(const InflateParse&) = delete;

    // Null when done, else the step that failed ("inflate", "parse").
    const char* run(const testsupport::LinkSample& s, Json::Value& v) {
        const std::size_t n = s.text.size();
        if (n > m_capacity || !m_text) {
            m_text.reset(new char[n + 1]);
            m_capacity = n;
        }
        if (!m_ready || inflateReset(&m_zs) != Z_OK) return "inflate";
        m_zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(s.deflated.data()));
        m_zs.avail_in = static_cast<uInt>(s.deflated.size());
        m_zs.next_out = reinterpret_cast<Bytef*>(m_text.get());
        m_zs.avail_out = static_cast<uInt>(n + 1);
        const bool inflated = inflate(&m_zs, Z_FINISH) == Z_STREAM_END && m_zs.total_out == n;
        const bool parsed = inflated && m_parser.parse(m_text.get(), m_text.get() + n, v);
        if (m_capacity > kKeptBytes) {
            m_text.reset();
            m_capacity = 0;
        }
        return !inflated ? "inflate" : !parsed ? "parse" : nullptr;
    }

private:
    static constexpr std::size_t kKeptBytes = 64 * 1024;
    z_stream m_zs;
    bool m_ready = false;
    std::unique_ptr<char[]> m_text;
    std::size_t m_capacity = 0;
    engine::JsonParser m_parser;
};
