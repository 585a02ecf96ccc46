/*
 * Supplies the singleton definitions that the header's macro declares for this class.
 */
#include "platform/SDKPivetJniHelper.h"

CHANNEL_HELPER_SINGLETON_DEF(SDKPivetJniHelper, shareInstance, destroy)
