#pragma once
// Fetches the notice board's banner pictures, one after another, into the
// writable folder as "notice0", "notice1", ... (the banner's place in "ads"),
// then posts kDoneMsg with the result list as its object and removes itself.
// Each result is a dictionary of texts: "image" (the stored file's path, or
// kErrorImage when the picture could not be had), "index" and "jumpType".
//
// Input is blocked meanwhile by the busy lock of kDownloadLockId (no
// spinner), for at most the lock's own 10 s.
//
// A new list (downLoadData again) drops what is left of the old one: the
// picture still on its way is not stored, and the new list starts when it
// is in, so one downloader never has more than one request out.
//
// What is stored: only bodies of successful http or https replies (no
// redirects, at most the HTTP client's cap) whose first bytes are those of a
// PNG or a JPEG, written to "notice%d.part" and renamed over "notice%d".
// Anything else, a failed write included, gives kErrorImage.

#include <cstddef>
#include <string>

#include <json/json.h>

#include "engine/base/RefPtr.h"
#include "engine/base/Values.h"
#include "engine/nodes/Layer.h"

namespace engine {
class HttpClient;
class HttpResponse;
}

class NoticeIMGDownload : public engine::Layer {
public:
    static constexpr const char* kDoneMsg = "NoticeIMGDownload";
    static constexpr const char* kErrorImage = "error.png";

    static NoticeIMGDownload* create();
    bool init() override;

    // Reads "ads" of the reply's "m" and starts the first download; with
    // nothing to fetch, the empty result list is posted once the downloader
    // runs (so its board hears it after entering the scene). Again before
    // the end: the new list replaces the old, with a new result list.
    void downLoadData(const Json::Value& m);
    // One GET of the address; the downloader lives until the reply.
    void downloadRequest(const std::string& address);
    void downloadCallBack(engine::HttpClient* client, engine::HttpResponse* response);
    // Stores a picture as name in the writable folder; its path, or "" when
    // it is no PNG or JPEG or cannot be written.
    std::string saveIMGToFile(const char* bytes, std::size_t length, const std::string& name);
    // Appends a result for the current download with the given picture.
    void saveDataToDic(const std::string& path);

    // Whether bytes begin like a PNG or a JPEG file.
    static bool isPicture(const char* bytes, std::size_t length);
    // "notice%d" of a banner's place.
    static std::string fileName(int position);

    engine::Array* getResults() const { return m_results.get(); }
    engine::Array* getDownloads() const { return m_downloads.get(); }
    int getPosition() const { return m_position; }

    std::string typeName() const override { return "NoticeIMGDownload"; }

private:
    NoticeIMGDownload() = default;
    // The download entry at the current position (the downloader made every entry).
    engine::Dictionary* current() const;
    void next();
    void finish(float dt = 0);

    engine::RefPtr<engine::Array> m_results;
    engine::RefPtr<engine::Array> m_downloads;
    int m_position = 0;
    bool m_finished = false;
    bool m_started = false;
    // A request is out; it belongs to a list that was replaced.
    bool m_inFlight = false;
    bool m_staleReply = false;
};
