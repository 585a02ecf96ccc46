#pragma once
// The player state (GlobalData) lives for the whole process; tests and the
// screen fuzzer put what the head bar and the chat write back to its start.

namespace testsupport {

// Empties the histories, marquee and invitations, forgets the player data
// and generals, and puts the head bar's fields, guide step, level and
// currencies back to 0.
void resetPlayerState();

} // namespace testsupport
