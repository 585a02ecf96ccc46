/*
 * Downloads and unpacks on a worker thread and tells a delegate about it on the rendering thread.
 * start() copies the settings and launches run(), which downloads, calls unpack() and posts
 * messages into a queue guarded by m_mutex. The scheduled Queue object takes one message out per
 * step and hands it to the delegate through handleOne(). unpack() can also be called alone: it
 * fills a staging folder, then merges that into the target. The destructor has to cancel, join and
 * detach in that order.
 */
#include "legacy/ArchiveDownloader.h"

#include <algorithm>
#include <vector>

#include "base/MD5.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/net/BlockingTransfer.h"
#include "engine/platform/FileTree.h"
#include "engine/platform/ZipArchive.h"
#include "engine/scheduler/Scheduler.h"
#include "legacy/ArchiveDownloaderDelegate.h"

// Shared by all downloaders. run() puts it back to 0, so a first progress call of 0 percent posts
// nothing.
std::atomic<int> ArchiveDownloader::s_lastPercent{0};

namespace {

// An empty path stays empty; adding the slash would turn it into the root folder.
std::string withSlash(const std::string& path) {
    return path.empty() || path.back() == '/' ? path : path + "/";
}

// A lone "/" is kept, since stripping it would leave no path at all.
std::string withoutSlash(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

// The entry's name as a path inside the folder: backslashes as separators,
// "." and empty steps dropped, a trailing "/" kept for a folder. Empty for
// a name that would leave the folder (absolute, a ".." step) or reach the
// staging folder itself, and for a name without any step.
std::string relativePath(std::string name) {
    // Done before any test, so that "..\x" meets the same ".." check as "../x". Example:
    // "a\.\b//c/" gives the steps a, b, c and comes out as "a/b/c/".
    std::replace(name.begin(), name.end(), '\\', '/');
    if (name.empty() || name.front() == '/') return {};
    const bool folder = name.back() == '/';
    std::vector<std::string> steps;
    std::size_t start = 0;
    // The <= lets a name ending in "/" take one last round with an empty step, which is dropped
    // below.
    while (start <= name.size()) {
        const std::size_t slash = std::min(name.find('/', start), name.size());
        const std::string step = name.substr(start, slash - start);
        if (step == "..") return {};
        if (!step.empty() && step != ".") steps.push_back(step);
        start = slash + 1;
    }
    // An entry under the staging name would be merged from staging onto the staging folder itself.
    if (steps.empty() || steps.front() == ArchiveDownloader::kStagingName) return {};
    std::string out;
    for (const std::string& s : steps) out += (out.empty() ? "" : "/") + s;
    return folder ? out + "/" : out;
}

// A line break, an escape or any other control byte has no place in a file
// name: it would reach logs and listings as a command to the terminal.
bool hasControlByte(const std::string& name) {
    // Unsigned matters: where char is signed, the bytes of a UTF-8 name from 0x80 up would be
    // negative and pass for control bytes.
    for (unsigned char c : name) {
        if (c < 0x20 || c == 0x7f) return true;
    }
    return false;
}

// Whether path lies below folder (both as built here, folder ending "/").
bool isInside(const std::string& path, const std::string& folder) {
    // The search starts at the folder's own closing slash, so a ".." directly after it is found
    // too. folder must not be empty.
    return path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 &&
           path.find("/../", folder.size() - 1) == std::string::npos;
}

// Serves the log only: if the archive does not open, the digest of no bytes is logged and unpack()
// goes on to its own open check.
void logMd5(const std::string& archivePath) {
    engine::FileReader in;
    MD5 md5;
    if (in.open(archivePath)) {
        std::vector<unsigned char> block(64 * 1024);
        long n;
        while ((n = in.read(block.data(), block.size())) > 0) md5.update(block.data(), static_cast<std::size_t>(n));
    }
    engine::log("---*** file MD5 = %s ***---", md5.finishHex().c_str());
}

// Copies the current entry to dest; false (logged) on any failure.
bool copyEntry(engine::ZipArchive& zip, const std::string& name, const std::string& dest,
               const std::atomic<bool>* cancel) {
    if (!zip.openEntry()) {
        engine::log("---*** can not open file %s ***---", name.c_str());
        return false;
    }
    engine::FileWriter out;
    if (!out.open(dest)) {
        engine::log("---*** can not open destination file %s ***---", dest.c_str());
        zip.closeEntry();
        return false;
    }
    std::vector<unsigned char> block(ArchiveDownloader::kCopyBlock);
    for (;;) {
        // Checked once per block, so a cancel need not wait for a large entry to end. The
        // half-written file stays in staging, which unpack() removes on every outcome.
        if (cancel && cancel->load()) return false;
        const long n = zip.read(block.data(), block.size());
        if (n == engine::ZipArchive::kEnd) break;
        if (n < 0) {
            engine::log("---*** can not read zip file %s, error code is %d ***---", name.c_str(), static_cast<int>(n));
            return false;
        }
        if (!out.write(block.data(), static_cast<std::size_t>(n))) {
            engine::log("---*** can not write %s ***---", dest.c_str());
            return false;
        }
    }
    zip.closeEntry();
    // Buffered data may fail to reach the disk only now, so the copy counts as whole only after a
    // good close.
    if (!out.close()) {
        engine::log("---*** can not write %s ***---", dest.c_str());
        return false;
    }
    return true;
}

bool extractAll(engine::ZipArchive& zip, std::uint64_t count, const std::string& staging,
                const ArchiveDownloader::Limits& limits, const std::atomic<bool>* cancel) {
    std::uint64_t total = 0;
    // An archive with no entries skips first() and counts as a success.
    if (count > 0 && !zip.first()) {
        engine::log("---*** can not read file info ***---");
        return false;
    }
    for (std::uint64_t i = 0; i < count; ++i) {
        if (cancel && cancel->load()) return false;
        engine::ZipEntryInfo info;
        if (!zip.entryInfo(info)) {
            engine::log("---*** can not read file info ***---");
            return false;
        }
        // A name that is refused below only skips its entry; the rest of the archive is still
        // unpacked and can succeed.
        const std::string relative = relativePath(info.name);
        const std::string dest = staging + relative;
        if (hasControlByte(info.name)) {
            engine::log("---*** skipping an entry whose name holds a control byte ***---");
        } else if (relative.empty() || !isInside(dest, staging)) {
            engine::log("---*** skipping an entry outside the folder ***---");
        } else if (relative.back() == '/') {
            if (!engine::FileTree::makeFolder(withoutSlash(dest), 0700)) {
                engine::log("---*** can not create directory %s ***---", dest.c_str());
                return false;
            }
        } else {
            // Written as a subtraction because a sum could overflow; total never passes the limit,
            // so the difference cannot wrap. With a limit of 256 and 200 already counted, an entry
            // of 60 is refused because 60 > 56.
            if (info.uncompressedSize > limits.totalBytes - total) {
                engine::log("---*** more than %llu bytes to unpack ***---",
                            static_cast<unsigned long long>(limits.totalBytes));
                return false;
            }
            total += info.uncompressedSize;
            if (!copyEntry(zip, relative, dest, cancel)) return false;
        }
        // Called between entries only: with three entries, after the first and the second.
        if (i + 1 < count && !zip.next()) {
            engine::log("---*** can not read next file ***---");
            return false;
        }
    }
    return true;
}

} // namespace

// ---- the rendering thread's queue --------------------------------------------------------

void ArchiveDownloader::Queue::step(float) {
    // The owner is null after detach(), so a late step does nothing.
    if (m_owner) m_owner->handleOne();
}

ArchiveDownloader::ArchiveDownloader(const std::string& packageUrl, const std::string& storagePath)
    : m_packageUrl(packageUrl), m_storagePath(withSlash(storagePath)) {
    // ArchiveDownloader is not an engine::Ref, so this small Ref stands in as the scheduler's
    // target.
    auto* queue = new Queue(this);
    queue->autorelease();
    m_queue = queue;
    engine::Director::getInstance()->getScheduler()->scheduleUpdate(schedule_selector(ArchiveDownloader::Queue::step),
                                                                     m_queue, 0, false);
}

ArchiveDownloader::~ArchiveDownloader() {
    // The worker uses this object: stop it and wait before anything goes.
    m_cancel = true;
    // Without the cancel flag set first, this could last as long as the transfer, which has no
    // total time limit.
    m_worker.join();
    m_queue->detach();
    engine::Director::getInstance()->getScheduler()->unscheduleUpdateForTarget(m_queue);
}

void ArchiveDownloader::setStoragePath(const std::string& path) { m_storagePath = withSlash(path); }

std::size_t ArchiveDownloader::pendingMessages() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_messages.size();
}

