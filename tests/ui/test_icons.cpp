/*
 * Renders the drawn icons to images and inspects their pixels. One test goes through three kinds
 * at three sizes, checking coverage and a clear corner, then compares the kinds with each other;
 * the other looks at the colours of a disabled icon.
 */
#include "ui/Icons.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPixmap>

namespace {

using tx::ui::Icon_Kind;

// How many pixels of the image are not transparent.
int drawn_pixels(const QImage& image)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += qAlpha(image.pixel(x, y)) > 0 ? 1 : 0;
    return n;
}

TEST(DrawnIcons, EachDrawsItsOwnPictureAtEverySize)
{
    std::vector<QImage> at_32;
    for (Icon_Kind k : {Icon_Kind::Information, Icon_Kind::Options, Icon_Kind::Close}) {
        const QIcon icon = tx::ui::drawn_icon(k);
        for (int size : {16, 32, 64}) {
            const QImage image = icon.pixmap(size, size).toImage();
            // A wrong size ends the test here, before the pixel checks, whose threshold depends on
            // it: at 16 the integer division gives 85, so at least 86 pixels must be drawn.
            ASSERT_EQ(image.size(), QSize(size, size));
            // The picture fills a good part of its square and leaves the corners free.
            EXPECT_GT(drawn_pixels(image), size * size / 3) << size;
            EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0) << size;
        }
        at_32.push_back(icon.pixmap(32, 32).toImage());
    }
    EXPECT_NE(at_32[0], at_32[1]);
    EXPECT_NE(at_32[0], at_32[2]);
    EXPECT_NE(at_32[1], at_32[2]);
}

TEST(DrawnIcons, DisabledIconsAreGrey)
{
    const QImage image =
        tx::ui::drawn_icon(Icon_Kind::Close).pixmap(QSize(32, 32), QIcon::Disabled).toImage();
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            const QRgb p = image.pixel(x, y);
            // Partly transparent pixels, such as soft edges, are not checked.
            if (qAlpha(p) == 255) {
                EXPECT_TRUE(qRed(p) == qGreen(p) && qGreen(p) == qBlue(p)) << x << "," << y;
            }
        }
}

} // namespace
