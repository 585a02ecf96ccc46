#pragma once
// The transfers of the customer-service site, and what its pages share.
//
// Form posts go through the engine's asynchronous HTTP client and lock
// input (kFormLockId) until translateDataToJson releases it; a reply comes
// back on the rendering thread to the page's member callback, and the
// request keeps the page alive until then. Uploads of a screenshot and
// downloads of a ticket picture block the rendering thread for the length
// of the transfer (engine::BlockingTransfer).
//
// Every reply is a JSON object: "r" 1 is success with the payload under
// "m"; any other "r" comes with a text for the player under "info".
//
// The site's base address is the user default "url" (the chosen server's
// entry in the server list); ticket pictures come from the setting
// "serviceImageBase". Everything runs on the rendering thread.

#include <cstddef>
#include <initializer_list>
#include <string>
#include <utility>

#include <json/json.h>

#include "engine/base/Selectors.h"
#include "engine/net/HttpRequest.h"
#include "socket/SocketDataAndLoad.h"

namespace engine {
class Dictionary;
class HttpResponse;
class LabelTTF;
class Node;
struct Point;
}
class BaseButton;

class Service {
public:
    // Form posts and the ticket upload; the follow-up upload and the
    // picture download.
    static constexpr int kFormLockId = SocketDataAndLoad::kLoginLockId;
    static constexpr int kTransferLockId = SocketDataAndLoad::kUploadLockId;
    static constexpr unsigned int kEvent = 32;
    static constexpr const char* kUploadedMsg = "HttpUpLoadFileSuccess";
    static constexpr const char* kDownloadedMsg = "HttpDownLoadFileSuccess";
    static constexpr const char* kDownloadFile = "tmpfile";
    static constexpr std::size_t kMaxPictureBytes = 4u * 1024u * 1024u;
    // The pages start an upload or a download this long after their toast.
    static constexpr float kTransferDelay = 1.5f;
    static constexpr int kToastSize = 10;

    // Posts form (keys in the order added; null: an empty body) to url and
    // locks input. The callback gets (the client, the response).
    static void RegisterHttpMsg(engine::Ref* target, engine::SEL_HttpResponse callback, const std::string& url,
                                engine::Dictionary* form);
    // Releases the form lock, then the body as a JSON object; a null value
    // when there is no response, it failed, or it is not a JSON object.
    static Json::Value translateDataToJson(engine::HttpResponse* response);

    // Blocking multipart post of form's keys, then the file (part "file")
    // when filePath is not empty. Afterwards posts kUploadedMsg with the
    // reply text and calls (target->*callback)(text, kEvent); the text is
    // empty when the transfer failed or the site answered outside 2xx.
    static void uploadFile(const std::string& url, engine::Dictionary* form, const std::string& filePath,
                           bool verbose, engine::Ref* target, engine::SEL_EventHandler callback);
    // Blocking download of a picture into the writable folder's "tmpfile".
    // A 2xx reply holding a PNG or JPEG of at most kMaxPictureBytes posts
    // kDownloadedMsg with the file's path and calls back with it; anything
    // else toasts "获取信息失败！".
    static void downLoadFileByUrl(const std::string& url, bool verbose, engine::Ref* target,
                                  engine::SEL_EventHandler callback);

    // --- shared by the pages -------------------------------------------------------------

    // The site's address of a path ("faq/faqDetail?").
    static std::string siteAddress(const char* path);
    // An auto-released form: "playerId" (the player's id), then fields.
    static engine::Dictionary* form(std::initializer_list<std::pair<const char*, std::string>> fields = {});
    // application/x-www-form-urlencoded, in the dictionary's order.
    static std::string encodeForm(engine::Dictionary* form);
    // The form as it is logged: texts a player writes appear as their length.
    static std::string loggedForm(engine::Dictionary* form);

    enum class Reply { PageGone, Unusable, Refused, Ok };
    // A form post's reply as every page reads it: the lock goes first; then
    // whether the page is still on the scene; then "r".
    static Reply readReply(const engine::Node* page, engine::HttpResponse* response, Json::Value& reply);
    // The same for an upload's reply text (the caller releases its lock).
    static Reply readReplyText(const engine::Node* page, const std::string& text, Json::Value& reply);
    static Json::Value parseReplyText(const std::string& text);
    // "r" read as an integer is 1.
    static bool isSuccess(const Json::Value& reply);
    // The site's "info" text, or fallback when it gives none.
    static std::string failureText(const Json::Value& reply, const char* fallback);

    // A node that is on the running scene (its chain of parents reaches it).
    static bool isOnStage(const engine::Node* node);

    // A ticket picture's address: base + the percent-encoded relative path;
    // "" when the path is refused (see isPicturePath).
    static std::string pictureUrl(const std::string& base, const std::string& path);
    static std::string pictureUrl(const std::string& path);
    // A relative path: not empty, no scheme, no "@", no leading "/", no
    // backslash, no "..", no control byte.
    static bool isPicturePath(const std::string& path);

    // A "Thonburi" label of the text, its anchor at the point, added to
    // parent; null when it cannot be made.
    static engine::LabelTTF* addLabel(engine::Node* parent, const std::string& text, float size,
                                      const engine::Point& anchor, const engine::Point& at);
    // A button of two sprite frames centred at the point, with a caption
    // (none for null), an id and a callback, added to parent; null when it
    // cannot be made.
    static BaseButton* addButton(engine::Node* parent, const char* normal, const char* pressed, const char* caption,
                                 float fontSize, int id, const engine::Point& at, engine::Ref* target,
                                 engine::SEL_EventHandler callback);

    // Local time as "%Y-%m-%d %H:%M".
    static std::string formatTime(long long seconds);
    // The interface text, through the language lookup.
    static std::string text(const char* s);
    static void toast(const std::string& text);
    static void toast(const char* s) { toast(text(s)); }
};
