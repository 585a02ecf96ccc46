#pragma once
// The one-line marquee under the head bar: the marquee texts of GlobalData
// run from right to left at 25 points per second, one after the other, for
// ever. Each text enters from the right edge of the window; when its right
// end passes x 150 the next text starts entering on the other label; it
// leaves at x 0. Only x 34 to 284 is visible (a clipping scroll view).
// A text queued while nothing runs starts the marquee at once.

#include <string>

#include "engine/base/RefPtr.h"
#include "engine/base/Values.h"
#include "engine/labels/LabelTTF.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/Node.h"
#include "engine/views/ScrollView.h"

class RollTextLayer : public engine::Node {
public:
    static constexpr float kSpeed = 25;      // points per second
    static constexpr float kHandOverX = 150; // right end where the next text starts
    static constexpr int kTagLabelA = 3;
    static constexpr int kTagLabelB = 4;
    static constexpr std::size_t kMaxKept = 30;     // older texts are dropped as texts start
    static constexpr std::size_t kMaxQueued = 100;  // insertAdButtom empties a list this long

    // y: the line's height. texts is not used (the texts are GlobalData's
    // marquee texts); the image is not shown.
    static RollTextLayer* create(float y, engine::Array* texts, const std::string& image);
    ~RollTextLayer() override;
    bool initWithY(float y);

    // Runs next, right after the text now entering.
    void insertAdTop(const std::string& text);
    // Runs after the current one and after those queued since it started;
    // a list of 100 texts or more is emptied first.
    void insertAdButtom(const std::string& text);
    // Pause and resume both labels.
    void stopAction();
    void restartAction();

    engine::LabelTTF* getLabelA() const { return m_labelA; }
    engine::LabelTTF* getLabelB() const { return m_labelB; }
    int getIndex() const { return m_index; }
    const std::string& getLastText() const { return m_lastText; }
    // A text is on its way across.
    bool isRolling() const;

    std::string typeName() const override { return "RollTextLayer"; }

private:
    RollTextLayer() = default;
    engine::Array* texts() const;
    void start();
    void runOn(engine::LabelTTF* label, const std::string& text, bool nextOnB);
    void nextOnA();
    void nextOnB();
    void startNext(engine::LabelTTF* label, bool nextOnB);

    int m_index = 0;
    int m_queued = 0;
    engine::RefPtr<engine::LabelTTF> m_labelA;
    engine::RefPtr<engine::LabelTTF> m_labelB;
    std::string m_lastText;
    engine::Layer* m_container = nullptr;
    engine::ScrollView* m_scrollView = nullptr;
    float m_winWidth = 0;
    float m_winHeight = 0;
    float m_y = 0;
};
