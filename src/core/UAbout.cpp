/*
 * Builds and runs the About dialog, whose widgets are created late: the constructor sets just the
 * name, title and window flags, and build() makes the labels, the logo and the button. Each show
 * passes through showEvent to FormShow, which fills the labels from the identity of the current
 * Product_Type. Clicks on the logo or the web address arrive through eventFilter and end in
 * Label4Click, which opens the product page.
 */
#include "core/UAbout.h"

#include "core/UComon.h"
#include "core/UProductIdentity.h"
#include "core/UVersionCheck.h"
#include "platform/Browser.h"
#include "ui/Look.h"
#include "ui/QtText.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>

namespace {

using tx::ui::qs;

// The maker's logo.
QPixmap maker_logo()
{
    QPixmap pm(81, 81);
    // A new pixmap holds undefined pixels, so it is cleared before painting; the corners outside
    // the rounded square stay transparent.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(0, 70, 140));
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(QRectF(2, 2, 77, 77), 12, 12);
    p.setPen(Qt::white);
    QFont f = tx::ui::form_font();
    f.setPixelSize(30);
    f.setBold(true);
    p.setFont(f);
    p.drawText(QRectF(0, 0, 81, 81), Qt::AlignCenter, QStringLiteral("TX"));
    return pm;
}

// The label belongs to its parent, which deletes it. The default width of 120 takes a caption at
// 104 up to 224, where the value labels begin.
QLabel* make_label(QWidget* parent, const char* name, const QString& text, int left, int top, int width = 120)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setGeometry(left, top, width, 16);
    return l;
}

} // namespace

TFAbout* FAbout = nullptr;

// The length and the first four characters are checked, the last three are taken as they are:
// "CFK9A12" gives "UMK9A12", while "CFK9A1" gives an empty text.
std::string Manual_Code(const std::string& sw_code)
{
    if (sw_code.size() != 7 || sw_code.compare(0, 4, "CFK9") != 0)
        return {};
    return "UMK9" + sw_code.substr(4);
}

TFAbout::TFAbout(QWidget* parent) : tx::ui::Form(Deferred{}, parent, 0, 0)
{
    setObjectName("FAbout");
    setWindowTitle(QStringLiteral("About"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
}

void TFAbout::build()
{
    tx::ui::apply_look(this);
    const QFont f = tx::ui::form_font();

    Image2 = new QLabel(this);
    Image2->setObjectName("Image2");
    Image2->setGeometry(8, 8, 81, 81);
    Image2->setScaledContents(true);
    Image2->setPixmap(maker_logo());
    Image2->setCursor(Qt::PointingHandCursor);
    // QLabel has no clicked signal, so the dialog watches the mouse events of the logo, and of the
    // address below, itself.
    Image2->installEventFilter(this);

    QFont bold = f;
    bold.setBold(true);
    Label1 = make_label(this, "Label1", QStringLiteral("Software Pallix "), 104, 8, 300);
    Label1->setFont(bold);
    Label2 = make_label(this, "Label2", QString(), 104, 26, 315);
    Label6 = make_label(this, "Label6", QStringLiteral("Software Code : "), 104, 48);
    Label9 = make_label(this, "Label9", QString(), 224, 48, 190);
    Label3 = make_label(this, "Label3", QStringLiteral("Version :"), 104, 66);
    Label10 = make_label(this, "Label10", QString(), 224, 66, 190);
    Label8 = make_label(this, "Label8", QStringLiteral("Document Code :"), 104, 84);
    Label12 = make_label(this, "Label12", QString(), 224, 84, 190);

    Label4 = make_label(this, "Label4", qs(tx::version::maker_web_server()), 8, 118, 220);
    QFont link = f;
    link.setUnderline(true);
    Label4->setFont(link);
    Label4->setStyleSheet(QStringLiteral("color: blue;"));
    Label4->setCursor(Qt::PointingHandCursor);
    Label4->installEventFilter(this);

    LbButton1 = new QPushButton(QStringLiteral("OK"), this);
    LbButton1->setObjectName("LbButton1");
    LbButton1->setGeometry(325, 110, 90, 30);
    connect(LbButton1, &QPushButton::clicked, this, &QDialog::accept);

    setFixedSize(425, 148);
}

// The labels are filled before the base class handles the event, so a product type changed since
// the last show is picked up.
void TFAbout::showEvent(QShowEvent* event)
{
    FormShow();
    QDialog::showEvent(event);
}

bool TFAbout::eventFilter(QObject* watched, QEvent* event)
{
    // Acts on the release of the left button and consumes that event; everything else goes on to
    // the base class.
    if ((watched == Image2 || watched == Label4) && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        Label4Click();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TFAbout::FormShow()
{
    // Must come first: the label pointers used below are null until build() has run.
    ensure_built();
    const Product_Identity id = Identity_Of(Product_Type);
    Label2->setText(qs(id.desc));
    Label9->setText(qs(id.code));
    Label10->setText(qs(id.conf_version));
    Label12->setText(qs(Manual_Code(id.code)));
    Label4->setText(qs(tx::version::maker_web_server()));
    setFixedSize(425, 148);
}

void TFAbout::Label4Click()
{
    const std::string code = Identity_Of(Product_Type).code;
    if (code.empty())
        return; // no identity, no product page
    tx::url_opener().open(tx::version::product_page_url(tx::version::maker_web_server(), code));
}
