#pragma once
// The live channel of this build: PlatformHelper logs in, logs out and pays
// through it.

#include "platform/ChannelJniHelper.h"

class SDKFalmeJniHelper : public ChannelJniHelper {
    CHANNEL_HELPER_SINGLETON_DECL(SDKFalmeJniHelper, shareInstance, destroy, init)
};
