#pragma once
// What the two older bags share: the strip of nine equipment-type tabs
// (radio group "USER_PACK_LAYER_MSG") on its nine-patch with the two
// arrows, the capacity text, the invisible expand area with the visible
// plus beside it, and the slot purchase dialog.

#include "engine/base/Selectors.h"
#include "engine/base/Types.h"

#include <json/json.h>

namespace engine {
class LabelTTF;
class Node;
}
class BuyPackDialog;
class RadioViewLayer;

class OlderBagParts {
public:
    static constexpr int kTypeCount = 9;
    static constexpr int kSlotPriceMsg = 39102;
    static constexpr int kBuySlotMsg = 39103;
    static constexpr int kListMsg = 39100;

    // The nine-patch and the tabs (types 0-8, type 0 selected) at z 1, the
    // arrows at arrowZ; the tabs, or null.
    static RadioViewLayer* addTypeStrip(engine::Node* parent, engine::Ref* target, engine::SEL_EventHandler callback,
                                        int arrowZ);
    // The invisible expand button (5 x 3 times "0002_0003.png", 10 points
    // right of the capacity label's end) calling target->expand, and the
    // visible one without action centred at plusAt.
    static void addExpandArea(engine::Node* parent, const engine::LabelTTF* capacity, engine::Ref* target,
                              engine::SEL_EventHandler expand, const engine::Point& plusAt);
    // "%u/%u" of "usesize" and "storesize"; null is ignored.
    static void showCapacity(engine::LabelTTF* capacity, const Json::Value& m);
    // 39100 [type as "%u", "0", "100"].
    static void requestList(int type);
    // The 39102 reply's dialog, titled "0005_0007.png", on the hub; null
    // when it cannot be made.
    static BuyPackDialog* openBuyPack(const Json::Value& reply, engine::Ref* target, engine::SEL_EventHandler confirm);
};
