// The transfers that run inside the call: multipart posts and downloads
// into a file, against a real server on loopback.
#include "engine/net/BlockingTransfer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <dirent.h>

#include <atomic>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/FakeServiceSite.h"
#include "support/HttpTestServer.h"
#include "support/TempDir.h"

using engine::BlockingTransfer;
using ::testing::HasSubstr;
using testsupport::HttpTestServer;

namespace {

std::string readFile(const std::string& path) {
    // A file that cannot be opened reads as an empty string.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void writeFile(const std::string& path, const std::string& data) {
    // The temporary stream closes at the end of the statement, so the data is in the file on
    // return. Earlier contents are replaced.
    std::ofstream(path, std::ios::binary) << data;
}

// Names without the two dot entries, in the order the system gives them; a folder that cannot be
// opened gives an empty list.
std::vector<std::string> filesIn(const std::string& folder) {
    std::vector<std::string> out;
    if (DIR* d = opendir(folder.c_str())) {
        while (dirent* e = readdir(d)) {
            const std::string name = e->d_name;
            if (name != "." && name != "..") out.push_back(name);
        }
        closedir(d);
    }
    return out;
}

class BlockingTransferTest : public ::testing::Test {
protected:
    void SetUp() override {
        server.server().set_pre_routing_handler([this](const httplib::Request& req, httplib::Response&) {
            // The raw body: the multipart reader of the server never sees it.
            auto& r = const_cast<httplib::Request&>(req);
            // Copied before the header is erased, because its boundary is needed later to parse
            // the raw body.
            contentType = r.get_header_value("Content-Type");
            expect = r.get_header_value("Expect");
            r.headers.erase("Content-Type");
            ++hits;
            // Unhandled lets the request go on to the routes below.
            return httplib::Server::HandlerResponse::Unhandled;
        });
        server.server().Post("/form", [this](const httplib::Request& req, httplib::Response& res) {
            body = req.body;
            // Status and reply are read at each request, so a test can change them between
            // transfers.
            res.status = status;
            res.set_content(reply, "application/json");
        });
        server.server().Get("/file", [this](const httplib::Request&, httplib::Response& res) {
            res.status = status;
            res.set_content(reply, "image/png");
        });
        // Points at a route that works, so a client that followed the redirect would fetch a file
        // and be noticed.
        server.server().Get("/moved", [](const httplib::Request&, httplib::Response& res) {
            res.status = 302;
            res.set_header("Location", "/file");
        });
        ASSERT_TRUE(server.start());
        ASSERT_TRUE(BlockingTransfer::globalInit());
    }

