// The device key upload against a test HTTPS device on 127.0.0.1.
#include "DevicePeer.h"
#include "devicefiles/UDeviceKey.h"
#include "devicefiles/UGenerateKeys.h"

#include "core/UComon.h"
#include "core/ULanguage.h"
#include "platform/Pinning.h"
#include "support/TempDir.h"
#include "support/TestServer.h"
#include "ui/MessageBox.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <nlohmann/json.hpp>
#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>

#include <gtest/gtest.h>

using namespace devicefiles;
using txtest::Reply;
using txtest::TestServer;

namespace {

// Ends with its line feed, so a prefix check with it also proves that no carriage return follows
// the head line.
const std::string kPemHead = "-----BEGIN PUBLIC KEY-----\n";

// The key in the PEM text, read back by OpenSSL: 2048-bit RSA, exponent 65537.
void expect_rsa_2048(const std::string& pem)
{
    // The BIO only points at the text of pem and makes no copy; once the key is parsed it can be
    // freed.
    BIO* bio = BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size()));
    EVP_PKEY* key = PEM_read_bio_PUBKEY(bio, nullptr, nullptr, nullptr);
    BIO_free(bio);
    // A fatal failure leaves only this helper, not the test that called it, so the caller goes on
    // with its next line.
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(EVP_PKEY_get_base_id(key), EVP_PKEY_RSA);
    EXPECT_EQ(EVP_PKEY_get_bits(key), 2048);
    // A null pointer makes OpenSSL allocate the number, which then has to be freed here.
    BIGNUM* e = nullptr;
    ASSERT_EQ(EVP_PKEY_get_bn_param(key, "e", &e), 1);
    EXPECT_EQ(BN_get_word(e), 65537u);
    BN_free(e);
    EVP_PKEY_free(key);
}

class KeyForm : public ::testing::Test {
protected:
    void SetUp() override
    {
        Reset_Globals();
        Init_Lang_Default();
        SW_Code = "CFK9H98";
        tx::ui::testing::clear();
        tx::ui::testing::set_never_block(true);
        txtest::device_cert().write(dir.path(), "device");
        TestServer::Config cfg;
        cfg.kind = TestServer::Kind::Tls;
        cfg.cert = &txtest::device_cert();
        server = std::make_unique<TestServer>(cfg);
        form = std::make_unique<TFGenerateKeys>();
        Device_Settings s;
        s.Port = std::to_string(server->port());
        // Device keys are kept in the test's own folder, so pins from one test cannot decide the
        // outcome of another.
        s.Keys_File = (dir / "device-keys").string();
        form->set_settings(s);
        // With D the upload goes ahead; with N it ends with ping_res 2, as the echo failure test
        // shows.
        script_pinger("D");
        form->ensure_built();
        form->E_Ip_Address->setText("127.0.0.1");
    }
    void TearDown() override
    {
        form.reset();
        server.reset();
        tx::ui::testing::clear();
        Reset_Globals();
    }
    void script_pinger(const std::string& script)
    {
        auto p = std::make_unique<txtest::Echo_Script>(script);
        // The form takes ownership, so the raw pointer is taken before the move and is good until
        // another pinger is set.
        pinger = p.get();
        form->set_pinger(std::move(p));
    }
    const std::vector<tx::ui::ShownMessage>& shown() { return tx::ui::testing::shown_messages(); }
    // Host and port in this form serve both as the expected Host header and as the name under
    // which the key is pinned.
    std::string address() const { return "127.0.0.1:" + std::to_string(server->port()); }

    txtest::TempDir dir;
    std::unique_ptr<TestServer> server;
    std::unique_ptr<TFGenerateKeys> form;
    txtest::Echo_Script* pinger = nullptr;
};

} // namespace

TEST(DeviceKey, GeneratedKeyIsAFreshRsa2048PublicKey)
{
    const Public_Key a = Generate_Public_Key();
    const Public_Key b = Generate_Public_Key();
    ASSERT_TRUE(a.ok()) << a.error;
    ASSERT_TRUE(b.ok()) << b.error;
    EXPECT_EQ(a.pem.rfind(kPemHead, 0), 0u);
    // The closing line is 24 characters and a line feed, hence 25; nothing may follow it.
    EXPECT_EQ(a.pem.substr(a.pem.size() - 25), "-----END PUBLIC KEY-----\n");
    EXPECT_EQ(a.pem.find('\r'), std::string::npos);
    EXPECT_EQ(a.pem.find("PRIVATE"), std::string::npos);
    EXPECT_NE(a.pem, b.pem);
    expect_rsa_2048(a.pem);
}

TEST(DeviceKey, BodyIsOneCompactObjectWithEscapedPem)
{
    // Inside the raw string \n is a backslash and an n, the JSON escape for the line feed; the
    // slash in MII/+x becomes \/ and the plus stays.
    EXPECT_EQ(Device_Key_Body("-----BEGIN PUBLIC KEY-----\nMII/+x\n-----END PUBLIC KEY-----\n"),
              R"({"ssh_public_key":"-----BEGIN PUBLIC KEY-----\nMII\/+x\n-----END PUBLIC KEY-----\n"})");
}

TEST_F(KeyForm, FixedFormWithItsCaptions)
{
    EXPECT_EQ(form->size(), QSize(326, 145));
    EXPECT_EQ(form->windowTitle(), "Generate Keys");
    EXPECT_EQ(form->L_SW_Desc->text(), "Generate Keys");
    // A second form is needed for the defaults, since SetUp has already changed the address of the
    // first.
    TFGenerateKeys fresh;
    fresh.ensure_built();
    EXPECT_EQ(fresh.E_Ip_Address->text(), "192.168.2.205");
    EXPECT_EQ(fresh.User, "dizad");
    EXPECT_EQ(fresh.Password, "dizad");
    form->show();
    EXPECT_TRUE(form->grab().save(QString::fromStdString(std::string(TX_BINARY_DIR) + "/generate_keys_form.png")));
}

