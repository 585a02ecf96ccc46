/*
 * Holds the process-wide application pointer and the factory that makes the game's delegate.
 * Constructing an application publishes it; run then launches it once.
 */
#include "engine/host/Application.h"

#include "engine/base/Log.h"

namespace engine {

namespace {
Application* g_instance = nullptr;

// A function-local static is ready at first use, even if a static initialiser elsewhere registers
// the factory.
Application::Factory& factory() {
    static Application::Factory f;
    return f;
}
} // namespace

Application::Application() { g_instance = this; }

Application::~Application() {
    // An older application destroyed late must not clear the pointer to a newer one.
    if (g_instance == this) g_instance = nullptr;
}

Application* Application::getInstance() { return g_instance; }

void Application::setFactory(Factory f) { factory() = std::move(f); }

bool Application::hasFactory() { return static_cast<bool>(factory()); }

Application* Application::createFromFactory() {
    // A copy, so a factory that replaces itself while running stays alive.
    Factory f = factory();
    if (!f) {
        log("Application: no application factory registered");
        return nullptr;
    }
    Application* app = f();
    if (!app) log("Application: the factory made no application");
    return app;
}

bool Application::run() {
    if (m_launched) {
        log("Application: already launched; run ignored");
        return false;
    }
    // Set before the call, so a nested run is refused and a failed launch is not retried.
    m_launched = true;
    return applicationDidFinishLaunching();
}

} // namespace engine
