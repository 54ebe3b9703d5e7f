/*
 * Asks Windows for the processor name, the first graphics adapter, the memory size and the
 * processor times. GatherSystemInfo passes three independent reads to FillSystemInfo; a failed one
 * yields an empty string or no value and does not stop the others. SampleCpuUsage feeds
 * ReadSystemTimes into a sampler the caller owns and keeps between calls.
 */
#include "engine/win32/overlay/system_info_reader.h"

#include <windows.h>
#include <dxgi.h>

#include <optional>
#include <string>

#include "engine/win32/system/handle.h"
#include "engine/win32/system/system_library.h"

namespace wsse {

namespace {

template <class Interface>
struct ComTraits {
    using Handle = Interface*;
    static Interface* Invalid() { return nullptr; }
    // Gives back the one reference the wrapper owns; the interface frees itself when its last
    // reference goes.
    static void Close(Interface* p) { p->Release(); }
};
template <class Interface>
using UniqueCom = Unique<ComTraits<Interface>>;

struct DxgiFunctions {
    decltype(&::CreateDXGIFactory) createFactory;
};

const DxgiFunctions* Dxgi() {
    return LoadSystemFunctions<DxgiFunctions>(
        L"dxgi.dll", [](SystemModule& m, DxgiFunctions& f) { m.Find(f.createFactory, "CreateDXGIFactory"); });
}

// Empty when there is no adapter to ask (the overlay then names none).
std::wstring FirstAdapterDescription() {
    const DxgiFunctions* dxgi = Dxgi();
    IDXGIFactory* rawFactory = nullptr;
    if (!dxgi || FAILED(dxgi->createFactory(__uuidof(IDXGIFactory), reinterpret_cast<void**>(&rawFactory)))) return {};
    // Wrapped only after success, so an early return has nothing to release. The adapter is
    // declared later and therefore released before its factory.
    UniqueCom<IDXGIFactory> factory(rawFactory);
    IDXGIAdapter* rawAdapter = nullptr;
    if (FAILED(factory.Get()->EnumAdapters(0, &rawAdapter))) return {};
    UniqueCom<IDXGIAdapter> adapter(rawAdapter);
    DXGI_ADAPTER_DESC description{};
    if (FAILED(adapter.Get()->GetDesc(&description))) return {};
    description.Description[std::size(description.Description) - 1] = L'\0';
    return description.Description;
}

std::wstring ProcessorName() {
    HKEY raw = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"HARDWARE\\DESCRIPTION\\System\\CentralProcessor\\0", 0, KEY_READ,
                      &raw) != ERROR_SUCCESS)
        return {};
    UniqueKey key(raw);
    wchar_t name[kHardwareNameCapacity] = {};
    DWORD bytes = sizeof name - sizeof(wchar_t);  // room for the terminator whatever the value holds
    // A value too long for the buffer makes the query fail, which gives an empty name rather than
    // a cut one.
    if (RegQueryValueExW(key.Get(), L"ProcessorNameString", nullptr, nullptr, reinterpret_cast<BYTE*>(name),
                         &bytes) != ERROR_SUCCESS)
        return {};
    return name;
}

std::optional<uint64_t> TotalPhysicalMemory() {
    MEMORYSTATUSEX status{};
    // The call fails unless the structure states its own size first.
    status.dwLength = sizeof status;
    if (!GlobalMemoryStatusEx(&status)) return std::nullopt;
    return status.ullTotalPhys;
}

// The high half is widened before the shift, or its bits would be lost: high 1 and low 5 give
// 4294967301.
uint64_t Ticks(const FILETIME& time) { return uint64_t{time.dwHighDateTime} << 32 | time.dwLowDateTime; }

}  // namespace

void GatherSystemInfo(SystemInfo& info) {
    FillSystemInfo(info, ProcessorName(), FirstAdapterDescription(), TotalPhysicalMemory());
}

bool ReadSystemTimes(CpuTimes& times) {
    FILETIME idle{}, kernel{}, user{};
    if (!GetSystemTimes(&idle, &kernel, &user)) return false;
    // Windows counts idle time within kernel time, so the three figures must not simply be added
    // up. On failure times is left untouched.
    times = {Ticks(idle), Ticks(kernel), Ticks(user)};
    return true;
}

double SampleCpuUsage(CpuUsageSampler& sampler) {
    CpuTimes now;
    if (ReadSystemTimes(now)) sampler.Sample(now);
    return sampler.Percent();
}

}  // namespace wsse
