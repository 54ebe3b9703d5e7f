#pragma once
#include "engine/run/command_line.h"
#include "engine/win32/config/content.h"

namespace wsse {

// The default screenshot folder "<profile>\<product>\screenshot", both levels
// created. False (folder left untouched) when the user profile is unknown.
bool DefaultScreenshotFolder(const wchar_t* productName, wchar_t* folder, int capacity);

// "<folder>\fractal_0000.png" and onwards, cut to the path capacity.
void TimedScreenshotPath(const wchar_t* folder, int number, wchar_t* path, int capacity);

// F2: saves the canvas into the default folder under the content's name.
// False when the profile is unknown or the file could not be written.
bool SaveNamedScreenshot(const wchar_t* productName, IScreenSaverContent& content);

}  // namespace wsse