TEST_F(KeyForm, UploadSendsThePublicKeyAndShowsIt)
{
    server->script("POST", "/api/configuration/user", {Reply::json("{}")});
    form->show();
    QTest::mouseClick(form->Btn_OK, Qt::LeftButton);
    // The second click proves that a new key is made per upload instead of the first being kept.
    QTest::mouseClick(form->Btn_OK, Qt::LeftButton);

    ASSERT_EQ(server->request_lines(),
              (std::vector<std::string>{"POST /api/configuration/user", "POST /api/configuration/user"}));
    std::string keys[2];
    for (int i = 0; i < 2; ++i) {
        const auto req = server->requests()[i];
        EXPECT_EQ(req.header("Authorization"), "Basic ZGl6YWQ6ZGl6YWQ=");
        EXPECT_EQ(req.header("Content-Type"), "application/json");
        EXPECT_EQ(req.header("Connection"), "keep-alive");
        EXPECT_EQ(req.header("Host"), address());
        // Every "/" travels as "\/" in the body.
        for (std::size_t at = req.body.find('/'); at != std::string::npos; at = req.body.find('/', at + 1))
            EXPECT_TRUE(at > 0 && req.body[at - 1] == '\\') << at;
        const auto doc = nlohmann::json::parse(req.body);
        ASSERT_TRUE(doc.is_object());
        EXPECT_EQ(doc.size(), 1u);
        keys[i] = doc.at("ssh_public_key").get<std::string>();
        EXPECT_EQ(keys[i].rfind(kPemHead, 0), 0u);
        expect_rsa_2048(keys[i]);
    }
    EXPECT_NE(keys[0], keys[1]);
    ASSERT_EQ(shown().size(), 2u);
    EXPECT_EQ(shown()[1].kind, tx::ui::MsgKind::Information);
    EXPECT_EQ(shown()[1].text.toStdString(), keys[1]);
    EXPECT_EQ(form->last_public_key(), keys[1]);
    EXPECT_TRUE(form->isVisible());
}

TEST_F(KeyForm, AddressOrEchoFailureSendsNothing)
{
    server->script("POST", "/api/configuration/user", {Reply::json("{}")});
    for (const char* typed : {"192.168.2.x5", "127.0.0", "127.0.0.1/evil", "300.0.0.1", ""}) {
        SCOPED_TRACE(typed);
        form->E_Ip_Address->setText(typed);
        form->Btn_OKClick();
    }
    // Each bad address is stopped before the ping: a letter, three parts, a path, a part above 255
    // and an empty text. It is checked now because script_pinger below replaces the object pinger
    // points to.
    EXPECT_TRUE(pinger->addresses.empty());
    form->E_Ip_Address->setText("127.0.0.1");
    script_pinger("N");
    form->Btn_OKClick();
    EXPECT_EQ(form->ping_res, 2);
    EXPECT_TRUE(shown().empty());
    EXPECT_TRUE(server->requests().empty());
}

TEST_F(KeyForm, RefusalsAndFailuresAreReportedWithoutTheKey)
{
    struct Row {
        Reply reply;
        const char* text;
    } rows[] = {
        {Reply::json("{}", 401), "The device refused the key: HTTP/1.1 401 Unauthorized"},
        {Reply::json("{}", 500), "The device refused the key: HTTP/1.1 500 Internal Server Error"},
        {[] { Reply r = Reply::json("{}"); r.mode = Reply::Mode::Drop; return r; }(),
         "The key could not be sent to the device: "},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.text);
        tx::ui::testing::clear();
        server->script("POST", "/api/configuration/user", {r.reply});
        form->Btn_OKClick();
        ASSERT_EQ(shown().size(), 1u);
        EXPECT_EQ(shown()[0].kind, tx::ui::MsgKind::Error);
        // Compares the beginning only, because the drop row ends with a reason that depends on the
        // transport.
        EXPECT_EQ(shown()[0].text.toStdString().rfind(r.text, 0), 0u) << shown()[0].text.toStdString();
        EXPECT_EQ(shown()[0].text.toStdString().find("BEGIN PUBLIC KEY"), std::string::npos);
        EXPECT_TRUE(form->last_public_key().empty());
    }
}

TEST_F(KeyForm, ChangedDeviceKeyIsRefusedBeforeAnyLoginTravels)
{
    server->script("POST", "/api/configuration/user", {Reply::json("{}")});
    // Opens the same file the form was given in SetUp, so the pin stored here is the one the form
    // compares with.
    tx::http::PinStore stored(dir / "device-keys");
    // A row of 64 times the letter a does not match the server's key, so the form sees a device
    // whose key has changed.
    ASSERT_TRUE(stored.trust(address(), std::string(64, 'a')));
    tx::ui::testing::set_next_answer(tx::ui::Answer::No);
    form->Btn_OKClick();
    EXPECT_TRUE(server->requests().empty());
    // First the question, answered No by the queued reply, then the error; the request list stays
    // empty because the refusal comes before anything is sent.
    ASSERT_EQ(shown().size(), 2u);
    EXPECT_EQ(shown()[0].kind, tx::ui::MsgKind::Confirmation);
    EXPECT_EQ(shown()[1].kind, tx::ui::MsgKind::Error);
    EXPECT_TRUE(form->last_public_key().empty());
}
