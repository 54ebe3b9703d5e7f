#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

namespace wsse {

constexpr int kHardwareNameCapacity = 256;

// What the overlay says about the machine; gathered once per full-screen run.
struct SystemInfo {
    wchar_t gpuName[kHardwareNameCapacity] = {};  // cleaned, or the "unknown" text
    wchar_t cpuName[kHardwareNameCapacity] = {};
    int32_t ramGb = 0;                           // 0 when unknown
};

// Installed memory in GB, rounded to the nearest with halves up.
int32_t RamGigabytes(uint64_t totalPhysicalBytes);

// Where the adapter's name comes from: the graphics driver's adapter
// description ("NVIDIA GeForce RTX 3080"), cleaned by the vendor word list, or
// the PCI database's device name ("GA102 [GeForce RTX 3080]"), which names no
// vendor and gives the product in brackets where it knows one.
enum class GpuNameSource { AdapterDescription, PciDeviceName };

// Fills info from what the platform reported: the raw processor and adapter
// names (empty when unreadable) and the total memory (none when unknown).
// Missing names become the current language's fallback texts, which are
// cleaned like real names.
void FillSystemInfo(SystemInfo& info, std::wstring_view rawCpuName, std::wstring_view rawGpuName,
                    std::optional<uint64_t> totalPhysicalBytes,
                    GpuNameSource gpuSource = GpuNameSource::AdapterDescription);

}  // namespace wsse
