/*
 * Supplies the singleton definitions that the header's macro declares for this class.
 */
#include "platform/SDKYorleJniHelper.h"

CHANNEL_HELPER_SINGLETON_DEF(SDKYorleJniHelper, shareInstance, destroy)
