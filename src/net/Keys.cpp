/*
 * Turns the public key of a certificate into a hex fingerprint and makes new RSA public keys, both
 * through OpenSSL. PEM text is parsed and handed on to the X509 route, so a certificate gives the
 * same fingerprint either way. A fingerprint that cannot be made comes back as an empty string,
 * while a failed key generation returns its reason in the result's error field.
 */
#include "net/Keys.h"

#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>

#include <memory>

namespace tx::netmodule {

namespace {

struct Pkey_Ctx_Free {
    void operator()(EVP_PKEY_CTX* c) const { EVP_PKEY_CTX_free(c); }
};
struct Pkey_Free {
    void operator()(EVP_PKEY* k) const { EVP_PKEY_free(k); }
};
struct Bio_Free {
    void operator()(BIO* b) const { BIO_free(b); }
};

// Takes the oldest queued OpenSSL error, then clears the rest, so that a later failure on this
// thread does not report a stale one.
std::string openssl_error(const char* what)
{
    std::string text = what;
    if (const unsigned long e = ERR_get_error()) {
        char buf[256];
        ERR_error_string_n(e, buf, sizeof buf);
        text += ": ";
        text += buf;
    }
    ERR_clear_error();
    return text;
}

} // namespace

std::string key_fingerprint_of_pem(const std::string& cert_pem)
{
    BIO* bio = BIO_new_mem_buf(cert_pem.data(), static_cast<int>(cert_pem.size()));
    if (!bio)
        return {};
    X509* cert = PEM_read_bio_X509(bio, nullptr, nullptr, nullptr);
    BIO_free(bio);
    if (!cert)
        return {};
    std::string out = key_fingerprint_of_x509(cert);
    X509_free(cert);
    return out;
}

std::string key_fingerprint_of_x509(const X509* cert)
{
    if (!cert)
        return {};
    std::string out;
    // A null pointer makes i2d_X509_PUBKEY allocate the buffer itself, hence the OPENSSL_free
    // below.
    unsigned char* der = nullptr;
    int len = i2d_X509_PUBKEY(X509_get_X509_PUBKEY(cert), &der);
    if (len > 0) {
        unsigned char md[EVP_MAX_MD_SIZE];
        unsigned int mdlen = 0;
        if (EVP_Digest(der, static_cast<size_t>(len), md, &mdlen, EVP_sha256(), nullptr)) {
            static const char* hex = "0123456789abcdef";
            // High four bits first: byte 0xa7 gives "a7", so the 32 bytes of a SHA-256 give 64
            // characters.
            for (unsigned i = 0; i < mdlen; ++i) {
                out += hex[md[i] >> 4];
                out += hex[md[i] & 15];
            }
        }
        OPENSSL_free(der);
    }
    return out;
}

// Only the public half leaves this function; the private key is freed with the pair on return.
net::GeneratedKey generate_rsa_public_key(int bits)
{
    net::GeneratedKey out;
    std::unique_ptr<EVP_PKEY_CTX, Pkey_Ctx_Free> ctx(EVP_PKEY_CTX_new_from_name(nullptr, "RSA", nullptr));
    if (!ctx || EVP_PKEY_keygen_init(ctx.get()) <= 0 || EVP_PKEY_CTX_set_rsa_keygen_bits(ctx.get(), bits) <= 0) {
        out.error = openssl_error("The RSA key generator could not be set up");
        return out;
    }
    EVP_PKEY* raw = nullptr;
    if (EVP_PKEY_generate(ctx.get(), &raw) <= 0 || !raw) {
        out.error = openssl_error("The RSA key pair could not be generated");
        return out;
    }
    std::unique_ptr<EVP_PKEY, Pkey_Free> key(raw);
    std::unique_ptr<BIO, Bio_Free> bio(BIO_new(BIO_s_mem()));
    if (!bio || PEM_write_bio_PUBKEY(bio.get(), key.get()) != 1) {
        out.error = openssl_error("The public key could not be written as PEM text");
        return out;
    }
    char* data = nullptr;
    // The text belongs to the BIO and has no terminator, so it is copied by length while the BIO
    // lives.
    const long len = BIO_get_mem_data(bio.get(), &data);
    if (len <= 0 || !data) {
        out.error = "The public key could not be written as PEM text";
        return out;
    }
    out.pem.assign(data, static_cast<std::size_t>(len));
    return out;
}

} // namespace tx::netmodule
