#pragma once
// The loader's read-only strings live in one explicit pool, not in the compiler's merged
// string sections: each is a 4-byte-aligned array in an input section whose name fixes its
// place, and the linker script keeps them in that order (SORT on the section name).
// Order: 00 the empty string, 01 the formatter's fatal message, 02 banner, 03 notice,
// 04 properties error, 05 halt, 06 progress, 07 done, 08 failed, 09 data error, 10 start,
// 11 the refusal of a declared size beyond the load area.
#define STRING_POOL_ENTRY(order) __attribute__((section(".string_pool." #order), aligned(4), used))
