#pragma once
// The reward-tier pages of the activity centre (cumulative recharge, spend,
// login and level-up gifts): a header with the player's counter and a
// scrolling list of tier cards, each claimable once its threshold is met.
// The pages differ only in their messages, header and card; each concrete
// page gives its Page description.
//
// The page remembers the claim button it sent a claim for; a claim reply
// marks only that button, and only while it is still on the page. A claim
// reply without a press of the page's own (another screen's claim of the
// same id, a repeated reply) marks nothing.

#include <json/json.h>

#include "base/GameLayer.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Selectors.h"
#include "engine/labels/LabelTTF.h"
#include "engine/views/ScrollView.h"
#include "socket/MessageRoutes.h"
#include "ui/BaseButton.h"

class InputMessage;
class RewardTierSprite;

class RewardTierLayer : public GameLayer {
public:
    using CardFactory = RewardTierSprite* (*)(engine::Ref* target, engine::SEL_EventHandler callback,
                                              const Json::Value& tier);
    struct Page {
        int listId;
        // The list request's one argument, or null for none.
        const char* listArg;
        int claimId;
        // The claim request's argument before the tier's value, or null.
        const char* claimArg;
        const char* headerFormat;
        // The reply's counter for the header; null: the player's level.
        const char* counterKey;
        // The claim reply carries "status" (claimed when non-zero) instead
        // of a "msg" to show.
        bool statusReply;
        CardFactory makeCard;
    };

    static constexpr float kListWidth = 320;
    static constexpr float kListHeight = 290;
    static constexpr float kCardGap = 6;

    ~RewardTierLayer() override;

    void onEnter() override;
    void onExit() override;

    // The list reply: header and cards.
    void getGiftMsg(InputMessage* message);
    // A claim button: sends the claim and remembers the button.
    void sendMsgGetGift(engine::Ref* sender, unsigned int event);
    // The claim reply.
    void getMsgGetGift(InputMessage* message);

    engine::LabelTTF* getHeader() const { return m_header; }
    engine::ScrollView* getList() const { return m_list; }
    BaseButton* getPressedButton() const { return m_pressed; }

    std::string typeName() const override { return "RewardTierLayer"; }

protected:
    explicit RewardTierLayer(const Page& page) : m_page(page) {}
    // Background and the list request.
    bool initPage();

    template <class Layer>
    static Layer* make() {
        auto* page = new Layer();
        if (!page->initPage()) {
            delete page;
            return nullptr;
        }
        page->autorelease();
        return page;
    }

private:
    void buildHeader(const Json::Value& m);
    void buildList(const Json::Value& datas);

    const Page& m_page;
    // The page's own two ids.
    MessageRoutes m_routes;
    // The claim button last pressed.
    engine::RefPtr<BaseButton> m_pressed;
    engine::RefPtr<engine::LabelTTF> m_header;
    engine::RefPtr<engine::ScrollView> m_list;
};
