#include "activity/ActivityPageTable.h"

#include "activity/ContinuRecharLayer.h"
#include "activity/ContinueCostLayer.h"
#include "activity/ContinueLoginLayer.h"
#include "activity/GambleLayer.h"
#include "activity/MakeMoneyLayer.h"
#include "activity/PromoteGiftLayer.h"

namespace {

template <class Page>
GameLayer* make() {
    return Page::create();
}

// The other pages come with their screens: 1 ActivityFirstRechargeLayer,
// 2 MonthCardLayer, 3 BellSysLayer, 4 ActionTwo, 5 ActionThree,
// 6 DrinkLayer, 9 GodlyGeneralLayer, 10 SexyGeneralLayer, 103 ExchangeLayer,
// 104 GoddessLayer.
const ActivityPageTable::Entry kPages[] = {
    {0, &make<MakeMoneyLayer>},        {7, &make<PromoteGiftLayer>},    {8, &make<ContinueLoginLayer>},
    {100, &make<ContinueCostLayer>},   {101, &make<ContinuRecharLayer>}, {102, &make<GambleLayer>},
};

} // namespace

bool ActivityPageTable::isKnownId(int tabId) { return (tabId >= 0 && tabId <= 10) || (tabId >= 100 && tabId <= 104); }

ActivityPageTable::Factory ActivityPageTable::factoryFor(int tabId) {
    for (const Entry& e : kPages) {
        if (e.tabId == tabId) return e.factory;
    }
    return nullptr;
}

GameLayer* ActivityPageTable::createPage(int tabId) {
    Factory factory = factoryFor(tabId);
    return factory ? factory() : nullptr;
}
