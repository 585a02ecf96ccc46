/*
 * Drives one archive downloader and passes its callbacks on as notifications, so listeners need no
 * pointer to this layer. init prepares the folder before any downloader can be made, since the
 * downloader is given the folder's path when it is constructed.
 */
#include "legacy/ResourceDownLoadLayer.h"

#include "engine/base/Values.h"
#include "engine/platform/FileTree.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/NotificationCenter.h"

namespace {
void post(const char* name, engine::Ref* object = nullptr) {
    engine::NotificationCenter::getInstance()->postNotification(name, object);
}
} // namespace

ResourceDownLoadLayer* ResourceDownLoadLayer::create() {
    auto* layer = new ResourceDownLoadLayer();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

ResourceDownLoadLayer::~ResourceDownLoadLayer() = default;

bool ResourceDownLoadLayer::init() {
    if (!engine::Layer::init()) return false;
    createDownloadedDir();
    return true;
}

void ResourceDownLoadLayer::createDownloadedDir() {
    m_storagePath = engine::FileUtils::getInstance()->getWritablePath() + kFolderName;
    if (engine::FileTree::kindOf(m_storagePath) != engine::PathKind::Folder)
        engine::FileTree::makeFolder(m_storagePath, 0700);
}

ArchiveDownloader* ResourceDownLoadLayer::getDownloader() {
    if (!m_downloader) {
        // Built once and kept, so the address given here serves just the first download; download
        // sets the address again for later ones.
        m_downloader = std::make_unique<ArchiveDownloader>(m_packageUrl, m_storagePath);
        m_downloader->setDelegate(this);
    }
    return m_downloader.get();
}

void ResourceDownLoadLayer::download(const std::string& url) {
    // Stored before getDownloader, which may construct the downloader from it.
    m_packageUrl = url;
    ArchiveDownloader* downloader = getDownloader();
    downloader->setPackageUrl(url);
    downloader->start();
}

// The path stays the same, so an existing downloader remains pointed at the right folder.
void ResourceDownLoadLayer::reset() {
    engine::FileTree::removeTree(m_storagePath);
    createDownloadedDir();
}

void ResourceDownLoadLayer::onError(int code) {
    // Translates the downloader's code into the text listeners compare, for example kUncompress
    // into "1". Any other code gives null and posts nothing.
    const char* text = code == ArchiveDownloader::kNetwork      ? "0"
                       : code == ArchiveDownloader::kUncompress ? "1"
                       : code == ArchiveDownloader::kCreateFile ? "2"
                                                                : nullptr;
    if (text) post(kErrorMsg, engine::String::create(text));
}

void ResourceDownLoadLayer::onProgress(int percent) {
    post(kPercentMsg, engine::String::create(std::to_string(percent)));
}

void ResourceDownLoadLayer::onSuccess() { post(kSuccessMsg); }
