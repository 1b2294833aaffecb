#pragma once
// The --report file: the summary as data, for scripts and tests that need an image's
// regions without working them out again. Addresses and sizes are plain JSON numbers;
// what depends on a valid properties byte is null without one.
#include <string>

#include "tools/mkimage/image_summary.h"

std::string image_report_json(const ImageSummary& summary);
