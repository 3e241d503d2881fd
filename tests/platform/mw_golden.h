// Golden pictures of small 8-bit bitmaps for the graphics kit's tests.
//
// A golden file is text: a first line "W H", then H rows of W characters,
// one per pixel: '.' for colour 0, '1'..'9' for 1..9, 'A'..'Z' for 10..35,
// '?' for anything above (never expected). VV_UPDATE_GOLDEN=1 rewrites the
// files from what the code draws.
#pragma once
#include <cstdint>
#include <string>

#include "platform/mw.h"

std::string GoldenText(const TMwBitmap& bm);
std::string GoldenPath(const std::string& name);
// Empty when the bitmap matches the file (or the file was rewritten); else a
// description of the difference.
std::string CompareGolden(const std::string& name, const TMwBitmap& bm);
