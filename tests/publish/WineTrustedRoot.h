#pragma once

#include <QSslCertificate>

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
// windows.h first: wincrypt.h needs its types.
#include <wincrypt.h>
#endif

namespace ardok::test {

// Under Wine, an authority of the tests' among the trusted roots of the current
// user in the tests' own Wine prefix, for as long as this object lives.
// Qt's Schannel backend hands the authorities a configuration adds to Windows
// as a PKCS #12 blob without a private key (PFXImportCertStore); Wine 8 parses
// that with GnuTLS's gnutls_pkcs12_simple_parse, which fails without a key
// ("The requested data were not available"), so under Wine such authorities
// never reach the chain and no certificate they signed verifies. Windows itself
// takes them, and adding a root there asks the user: there this does nothing.
class WineTrustedRoot {
public:
    explicit WineTrustedRoot(const QSslCertificate& authority) {
#ifdef _WIN32
        if (!UnderWine())
            return;
        store_ =
            CertOpenStore(CERT_STORE_PROV_SYSTEM_W, 0, 0, CERT_SYSTEM_STORE_CURRENT_USER, L"ROOT");
        const QByteArray der = authority.toDer();
        if (store_ != nullptr)
            CertAddEncodedCertificateToStore(
                store_, X509_ASN_ENCODING, reinterpret_cast<const BYTE*>(der.constData()),
                static_cast<DWORD>(der.size()), CERT_STORE_ADD_REPLACE_EXISTING, &added_);
        // Written through at once: Wine's chain engine reads the roots when it
        // is made, once a process (so a test run keeps to one authority).
        if (added_ != nullptr)
            CertControlStore(store_, 0, CERT_STORE_CTRL_COMMIT, nullptr);
#else
        (void)authority;
#endif
    }
    ~WineTrustedRoot() {
#ifdef _WIN32
        if (added_ != nullptr) {
            CertDeleteCertificateFromStore(added_); // frees the context too
            CertControlStore(store_, 0, CERT_STORE_CTRL_COMMIT, nullptr);
        }
        if (store_ != nullptr)
            CertCloseStore(store_, 0);
#endif
    }
    WineTrustedRoot(const WineTrustedRoot&) = delete;
    WineTrustedRoot& operator=(const WineTrustedRoot&) = delete;

#ifdef _WIN32
    static bool UnderWine() {
        const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
        return ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr;
    }

private:
    HCERTSTORE store_ = nullptr;
    PCCERT_CONTEXT added_ = nullptr;
#endif
};

} // namespace ardok::test
