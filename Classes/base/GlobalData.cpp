#include "base/GlobalData.h"

#include <cstdio>

#include "engine/base/Log.h"

std::string GlobalData::g_userId;
int GlobalData::g_userGold = 0;
int GlobalData::g_userCopper = 0;

GlobalData* GlobalData::Instance() {
    // Lives for the whole process.
    static GlobalData* instance = new GlobalData();
    return instance;
}

GlobalData::GlobalData() {
    marqueeTexts = engine::Array::createWithCapacity(kHistoryLimit);
    marqueeTexts->retain();
    playerChat = engine::Array::createWithCapacity(kHistoryLimit);
    playerChat->retain();
    edictChat = engine::Array::createWithCapacity(kHistoryLimit);
    edictChat->retain();
    systemChat = engine::Array::createWithCapacity(kHistoryLimit);
    systemChat->retain();
    teamInviteInfo = engine::Dictionary::create();
    teamInviteInfo->retain();
}

GlobalData::~GlobalData() {
    engine::safeRelease(marqueeTexts);
    engine::safeRelease(playerChat);
    engine::safeRelease(edictChat);
    engine::safeRelease(systemChat);
    engine::safeRelease(teamInviteInfo);
}

void GlobalData::appendBounded(engine::Array* list, engine::Ref* obj) {
    if (!list || !obj) return;
    while (list->count() >= kHistoryLimit) list->removeObjectAtIndex(0);
    list->addObject(obj);
}

bool GlobalData::fitsHistory(const std::string& text) {
    if (text.size() <= kHistoryEntryBytes) return true;
    engine::log("GlobalData: a pushed line of %zu bytes is not kept", text.size());
    return false;
}

std::string GlobalData::getUserId() { return g_userId; }

void GlobalData::setUserId(int id) {
    char text[16];
    std::snprintf(text, sizeof text, "%u", static_cast<unsigned int>(id));
    g_userId = text;
}

int GlobalData::getUserGold() { return g_userGold; }
void GlobalData::setUserGold(int value) { g_userGold = value; }
int GlobalData::getUserCopper() { return g_userCopper; }
void GlobalData::setUserCopper(int value) { g_userCopper = value; }
