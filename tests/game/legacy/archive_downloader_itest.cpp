// The archive downloader against a local HTTP server: a good archive comes
// in, unpacks and its file goes, with progress 1 to 100 once per change and
// one report a frame; every way the transfer can fail is the network error
// with nothing left behind; a second start starts nothing; and the
// downloader can go while its worker waits on a stalled transfer.
#include "legacy/ArchiveDownloader.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/FileTree.h"
#include "game/legacy/LegacySite.h"
#include "game/legacy/LegacyTestSupport.h"
#include "legacy/ArchiveDownloaderDelegate.h"
#include "support/Harness.h"
#include "support/ZipWriter.h"

using testsupport::ZipEntry;

namespace {

// Keeps outcomes and percentages in separate lists, so a test can demand exactly one outcome
// however many progress steps the transfer happened to give.
struct Recorder : ArchiveDownloaderDelegate {
    void onError(int code) override { events.push_back("error " + std::to_string(code)); }
    void onProgress(int percent) override { progress.push_back(percent); }
    void onSuccess() override { events.push_back("success"); }
    std::vector<std::string> events;
    std::vector<int> progress;
};

// Runs a real downloader against the site, storing into an empty tmpdir. The worker moves in real
// time while reports reach the recorder only through frames, so tests first wait for the worker
// with waitFor() and then step frames with deliver(). The recorder is a fixture member and so
// outlives the downloaders the tests hold as locals.
class ArchiveDownloaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(site.start());
        storage = h.writablePath() + "tmpdir";
        ASSERT_TRUE(engine::FileTree::makeFolder(storage));
        std::string big;
        // The unsigned product wraps at 32 bits and its top byte is kept: i = 1 gives 158, i = 2
        // gives 60. The bytes vary but are the same on every run.
        for (int i = 0; i < 400000; ++i) big += static_cast<char>((i * 2654435761u) >> 24);
        goodZip = testsupport::makeZip({ZipEntry::folder("pics/"), ZipEntry::file("pics/big.bin", big, false),
                                        ZipEntry::file("a.txt", "resource A")});
        site.putFile("good.zip", goodZip);
    }
    std::unique_ptr<ArchiveDownloader> make(const std::string& url, ArchiveDownloader::Limits limits = {}) {
        auto d = std::make_unique<ArchiveDownloader>(url, storage);
        d->setDelegate(&recorder);
        d->setLimits(limits);
        return d;
    }
    // Real time passes (the worker's) without frames.
    static bool waitFor(const std::function<bool()>& pred, std::chrono::seconds timeout = std::chrono::seconds(15)) {
        // Uses the steady clock, so a change of the system time cannot shorten or stretch the
        // wait. On a timeout it returns false, and the caller's ASSERT_TRUE ends the test.
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        while (!pred()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return true;
    }
    // Frames until every report has reached the delegate.
    void deliver(ArchiveDownloader& d) {
        while (d.pendingMessages() > 0) h.stepFrames(1);
    }
    std::map<std::string, std::string> folder() const { return legacytest::listing(storage); }

    testsupport::Harness h;
    legacytest::LegacySite site;
    Recorder recorder;
    std::string storage;
    std::string goodZip;
};

TEST_F(ArchiveDownloaderTest, AGoodArchiveIsUnpackedAndItsFileDeletedWithOneReportAFrame) {
    auto d = make(site.fileUrl("good.zip"));
    d->start();
    ASSERT_TRUE(waitFor([&] { return !d->isRunning(); }));
    // The worker is done here but no frame has run since start(), so its reports must still be
    // queued: the delegate is not called from the worker.
    EXPECT_TRUE(recorder.events.empty() && recorder.progress.empty()) << "nothing before a frame";
    while (d->pendingMessages() > 0) {
        // Each frame must take exactly one message off the queue and make exactly one delegate
        // call, counted over both lists.
        const std::size_t before = d->pendingMessages();
        const std::size_t seen = recorder.events.size() + recorder.progress.size();
        h.stepFrames(1);
        EXPECT_EQ(d->pendingMessages(), before - 1);
        EXPECT_EQ(recorder.events.size() + recorder.progress.size(), seen + 1);
    }
    EXPECT_EQ(recorder.events, std::vector<std::string>{"success"});
    ASSERT_FALSE(recorder.progress.empty());
    EXPECT_EQ(recorder.progress.back(), 100);
    EXPECT_GE(recorder.progress.front(), 1);
    // Strictly greater, so a percentage is never repeated even when several pieces of the body
    // fall within the same one.
    for (std::size_t i = 1; i < recorder.progress.size(); ++i) EXPECT_GT(recorder.progress[i], recorder.progress[i - 1]);
    EXPECT_EQ(ArchiveDownloader::lastPercent(), 100);
    const auto files = folder();
    EXPECT_EQ(files.count(ArchiveDownloader::kArchiveName), 0u) << "the archive file is deleted";
    EXPECT_EQ(files.at("a.txt"), "resource A");
    EXPECT_EQ(files.at("pics/big.bin").size(), 400000u);
    // The three entries are "pics/", "pics/big.bin" and "a.txt"; one more would mean a leftover.
    EXPECT_EQ(files.size(), 3u);
}

// A chunked body announces no total to work a percentage from, so the download must succeed with
// no progress call at all, not even a final 100.
TEST_F(ArchiveDownloaderTest, WithoutALengthThereIsNoPercent) {
    site.putFile("chunked.zip", goodZip, legacytest::LegacySite::Mode::Chunked);
    auto d = make(site.fileUrl("chunked.zip"));
    d->start();
    ASSERT_TRUE(waitFor([&] { return !d->isRunning(); }));
    deliver(*d);
    EXPECT_EQ(recorder.events, std::vector<std::string>{"success"});
    EXPECT_TRUE(recorder.progress.empty());
}

