/*
 * Supplies the singleton definitions that the header's macro declares for this class.
 */
#include "platform/SDKFalmeJniHelper.h"

CHANNEL_HELPER_SINGLETON_DEF(SDKFalmeJniHelper, shareInstance, destroy)
