#pragma once
// The resource download screen: asks the game platform for the resource
// archives of the installed version ("version/getFiles?"), downloads and
// unpacks each one not marked as done yet, shows a progress bar, a
// progress text and rotating tips, marks each finished archive in the user
// defaults ("down_<version>_<id>"), reports the start and the end to the
// platform and removes itself once every archive is in. Any failure opens
// a dialog whose only button ends the program. While in the scene nothing
// below it takes a touch.

#include <string>
#include <vector>

#include "base/TouchPriority.h"
#include "engine/base/RefPtr.h"
#include "engine/labels/LabelTTF.h"
#include "engine/nodes/Layer.h"
#include "engine/sprites/Scale9Sprite.h"
#include "engine/sprites/Sprite.h"
#include "legacy/ResourceDownLoadLayer.h"

namespace engine {
class HttpClient;
class HttpResponse;
}
class MessageRoutes;

// The game platform's base address, ending with "/"; empty when the
// packaged "setting" is unknown (the program is then ending).
std::string downloadPlatformBaseUrl();

class ResourceMainLayer : public engine::Layer {
public:
    static constexpr int kTouchPriority = TouchPriority::kSystemDialog;
    static constexpr const char* kFilesPath = "version/getFiles?";
    static constexpr int kLoginType = 112;
    static constexpr float kBarWidth = 280;
    static constexpr float kBarMinWidth = 5;
    static constexpr float kTipSeconds = 5;
    static constexpr float kNextArchiveSeconds = 2;

    struct Archive {
        std::string id;
        std::string path;
        std::string size;
    };

    static ResourceMainLayer* create();
    bool init() override;
    void onEnter() override;
    void onExit() override;
    // Every touch.
    bool onTouchBegan(engine::Touch* touch) override;

    // The next archive not marked yet, or the end.
    void startDownLoad();
    void httpPostData(engine::HttpClient* client, engine::HttpResponse* response);
    void httpDownloadLogData(engine::HttpClient* client, engine::HttpResponse* response);
    void waitResourceDownLoadLayerPercentMsg(engine::Ref* text);
    void waitResourceDownLoadLayerSuccessMsg(engine::Ref* object);
    void waitResourceDownLoadLayerErrorMsg(engine::Ref* text);
    void showFAQ(float dt);
    // The error dialog with text, on the running scene.
    void downLoadError(const std::string& text);

    // The user default that marks an archive of the installed version done.
    static std::string archiveKey(const std::string& id);
    static std::string allDoneKey();

    const std::vector<std::string>& getTips() const { return m_tips; }
    const std::vector<Archive>& getArchives() const { return m_archives; }
    int getCurrentIndex() const { return m_index; }
    engine::LabelTTF* getTipsLabel() const { return m_tipsLabel; }
    engine::LabelTTF* getProgressLabel() const { return m_progressLabel; }
    engine::Scale9Sprite* getBar() const { return m_bar; }
    engine::Sprite* getGlow() const { return m_glow; }
    ResourceDownLoadLayer* getDownloadLayer() const { return m_downloadLayer; }

    std::string typeName() const override { return "ResourceMainLayer"; }

private:
    static const MessageRoutes& routes();
    ResourceMainLayer() = default;
    void nextArchive(float dt);
    // Posts a report ("type" 1 start, 2 end).
    void postReport(const char* type);

    engine::Size m_winSize;
    std::vector<std::string> m_tips;
    std::size_t m_nextTip = 0;
    std::vector<Archive> m_archives;
    int m_index = 0;
    std::string m_sizeText;
    int m_loginType = kLoginType;
    engine::RefPtr<engine::LabelTTF> m_tipsLabel;
    engine::RefPtr<engine::LabelTTF> m_progressLabel;
    engine::RefPtr<engine::Scale9Sprite> m_bar;
    engine::RefPtr<engine::Sprite> m_glow;
    engine::RefPtr<ResourceDownLoadLayer> m_downloadLayer;
};
