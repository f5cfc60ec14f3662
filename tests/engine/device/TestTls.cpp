/*
 * Creates a self-signed CA with OpenSSL and uses it to sign server certificates, each with a fresh
 * P-256 key. The constructor keeps the CA's key and certificate in memory and writes only the
 * certificate to disk; Issue signs with them and writes a certificate and key pair as PEM. The
 * helpers return raw OpenSSL objects that their caller must free.
 */
#include "TestTls.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <cstdio>
#include <stdexcept>

namespace devicetest {

namespace {

EVP_PKEY* NewKey() {
    EVP_PKEY* key = EVP_EC_gen("P-256");
    if (!key) throw std::runtime_error("key generation failed");
    return key;
}

// The context lets a value refer to the certificates: "hash" is computed from the subject's public
// key, so that key must be set beforehand. X509_add_ext stores a copy, which is why ext is freed
// here.
void AddExtension(X509* cert, X509* issuer, int nid, const std::string& value) {
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value.c_str());
    if (!ext) throw std::runtime_error("bad certificate extension " + value);
    X509_add_ext(cert, ext, -1);
    X509_EXTENSION_free(ext);
}

// A null issuer makes the certificate self-signed: it takes its own name as issuer and is signed
// with its own key. Pass issuer and issuerKey together or not at all.
X509* NewCert(EVP_PKEY* key, const std::string& commonName, X509* issuer, EVP_PKEY* issuerKey,
              bool isCa, const std::string& subjectAltName) {
    static long serial = 1;
    X509* cert = X509_new();
    // The version field counts from zero, so 2 means X.509 v3, which extensions require.
    X509_set_version(cert, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert), serial++);
    // Valid from an hour ago until a day from now.
    X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert), 24 * 3600);
    X509_set_pubkey(cert, key);
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>(commonName.c_str()), -1, -1, 0);
    X509_set_issuer_name(cert, issuer ? X509_get_subject_name(issuer) : name);
    X509* signer = issuer ? issuer : cert;
    AddExtension(cert, signer, NID_basic_constraints, isCa ? "critical,CA:TRUE" : "critical,CA:FALSE");
    AddExtension(cert, signer, NID_key_usage,
                 isCa ? "critical,keyCertSign,cRLSign" : "critical,digitalSignature,keyEncipherment");
    AddExtension(cert, signer, NID_subject_key_identifier, "hash");
    // Clients match the host against subjectAltName, so server certificates need it; for a CA the
    // argument is ignored.
    if (!isCa) {
        AddExtension(cert, signer, NID_ext_key_usage, "serverAuth");
        AddExtension(cert, signer, NID_subject_alt_name, subjectAltName);
    }
    // Signing comes last because the signature covers all the fields and extensions set above.
    if (!X509_sign(cert, issuerKey ? issuerKey : key, EVP_sha256()))
        throw std::runtime_error("certificate signing failed");
    return cert;
}

void WriteCert(const std::filesystem::path& file, X509* cert) {
    FILE* f = std::fopen(file.c_str(), "wb");
    PEM_write_X509(f, cert);
    std::fclose(f);
}

void WriteKey(const std::filesystem::path& file, EVP_PKEY* key) {
    FILE* f = std::fopen(file.c_str(), "wb");
    PEM_write_PrivateKey(f, key, nullptr, nullptr, 0, nullptr, nullptr);
    std::fclose(f);
}

}  // namespace

TestCa::TestCa(const std::filesystem::path& folder, const std::string& name) : folder_(folder) {
    std::filesystem::create_directories(folder);
    EVP_PKEY* key = NewKey();
    X509* cert = NewCert(key, name + " test CA", nullptr, nullptr, true, {});
    key_ = key;
    cert_ = cert;
    caFile_ = folder / (name + "-ca.pem");
    WriteCert(caFile_, cert);
}

TestCa::~TestCa() {
    X509_free(static_cast<X509*>(cert_));
    EVP_PKEY_free(static_cast<EVP_PKEY*>(key_));
}

// The returned pair holds paths only, so the OpenSSL objects can be freed once written. Issuing
// the same name again overwrites both files.
PemPair TestCa::Issue(const std::string& name, const std::string& subjectAltName) const {
    EVP_PKEY* key = NewKey();
    X509* cert = NewCert(key, name, static_cast<X509*>(cert_), static_cast<EVP_PKEY*>(key_), false,
                         subjectAltName);
    PemPair pair{folder_ / (name + "-cert.pem"), folder_ / (name + "-key.pem")};
    WriteCert(pair.cert, cert);
    WriteKey(pair.key, key);
    X509_free(cert);
    EVP_PKEY_free(key);
    return pair;
}

}  // namespace devicetest
