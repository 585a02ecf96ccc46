/*
 * Runs one libcurl transfer per call on the calling thread and reports every outcome through a
 * Result. Both public transfers pass preflight, set the shared options, attach a sink that
 * enforces the byte cap, perform, and let finish translate the libcurl code. Downloads then go
 * through close, check and rename before the target changes. The text in Result::error also steers
 * the flow: a step goes ahead only while it is empty.
 */
#include "engine/net/BlockingTransfer.h"

#include <curl/curl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <mutex>

#include "engine/net/UrlPolicy.h"

namespace engine {

namespace {

std::once_flag g_initOnce;
// Written only inside call_once, which makes the value visible to every thread that returns from
// it, so no further lock is needed.
bool g_initOk = false;

struct Progress {
    const std::function<void(int)>* report;
    bool upload;
    const std::atomic<bool>* cancel = nullptr;
    // Starts at -1 so that a first value of 0 percent counts as a change and is reported.
    int last = -1;
};

int onProgress(void* userp, curl_off_t dltotal, curl_off_t dlnow, curl_off_t ultotal, curl_off_t ulnow) {
    auto* p = static_cast<Progress*>(userp);
    // Non-zero aborts the transfer.
    if (p->cancel && p->cancel->load()) return 1;
    const curl_off_t total = p->upload ? ultotal : dltotal;
    const curl_off_t now = p->upload ? ulnow : dlnow;
    // The total is 0 while the size is unknown, so nothing is reported then and the division is
    // protected. With 150 of 400 bytes done, 150 * 100 / 400 gives 37.
    if (total > 0 && *p->report) {
        const int percent = static_cast<int>(now * 100 / total);
        // libcurl calls this far more often than the percentage moves, so repeats are dropped.
        if (percent != p->last) {
            p->last = percent;
            (*p->report)(percent);
        }
    }
    return 0;
}

struct TextSink {
    std::string* body;
    std::size_t cap;
    bool over = false;
};

std::size_t writeText(char* data, std::size_t size, std::size_t count, void* userp) {
    auto* sink = static_cast<TextSink*>(userp);
    const std::size_t n = size * count;
    // The stored size never passes the cap, so the subtraction cannot wrap, whereas adding n to
    // the size could. With a cap of 10 and 8 bytes stored, a block of 3 exceeds the 2 left and is
    // refused whole; a block of 2 still fits.
    if (n > sink->cap - sink->body->size()) {
        sink->over = true;
        return 0;  // less than n stops the transfer
    }
    sink->body->append(data, n);
    return n;
}

// over and failed are kept apart because both end the transfer by returning 0, which libcurl
// reports as the same write error. The caller needs them to tell a file that is too large from a
// disk problem.
struct FileSink {
    std::FILE* file;
    std::size_t written = 0;
    std::size_t cap;
    bool over = false;
    bool failed = false;
};

std::size_t writeFile(char* data, std::size_t size, std::size_t count, void* userp) {
    auto* sink = static_cast<FileSink*>(userp);
    const std::size_t n = size * count;
    if (n > sink->cap - sink->written) {
        sink->over = true;
        return 0;
    }
    if (std::fwrite(data, 1, n, sink->file) != n) {
        sink->failed = true;
        return 0;
    }
    sink->written += n;
    return n;
}

// The options every transfer shares.
void commonOptions(CURL* curl, const std::string& url, const BlockingTransfer::Options& options, char* errbuf,
                   Progress* progress) {
    // libcurl copies the URL string, but errbuf and progress are kept as bare pointers, so the
    // caller must keep both alive until the transfer has been performed.
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_VERBOSE, options.verbose ? 1L : 0L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, options.connectTimeoutSeconds);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, options.totalTimeoutSeconds);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errbuf);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, onProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, progress);
    // This limit lets libcurl refuse early when the server announces the length; the sinks count
    // the bytes that really arrive.
    if (options.maxBytes > 0)
        curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(options.maxBytes));
    if (options.lowSpeedSeconds > 0) {
        curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, options.lowSpeedBytesPerSecond);
        curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, options.lowSpeedSeconds);
    }
}

std::string tooLarge(std::size_t cap) { return "more than " + std::to_string(cap) + " bytes refused"; }

// Fills the outcome of a performed transfer into r; true when it completed.
bool finish(CURL* curl, CURLcode rc, bool over, std::size_t cap, const char* errbuf,
            BlockingTransfer::Result& r) {
    // Read before any early return, so the status is filled in even for a transfer that failed
    // midway.
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &r.code);
    if (rc == CURLE_FILESIZE_EXCEEDED || (rc == CURLE_WRITE_ERROR && over)) {
        r.error = tooLarge(cap);
        return false;
    }
    if (rc != CURLE_OK) {
        // The buffer holds the more detailed message but can be empty, in which case the general
        // text for the code is used.
        r.error = errbuf[0] ? errbuf : curl_easy_strerror(rc);
        return false;
    }
    r.completed = true;
    // A 404 sets both completed and error and still returns true: the reply is whole, so
    // postMultipart keeps its body although succeeded() is false.
    if (r.code < 200 || r.code > 299) r.error = "HTTP status " + std::to_string(r.code);
    return true;
}

// A refusal before any network use; empty when the transfer may go ahead.
std::string preflight(const std::string& url) {
    // The URL is judged first, so a refused one does not trigger the libcurl set-up.
    std::string reason = urlRefusal(url);
    if (!reason.empty()) return reason;
    if (!BlockingTransfer::globalInit()) return "libcurl could not be set up";
    return {};
}

} // namespace

