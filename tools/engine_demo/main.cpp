#include <cstdio>
#include "engine/base/Values.h"
int main() {
    auto* s = engine::String::createWithFormat("%d", 42);
    std::printf("engine demo: %s\n", s->getCString());
    engine::AutoreleasePool::getInstance()->drain();
    return 0;
}
