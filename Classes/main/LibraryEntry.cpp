// Entry points of the shared library that the Java shell loads.
// The JNI exports live beside the classes they call into.
namespace game {
// Keeps the shared library non-empty until the exports land.
int libraryVersion() { return 1; }
} // namespace game
