#pragma once
// What the older general screens share (break-out, level-up, step-up and
// the talent page): the content panel stretched 50 points taller and moved
// 20 up, the general's name over the title bar, the portrait button made
// from "daqiao.jpg" showing "b_%s.jpg" of "bigPic", the nation badge and the
// star column, the clipped 320 x 340 content view, and the blocking layer
// (root-scene tag 10087) with the burst of a training result.

#include <string>

#include "base/GameBackLayer.h"
#include "engine/base/Selectors.h"

namespace engine {
class Layer;
class LabelTTF;
class ScrollView;
class ProgressTimer;
class Sprite;
}
class ClickPicButton;

class OlderGeneralLayer : public GameBackLayer {
public:
    static constexpr const char* kPlaceholderPicture = "daqiao.jpg";
    static constexpr const char* kBigPictureFormat = "b_%s.jpg";
    static constexpr const char* kStarFrame = "0003_0001.png";
    static constexpr const char* kResultSound = "gUp.wav";
    static constexpr int kBlockingTag = 10087;
    // A star column never grows past this, whatever "starLv" says.
    static constexpr int kMaxStars = 10;
    static constexpr float kContentWidth = 320;
    static constexpr float kContentHeight = 340;
    static constexpr const char* kPromotedMsg = "Talent_Layer_General_Promote_Msg";
    static constexpr const char* kRefreshMsg = "Talent_Layer_Reflesh_Msg";
    static constexpr const char* kListReloadMsg = "GENERAL_REFLESH_MSG";

    // "%s(已上阵)" when onformation is not 0, else "%s(不在阵上)".
    static std::string formationTitle(const std::string& name, int onformation);
    // The badge frame of "cnation": 1 "0008_0012.png", 2 "0008_0011.png",
    // 3 "0008_0013.png", anything else "0008_0010.png".
    static const char* nationBadge(int cnation);
    // "b_%s.jpg" of "bigPic"; "b_missing.jpg" for a name that is not bare.
    static std::string bigPicturePath(const std::string& bigPic);
    // "starLv" as a number of stars: 0 to kMaxStars.
    static int starCount(int starLv);

    // The name label over the title bar, null before one is shown.
    engine::LabelTTF* getTitleName() const { return m_titleName; }

protected:
    OlderGeneralLayer() = default;
    // The base screen with the content panel stretched and raised.
    bool init() override;

    // Replaces the name label: Thonburi 15 yellow on the title bar's x, its
    // bottom 5 points above the bar's bottom edge.
    engine::LabelTTF* showTitleName(const std::string& text);
    // The portrait of bigPic calling this screen's callback; null (and a
    // log line) without the placeholder picture.
    ClickPicButton* makePortrait(const std::string& bigPic, engine::SEL_EventHandler callback);
    // The badge inside the portrait's top-right corner, 5 points in from
    // both edges, in the portrait's parent.
    static void addBadgeInCorner(engine::Node* portrait, int cnation);
    // count stars centred on x, the first centred at firstY, each `step`
    // lower.
    static void addStarColumn(engine::Node* parent, int count, float x, float firstY, float step);
    // The experience bar: the background (left-middle anchored at `at`) and
    // over it, 2 points right and 0.5 up, the frame "0008_0005.png" filling
    // from the left to `percent`. The bar, or null.
    static engine::ProgressTimer* addExpBar(engine::Node* parent, engine::Sprite* background, const engine::Point& at,
                                            float percent);
    // exp / nextExp as a percentage; a full bar for a nextExp of 0 or less.
    static float fillPercent(int exp, int nextExp);
    // The vertical 320 x 340 view at (0, h / 2 - 150), clipping, showing a
    // content layer of its size from the top; the layer, or null.
    engine::Layer* addContentView();

    // A touch-blocking layer at z 0 and kBlockingTag on the root scene;
    // null without the scene.
    static engine::Layer* addBlockingLayer();
    static void removeBlockingLayer();
    // The result burst: the looping animation `first` of its pack
    // "<first>.xml" in firstParent at `at` (scaled), and the looping "wjfg"
    // on the picture's centre (z 2). `first` plays once more and hides;
    // 5 s after that "wjfg" plays once and hides. A pack that is missing
    // shows nothing of its part.
    static void addResultBurst(engine::Node* picture, engine::Node* firstParent, const char* first,
                               const engine::Point& at, float firstScale);

    engine::LabelTTF* m_titleName = nullptr;  // a child
};
