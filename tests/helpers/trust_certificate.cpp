// Adds a DER certificate to the machine's trusted root store of the current wine prefix, or
// takes it out again:   trust_certificate add|remove <file.der>
#include <windows.h>
#include <wincrypt.h>

#include <cwchar>
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/win32/system/handle.h"

namespace {

// Reads a whole DER file into memory and adds it to the machine's root store or deletes the
// matching entry there, with the two traits structs telling wsse::Unique which value means no
// handle and how to release one.
struct CertStoreTraits {
    using Handle = HCERTSTORE;
    static HCERTSTORE Invalid() { return nullptr; }
    static void Close(HCERTSTORE h) { CertCloseStore(h, 0); }
};
struct CertContextTraits {
    using Handle = PCCERT_CONTEXT;
    static PCCERT_CONTEXT Invalid() { return nullptr; }
    static void Close(PCCERT_CONTEXT h) { CertFreeCertificateContext(h); }
};

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 3) return 2;
    std::ifstream file(argv[2], std::ios::binary);
    std::vector<BYTE> der((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // A file that can't be opened also reads as zero bytes, so it ends here too.
    if (der.empty()) return 1;
    wsse::Unique<CertStoreTraits> store(
        CertOpenStore(CERT_STORE_PROV_SYSTEM_W, 0, 0, CERT_SYSTEM_STORE_LOCAL_MACHINE, L"Root"));
    if (!store) return 1;
    bool ok = false;
    if (std::wcscmp(argv[1], L"add") == 0) {
        // Replacing lets a repeated add of the same certificate succeed instead of failing as a
        // duplicate.
        ok = CertAddEncodedCertificateToStore(store.Get(), X509_ASN_ENCODING, der.data(),
                                              static_cast<DWORD>(der.size()), CERT_STORE_ADD_REPLACE_EXISTING, nullptr);
    } else if (wsse::Unique<CertContextTraits> wanted{
                   CertCreateCertificateContext(X509_ASN_ENCODING, der.data(), static_cast<DWORD>(der.size()))}) {
        // Deleting from the store also frees the context found.
        PCCERT_CONTEXT found =
            CertFindCertificateInStore(store.Get(), X509_ASN_ENCODING, 0, CERT_FIND_EXISTING, wanted.Get(), nullptr);
        // When the certificate isn't in the store, found is null and ok stays false, so removing
        // it twice gives 0, then 1.
        ok = found && CertDeleteCertificateFromStore(found);
    }
    return ok ? 0 : 1;
}