    HttpTestServer server;
    testsupport::TempDir dir;
    // The handlers run on the server's side while the test waits inside the blocking call; the
    // test looks at what they stored after the call has returned.
    std::atomic<int> hits{0};
    std::string contentType, expect, body;
    int status = 200;
    std::string reply = R"({"r": 1})";
};

TEST_F(BlockingTransferTest, PostsTheTextPartsInOrderAndTheFileAsItIs) {
    // The explicit length keeps the bytes after the embedded zero. The dashes resemble a multipart
    // delimiter and must come through as plain data.
    const std::string picture("\x89PNG\r\n\x1a\n\0\x01--boundary?\r\n", 22);
    writeFile(dir.file("shot.jpg"), picture);
    // The characters that a URL-encoded form would escape must arrive unchanged, and the empty
    // field must still be sent.
    const auto r = BlockingTransfer::postMultipart(
        server.url("/form"), {BlockingTransfer::Part::text("title", "a&b=c%d 标题"), BlockingTransfer::Part::text("empty", ""),
                              BlockingTransfer::Part::file("file", dir.file("shot.jpg"))});
    EXPECT_TRUE(r.succeeded()) << r.error;
    EXPECT_TRUE(r.completed);
    EXPECT_EQ(r.code, 200);
    EXPECT_EQ(r.body, reply);
    // Empty means that no Expect header was sent, so the post does not ask for a 100 Continue
    // before its body.
    EXPECT_EQ(expect, "");

    testsupport::ServiceRequest parsed;
    ASSERT_TRUE(testsupport::FakeServiceSite::parseMultipart(contentType, body, parsed)) << body;
    EXPECT_EQ(parsed.fields, (std::vector<std::pair<std::string, std::string>>{{"title", "a&b=c%d 标题"}, {"empty", ""}}));
    ASSERT_TRUE(parsed.file.has_value());
    EXPECT_EQ(*parsed.file, picture);
    // The part carries only the last component of the path as its file name.
    EXPECT_EQ(parsed.fileName, "shot.jpg");
}

TEST_F(BlockingTransferTest, StatusesRefusalsAndCapsFailTheUpload) {
    status = 500;
    auto r = BlockingTransfer::postMultipart(server.url("/form"), {BlockingTransfer::Part::text("a", "1")});
    // completed says that an answer arrived in full, not that it was a good one; the bad status
    // shows in the error instead.
    EXPECT_TRUE(r.completed);
    EXPECT_EQ(r.code, 500);
    EXPECT_THAT(r.error, HasSubstr("500"));
    EXPECT_EQ(r.body, reply);  // kept for the caller to judge

    status = 200;
    reply = std::string(2000, 'x');
    BlockingTransfer::Options small;
    // The reply of 2000 bytes breaks this cap. The transfer then counts as not completed, the
    // error names the limit and no partial body is handed out.
    small.maxBytes = 1000;
    r = BlockingTransfer::postMultipart(server.url("/form"), {}, small);
    EXPECT_FALSE(r.completed);
    EXPECT_THAT(r.error, HasSubstr("1000"));
    EXPECT_EQ(r.body, "");

    r = BlockingTransfer::postMultipart(server.url("/form"), {BlockingTransfer::Part::file("file", dir.file("none"))});
    EXPECT_THAT(r.error, HasSubstr("cannot read"));

    const int before = hits;
    // Other schemes, an empty URL and one with an embedded zero are refused. The length of 19
    // keeps that zero and the x after it; read as a C string, the URL would end early and look
    // valid.
    for (const std::string& url : {std::string("ftp://127.0.0.1/form"), std::string("file:///etc/passwd"),
                                   std::string(), std::string("http://127.0.0.1/\0x", 19)}) {
        r = BlockingTransfer::postMultipart(url, {});
        EXPECT_FALSE(r.succeeded()) << url;
        EXPECT_FALSE(r.completed);
    }
    // The count has not moved, so none of these calls reached the server.
    EXPECT_EQ(hits, before);

    // Nothing listens on this port, so there is no HTTP status and the code stays 0, with only the
    // error to explain it.
    r = BlockingTransfer::postMultipart("http://127.0.0.1:" + std::to_string(HttpTestServer::unusedPort()) + "/", {});
    EXPECT_FALSE(r.completed);
    EXPECT_EQ(r.code, 0);
    EXPECT_FALSE(r.error.empty());
}

TEST_F(BlockingTransferTest, ADownloadReplacesTheTargetOnlyWhenWholeAndAccepted) {
    const std::string target = dir.file("tmpfile");
    writeFile(target, "old");
    reply = "new picture";
    std::vector<int> progress;
    BlockingTransfer::Options options;
    options.progress = [&](int p) { progress.push_back(p); };
    std::string checked;
    // The check sees the finished temporary file and its size, and its result decides whether the
    // target is replaced.
    auto r = BlockingTransfer::download(server.url("/file"), target, options, [&](const std::string& temp, std::size_t n) {
        checked = readFile(temp);
        EXPECT_NE(temp, target);
        EXPECT_EQ(n, reply.size());
        return true;
    });
    EXPECT_TRUE(r.succeeded()) << r.error;
    EXPECT_EQ(r.bytes, reply.size());
    EXPECT_EQ(checked, reply);
    EXPECT_EQ(readFile(target), reply);
    EXPECT_FALSE(progress.empty());
    // How many reports come is left open; only the last one must be 100.
    EXPECT_EQ(progress.back(), 100);

    struct Case {
        const char* what;
        int status;
        std::string path;
        // The reply is 11 bytes long, so a cap of 5 stops it and 1000 does not.
        std::size_t cap;
        bool accept;
    };
    const Case cases[] = {
        {"404", 404, "/file", 1000, true},
        {"500", 500, "/file", 1000, true},
        {"over the cap", 200, "/file", 5, true},
        {"refused by the check", 200, "/file", 1000, false},
        {"a redirect", 200, "/moved", 1000, true},
    };
    for (const Case& c : cases) {
        // Each row starts from the old contents again, so a target replaced by mistake shows up in
        // that row.
        writeFile(target, "old");
        status = c.status;
        options.maxBytes = c.cap;
        r = BlockingTransfer::download(server.url(c.path), target, options,
                                       [&](const std::string&, std::size_t) { return c.accept; });
        EXPECT_FALSE(r.succeeded()) << c.what;
        EXPECT_EQ(readFile(target), "old") << c.what;
        if (c.path == "/moved") {
            // The redirect is reported as it came. Following it would have met status 200 and
            // replaced the target.
            EXPECT_EQ(r.code, 302);
        }
    }
    // No temporary file is left behind.
    EXPECT_EQ(filesIn(dir.path()), std::vector<std::string>{"tmpfile"});

    // The status is 200 again after the last row and the default options apply, so the missing
    // folder is what makes this fail; the download does not create it.
    r = BlockingTransfer::download(server.url("/file"), dir.file("no-such-folder/tmpfile"));
    EXPECT_FALSE(r.succeeded());
}

} // namespace
