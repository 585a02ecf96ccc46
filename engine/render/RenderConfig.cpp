/*
 * Holds the process-wide content scale in an atomic, so threads may read it while another sets it.
 */
#include "engine/render/RenderConfig.h"

#include <atomic>
#include <cmath>

#include "engine/base/Log.h"

namespace engine {

namespace {
std::atomic<float> g_contentScale{RenderConfig::kDefaultContentScale};
}

float RenderConfig::contentScale() { return g_contentScale.load(std::memory_order_relaxed); }

void RenderConfig::setContentScale(float scale) {
    // Written as a negation so that NaN is refused too.
    if (!(scale > 0.0f) || !std::isfinite(scale)) {
        log("RenderConfig: ignoring content scale %f", static_cast<double>(scale));
        return;
    }
    g_contentScale.store(scale, std::memory_order_relaxed);
}

} // namespace engine