// Each address must end in exactly one "error 1" and leave the folder's listing unchanged. A new
// downloader is made for every case, so no state carries over from the failure before.
TEST_F(ArchiveDownloaderTest, EveryFailedTransferIsTheNetworkErrorWithNothingLeft) {
    site.putFile("stall.zip", goodZip, legacytest::LegacySite::Mode::Stall);
    site.putFile("endless.zip", "", legacytest::LegacySite::Mode::Endless);
    ArchiveDownloader::Limits quick;
    // The stalled file is not released in this test, so only the downloader's own limits can end
    // that transfer within the time waitFor() allows.
    quick.lowSpeedSeconds = 1;
    quick.lowSpeedBytesPerSecond = 1000;
    // 1 MiB is above the good archive's roughly 400 KB, so the stalled case cannot fail for its
    // size, while the endless body reaches it after sixteen 64 KiB chunks.
    quick.downloadBytes = 1024 * 1024;
    const std::vector<std::pair<const char*, std::string>> urls = {
        {"404", site.fileUrl("missing.zip")},
        {"a stall", site.fileUrl("stall.zip")},
        {"an endless body", site.fileUrl("endless.zip")},
        {"nobody listening", "http://127.0.0.1:" + std::to_string(testsupport::HttpTestServer::unusedPort()) + "/x.zip"},
        {"another scheme", "file:///etc/passwd"},
        {"no address", ""},
    };
    const auto before = folder();
    for (const auto& [what, url] : urls) {
        SCOPED_TRACE(what);
        recorder.events.clear();
        auto d = make(url, quick);
        d->start();
        ASSERT_TRUE(waitFor([&] { return !d->isRunning(); }));
        deliver(*d);
        EXPECT_EQ(recorder.events, std::vector<std::string>{"error 1"});
        EXPECT_EQ(folder(), before);
    }
}

// Tells the other two codes apart: 2 when the transfer worked but the bytes are no archive, 0 when
// the storage folder does not exist, so the file has nowhere to go.
TEST_F(ArchiveDownloaderTest, AnArchiveThatCannotBeUnpackedOrStoredReportsItsError) {
    site.putFile("bad.zip", "not a zip at all");
    auto d = make(site.fileUrl("bad.zip"));
    d->start();
    ASSERT_TRUE(waitFor([&] { return !d->isRunning(); }));
    deliver(*d);
    EXPECT_EQ(recorder.events, std::vector<std::string>{"error 2"});
    EXPECT_TRUE(folder().empty()) << "not even the archive file stays";

    recorder.events.clear();
    d->setStoragePath(h.writablePath() + "no-such-folder");
    // The setter's path comes back with a slash added at its end. The same downloader is used
    // again here, which works because its first run has ended.
    EXPECT_EQ(d->getStoragePath(), h.writablePath() + "no-such-folder/");
    d->setPackageUrl(site.fileUrl("good.zip"));
    d->start();
    ASSERT_TRUE(waitFor([&] { return !d->isRunning(); }));
    deliver(*d);
    EXPECT_EQ(recorder.events, std::vector<std::string>{"error 0"});
}

TEST_F(ArchiveDownloaderTest, ASecondStartWhileOneRunsStartsNothing) {
    site.putFile("stall.zip", goodZip, legacytest::LegacySite::Mode::Stall);
    auto d = make(site.fileUrl("stall.zip"));
    d->start();
    // Waiting for the request to arrive makes sure that the first worker is inside its transfer
    // when the second start comes.
    ASSERT_TRUE(waitFor([&] { return site.fileRequests("stall.zip") == 1; }));
    d->setPackageUrl(site.fileUrl("good.zip"));
    d->start();
    EXPECT_TRUE(d->isRunning());
    site.releaseStalls();
    ASSERT_TRUE(waitFor([&] { return !d->isRunning(); }));
    deliver(*d);
    // No request for the second address shows that the refused start was not queued for later
    // either; the one error is the first transfer's, cut short by the release.
    EXPECT_EQ(site.fileRequests("good.zip"), 0);
    EXPECT_EQ(recorder.events, std::vector<std::string>{"error 1"});
    // Idle again: the next start fetches the new address.
    recorder.events.clear();
    d->start();
    ASSERT_TRUE(waitFor([&] { return !d->isRunning(); }));
    deliver(*d);
    EXPECT_EQ(recorder.events, std::vector<std::string>{"success"});
}

// The stall is not released before the downloader is destroyed, so the destructor must get its
// worker out of the wait by itself.
TEST_F(ArchiveDownloaderTest, TheDownloaderCanGoWhileItsWorkerWaits) {
    site.putFile("stall.zip", goodZip, legacytest::LegacySite::Mode::Stall);
    auto d = make(site.fileUrl("stall.zip"));
    d->start();
    ASSERT_TRUE(waitFor([&] { return site.fileRequests("stall.zip") == 1; }));
    const auto t0 = std::chrono::steady_clock::now();
    d.reset();
    // The bound shows that destruction does not sit out the stall. The frames after it would
    // deliver a report left behind by the destroyed downloader, and the empty folder shows that
    // the partial file went too.
    EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(5));
    h.stepFrames(3);
    EXPECT_TRUE(recorder.events.empty());
    EXPECT_TRUE(recorder.progress.empty());
    EXPECT_TRUE(folder().empty());
}

} // namespace
