#include "engine/win32/update_check.h"

namespace wsse {

// No release feed is consulted in this build: the check reports that it could
// not be done, so the dialog never claims the version is current.
void StartUpdateCheck(HWND dialog, const wchar_t*, const wchar_t*, const wchar_t*) {
    PostMessageW(dialog, UpdateResultMessage, UpdateCheckFailed, 0);
}

}  // namespace wsse
