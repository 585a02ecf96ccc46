#pragma once
// Fetches one zip archive over HTTP into the storage folder's kArchiveName
// on a worker thread and unpacks it into that folder; reports progress,
// errors and success back on the rendering thread, one report a frame.
//
// The archive is unpacked into a staging folder inside the storage folder
// and moved in only when every entry came out whole, so a bad archive adds
// nothing to the folder (which is on the resource search path, though never
// for the packaged settings: FileUtils::fullPathForPackagedFile). Entries
// never leave the folder: absolute names, ".." steps and names with a
// control byte are skipped, a backslash separates folders, links in the
// folder are never written through, and sizes are capped (Limits).
//
// One download at a time: a start while the worker runs starts nothing.
// The destructor stops a running worker and waits for it before anything
// the worker uses goes.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>

#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/base/WorkerThread.h"

class ArchiveDownloaderDelegate;

class ArchiveDownloader {
public:
    enum ErrorCode { kCreateFile = 0, kNetwork = 1, kUncompress = 2 };
    static constexpr const char* kArchiveName = "ruxtmp.zip";
    // Inside the storage folder while an archive is unpacked.
    static constexpr const char* kStagingName = ".unpack";
    static constexpr std::size_t kCopyBlock = 8192;

    struct Limits {
        std::size_t downloadBytes = 64u * 1024u * 1024u;
        std::uint64_t entries = 4096;
        std::uint64_t totalBytes = 256ull * 1024u * 1024u;
        long connectTimeoutSeconds = 15;
        // Slower than this for that long: the transfer is given up.
        long lowSpeedBytesPerSecond = 1024;
        long lowSpeedSeconds = 30;
    };

    ArchiveDownloader(const std::string& packageUrl, const std::string& storagePath);
    ~ArchiveDownloader();
    ArchiveDownloader(const ArchiveDownloader&) = delete;
    ArchiveDownloader& operator=(const ArchiveDownloader&) = delete;

    void setPackageUrl(const std::string& url) { m_packageUrl = url; }
    const std::string& getPackageUrl() const { return m_packageUrl; }
    // Stored ending with "/".
    void setStoragePath(const std::string& path);
    const std::string& getStoragePath() const { return m_storagePath; }
    // Not owned.
    void setDelegate(ArchiveDownloaderDelegate* delegate) { m_delegate = delegate; }
    ArchiveDownloaderDelegate* getDelegate() const { return m_delegate; }
    void setLimits(const Limits& limits) { m_limits = limits; }
    const Limits& getLimits() const { return m_limits; }

    // Deletes a leftover archive file and starts the worker (download, then
    // unpack); nothing while the worker runs.
    void start();
    bool isRunning() const { return m_running.load(); }
    std::string archivePath() const { return m_storagePath + kArchiveName; }

    // Reports queued and not handed to the delegate yet.
    std::size_t pendingMessages() const;

    // The unpacking on its own: the archive at archivePath into folder
    // (ending with "/"), through a staging folder inside it. False (logged)
    // when any entry cannot come out whole; the folder is then as before.
    static bool unpack(const std::string& archivePath, const std::string& folder, const Limits& limits,
                       const std::atomic<bool>* cancel = nullptr);

    // The percent last reported by any download.
    static int lastPercent() { return s_lastPercent.load(); }

private:
    enum class Kind { Success, Progress, Error };
    struct Message {
        Kind kind;
        int value;
    };
    // The rendering thread's end of the queue: handles one message a frame.
    class Queue : public engine::Ref {
    public:
        explicit Queue(ArchiveDownloader* owner) : m_owner(owner) {}
        void step(float dt);
        void detach() { m_owner = nullptr; }

    private:
        ArchiveDownloader* m_owner;
    };

    void run();
    void onTransferProgress(int percent);
    void post(Kind kind, int value);
    void handleOne();

    std::string m_packageUrl;
    std::string m_storagePath;
    ArchiveDownloaderDelegate* m_delegate = nullptr;
    Limits m_limits;

    mutable std::mutex m_mutex;
    std::deque<Message> m_messages;
    engine::RefPtr<Queue> m_queue;  // scheduled from construction to destruction

    engine::WorkerThread m_worker;
    std::atomic<bool> m_running{false};
    std::atomic<bool> m_cancel{false};
    // What the worker works on: copied at start.
    std::string m_runUrl;
    std::string m_runStorage;
    Limits m_runLimits;

    static std::atomic<int> s_lastPercent;
};
