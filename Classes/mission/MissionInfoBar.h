#pragma once
// One card of the stage carousel: a button on the blank picture
// "MainView/kongbai.png" (which gives the card its size and touch area) whose
// pictures all live in a content node, so that the carousel fades a whole
// card through setOpacity. Kinds: 0 the chapter card, 1 a stage card, 2 the
// power's reward card; any other kind is a blank card.

#include <string>
#include <vector>

#include "ui/BaseButton.h"

namespace engine {
class Dictionary;
}

class MissionInfoBar : public BaseButton {
public:
    enum Kind { kChapter = 0, kStage = 1, kReward = 2 };
    static constexpr const char* kBaseImage = "MainView/kongbai.png";
    static constexpr float kTapTolerance = 10;
    static constexpr int kMaxStars = 3;

    // record: the chapter, stage or reward record (StageRecords). Null when
    // the card cannot be made.
    static MissionInfoBar* create(engine::Dictionary* record, int kind, int flag);
    virtual bool initWithTarget(engine::Dictionary* record, int kind, int flag);
    using BaseButton::initWithTarget;

    // Gives the opacity to every picture of the card.
    void setOpacity(uint8_t opacity) override;

    void setIndexID(int index) { m_indexID = index; }
    int getIndexID() const { return m_indexID; }
    engine::Node* getContent() const { return m_content; }

    // A new sprite of the sprite's picture, brightened (+50 on R, G and B, at
    // most 255) or greyed (trunc(0.2 R + 0.4 G + 0.3 B)), alpha kept; the
    // sprite itself is left as it was. A sizeless sprite's copy keeps its picture.
    static engine::Sprite* graylightWithSprite(engine::Sprite* sprite, bool light);

    // The chapter number's pictures, top to bottom, for 1..99; none otherwise.
    static std::vector<std::string> chapterPictures(int chapter);

    std::string typeName() const override { return "MissionInfoBar"; }

private:
    MissionInfoBar() = default;
    void drawStage(const engine::Dictionary* record);
    void drawReward(const engine::Dictionary* record);
    void drawChapter(const engine::Dictionary* record);
    void addChapter(int chapter);
    // A picture of the content node at a point of the card; null skipped.
    engine::Sprite* put(engine::Sprite* picture, float x, float y, int z = 0);
    void addFrame(const char* file);

    int m_flag = 1;
    int m_indexID = 0;
    int m_secondFlag = 1;
    engine::Node* m_content = nullptr;  // a child
    engine::Point m_centre;
};
