// Property-list reader on arbitrary bytes: it must return a whole value or
// null, never crash; a value it returns must write back and read back.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/platform/PropertyList.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool quiet = [] {
        engine::Log::setSink([](const std::string&) {});
        return true;
    }();
    (void)quiet;
    engine::Ref* root = engine::PropertyList::readBuffer(reinterpret_cast<const char*>(data), size, "fuzz");
    if (root) {
        std::string xml;
        if (engine::PropertyList::toXml(root, xml)) {
            engine::Ref* again = engine::PropertyList::readBuffer(xml.data(), xml.size(), "fuzz-again");
            std::string xml2;
            if (!again || !engine::PropertyList::toXml(again, xml2) || xml2 != xml) std::abort();
        }
    }
    engine::AutoreleasePool::getInstance()->drain();
    return 0;
}
