#pragma once
#include <string>
#include <string_view>

namespace wsse {

// Hardware names as the overlay shows them: trademark marks and vendor words
// removed, spaces squeezed. The overlay line already says "CPU:" or "GPU:".
//   "AMD Ryzen 5 5600G with Radeon Graphics" -> "AMD Ryzen 5 5600G"
//   "Intel(R) UHD Graphics 630"              -> "UHD 630"
// A mark takes one directly following space with it, like every removed word,
// so "Intel(R) Core(TM) i7 CPU 920" reads "IntelCorei7 920".
std::wstring CleanCpuName(std::wstring_view name);
std::wstring CleanGpuName(std::wstring_view name);

// A PCI database device name as the overlay shows it: the product in its last
// brackets where there is one, else the whole name; marks removed, spaces
// squeezed, and no vendor words, since the device name carries none.
//   "GA102 [GeForce RTX 3080]"                    -> "GeForce RTX 3080"
//   "Alder Lake-P Integrated Graphics Controller" -> unchanged
std::wstring CleanPciDeviceName(std::wstring_view name);

// The three steps the cleaning is built from, exposed for the tests.
std::wstring TrimName(std::wstring_view name);                        // spaces and tabs at both ends
std::wstring RemoveWord(std::wstring_view name, std::wstring_view word);  // case-insensitive, also inside words
std::wstring SqueezeSpaces(std::wstring_view name);                   // runs of spaces become one, then trim

}  // namespace wsse
