/*
 * Supplies the singleton definitions that the header's macro declares for this class.
 */
#include "platform/SDKPeltoJniHelper.h"

CHANNEL_HELPER_SINGLETON_DEF(SDKPeltoJniHelper, shareInstance, destroy)
