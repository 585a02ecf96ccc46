/*
 * Turns an item type into a picture by looking it up in the calling screen's table. The path and
 * sprite lookups share one range check and one test for a name slot, so equal arguments take the
 * same branch in both.
 */
#include "activity/RewardIcon.h"

#include <cstring>

#include "base/ServerImage.h"
#include "engine/sprites/Sprite.h"

const RewardIcon::Table RewardIcon::kRewardTier = {
    {nullptr, "SC/sc_yinbi.jpg", "SC/sc_yuanbao.jpg", "WJ/TX/%s.jpg", "SC/%s.jpg", "ZB/%s.jpg"}};
const RewardIcon::Table RewardIcon::kLuckyDraw = {
    {"MainView/%s.jpg", "HD/hd_yinbi.jpg", "HD/%s.jpg", "WJ/TX/%s.jpg", "SC/%s.jpg", "ZB/%s.jpg"}};
const RewardIcon::Table RewardIcon::kRanking = {
    {nullptr, "HD/dl_yb.jpg", "HD/sj_yb.jpg", "WJ/TX/%s.jpg", "SC/%s.jpg", "ZB/%s.jpg"}};

namespace {
const char* formatOf(const RewardIcon::Table& table, int itemType) {
    // An index outside 0 to 5 gives null, just as an empty slot does, so the callers need one test
    // for both.
    if (itemType < 0 || itemType >= 6) return nullptr;
    return table.formats[itemType];
}
bool takesName(const char* format) { return std::strstr(format, "%s") != nullptr; }
} // namespace

std::string RewardIcon::path(const Table& table, int itemType, const std::string& image) {
    const char* format = formatOf(table, itemType);
    if (!format) return kUnknown;
    // Type 1 of kRewardTier is a fixed path and ignores the image name.
    return takesName(format) ? ServerImage::path(format, image) : std::string(format);
}

engine::Sprite* RewardIcon::sprite(const Table& table, int itemType, const std::string& image) {
    const char* format = formatOf(table, itemType);
    if (!format) return engine::Sprite::create(kUnknown);
    return takesName(format) ? ServerImage::sprite(format, image) : engine::Sprite::create(format);
}
