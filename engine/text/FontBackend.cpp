/*
 * Holds the process-wide font backend behind a mutex, choosing a default on demand.
 */
#include "engine/text/FontBackend.h"

#include <mutex>

#include "engine/base/Log.h"
#include "engine/text/FixedMetricFontBackend.h"
#include "engine/text/FreeTypeFontBackend.h"

namespace engine {

namespace {
std::mutex g_mutex;
std::shared_ptr<FontBackend> g_current;
} // namespace

std::shared_ptr<FontBackend> FontBackend::current() {
    // Held during creation too, so two first callers cannot make two backends.
    std::lock_guard<std::mutex> lock(g_mutex);
    if (!g_current) {
        g_current = FreeTypeFontBackend::create();
        if (!g_current) {
            log("FontBackend: falling back to fixed metrics");
            g_current = std::make_shared<FixedMetricFontBackend>();
        }
    }
    return g_current;
}

// Whoever still holds the previous backend's pointer keeps it alive; later calls to current get
// the new one.
void FontBackend::setCurrent(std::shared_ptr<FontBackend> backend) {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_current = std::move(backend);
}

} // namespace engine
