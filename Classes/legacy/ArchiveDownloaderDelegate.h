#pragma once
// What the archive downloader reports, always on the rendering thread.

class ArchiveDownloaderDelegate {
public:
    virtual ~ArchiveDownloaderDelegate() = default;
    // One of ArchiveDownloader's error codes.
    virtual void onError(int code) = 0;
    // 1 to 100, once per change.
    virtual void onProgress(int percent) = 0;
    // The archive is unpacked and its file deleted.
    virtual void onSuccess() = 0;
};
