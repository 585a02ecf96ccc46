/*
 * Holds one process-wide set of routes; installing replaces the whole set at once.
 */
#include "platform/ShellRoutes.h"

#include <utility>

namespace {
ShellRoutes::Routes& routes() {
    static ShellRoutes::Routes r;
    return r;
}
} // namespace

void ShellRoutes::install(Routes r) { routes() = std::move(r); }

const ShellRoutes::Routes& ShellRoutes::installed() { return routes(); }
