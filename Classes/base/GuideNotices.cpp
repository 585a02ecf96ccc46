/*
 * Posts a guide notification only when the shared player state calls for it; otherwise the call
 * does nothing.
 */
#include "base/GuideNotices.h"

#include "base/GlobalData.h"
#include "engine/platform/NotificationCenter.h"

void GuideNotices::postWhileGuiding() {
    if (GlobalData::Instance()->getguideStep() > 0) engine::NotificationCenter::getInstance()->postNotification(kGuideMsg);
}

void GuideNotices::postAtLowLevel() {
    // Level 25 still posts, 26 does not.
    if (GlobalData::Instance()->getlevel() <= kDuGuideLevel)
        engine::NotificationCenter::getInstance()->postNotification(kDuGuideMsg);
}
