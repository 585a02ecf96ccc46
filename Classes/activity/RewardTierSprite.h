#pragma once
// One reward tier of the reward-tier pages: a card with its threshold as a
// title, a claim button whose id is the tier's "value", and the tier's
// reward items two to a line. The four cards share this layout; each
// concrete card gives its Style (title, divider, item labels, heights).
//
// Claim states ("button"): 1 not reached (disabled), 3 claimable; any
// other value counts as claimed. The claim button reacts only inside the
// list's visible rectangle.

#include <json/json.h>

#include "engine/base/RefPtr.h"
#include "engine/base/Selectors.h"
#include "engine/sprites/Scale9Sprite.h"
#include "ui/BaseButton.h"

class RewardTierSprite : public engine::Scale9Sprite {
public:
    enum class Title { kValueLabel, kDayImages };
    enum class ItemLabels { kNameBeside, kNameWrapped, kDetails };
    struct Style {
        // Card height: 50 per line of items plus this.
        float extraHeight;
        Title title;
        // The value label's format (with "%d"), for kValueLabel.
        const char* titleFormat;
        float titleX;
        float titleTopGap;
        bool divider;
        ItemLabels labels;
        float nameFontSize;
        // The caption of a general's attack kind on detailed cards.
        const char* generalCaption;
    };

    static constexpr float kWidth = 280;
    static constexpr int kNotReached = 1;
    static constexpr int kClaimable = 3;
    static constexpr const char* kClaimedCaption = "已领取";
    static constexpr const char* kFont = "Thonburi";
    static constexpr float kCaptionSize = 12;

    static float cardHeight(const Style& style, int itemCount);
    // The caption of a claim state.
    static const char* captionOf(int state);
    // The list's visible rectangle in the window; the claim buttons react
    // only inside it.
    static engine::Rect listRect();

    ~RewardTierSprite() override;

    const Json::Value& getTier() const { return m_tier; }
    BaseButton* getClaimButton() const { return m_claimButton; }
    // Disables the claim button and captions it "已领取".
    static void markClaimed(BaseButton* button);

    std::string typeName() const override { return "RewardTierSprite"; }

protected:
    explicit RewardTierSprite(const Style& style) : m_style(style) {}
    bool initCard(engine::Ref* target, engine::SEL_EventHandler callback, const Json::Value& tier);

    // Makes a card of class Card, which is built from its own Style.
    template <class Card>
    static Card* make(engine::Ref* target, engine::SEL_EventHandler callback, const Json::Value& tier) {
        auto* card = new Card();
        if (!card->initCard(target, callback, tier)) {
            delete card;
            return nullptr;
        }
        card->autorelease();
        return card;
    }

private:
    void addClaimButton(engine::Ref* target, engine::SEL_EventHandler callback);
    void addTitle();
    void addDayImages(int days);
    // The y the item lines hang from.
    float addDivider();
    void addItem(const Json::Value& item, int index, float base);
    void addItemLabels(const Json::Value& item, engine::Node* icon);

    const Style& m_style;
    Json::Value m_tier;
    engine::RefPtr<BaseButton> m_claimButton;
};
