/*
 * Pays through the base class's buy after swapping one argument.
 */
#include "platform/SDKGrostiJniHelper.h"

#include "engine/base/Values.h"
#include "platform/PlatformHelper.h"

CHANNEL_HELPER_SINGLETON_DEF(SDKGrostiJniHelper, shareInstance, destroy)

void SDKGrostiJniHelper::buy(const std::string& orderSerial, const std::string& productId,
                             const std::string& productName, int price) {
    // The appended path has no leading slash, so the base address has to end in one.
    ChannelJniHelper::buy(orderSerial, productId, platformBaseUrl()->getString() + "grosti/payCallBack", price);
}
