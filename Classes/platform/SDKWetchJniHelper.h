#pragma once
// A channel this build does not drive: nothing creates it.

#include "platform/ChannelJniHelper.h"

class SDKWetchJniHelper : public ChannelJniHelper {
    CHANNEL_HELPER_SINGLETON_DECL(SDKWetchJniHelper, shareInstance, destroy, init)
};
