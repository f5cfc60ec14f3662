#pragma once
// Certificates made at run time for the loopback HTTPS servers of the tests: a CA of our own and
// server certificates it signs, written as PEM files into a folder.
#include <filesystem>
#include <string>

namespace devicetest {

struct PemPair {
    std::filesystem::path cert;
    std::filesystem::path key;
};

class TestCa {
public:
    // A new CA (key and self-signed certificate) under folder/<name>-ca.pem.
    TestCa(const std::filesystem::path& folder, const std::string& name);
    ~TestCa();
    TestCa(const TestCa&) = delete;
    TestCa& operator=(const TestCa&) = delete;

    const std::filesystem::path& CertFile() const { return caFile_; }
    // A server certificate for the given subjectAltName ("IP:127.0.0.1,DNS:localhost").
    PemPair Issue(const std::string& name, const std::string& subjectAltName) const;

private:
    std::filesystem::path folder_;
    std::filesystem::path caFile_;
    void* key_ = nullptr;   // EVP_PKEY
    void* cert_ = nullptr;  // X509
};

}  // namespace devicetest
