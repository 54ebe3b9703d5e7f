#include "engine/x11/linux_system_info.h"

#include <sys/sysinfo.h>
#include <unistd.h>

extern "C" {
#include <pci/pci.h>
}

#include <cstdarg>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include "engine/utf8.h"
#include "engine/x11/proc_text.h"

namespace wsse {
namespace {

std::string ReadWholeFile(const char* path) {
    std::ifstream file(path);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

struct PciCleaner {
    void operator()(pci_access* access) const { pci_cleanup(access); }
};
using UniquePciAccess = std::unique_ptr<pci_access, PciCleaner>;

// libpci reports through callbacks; a missing name is no error worth a word.
void Quiet(char*, ...) {}

constexpr unsigned kDisplayControllerClass = 0x03;
constexpr const char* kPciDevices = "/sys/bus/pci/devices";

// Empty when there is no bus to read (a container) or no display adapter on it.
std::string FirstDisplayAdapterName() {
    // libpci's default error callback ends the process, so only a readable bus is handed to it.
    if (access(kPciDevices, R_OK) != 0) return {};
    UniquePciAccess access(pci_alloc());
    if (!access) return {};
    access->method = PCI_ACCESS_SYS_BUS_PCI;
    access->warning = Quiet;
    access->debug = Quiet;
    pci_init(access.get());
    pci_scan_bus(access.get());
    for (pci_dev* device = access->devices; device; device = device->next) {
        pci_fill_info(device, PCI_FILL_IDENT | PCI_FILL_CLASS);
        if ((device->device_class >> 8) != kDisplayControllerClass) continue;
        char name[256] = {};
        const char* found = pci_lookup_name(access.get(), name, sizeof name, PCI_LOOKUP_VENDOR | PCI_LOOKUP_DEVICE,
                                            device->vendor_id, device->device_id);
        return found ? found : "";
    }
    return {};
}

std::optional<uint64_t> TotalPhysicalMemory() {
    struct sysinfo memory{};
    if (sysinfo(&memory) != 0) return std::nullopt;
    return static_cast<uint64_t>(memory.totalram) * memory.mem_unit;
}

}  // namespace

void GatherSystemInfo(SystemInfo& info) {
    FillSystemInfo(info, Utf8ToWide(CpuModelName(ReadWholeFile("/proc/cpuinfo"))),
                   Utf8ToWide(FirstDisplayAdapterName()), TotalPhysicalMemory());
}

bool ReadSystemTimes(CpuTimes& times) {
    const std::optional<CpuTimes> read = CpuTimesFromStat(ReadWholeFile("/proc/stat"));
    if (!read) return false;
    times = *read;
    return true;
}

}  // namespace wsse
