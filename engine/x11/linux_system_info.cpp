#include "engine/x11/linux_system_info.h"

#include <sys/sysinfo.h>

extern "C" {
#include <pci/pci.h>
}

#include <algorithm>
#include <csetjmp>
#include <cstdarg>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/text/utf8.h"
#include "engine/x11/proc_text.h"

namespace wsse {
namespace {

struct PciCleaner {
    void operator()(pci_access* access) const { pci_cleanup(access); }
};
using UniquePciAccess = std::unique_ptr<pci_access, PciCleaner>;

constexpr const char* kPciDevices = "/sys/bus/pci/devices";

// The first display controller on the PCI bus, by its sysfs folder's name
// (the bus address, so the order is the bus order); none without a bus to
// read (a container) or a display controller on it.
std::optional<PciDeviceIds> FirstDisplayController() {
    std::error_code error;
    std::vector<std::filesystem::path> devices;
    for (const auto& entry : std::filesystem::directory_iterator(kPciDevices, error)) devices.push_back(entry.path());
    std::sort(devices.begin(), devices.end());
    for (const std::filesystem::path& device : devices) {
        const std::optional<PciDeviceIds> ids =
            PciDeviceIdsFromSysfs(ReadWholeFile(device / "class"), ReadWholeFile(device / "vendor"),
                                  ReadWholeFile(device / "device"));
        if (ids && IsDisplayController(ids->classCode)) return ids;
    }
    return std::nullopt;
}

// libpci reports through callbacks. Warnings go unsaid; an error (a damaged
// name database) must not return into libpci, so it jumps back to the lookup,
// which then knows no name.
void Quiet(char*, ...) {}
thread_local std::jmp_buf* lookupFailure = nullptr;
[[noreturn]] void LeaveLookup(char*, ...) { std::longjmp(*lookupFailure, 1); }

}  // namespace

// Only the name database is read: the bus itself is never handed to libpci.
std::string PciDeviceName(uint16_t vendor, uint16_t device) {
    UniquePciAccess access(pci_alloc());
    if (!access) return {};
    access->warning = Quiet;
    access->debug = Quiet;
    access->error = LeaveLookup;
    std::jmp_buf failure;
    lookupFailure = &failure;
    char name[256] = {};
    const char* volatile found = nullptr;  // volatile: set between setjmp and a possible longjmp
    if (setjmp(failure) == 0) {
        found = pci_lookup_name(access.get(), name, sizeof name, PCI_LOOKUP_DEVICE | PCI_LOOKUP_NO_NUMBERS,
                                vendor, device);
    }
    lookupFailure = nullptr;
    return found ? found : "";
}

namespace {

std::string FirstDisplayAdapterName() {
    const std::optional<PciDeviceIds> ids = FirstDisplayController();
    return ids ? PciDeviceName(ids->vendor, ids->device) : std::string();
}

std::optional<uint64_t> TotalPhysicalMemory() {
    struct sysinfo memory{};
    if (sysinfo(&memory) != 0) return std::nullopt;
    return static_cast<uint64_t>(memory.totalram) * memory.mem_unit;
}

}  // namespace

void GatherSystemInfo(SystemInfo& info) {
    FillSystemInfo(info, Utf8ToWide(CpuModelName(ReadWholeFile("/proc/cpuinfo"))),
                   Utf8ToWide(FirstDisplayAdapterName()), TotalPhysicalMemory(), GpuNameSource::PciDeviceName);
}

bool ReadSystemTimes(CpuTimes& times) {
    const std::optional<CpuTimes> read = CpuTimesFromStat(ReadWholeFile("/proc/stat"));
    if (!read) return false;
    times = *read;
    return true;
}

}  // namespace wsse