void ArchiveDownloader::start() {
    // The running worker's file is no leftover.
    if (m_running.load()) return;
    // m_running is already false here, so this waits only for the previous run's thread to finish.
    m_worker.join();
    const std::string archive = archivePath();
    // A missing file logs the same line as a failed removal, and neither stops the start.
    if (engine::FileTree::kindOf(archive) == engine::PathKind::Missing || !engine::FileTree::removeTree(archive))
        engine::log("---*** can not remove downloaded zip file %s ***---", archive.c_str());
    // Copies, so that setters called during a run do not touch strings the worker is reading; they
    // take effect at the next start.
    m_runUrl = m_packageUrl;
    m_runStorage = m_storagePath;
    m_runLimits = m_limits;
    m_cancel = false;
    // Set before the thread exists. Set afterwards, it could overwrite the false that a quick
    // run() stores at its end, and later starts would be refused.
    m_running = true;
    if (!m_worker.start([this] { run(); })) {
        m_running = false;
        // Queued like any other report, so the delegate hears of it from a later step and not from
        // inside start().
        post(Kind::Error, kNetwork);
    }
}

void ArchiveDownloader::run() {
    s_lastPercent = 0;
    const std::string archive = m_runStorage + kArchiveName;
    engine::TransferOptions options;
    options.maxBytes = m_runLimits.downloadBytes;
    options.connectTimeoutSeconds = m_runLimits.connectTimeoutSeconds;
    // No whole-transfer limit: a large archive takes its time while it moves.
    options.totalTimeoutSeconds = 0;
    options.lowSpeedBytesPerSecond = m_runLimits.lowSpeedBytesPerSecond;
    options.lowSpeedSeconds = m_runLimits.lowSpeedSeconds;
    options.cancel = &m_cancel;
    options.progress = [this](int percent) { onTransferProgress(percent); };
    const engine::TransferResult r = engine::BlockingTransfer::download(m_runUrl, archive, options);
    // Only the destructor sets m_cancel, so a cancelled run posts no outcome.
    if (m_cancel.load()) {
        m_running = false;
        return;
    }
    if (!r.succeeded()) {
        engine::log("---*** download failed: %s ***---", r.error.c_str());
        post(Kind::Error, r.fileError ? kCreateFile : kNetwork);
        m_running = false;
        return;
    }
    if (unpack(archive, m_runStorage, m_runLimits, &m_cancel)) {
        post(Kind::Success, 0);
    } else {
        // Nothing of a bad archive stays on the search path.
        engine::FileTree::removeTree(archive);
        if (!m_cancel.load()) post(Kind::Error, kUncompress);
    }
    // Cleared after the post, so whoever sees isRunning() turn false after an uncancelled run
    // finds the outcome already queued.
    m_running = false;
}

