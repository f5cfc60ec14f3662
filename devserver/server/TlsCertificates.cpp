/*
 * Makes a certificate authority and a server certificate signed by it, all in memory through
 * OpenSSL. Make creates two keys, lets NewCert fill in the common fields, then sets issuers, adds
 * extensions and signs. The authority has to be complete before the server certificate, whose
 * extensions are partly derived from it. The authority's private key is a local of Make and is
 * freed on return, so nothing more can be signed with it.
 */
#include "devserver/server/TlsCertificates.h"

#include <openssl/bio.h>
#include <openssl/bn.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509v3.h>

namespace devserver {

namespace {

// Takes the earliest error in this thread's OpenSSL queue and clears the rest, so that a later
// failure does not report a stale cause.
std::string OpensslError(const char* what) {
    std::string msg = what;
    unsigned long e = ERR_get_error();
    if (e) {
        char buf[256];
        ERR_error_string_n(e, buf, sizeof buf);
        msg += ": ";
        msg += buf;
    }
    ERR_clear_error();
    return msg;
}

std::unique_ptr<EVP_PKEY, PkeyFree> NewKey() {
    return std::unique_ptr<EVP_PKEY, PkeyFree>(EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-256"));
}

// `issuer` and `cert` go into the context because values such as "hash" and "keyid:always" are
// computed from their keys and extensions. For a self-signed certificate both are the same object.
bool AddExt(X509* cert, X509* issuer, int nid, const char* value) {
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
    if (!ext) return false;
    bool ok = X509_add_ext(cert, ext, -1) == 1;
    // X509_add_ext stores a copy, so this one is freed whether or not the add worked.
    X509_EXTENSION_free(ext);
    return ok;
}

// Leaves the issuer name, the extensions and the signature to Make. The key is only borrowed: the
// certificate takes its public part.
std::unique_ptr<X509, X509Free> NewCert(const char* commonName, EVP_PKEY* key) {
    std::unique_ptr<X509, X509Free> cert(X509_new());
    if (!cert) return nullptr;
    // Versions count from zero, so 2 means X.509 v3, the version that allows extensions.
    X509_set_version(cert.get(), 2);
    unsigned char serial[16];
    RAND_bytes(serial, sizeof serial);
    // Clearing the top bit keeps the 16 bytes below 2^127: a first byte of 0xC3 becomes 0x43.
    serial[0] &= 0x7f;  // positive
    BIGNUM* bn = BN_bin2bn(serial, sizeof serial, nullptr);
    BN_to_ASN1_INTEGER(bn, X509_get_serialNumber(cert.get()));
    BN_free(bn);
    // Starting an hour back lets a client whose clock runs slightly behind accept the certificate.
    X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert.get()), 30L * 24 * 3600);
    X509_set_pubkey(cert.get(), key);
    // This pointer belongs to the certificate, so entries added through it change the certificate
    // directly and it must not be freed.
    X509_NAME* name = X509_get_subject_name(cert.get());
    X509_NAME_add_entry_by_txt(name, "O", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>("Qorvote devserver"), -1, -1, 0);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>(commonName), -1, -1, 0);
    return cert;
}

std::string Pem(X509* cert) {
    BIO* bio = BIO_new(BIO_s_mem());
    PEM_write_bio_X509(bio, cert);
    char* data = nullptr;
    long n = BIO_get_mem_data(bio, &data);
    std::string out(data, size_t(n));
    BIO_free(bio);
    return out;
}

}  // namespace

engine::Result<TlsCertificates> TlsCertificates::Make() {
    TlsCertificates out;
    auto caKey = NewKey();
    auto serverKey = NewKey();
    if (!caKey || !serverKey) {
        return engine::Fail(OpensslError("key generation failed"));
    }
    auto ca = NewCert("Qorvote devserver CA", caKey.get());
    auto server = NewCert("127.0.0.1", serverKey.get());
    if (!ca || !server) {
        return engine::Fail(OpensslError("certificate allocation failed"));
    }
    X509_set_issuer_name(ca.get(), X509_get_subject_name(ca.get()));
    X509_set_issuer_name(server.get(), X509_get_subject_name(ca.get()));
    // The order matters. The authority's key identifier must exist before the server's authority
    // key identifier copies it, and each signature comes after its certificate's extensions
    // because it covers them. The chain stops at the first failure, whose error OpensslError then
    // reports.
    bool ok = AddExt(ca.get(), ca.get(), NID_basic_constraints, "critical,CA:TRUE,pathlen:0") &&
              AddExt(ca.get(), ca.get(), NID_key_usage, "critical,keyCertSign,cRLSign") &&
              AddExt(ca.get(), ca.get(), NID_subject_key_identifier, "hash") &&
              X509_sign(ca.get(), caKey.get(), EVP_sha256()) > 0 &&
              AddExt(server.get(), ca.get(), NID_basic_constraints, "critical,CA:FALSE") &&
              AddExt(server.get(), ca.get(), NID_key_usage, "critical,digitalSignature,keyEncipherment") &&
              AddExt(server.get(), ca.get(), NID_ext_key_usage, "serverAuth") &&
              AddExt(server.get(), ca.get(), NID_subject_alt_name, "IP:127.0.0.1,DNS:localhost") &&
              AddExt(server.get(), ca.get(), NID_subject_key_identifier, "hash") &&
              AddExt(server.get(), ca.get(), NID_authority_key_identifier, "keyid:always") &&
              X509_sign(server.get(), caKey.get(), EVP_sha256()) > 0;
    if (!ok) {
        return engine::Fail(OpensslError("certificate signing failed"));
    }
    out.caPem = Pem(ca.get());
    out.serverPem = Pem(server.get());
    out.serverCert = std::move(server);
    out.serverKey = std::move(serverKey);
    return out;
}

}  // namespace devserver
