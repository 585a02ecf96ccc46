/*
 * Maps a tab id to a function that makes its page. createPage looks the id up through factoryFor
 * and calls what it finds, so each call gives a new page and nothing is kept between calls.
 * isKnownId answers from fixed ranges and does not look at the table.
 */
#include "activity/ActivityPageTable.h"

#include "activity/ActionThree.h"
#include "activity/ActionTwo.h"
#include "activity/ActivityFirstRechargeLayer.h"
#include "activity/BellSysLayer.h"
#include "activity/ContinuRecharLayer.h"
#include "activity/ContinueCostLayer.h"
#include "activity/ContinueLoginLayer.h"
#include "activity/DrinkLayer.h"
#include "activity/ExchangeLayer.h"
#include "activity/GambleLayer.h"
#include "activity/GodlyGeneralLayer.h"
#include "activity/GoddessLayer.h"
#include "activity/MakeMoneyLayer.h"
#include "activity/MonthCardLayer.h"
#include "activity/PromoteGiftLayer.h"
#include "activity/SexyGeneralLayer.h"

namespace {

// Gives every page class a function of the one type Factory. Page::create returns its own class's
// pointer, so its address would not fit the table directly; the conversion to GameLayer* happens
// here and needs the full class definition.
template <class Page>
GameLayer* make() {
    return Page::create();
}

const ActivityPageTable::Entry kPages[] = {
    {0, &make<MakeMoneyLayer>},          {1, &make<ActivityFirstRechargeLayer>}, {2, &make<MonthCardLayer>},
    {3, &make<BellSysLayer>},            {4, &make<ActionTwo>},                  {5, &make<ActionThree>},
    {6, &make<DrinkLayer>},              {7, &make<PromoteGiftLayer>},           {8, &make<ContinueLoginLayer>},
    {9, &make<GodlyGeneralLayer>},       {10, &make<SexyGeneralLayer>},          {100, &make<ContinueCostLayer>},
    {101, &make<ContinuRecharLayer>},    {102, &make<GambleLayer>},              {103, &make<ExchangeLayer>},
    {104, &make<GoddessLayer>},
};

} // namespace

// A new id outside these ranges needs a change here as well as a table line: with 11 in the table
// alone, the activity centre would still refuse the tab.
bool ActivityPageTable::isKnownId(int tabId) { return (tabId >= 0 && tabId <= 10) || (tabId >= 100 && tabId <= 104); }

// A linear search in which the first match wins, so a second line with the same id would never be
// used.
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
