#pragma once
// Comparing a drawn frame with a golden PNG kept under tests/.

#include <string>

#include "engine/render/Canvas.h"

namespace testsupport {

// Expects the canvas to match the golden at `relativePath` (from the tests
// folder): at most maxOff pixels may differ by more than 2 in a channel.
// With GAME_UPDATE_GOLDEN set, writes the golden instead and skips the test.
// Call it last in a test: a failed size check ends only this call.
void expectMatchesGolden(const engine::Canvas& canvas, const std::string& relativePath, int maxOff);

} // namespace testsupport
