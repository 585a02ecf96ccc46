#pragma once
// The two tutorial nudges screens post from their buttons: "GuideMsg" lets
// the server-stepped guide advance while it runs, "ShowDuGuideMsg" lets a
// soft guide show while the player is still low-level.

class GuideNotices {
public:
    static constexpr const char* kGuideMsg = "GuideMsg";
    static constexpr const char* kDuGuideMsg = "ShowDuGuideMsg";
    // Soft guides are shown up to this player level.
    static constexpr int kDuGuideLevel = 25;

    // "GuideMsg" (no object) while the guide step is above 0.
    static void postWhileGuiding();
    // "ShowDuGuideMsg" (no object) while the player's level is 25 or less.
    static void postAtLowLevel();
};
