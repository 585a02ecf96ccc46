#pragma once
// Transfers that run to their end inside the call, on the caller's thread:
// a multipart form post and a download into a file. Nothing is queued and
// nothing is called back later; the caller gets the outcome as the result.
//
// Only http and https are spoken (redirects are not followed, so a reply
// cannot send the transfer elsewhere); libcurl runs without signals. The
// connect and whole-transfer time-outs bound how long a call can take. A
// reply body, or a downloaded file, larger than maxBytes stops the transfer
// and fails it.
//
// A download is written to a temporary file beside the target and renamed
// over the target only when the transfer completed with a 2xx status and
// the caller's check accepted the file: the target never holds part of a
// file, and a failed download leaves it as it was.
//
// libcurl's process-wide set-up runs once (globalInit, called when the
// library is loaded; a transfer before that runs it then). Any thread may
// call these; a call blocks only its own thread.

#include <atomic>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace engine {

// One part of a multipart form.
struct TransferPart {
    std::string name;
    std::string value;     // the contents of a text part
    std::string filePath;  // non-empty: the part holds this file instead
    static TransferPart text(const std::string& name, const std::string& value) { return {name, value, {}}; }
    static TransferPart file(const std::string& name, const std::string& path) { return {name, {}, path}; }
};

struct TransferOptions {
    static constexpr long kConnectTimeoutSeconds = 15;
    static constexpr long kTotalTimeoutSeconds = 30;
    static constexpr std::size_t kDefaultMaxBytes = 4u * 1024u * 1024u;

    bool verbose = false;  // libcurl's own diagnostics on stderr
    long connectTimeoutSeconds = kConnectTimeoutSeconds;
    long totalTimeoutSeconds = kTotalTimeoutSeconds;
    std::size_t maxBytes = kDefaultMaxBytes;
    // Told the percent done whenever it changes; it cannot stop the
    // transfer.
    std::function<void(int percent)> progress;
    // A transfer slower than this many bytes a second for lowSpeedSeconds
    // is given up; 0 seconds: no such limit.
    long lowSpeedBytesPerSecond = 0;
    long lowSpeedSeconds = 0;
    // When set and it becomes true (from any thread), the transfer stops
    // within about a second and fails.
    const std::atomic<bool>* cancel = nullptr;
};

struct TransferResult {
    bool completed = false;  // a whole HTTP response arrived (any status)
    long code = 0;           // its status; 0 without a response
    std::string body;        // postMultipart: the reply body
    std::size_t bytes = 0;   // download: the file's size
    std::string error;       // why it failed; empty on success
    bool fileError = false;  // download: the file could not be written
    bool succeeded() const { return error.empty(); }
};

class BlockingTransfer {
public:
    using Part = TransferPart;
    using Options = TransferOptions;
    using Result = TransferResult;

    // Decides on a downloaded file before it replaces the target: the
    // temporary file's path and its size.
    using Check = std::function<bool(const std::string& tempPath, std::size_t bytes)>;

    // libcurl's global set-up, done on the first call only; false when it
    // failed (every transfer then fails without touching the network).
    static bool globalInit();

    // Posts the parts, in order, as multipart/form-data. Succeeds on a 2xx
    // status; the body is kept for other statuses too.
    static Result postMultipart(const std::string& url, const std::vector<Part>& parts,
                                const Options& options = Options());

    // GETs url into path (see above). A null check accepts every file.
    static Result download(const std::string& url, const std::string& path, const Options& options = Options(),
                           const Check& accept = Check());
};

} // namespace engine
