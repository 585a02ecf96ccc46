/*
 * Supplies the singleton definitions that the header's macro declares for this class.
 */
#include "platform/SDKJexoJniHelper.h"

CHANNEL_HELPER_SINGLETON_DEF(SDKJexoJniHelper, shareInstance, destroy)
