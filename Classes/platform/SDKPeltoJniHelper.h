#pragma once
// A channel this build does not drive: nothing creates it.

#include "platform/ChannelJniHelper.h"

class SDKPeltoJniHelper : public ChannelJniHelper {
    CHANNEL_HELPER_SINGLETON_DECL(SDKPeltoJniHelper, shareInstance, destroy, init)
};
