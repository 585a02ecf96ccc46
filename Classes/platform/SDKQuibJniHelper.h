#pragma once
// A channel this build does not drive: nothing creates it.

#include "platform/ChannelJniHelper.h"

class SDKQuibJniHelper : public ChannelJniHelper {
    CHANNEL_HELPER_SINGLETON_DECL(SDKQuibJniHelper, shareInstance, destroy, init)
};
