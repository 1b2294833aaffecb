#pragma once
#include "board/boot_args.h"

// Makes the caches coherent over the decoded kernel, prints the start message and enters
// the kernel at kernel_load_addr with `args` in a0..a3.
[[noreturn]] void kernel_hand_off(const BootArgs& args);
