/*
 * Supplies the singleton definitions that the header's macro declares for this class.
 */
#include "platform/SDKHamixJniHelper.h"

CHANNEL_HELPER_SINGLETON_DEF(SDKHamixJniHelper, shareInstance, destroy)
