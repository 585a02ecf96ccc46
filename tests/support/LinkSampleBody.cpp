/*
 * Builds JSON bodies of a wanted size from numbered records, and keeps their encoded replies so
 * that repeated calls don't pay for the encoding again.
 */
#include "support/LinkSampleBody.h"

#include <cstdio>

#include "socket/ServerMessageDecoder.h"
#include "support/FakeGameServer.h"

namespace testsupport {

std::string linkSampleBody(std::size_t size) {
    std::string s = R"({"m":{"status":1,"playerName":"刘备","general":[)";
    // The size is tested before each record, so the last one may run past it; a size of 0 gives an
    // empty list.
    for (int i = 0; s.size() < size; ++i) {
        char rec[256];
        std::snprintf(rec, sizeof rec,
                      R"(%s{"id":%d,"generalId":%d,"name":"关羽%d","quality":%d,"level":%d,"attack":%d,)"
                      R"("defense":%d,"hp":%d,"isBattle":%s,"skill":"青龙偃月","exp":%.1f})",
                      i ? "," : "", 100000 + i, 2000 + i % 97, i, 1 + i % 7, 1 + i % 80, 1000 + i * 13, 500 + i * 7,
                      8000 + i * 31, (i % 3) ? "false" : "true", i * 1.5);
        s += rec;
    }
    s += "]}}";
    return s;
}

const LinkSample& linkSample(std::size_t size, bool compress) {
    static LinkSample samples[3][2];
    // The first size asked for fixes its class: after linkSample(1000, true), linkSample(2000,
    // true) returns the same 1000-byte sample.
    LinkSample& x = samples[size <= 2048 ? 0 : size <= 20480 ? 1 : 2][compress];
    if (x.message.empty()) {
        x.text = linkSampleBody(size);
        ServerReply r;
        r.msgId = 11102;
        r.body = x.text;
        r.compress = compress;
        x.message = FakeGameServer::encodeReply(r);
        x.deflated = x.message.substr(ServerMessageDecoder::kHeaderSize);
    }
    return x;
}

} // namespace testsupport
