/*
 * Supplies the singleton definitions that the header's macro declares for this class.
 */
#include "platform/SDKQuibJniHelper.h"

CHANNEL_HELPER_SINGLETON_DEF(SDKQuibJniHelper, shareInstance, destroy)
