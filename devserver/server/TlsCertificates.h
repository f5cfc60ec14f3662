#pragma once
// A throw-away certificate authority and a server certificate for 127.0.0.1 and localhost, made in
// memory when the server starts.
//
// Contract: every call makes fresh keys (EC P-256) and certificates valid from an hour ago for 30
// days. The CA certificate is for the clients' trust store; the keys never leave memory.
#include <memory>
#include <string>

#include <openssl/evp.h>
#include <openssl/x509.h>

#include "engine/base/Result.h"

namespace devserver {

struct X509Free {
    void operator()(X509* x) const { X509_free(x); }
};
struct PkeyFree {
    void operator()(EVP_PKEY* k) const { EVP_PKEY_free(k); }
};

struct TlsCertificates {
    std::unique_ptr<X509, X509Free> serverCert;
    std::unique_ptr<EVP_PKEY, PkeyFree> serverKey;
    std::string caPem;      // the CA certificate, PEM
    std::string serverPem;  // the server certificate, PEM

    // A fresh CA and a server certificate for 127.0.0.1 and localhost signed by it.
    static engine::Result<TlsCertificates> Make();
};

}  // namespace devserver
