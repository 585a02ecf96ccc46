#pragma once
// The check box of multi-select lists: a button that toggles a ticked state,
// shown by an overlay image, and refuses a tick while the owner's list
// already holds as many ticked entries as it allows. The button does not
// count: the owner keeps its set and announces the count.
//
// While in the scene it observes, each with a decimal text as object:
//   kCountMsg       the owner's number of ticked entries (current count);
//   kPushMsg        "1" ticks every box, anything else clears them (no
//                   callback, no limit);
//   kSelectPushMsg  ticks the box whose id it names.
// A refused tick posts kWarnMsg with the max count as text.
//
// A disabled box shows a grey copy of its normal image: 0.2 R + 0.4 G +
// 0.3 B per pixel, alpha kept. Enabled again, it shows its normal image and
// takes touches again.

#include <string>
#include <vector>

#include "ui/BaseButton.h"

class MultipleButton : public BaseButton {
public:
    static constexpr const char* kCountMsg = "Multiple_Button_Msg";
    static constexpr const char* kPushMsg = "MultipleButtonPlusMsg";
    static constexpr const char* kSelectPushMsg = "MultipleButtonSelectPlusMsg";
    static constexpr const char* kWarnMsg = "MultipleButtonWarnMsg";

    // Unticked; null when the image cannot be loaded.
    static MultipleButton* create(const char* image, bool frameFlag);
    // The check box of a list row: frame "0008_0002.png" with the tick
    // "0027_0013.png", a 25 x 25 tap tolerance, clip as the touch rect,
    // ticked when id is among ticked, current count = the ticked count.
    static MultipleButton* createRowBox(int id, const std::vector<int>& ticked, int maxCount,
                                        const engine::Rect& clip);
    // An owner's answer to a box that changed: its id joins the end of
    // ticked (unless there) or leaves it, the box and every other box hear
    // the new count (kCountMsg). Returns the count.
    static int updateTicked(MultipleButton* box, std::vector<int>& ticked);
    // Tick-all: the candidates not yet ticked join ticked in order, until it
    // holds maxCount; each one's box ticks itself (kSelectPushMsg), then
    // every box hears the count. Returns the count.
    static int tickAll(const std::vector<int>& candidates, std::vector<int>& ticked, int maxCount);

    // The set alone, for owners that keep no count: the box's id joins once
    // when ticked, every occurrence goes when not.
    static void updateTicked(std::vector<int>& ticked, const MultipleButton* box);

    // The overlay shown while ticked (frame name or file).
    void setTopImgName(const char* name, bool frameFlag);

    // Sets the ticked state and its overlay; calls nobody, posts nothing.
    void setBtnStatus(bool ticked);
    bool getBtnStatus() const { return m_selected; }

    // The owner's counts; the defaults (-1 and 0) refuse nothing.
    void setCurrentCount(int count) { m_currentCount = count; }
    int getCurrentCount() const { return m_currentCount; }
    void setMaxCount(int count) { m_maxCount = count; }
    int getMaxCount() const { return m_maxCount; }

    void waitChangeCurrentCountMsg(engine::Ref* countString);
    void waitPushMsg(engine::Ref* valueString);
    void waitSelectPushMsg(engine::Ref* idString);

    void setBtnTouchWay(_ButtonTouchWay way) override;
    void resetTouch() override;
    void runTouchEvent() override;
    void onEnter() override;
    void onExit() override;

    std::string typeName() const override { return "MultipleButton"; }

protected:
    MultipleButton() = default;
    // The grey copy of the normal image on the button.
    void showGreyCopy();

    bool m_selected = false;
    std::string m_topImageName;
    bool m_topFrameFlag = true;
    int m_currentCount = -1;
    int m_maxCount = 0;
};
