/*
 * Turns a guide number into that guide's singleton by scanning a table of function pointers, so a
 * guide is built only when its number is asked for.
 */
#include "guide/SoftGuideSource.h"

#include "guide/ChangeFormatGuideLayer.h"
#include "guide/CopyGuideLayer.h"
#include "guide/DifficultyGuideLayer.h"
#include "guide/FlowerGuideLayer1.h"
#include "guide/FlowerGuideLayer2.h"
#include "guide/FlowerGuideLayer3.h"
#include "guide/GoFightWarnGuideLayer.h"
#include "guide/LoginGiftGuideLayer.h"
#include "guide/MakeMoneyGuideLayer.h"
#include "guide/StoryWarnGuideLayer.h"
#include "guide/TaofaGuideLayer.h"
#include "guide/TupoGuideLayer.h"
#include "guide/UpgradeGiftGuideLayer.h"
#include "guide/WeaveGuideLayer.h"
#include "guide/WeiwangGuideLayer.h"

namespace {

struct Entry {
    int number;
    engine::Node* (*instance)();
};

// Gives each guide's getInstance, which returns its own class pointer, the one signature the table
// can hold. A null stays null through the conversion to Node.
template <class Guide>
engine::Node* instanceOf() {
    return Guide::getInstance();
}

// A new guide needs its include and a row here; numbers must be unique, since the first match
// wins.
const Entry kGuides[] = {
    {1001, &instanceOf<MakeMoneyGuideLayer>},   {1002, &instanceOf<TaofaGuideLayer>},
    {1003, &instanceOf<WeiwangGuideLayer>},     {1004, &instanceOf<TupoGuideLayer>},
    {1005, &instanceOf<FlowerGuideLayer1>},     {1006, &instanceOf<DifficultyGuideLayer>},
    {1008, &instanceOf<LoginGiftGuideLayer>},   {1009, &instanceOf<UpgradeGiftGuideLayer>},
    {1010, &instanceOf<ChangeFormatGuideLayer>}, {1011, &instanceOf<CopyGuideLayer>},
    {1012, &instanceOf<WeaveGuideLayer>},       {1013, &instanceOf<StoryWarnGuideLayer>},
    {1014, &instanceOf<GoFightWarnGuideLayer>}, {1015, &instanceOf<FlowerGuideLayer2>},
    {1016, &instanceOf<FlowerGuideLayer3>},
};

} // namespace

// A match returns at once, so a guide that failed to build gives null just like an unlisted
// number.
engine::Node* SoftGuideSource::guideFor(int guideNum) {
    for (const Entry& e : kGuides)
        if (e.number == guideNum) return e.instance();
    return nullptr;
}