void ArchiveDownloader::onTransferProgress(int percent) {
    percent = std::clamp(percent, 0, 100);
    // The exchange stores and compares in one step. Calls with 0, 1, 1, 2 after a reset post 1 and
    // 2.
    if (s_lastPercent.exchange(percent) != percent) post(Kind::Progress, percent);
}

void ArchiveDownloader::post(Kind kind, int value) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_messages.push_back(Message{kind, value});
}

void ArchiveDownloader::handleOne() {
    Message message;
    {
        // Held for the pop alone. The delegate is called with the mutex free, because it may call
        // start(), which can post and lock it again.
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_messages.empty()) return;
        message = m_messages.front();
        m_messages.pop_front();
    }
    // The archive goes before onSuccess() is called. The path comes from m_runStorage, as
    // m_storagePath may have been changed since the start.
    if (message.kind == Kind::Success) {
        const std::string archive = m_runStorage + kArchiveName;
        if (!engine::FileTree::removeTree(archive))
            engine::log("---*** can not remove downloaded zip file %s ***---", archive.c_str());
    }
    // The delegate may delete this downloader: nothing after the call.
    ArchiveDownloaderDelegate* delegate = m_delegate;
    // The message is already off the queue, so with no delegate set the report is dropped, not
    // kept for later.
    if (!delegate) return;
    switch (message.kind) {
    case Kind::Success: delegate->onSuccess(); break;
    case Kind::Progress: delegate->onProgress(message.value); break;
    case Kind::Error: delegate->onError(message.value); break;
    }
}

bool ArchiveDownloader::unpack(const std::string& archivePath, const std::string& folder, const Limits& limits,
                               const std::atomic<bool>* cancel) {
    logMd5(archivePath);
    engine::ZipArchive zip;
    if (!zip.open(archivePath)) {
        engine::log("---*** can not open downloaded zip file %s ***---", archivePath.c_str());
        return false;
    }
    std::uint64_t count = 0;
    if (!zip.entryCount(count)) {
        engine::log("---*** can not read file global info of %s ***---", archivePath.c_str());
        return false;
    }
    // Checked before anything is touched on disk.
    if (count > limits.entries) {
        engine::log("---*** %s holds more than %llu entries ***---", archivePath.c_str(),
                    static_cast<unsigned long long>(limits.entries));
        return false;
    }
    // For folder "/data/res", an entry "img/a.png" is first written to
    // "/data/res/.unpack/img/a.png" and reaches "/data/res/img/a.png" in the merge. The folder
    // must already exist; it is not created here.
    const std::string target = withSlash(folder);
    const std::string staging = target + kStagingName + "/";
    // A link in the folder's place would take the files elsewhere.
    if (engine::FileTree::kindOf(withoutSlash(target)) != engine::PathKind::Folder) {
        engine::log("---*** can not create directory %s ***---", target.c_str());
        return false;
    }
    // Files left by an interrupted run would otherwise be merged in with this archive's.
    engine::FileTree::removeTree(withoutSlash(staging));
    if (!engine::FileTree::makeFolder(withoutSlash(staging), 0700)) {
        engine::log("---*** can not create directory %s ***---", staging.c_str());
        return false;
    }
    engine::log("---*** start uncompressing ***---");
    bool ok = extractAll(zip, count, staging, limits, cancel);
    zip.close();
    if (ok && !engine::FileTree::mergeInto(withoutSlash(staging), withoutSlash(target))) {
        engine::log("---*** can not move the unpacked files into %s ***---", target.c_str());
        ok = false;
    }
    // Runs after success, failure and cancel alike, and its own result does not change the
    // outcome.
    engine::FileTree::removeTree(withoutSlash(staging));
    if (ok) engine::log("---*** end uncompressing ***---");
    return ok;
}
