#pragma once
// A stage's details: portrait, description, stamina cost, tries per day and
// the silver and experience of a win. The dialog opens like a paper scroll:
// a scroll view clips it to a width that grows every frame while a roller
// moves along its right edge; it is fully open on the 21st frame after
// showInfo and the roller goes on the 22nd.

#include "base/BaseDialogLayer.h"

namespace engine {
class Dictionary;
class ScrollView;
}

class MissionInfoDialog : public BaseDialogLayer {
public:
    static constexpr const char* kFrameImage = "MainView/0004_0042.png";
    static constexpr const char* kRollerImage = "MainView/0004_0041.png";
    static constexpr int kProgressStep = 5;

    static MissionInfoDialog* create();
    bool init() override;

    // Fills the dialog from a stage record and starts the unrolling.
    void showInfo(engine::Dictionary* record);
    void scrollEffect(float dt);

    engine::ScrollView* getScrollView() const { return m_scrollView; }
    engine::Node* getContainer() const { return m_container; }
    engine::Sprite* getRoller() const { return m_roller; }
    const engine::Size& getDialogSize() const { return m_dialogSize; }
    int getProgress() const { return m_progress; }

    std::string typeName() const override { return "MissionInfoDialog"; }

private:
    MissionInfoDialog() = default;
    engine::LabelTTF* addLabel(const std::string& text, float size, float x, float y, const engine::Point& anchor);

    engine::ScrollView* m_scrollView = nullptr;  // a child
    engine::Node* m_container = nullptr;         // the scroll view's container
    engine::Size m_dialogSize;
    int m_progress = 0;
    engine::Sprite* m_roller = nullptr;          // a child while the dialog unrolls
};
