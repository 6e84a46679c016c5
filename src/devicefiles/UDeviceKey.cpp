#include "devicefiles/UDeviceKey.h"

#include "platform/Json.h"

#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>

#include <memory>

namespace devicefiles {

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

Public_Key Generate_Public_Key()
{
    Public_Key out;
    std::unique_ptr<EVP_PKEY_CTX, Pkey_Ctx_Free> ctx(EVP_PKEY_CTX_new_from_name(nullptr, "RSA", nullptr));
    if (!ctx || EVP_PKEY_keygen_init(ctx.get()) <= 0 || EVP_PKEY_CTX_set_rsa_keygen_bits(ctx.get(), 2048) <= 0) {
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
    const long len = BIO_get_mem_data(bio.get(), &data);
    if (len <= 0 || !data) {
        out.error = "The public key could not be written as PEM text";
        return out;
    }
    out.pem.assign(data, static_cast<std::size_t>(len));
    return out;
}

std::string Device_Key_Body(const std::string& pem)
{
    tx::json::Value body = tx::json::Value::object();
    body.add("ssh_public_key", tx::json::Value::string(pem));
    return tx::json::to_compact(body);
}

Login_Outcome Send_Device_Key(tx::http::Client& client, const std::string& address, const Device_Settings& s,
                              const tx::http::Login& login, const std::string& pem)
{
    return Post_Device_Json(client, address, s, "/api/configuration/user", login, Device_Key_Body(pem));
}

} // namespace devicefiles
