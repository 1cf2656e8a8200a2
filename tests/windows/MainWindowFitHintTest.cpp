/*
 * Opens two solid green JPEGs, one small and one large, through the scripted open dialog, and
 * checks that the hint line shows the "signature does not fit" text for the small picture only.
 */
#include "MainWindowFixture.h"

using MainWindowFitHint = MainWindowFixture;

TEST_F(MainWindowFitHint, OpeningAPictureTheSignatureDoesNotFitSaysSoOnTheHintLine)
{
    makeShown();
    const QString cut = QStringLiteral("La firma non si vede per intero su questa immagine");
    struct Case
    {
        QSize size;
        bool cut;
    };
    for (const Case &c : {Case{QSize(100, 80), true}, Case{QSize(1200, 900), false}}) {
        SCOPED_TRACE(c.size.width());
        QImage picture(c.size, QImage::Format_RGB32);
        picture.fill(Qt::darkGreen);
        const QString path = dir.filePath(QStringLiteral("p%1.jpg").arg(c.size.width()));
        ASSERT_TRUE(picture.save(path, "JPEG"));
        dialogs.openAnswers.enqueue(path);
        form->openPicture();
        // The check is an exact match on the whole hint text, so any other hint on the small
        // picture fails it, and so does this text on the large one.
        EXPECT_EQ(ui().hintLabel->text() == cut, c.cut);
    }
}
