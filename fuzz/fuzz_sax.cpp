// SAX parser on arbitrary bytes: events must nest properly and text events
// never come two in a row (each run between tags is one event).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/platform/SAXParser.h"

namespace {

class Checker : public engine::SAXDelegate {
public:
    void startElement(const std::string& name, const engine::SAXAttributes&) override {
        open.push_back(name);
        lastWasText = false;
    }
    void endElement(const std::string& name) override {
        if (open.empty() || open.back() != name) std::abort();
        open.pop_back();
        lastWasText = false;
    }
    void text(const std::string& text) override {
        if (text.empty() || lastWasText || open.empty()) std::abort();
        lastWasText = true;
    }
    std::vector<std::string> open;
    bool lastWasText = false;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool quiet = [] {
        engine::Log::setSink([](const std::string&) {});
        return true;
    }();
    (void)quiet;
    Checker checker;
    engine::SAXParser parser(&checker);
    bool ok = parser.parseBuffer(reinterpret_cast<const char*>(data), size, "fuzz");
    if (ok && !checker.open.empty()) std::abort();
    if (!ok && parser.errorMessage().empty()) std::abort();
    return 0;
}
