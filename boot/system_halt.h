#pragma once

// Prints the halt message and stops for good: interrupts are off, so nothing ends the loop.
[[noreturn]] void system_halt();
