#pragma once
// The invisible layer that owns an archive downloader, keeps the download
// folder (the writable folder's "tmpdir", on the resource search path) and
// turns the downloader's reports into notifications:
//   kPercentMsg "%d" of the percent, kSuccessMsg (no object) and kErrorMsg
//   "0" (network), "1" (the archive would not unpack) or "2" (the file
//   could not be created).

#include <memory>
#include <string>

#include "engine/nodes/Layer.h"
#include "legacy/ArchiveDownloader.h"
#include "legacy/ArchiveDownloaderDelegate.h"

class ResourceDownLoadLayer : public engine::Layer, public ArchiveDownloaderDelegate {
public:
    static constexpr const char* kPercentMsg = "ResourceDownLoadLayerPercentMsg";
    static constexpr const char* kSuccessMsg = "ResourceDownLoadLayerSuccessMsg";
    static constexpr const char* kErrorMsg = "ResourceDownLoadLayerErrorMsg";
    static constexpr const char* kFolderName = "tmpdir";

    static ResourceDownLoadLayer* create();
    ~ResourceDownLoadLayer() override;
    bool init() override;

    // The folder's path (writable folder + "tmpdir"); made (0700) when no
    // folder stands there.
    void createDownloadedDir();
    // Made on first use, with this layer as its delegate.
    ArchiveDownloader* getDownloader();
    // Starts the download of the archive at url (nothing while one runs).
    void download(const std::string& url);
    // Deletes the folder with everything in it (links are removed, never
    // followed), then makes it again.
    void reset();

    void onError(int code) override;
    void onProgress(int percent) override;
    void onSuccess() override;

    const std::string& getStoragePath() const { return m_storagePath; }
    bool hasDownloader() const { return static_cast<bool>(m_downloader); }

    std::string typeName() const override { return "ResourceDownLoadLayer"; }

private:
    ResourceDownLoadLayer() = default;

    std::unique_ptr<ArchiveDownloader> m_downloader;
    std::string m_packageUrl;
    std::string m_storagePath;
};
