#pragma once
// A channel this build does not drive: nothing creates it.

#include "platform/ChannelJniHelper.h"

class SDKYorleJniHelper : public ChannelJniHelper {
    CHANNEL_HELPER_SINGLETON_DECL(SDKYorleJniHelper, shareInstance, destroy, init)
};
