#pragma once
// Tags that more than one class looks for.

namespace SharedTags {

// The soft-guide overlays on the root stack's main layer (the second one
// covers the whole window).
constexpr int kGuideOverlay = 9455;
constexpr int kWideGuideOverlay = 9477;
// The chat roll bar on the head bar.
constexpr int kChatRollBar = 1001;
// The floating chat button on the running scene.
constexpr int kChatButton = 10088;

} // namespace SharedTags
