#include "engine/install/running_copies.h"

#include <algorithm>

namespace wsse {

unsigned long EndRunningCopies(std::span<IRunningCopy* const> copies, uint64_t deadline,
                               const std::function<uint64_t()>& now, unsigned long timeoutError) {
    unsigned long result = 0;
    for (IRunningCopy* copy : copies) {
        if (const unsigned long error = copy->RequestEnd()) {
            if (result == 0) result = error;
            continue;
        }
        // Ending only begins with the request; the file stays in use until the process is gone.
        const uint64_t current = now();
        const uint64_t left = current < deadline ? deadline - current : 0;
        const auto wait = static_cast<uint32_t>(std::min<uint64_t>(left, UINT32_MAX - 1));
        if (!copy->WaitForEnd(wait) && result == 0) result = timeoutError;
    }
    return result;
}

}  // namespace wsse
