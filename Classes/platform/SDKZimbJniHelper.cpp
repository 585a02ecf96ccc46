/*
 * Supplies the singleton definitions, here under the names ShareInstance and Destroy.
 */
#include "platform/SDKZimbJniHelper.h"

CHANNEL_HELPER_SINGLETON_DEF(SDKZimbJniHelper, ShareInstance, Destroy)
