#pragma once
// The lower part of a team room: the team's chat (category 6 lines of the
// player chat history), newest first, in a small panel of about one line or
// a large one with a scroll bar. Each build of a panel tells the member list
// above it how high to be ("TeamChatLayer_showChatUI"). The lines are read
// again on every "ChAT_PLAYER", also while the room is hidden.

#include <json/json.h>

#include "engine/base/RefPtr.h"
#include "engine/base/Types.h"
#include "engine/base/Values.h"
#include "engine/nodes/Layer.h"
#include "engine/views/ScrollViewDelegate.h"

namespace engine {
class ScrollView;
class Sprite;
}

class MessageRoutes;

class TeamChatLayer : public engine::Layer, public engine::ScrollViewDelegate {
public:
    enum Mode { kLargePanel = 1, kSmallPanel = 2 };
    enum ButtonId { kExpandId = 1, kCollapseId = 2 };
    static constexpr int kTeamCategory = 6;
    static constexpr float kPanelWidth = 280;
    static constexpr float kTrackHeight = 110;

    static TeamChatLayer* create();
    bool init() override;
    void onEnter() override;
    void onExit() override;

    // Reads the team lines, newest first; redraws the panel when it found any.
    void waitDuChatMsg(engine::Ref* object = nullptr);
    void showMiniChatUI();
    void showBigChatUI();
    void pressBtn(engine::Ref* sender, unsigned int event);
    void scrollViewDidScroll(engine::ScrollView* view) override;

    // A history entry's team line {"message", "sender"} into out; false when
    // the entry is not JSON, the reading's end. A line of another category
    // gives true and leaves out empty.
    static bool readTeamLine(const engine::Ref* entry, Json::Value& out);

    int getMode() const { return m_mode; }
    engine::Array* getLines() const { return m_lines; }
    engine::ScrollView* getScrollView() const { return m_view; }
    engine::Sprite* getThumb() const { return m_thumb; }
    engine::Node* getFrameNode() const { return m_frameNode; }

    std::string typeName() const override { return "TeamChatLayer"; }

private:
    static const MessageRoutes& routes();
    TeamChatLayer() = default;
    // The panel's nine-patch at the given height; null when it is missing.
    engine::Node* addPanel(float height);
    void showText(engine::Node* panel, float share, float lift);

    engine::Size m_win;
    engine::Node* m_frameNode = nullptr;  // children
    engine::Node* m_textNode = nullptr;
    engine::ScrollView* m_view = nullptr;  // in the text node, or null
    engine::Sprite* m_thumb = nullptr;     // in the frame node, or null
    engine::RefPtr<engine::Array> m_lines;
    int m_mode = kSmallPanel;
    bool m_found = false;
};
