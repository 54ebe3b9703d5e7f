#pragma once
#include <windows.h>

#include <optional>

// The system DLLs that are not KnownDLLs (version, winhttp, dxgi, pdh, msimg32,
// winmm, gdiplus). Windows would look for such a DLL in the program's own folder
// first, where a planted copy would run with the rights of whoever starts the
// program, the elevated installer among them. So the module imports none of
// them: each is loaded from the system folder only, on first use, into a table
// of the functions its one user needs. A table is null when its DLL or one of
// its functions cannot be had; the feature then fails as on any other error.
namespace wsse {

// One system DLL, loaded from the system folder only. It is never freed: it
// stays for the rest of the process, as an imported DLL would.
class SystemModule {
public:
    explicit SystemModule(const wchar_t* name) : module_(LoadLibraryExW(name, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32)) {}

    // Finds one function; once one is missing, the module counts as incomplete.
    template <class Function>
    SystemModule& Find(Function& function, const char* name) {
        FARPROC found = module_ ? GetProcAddress(module_, name) : nullptr;
        function = reinterpret_cast<Function>(reinterpret_cast<void*>(found));
        complete_ = complete_ && found != nullptr;
        return *this;
    }
    bool Complete() const { return module_ && complete_; }

private:
    HMODULE module_;
    bool complete_ = true;
};

// The table of functions that fill finds in dll, loaded once per process (each
// caller's fill is its own lambda, so each table has its own once); null when
// the table is incomplete.
template <class Table, class Fill>
const Table* LoadSystemFunctions(const wchar_t* dll, Fill fill) {
    static const std::optional<Table> table = [&]() -> std::optional<Table> {
        Table functions{};
        SystemModule module(dll);
        fill(module, functions);
        if (!module.Complete()) return std::nullopt;
        return functions;
    }();
    return table ? &*table : nullptr;
}

// Makes every later load of a DLL by name, by this process and by the system
// DLLs it uses, look in the system folder only. Called first thing at start.
inline void LoadLibrariesFromSystemFolderOnly() { SetDefaultDllDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32); }

}  // namespace wsse