bool BlockingTransfer::globalInit() {
    std::call_once(g_initOnce, [] { g_initOk = curl_global_init(CURL_GLOBAL_ALL) == CURLE_OK; });
    return g_initOk;
}

BlockingTransfer::Result BlockingTransfer::postMultipart(const std::string& url, const std::vector<Part>& parts,
                                                         const Options& options) {
    Result r;
    r.error = preflight(url);
    if (!r.error.empty()) return r;
    CURL* curl = curl_easy_init();
    if (!curl) {
        r.error = "could not start a transfer";
        return r;
    }
    curl_mime* mime = curl_mime_init(curl);
    for (const Part& p : parts) {
        curl_mimepart* part = curl_mime_addpart(mime);
        if (!part || curl_mime_name(part, p.name.c_str()) != CURLE_OK) {
            r.error = "could not build the form";
            break;
        }
        // The explicit length lets a text value contain zero bytes. An empty filePath is what
        // marks a part as text.
        CURLcode rc = p.filePath.empty() ? curl_mime_data(part, p.value.data(), p.value.size())
                                         : curl_mime_filedata(part, p.filePath.c_str());
        if (rc != CURLE_OK) {
            r.error = p.filePath.empty() ? "could not build the form" : "cannot read " + p.filePath;
            break;
        }
    }
    // A form that could not be built skips the transfer but still reaches the clean-up below.
    if (r.error.empty()) {
        char errbuf[CURL_ERROR_SIZE] = {0};
        Progress progress{&options.progress, true, options.cancel};
        commonOptions(curl, url, options, errbuf, &progress);
        // A maxBytes of 0 becomes the largest size_t, which makes the sink's test effectively
        // unlimited.
        TextSink sink{&r.body, options.maxBytes > 0 ? options.maxBytes : static_cast<std::size_t>(-1)};
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, writeText);
        curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink);
        curl_easy_setopt(curl, CURLOPT_MIMEPOST, mime);
        // No "Expect: 100-continue": a server that does not answer it would
        // hold every larger upload for a second.
        curl_slist* headers = curl_slist_append(nullptr, "Expect:");
        if (headers) curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
        const CURLcode rc = curl_easy_perform(curl);
        // A transfer that broke off leaves part of a body, which is dropped so callers do not take
        // it for a reply. The header list is freed only after the transfer because libcurl does
        // not copy it.
        if (!finish(curl, rc, sink.over, sink.cap, errbuf, r)) r.body.clear();
        curl_slist_free_all(headers);
    }
    curl_mime_free(mime);
    curl_easy_cleanup(curl);
    return r;
}

BlockingTransfer::Result BlockingTransfer::download(const std::string& url, const std::string& path,
                                                    const Options& options, const Check& accept) {
    Result r;
    r.error = preflight(url);
    if (!r.error.empty()) return r;
    // A path ending in a slash names a directory, which a file cannot be renamed over.
    if (path.empty() || path.back() == '/') {
        r.error = "no file to download into";
        return r;
    }
    // mkstemp replaces the X characters in place, so temp holds the real name afterwards. Being in
    // the target's directory allows the final rename to replace the target in one step.
    std::string temp = path + ".XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) {
        r.error = "cannot create a temporary file beside " + path;
        r.fileError = true;
        return r;
    }
    // From here the stream owns the descriptor and fclose closes it; only when fdopen fails must
    // fd be closed by hand.
    std::FILE* file = ::fdopen(fd, "wb");
    if (!file) {
        ::close(fd);
        ::unlink(temp.c_str());
        r.error = "cannot write beside " + path;
        r.fileError = true;
        return r;
    }
    CURL* curl = curl_easy_init();
    bool keep = false;
    if (!curl) {
        r.error = "could not start a transfer";
    } else {
        char errbuf[CURL_ERROR_SIZE] = {0};
        Progress progress{&options.progress, false, options.cancel};
        commonOptions(curl, url, options, errbuf, &progress);
        curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
        FileSink sink{file, 0, options.maxBytes > 0 ? options.maxBytes : static_cast<std::size_t>(-1)};
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, writeFile);
        curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink);
        const CURLcode rc = curl_easy_perform(curl);
        // Tested before finish, which would report a failed disk write as a plain libcurl error
        // and leave fileError unset.
        if (sink.failed) {
            curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &r.code);
            r.error = "cannot write beside " + path;
            r.fileError = true;
        } else {
            finish(curl, rc, sink.over, sink.cap, errbuf, r);
        }
        r.bytes = sink.written;
        curl_easy_cleanup(curl);
        // finish also sets an error for a status outside 2xx, so an error page that was downloaded
        // completely is still thrown away.
        keep = r.error.empty();
    }
    // Closing flushes buffered data, so a full disk may show up only here. It must come before the
    // check and the rename, which need the complete file; testing keep preserves an earlier error
    // message.
    if (std::fclose(file) != 0 && keep) {
        r.error = "cannot write beside " + path;
        r.fileError = true;
        keep = false;
    }
    if (keep && accept && !accept(temp, r.bytes)) {
        r.error = "the file was refused";
        keep = false;
    }
    if (keep && std::rename(temp.c_str(), path.c_str()) != 0) {
        r.error = "cannot replace " + path;
        r.fileError = true;
        keep = false;
    }
    // Each failure after the stream was opened ends here, so no temporary file is left behind;
    // after a successful rename the name no longer exists.
    if (!keep) ::unlink(temp.c_str());
    return r;
}

} // namespace engine
