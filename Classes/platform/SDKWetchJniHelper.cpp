/*
 * Supplies the singleton definitions that the header's macro declares for this class.
 */
#include "platform/SDKWetchJniHelper.h"

CHANNEL_HELPER_SINGLETON_DEF(SDKWetchJniHelper, shareInstance, destroy)
