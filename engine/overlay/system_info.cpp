/*
 * Prepares the machine's names and memory size for the overlay: raw names get a fallback text when
 * empty, are cleaned, and are copied into the fixed buffers of SystemInfo.
 */
#include "engine/overlay/system_info.h"

#include "engine/overlay/name_cleaning.h"
#include "engine/text/text_format.h"
#include "engine/text/ui_text.h"

namespace wsse {

int32_t RamGigabytes(uint64_t totalPhysicalBytes) {
    constexpr uint64_t kHalfGigabyte = 0x20000000;
    // Shifting by 30 divides by 2^30 and drops the fraction, so half is added first: 7.9 becomes
    // 8.4 and then 8.
    return static_cast<int32_t>((totalPhysicalBytes + kHalfGigabyte) >> 30);
}

void FillSystemInfo(SystemInfo& info, std::wstring_view rawCpuName, std::wstring_view rawGpuName,
                    std::optional<uint64_t> totalPhysicalBytes, GpuNameSource gpuSource) {
    std::wstring cpu = TrimName(rawCpuName);
    if (cpu.empty()) cpu = GetUiText(UnknownCpu);
    // The cut comes before cleaning, so removed words still count towards the 255 characters.
    std::wstring_view gpu = rawGpuName.substr(0, kHardwareNameCapacity - 1);
    if (gpu.empty()) gpu = GetUiText(UnknownGpu);
    CopyText(info.cpuName, kHardwareNameCapacity, CleanCpuName(cpu));
    CopyText(info.gpuName, kHardwareNameCapacity,
             gpuSource == GpuNameSource::PciDeviceName ? CleanPciDeviceName(gpu) : CleanGpuName(gpu));
    info.ramGb = totalPhysicalBytes ? RamGigabytes(*totalPhysicalBytes) : 0;
}

}  // namespace wsse
