/*
 * Makes short-lived certificates and keys in memory for tests, as PEM text. Both public makers go
 * through build, which creates a fresh key, fills in the certificate and signs it with the
 * issuer's key or, without an issuer, with its own. An issuer is passed as a TestCert and read
 * back from its PEM, so a CA has to be made before the certificates it signs. Files appear only
 * when write is called.
 */
#include "TestCert.h"

#include "platform/Pinning.h"

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <fstream>
#include <memory>
#include <stdexcept>

namespace txtest {

namespace {

struct KeyFree { void operator()(EVP_PKEY* k) const { EVP_PKEY_free(k); } };
struct CertFree { void operator()(X509* c) const { X509_free(c); } };
using Key = std::unique_ptr<EVP_PKEY, KeyFree>;
using Cert = std::unique_ptr<X509, CertFree>;

// Turns a failed OpenSSL step into an exception, so a test stops at the cause.
void check(bool ok, const char* what)
{
    if (!ok)
        throw std::runtime_error(std::string("test certificate: ") + what);
}

std::string to_pem(X509* c)
{
    BIO* b = BIO_new(BIO_s_mem());
    PEM_write_bio_X509(b, c);
    char* data = nullptr;
    // data points into the BIO's own buffer, so the bytes are copied into s before the BIO is
    // freed.
    long n = BIO_get_mem_data(b, &data);
    std::string s(data, static_cast<size_t>(n));
    BIO_free(b);
    return s;
}

std::string to_pem(EVP_PKEY* k)
{
    BIO* b = BIO_new(BIO_s_mem());
    // No cipher and no password: the key is written unencrypted.
    PEM_write_bio_PrivateKey(b, k, nullptr, nullptr, 0, nullptr, nullptr);
    char* data = nullptr;
    long n = BIO_get_mem_data(b, &data);
    std::string s(data, static_cast<size_t>(n));
    BIO_free(b);
    return s;
}

Key key_from_pem(const std::string& pem)
{
    BIO* b = BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size()));
    Key k(PEM_read_bio_PrivateKey(b, nullptr, nullptr, nullptr));
    BIO_free(b);
    check(k != nullptr, "key does not read");
    return k;
}

Cert cert_from_pem(const std::string& pem)
{
    BIO* b = BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size()));
    Cert c(PEM_read_bio_X509(b, nullptr, nullptr, nullptr));
    BIO_free(b);
    check(c != nullptr, "certificate does not read");
    return c;
}

// Adds one extension given in OpenSSL's configuration syntax. The context supplies issuer and
// subject for values derived from them, such as "hash".
void add_ext(X509* cert, X509* issuer, int nid, const std::string& value)
{
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value.c_str());
    check(ext != nullptr, "extension");
    // Stores a copy at the end of the list, so ext is still ours to free.
    X509_add_ext(cert, ext, -1);
    X509_EXTENSION_free(ext);
}

TestCert build(const std::string& cn, const std::vector<std::string>& names, bool is_ca, const TestCert* issuer)
{
    Key key(EVP_EC_gen("P-256"));
    check(key != nullptr, "key generation");
    Cert cert(X509_new());
    // The field counts from zero: 2 means version 3, which extensions require.
    X509_set_version(cert.get(), 2);
    unsigned char serial[8];
    RAND_bytes(serial, sizeof serial);
    // With the top bit clear, the serial fits in eight bytes without an extra leading zero for the
    // sign.
    serial[0] &= 0x7f;
    BIGNUM* bn = BN_bin2bn(serial, sizeof serial, nullptr);
    BN_to_ASN1_INTEGER(bn, X509_get_serialNumber(cert.get()));
    BN_free(bn);
    // Valid from an hour ago, which tolerates small clock differences, until a day from now.
    X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert.get()), 24 * 3600);
    X509_set_pubkey(cert.get(), key.get());
    X509_NAME* name = X509_get_subject_name(cert.get());
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_UTF8, reinterpret_cast<const unsigned char*>(cn.c_str()), -1, -1, 0);

    // Declared outside the if because the raw signer pointers below borrow from them until signing
    // is done.
    Cert issuer_cert;
    Key issuer_key;
    X509* signer_cert = cert.get();
    EVP_PKEY* signer_key = key.get();
    if (issuer) {
        issuer_cert = cert_from_pem(issuer->cert_pem);
        issuer_key = key_from_pem(issuer->key_pem);
        signer_cert = issuer_cert.get();
        signer_key = issuer_key.get();
    }
    X509_set_issuer_name(cert.get(), X509_get_subject_name(signer_cert));

    if (is_ca) {
        add_ext(cert.get(), signer_cert, NID_basic_constraints, "critical,CA:TRUE");
        add_ext(cert.get(), signer_cert, NID_key_usage, "critical,keyCertSign,cRLSign");
    } else {
        add_ext(cert.get(), signer_cert, NID_basic_constraints, "critical,CA:FALSE");
        add_ext(cert.get(), signer_cert, NID_ext_key_usage, "serverAuth");
        std::string alt;
        for (const auto& n : names) {
            if (!alt.empty())
                alt += ",";
            bool ip = !n.empty() && n.find_first_not_of("0123456789.") == std::string::npos;
            alt += (ip ? "IP:" : "DNS:") + n;
        }
        if (!alt.empty())
            add_ext(cert.get(), signer_cert, NID_subject_alt_name, alt);
    }
    // Hashes the certificate's public key, so X509_set_pubkey must have run before.
    add_ext(cert.get(), signer_cert, NID_subject_key_identifier, "hash");
    // Signing comes last, as the signature covers all fields and extensions set above.
    check(X509_sign(cert.get(), signer_key, EVP_sha256()) > 0, "signing");

    TestCert out;
    out.cert_pem = to_pem(cert.get());
    out.key_pem = to_pem(key.get());
    return out;
}

} // namespace

// Fills cert_file and key_file: stem "server" gives server.crt and server.key. Each stream is a
// temporary, closed at the end of its statement.
void TestCert::write(const std::filesystem::path& dir, const std::string& stem)
{
    std::filesystem::create_directories(dir);
    cert_file = dir / (stem + ".crt");
    key_file = dir / (stem + ".key");
    std::ofstream(cert_file, std::ios::binary) << cert_pem;
    std::ofstream(key_file, std::ios::binary) << key_pem;
}

std::string TestCert::key_fingerprint() const
{
    return tx::http::key_fingerprint_of_pem(cert_pem);
}

TestCert make_test_ca(const std::string& common_name)
{
    // No issuer, so the CA signs itself.
    return build(common_name, {}, true, nullptr);
}

TestCert make_server_cert(const std::string& common_name, const std::vector<std::string>& names,
                          const TestCert* issuer)
{
    // A null issuer gives a self-signed server certificate.
    return build(common_name, names, false, issuer);
}

} // namespace txtest
