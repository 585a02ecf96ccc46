/*
 * Puts the hub and its battle playback on a test scene, feeds it replies and reads back what it
 * shows and plays. SetUp builds the scene before the hub. A test then writes packs with put or
 * putSkillPack, passes a reply to deliverBattle and checks the outcome through fight, resultShown
 * and audioCount. TearDown undoes the changes to global objects, which outlive the test.
 */
#include "support/BattleScreenTest.h"

#include <vector>

namespace testsupport {

void BattleScreenTest::SetUp() {
    OfflineHubTest::SetUp();
    startScene();
    hub = startHub();
    // Test packs in the writable folder come before the packaged ones.
    engine::FileUtils::getInstance()->addSearchPath(harness().writablePath(), true);
    // Last, so that sounds played while the hub starts are not counted by audioCount.
    engine::SimpleAudioEngine::getInstance()->clearCalls();
}

void BattleScreenTest::TearDown() {
    // Walks a copy of the list, so freeing a pack cannot disturb the loop.
    for (const std::string& p : std::vector<std::string>(AnimatePacker::getInstance()->getLoadedPacks()))
        AnimatePacker::getInstance()->freeAnimations(p);
    GlobalData* d = GlobalData::Instance();
    d->setTeamShowFaultResult(true);
    d->setIsCopyGuide(0);
    d->setpassStep(0);
    d->setIsTJSBGuide(0);
    d->setIsFightLayer(false);
    d->setexp(0);
    d->setmaxExp(0);
    engine::Director::getInstance()->getScheduler()->setTimeScale(1.0f);
    OfflineHubTest::TearDown();
}

GameFight* BattleScreenTest::deliverBattle(const std::string& body, int id) {
    deliverLocally(id, body);
    return fight();
}

GameFight* BattleScreenTest::fight() const {
    // Null both when no child has the tag and when the child is of another type.
    return dynamic_cast<GameFight*>(hub->getChildByTag(MainMenuLayer::kFightTag));
}

void BattleScreenTest::put(const std::string& name, const std::string& content) {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    const std::string full = harness().writablePath() + name;
    files->createDirectory(full.substr(0, full.rfind('/')));
    files->writeToFile(full, content);
}

void BattleScreenTest::putSkillPack(const std::string& word, int frames, float delay) {
    std::string xml = "<animations><plist>ptgj.plist</plist>";
    for (const std::string& name : {word, word + "_ON", word + "_DOWN"}) {
        xml += "<animation><name>" + name + "</name><delay>" + std::to_string(delay) + "</delay>";
        // The sheet frames repeat after five: 7 frames use 00 to 04, then 00 and 01.
        for (int k = 0; k < frames; ++k) xml += "<spriteFrame>ptgj_0" + std::to_string(k % 5) + ".png</spriteFrame>";
        xml += "</animation>";
    }
    put("fight/ptgj/" + word + ".xml", xml + "</animations>");
}

float BattleScreenTest::frameGameTime() {
    // At a time scale of 2, one frame counts for twice kFrame.
    return Harness::kFrame * engine::Director::getInstance()->getScheduler()->getTimeScale();
}

bool BattleScreenTest::resultShown() const {
    GameFight* f = fight();
    return f && f->getResult() && f->getResult()->isVisible();
}

int BattleScreenTest::audioCount(const std::string& effect) const {
    int n = 0;
    for (const auto& c : engine::SimpleAudioEngine::getInstance()->getCalls())
        n += c.name == "playEffect" && !c.args.empty() && c.args[0] == effect;
    return n;
}

} // namespace testsupport
