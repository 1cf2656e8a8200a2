/*
 * Checks that StretchedImage draws a small pixmap stretched to fill its whole box, and that the
 * pixmap keeps its own colours when the parent window is disabled.
 */
#include "windows/StretchedImage.h"

#include <QImage>
#include <QPixmap>
#include <gtest/gtest.h>

TEST(StretchedImage, KeepsItsColoursWhileDisabledAndFillsItsBox)
{
    QWidget window;
    StretchedImage box(&window);
    box.setGeometry(0, 0, 40, 20);
    QImage red(10, 5, QImage::Format_RGB32);
    red.fill(qRgb(220, 20, 30));
    box.setPixmap(QPixmap::fromImage(red));
    window.setEnabled(false);
    const QImage shown = box.grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(shown.size(), QSize(40, 20));
    // Opposite corners of the 40x20 grab both show the 10x5 red, so the image covers the box.
    EXPECT_EQ(shown.pixel(0, 0), qRgb(220, 20, 30));
    EXPECT_EQ(shown.pixel(39, 19), qRgb(220, 20, 30));
}
