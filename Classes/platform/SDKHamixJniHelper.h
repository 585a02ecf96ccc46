#pragma once
// A channel this build does not drive: nothing creates it.

#include "platform/ChannelJniHelper.h"

class SDKHamixJniHelper : public ChannelJniHelper {
    CHANNEL_HELPER_SINGLETON_DECL(SDKHamixJniHelper, shareInstance, destroy, init)
};
