#include "console/console_strings.h"

#include "board/string_pool.h"

STRING_POOL_ENTRY(00) const char console_empty_string[1] = "";
STRING_POOL_ENTRY(01) const char console_fatal_message[25] = "fatal error in lp_Print!";
