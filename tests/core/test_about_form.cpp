/*
 * Tests the about form's captions, its OK button and the product page its address and logo open.
 * The fixture puts a test server name into the environment and replaces the URL opener with one
 * that records, so no browser starts. Each test sets Product_Type, on which the texts and the page
 * depend, and then looks at the form or clicks on it.
 */
#include "core/UAbout.h"
#include "core/UComon.h"
#include "platform/Browser.h"

#include "support/EnvGuard.h"
#include "support/RecordingOpener.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Product_Type is a global, so it is saved before the reset and put back afterwards; otherwise the
// last type tested would carry over into other tests.
class AboutForm : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved_type_ = Product_Type;
        Reset_Globals();
        maker_.emplace("TESSRIX_MAKER_WEB_SERVER", "maker.test");
        tx::set_url_opener(std::make_unique<txtest::RecordingOpener>(opened_, false)); // failing: not reported
    }
    void TearDown() override
    {
        // The recording opener writes into opened_, a member of this fixture, so it has to be gone
        // before the fixture is destroyed.
        tx::set_url_opener(nullptr);
        maker_.reset();
        Product_Type = saved_type_;
        Reset_Globals();
    }
    std::optional<txtest::EnvGuard> maker_;
    std::vector<std::string> opened_;
    int saved_type_ = 0;
};

TEST_F(AboutForm, CaptionsOfTheProductType)
{
    struct Row {
        int type;
        const char* desc;
        const char* code;
        const char* version;
        const char* manual;
    } rows[] = {
        {300, "Programmable unit", "CFK9H98", "1.000", "UMK9H98"},
        {7, "Modbus TCP Slave / MQTT Broker - Converter", "CFK9C07", "1.001", "UMK9C07"},
        {103, "Modbus TCP Master / HTTP/REST Server - Converter", "CFK9G10", "1.001", "UMK9G10"},
        {0, "MQTT Broker", "CFK9C00", "1.000", "UMK9C00"},
    };
    // One form serves all rows, so the captions must be brought up to date at each show(), not
    // just when the form is built.
    TFAbout form;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.type);
        Product_Type = r.type;
        form.show();
        EXPECT_EQ(form.Label2->text().toStdString(), r.desc);
        EXPECT_EQ(form.Label9->text().toStdString(), r.code);
        EXPECT_EQ(form.Label10->text().toStdString(), r.version);
        EXPECT_EQ(form.Label12->text().toStdString(), r.manual);
        EXPECT_EQ(form.size(), QSize(425, 148));
        // OK has to hide the form as well as accept it, so that the show() of the next row is a
        // real one.
        form.LbButton1->click();
        EXPECT_EQ(form.result(), QDialog::Accepted);
        EXPECT_TRUE(form.isHidden());
    }
}

TEST_F(AboutForm, FixedCaptionsStayEnglish)
{
    // Every language text becomes the same foreign word, so a caption taken from the table would
    // fail the comparisons below.
    Lang_Texts.assign(3300, "Testo");
    TFAbout form;
    form.show();
    EXPECT_EQ(form.Label1->text().toStdString(), "Software Pallix ");
    EXPECT_EQ(form.Label6->text().toStdString(), "Software Code : ");
    EXPECT_EQ(form.Label3->text().toStdString(), "Version :");
    EXPECT_EQ(form.Label8->text().toStdString(), "Document Code :");
    EXPECT_EQ(form.LbButton1->text().toStdString(), "OK");
    EXPECT_EQ(form.Label4->text().toStdString(), "maker.test");
}

TEST_F(AboutForm, LogoAndAddressOpenTheProductPage)
{
    TFAbout form;
    // The address and the logo are clicked once each and must open the same page, hence the page
    // twice in the expected list. Clearing opened_ lets each type be judged on its own.
    for (auto [type, query] : {std::pair{300, "frompg=CFK9H98"}, std::pair{131, "frompg=CFK9G69"}}) {
        Product_Type = type;
        opened_.clear();
        form.show();
        QTest::mouseClick(form.Label4, Qt::LeftButton);
        QTest::mouseClick(form.Image2, Qt::LeftButton);
        const std::string page = std::string("http://maker.test/HOME/default.asp?") + query;
        EXPECT_EQ(opened_, (std::vector<std::string>{page, page}));
        form.hide();
    }
    // A build without an identity opens nothing.
    Product_Type = 99;
    opened_.clear();
    // The handler is called directly because the form was hidden at the end of the loop.
    form.Label4Click();
    EXPECT_TRUE(opened_.empty());
}

// The leading CFK becomes UMK and the rest stays: CFK9G51 gives UMK9G51.
TEST(ManualCode, FromTheConfiguratorCode)
{
    EXPECT_EQ(Manual_Code("CFK9H98"), "UMK9H98");
    EXPECT_EQ(Manual_Code("CFK9G51"), "UMK9G51");
    EXPECT_EQ(Manual_Code(""), "");
    EXPECT_EQ(Manual_Code("XYZ9H98"), "");
}

} // namespace
