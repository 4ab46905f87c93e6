#pragma once

// Milliseconds since the kernel started this process (program loading included), to the
// kernel's tick; since the first static initialiser where /proc is not there.
double MsSinceProcessStart();
