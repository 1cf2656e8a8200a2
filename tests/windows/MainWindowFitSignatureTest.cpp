#include "MainWindowFixture.h"
#include "signing/SignatureStore.h"
#include "render/Compositor.h"
#include "render/Placement.h"

#include <QAction>

// "Adatta la firma a ogni immagine": the signature keeps its corner and its
// size relative to each picture, in the window and in folder signing.

class MainWindowFit : public MainWindowFixture
{
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        makeShown();
    }

    QString picture(int w, int h, const QString &name)
    {
        QImage image(w, h, QImage::Format_RGB32);
        image.fill(qRgb(128, 128, 128));
        const QString path = folder.filePath(name);
        EXPECT_TRUE(image.save(path, "JPEG"));
        return path;
    }

    void open(const QString &path)
    {
        dialogs.openAnswers.enqueue(path);
        ui().openButton->click();
    }

    // Puts the signature through its bars at the bottom right of the picture.
    void placeBottomRight()
    {
        const SignatureSettings placed = placeSignature(
            anchoredPlacement(Anchor::BottomRight, 3, 6), form->signature(), form->cleanSize());
        ui().sizeScrollBar->setValue(placed.glyphHeight);
        ui().positionXScrollBar->setValue(placed.posX);
        ui().positionYScrollBar->setValue(placed.posY);
        ASSERT_EQ(form->signature(), placed);
    }

    QTemporaryDir folder;
};

TEST_F(MainWindowFit, OffAtFirstTheBarsKeepThePositionAsBefore)
{
    EXPECT_TRUE(ui().menuEdit->actions().contains(ui().actionFitSignature));
    EXPECT_EQ(ui().actionFitSignature->text().remove(QLatin1Char('&')), QStringLiteral("Adatta la firma a ogni immagine"));
    EXPECT_TRUE(ui().actionFitSignature->isCheckable());
    EXPECT_FALSE(ui().actionFitSignature->isChecked());
    EXPECT_FALSE(form->fitSignature());

    placeBottomRight();
    const SignatureSettings before = form->signature();
    open(picture(300, 200, QStringLiteral("small.jpg")));
    ASSERT_EQ(form->cleanSize(), QSize(300, 200));
    // Clamped by the bars to the picture's edge, the size untouched.
    EXPECT_EQ(form->signature().posX, 300);
    EXPECT_EQ(form->signature().posY, 200);
    EXPECT_EQ(form->signature().glyphHeight, before.glyphHeight);
}

TEST_F(MainWindowFit, OnTheSignatureKeepsItsCornerAndSizeOnEveryPicture)
{
    ui().actionFitSignature->trigger();
    EXPECT_TRUE(form->fitSignature());
    placeBottomRight();
    const Placement before = form->placement();
    EXPECT_EQ(before.anchor, Anchor::BottomRight);

    // Opening a portrait picture carries the look over.
    const QSize portrait(400, 600);
    open(picture(portrait.width(), portrait.height(), QStringLiteral("portrait.jpg")));
    ASSERT_EQ(form->cleanSize(), portrait);
    const Placement after = form->placement();
    EXPECT_EQ(after.anchor, Anchor::BottomRight);
    // A pixel of rounding either way, out of a short side of 400.
    EXPECT_NEAR(after.offsetX, before.offsetX, 0.5);
    EXPECT_NEAR(after.offsetY, before.offsetY, 0.5);
    EXPECT_NEAR(after.heightPct, before.heightPct, 0.5);
    EXPECT_TRUE(signatureFitsWhole(portrait, form->signature()));
    EXPECT_EQ(ui().positionXScrollBar->value(), form->signature().posX);

    // Folder signing puts it in the same corner of each copy, sized to it.
    QTemporaryDir batch;
    for (const QSize size : {QSize(900, 600), QSize(240, 320)}) {
        QImage image(size, QImage::Format_RGB32);
        image.fill(qRgb(128, 128, 128));
        ASSERT_TRUE(image.save(batch.filePath(QStringLiteral("%1.jpg").arg(size.width()))));
    }
    dialogs.folderAnswers.enqueue(batch.path());
    ui().actionSignFolder->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialogs.messages.isEmpty(); }, 20000));
    for (const QSize size : {QSize(900, 600), QSize(240, 320)}) {
        SCOPED_TRACE(size.width());
        const QImage copy = QImage(batch.filePath(QStringLiteral("sign/%1.jpg").arg(size.width())))
                                .convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(copy.size(), size);
        QRect marks;
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x)
                if (std::abs(qGray(copy.pixel(x, y)) - 128) > 60)
                    marks |= QRect(x, y, 1, 1);
        const double margin = before.offsetX * qMin(size.width(), size.height()) / 100;
        EXPECT_NEAR(size.width() - 1 - marks.right(), margin, 3);
        EXPECT_GT(marks.left(), size.width() / 3);
        EXPECT_GT(marks.top(), size.height() / 2);
    }
    // The last copy's picture is the current one, the signature fitted to it.
    EXPECT_EQ(form->cleanSize(), QSize(900, 600)); // last by name
    EXPECT_EQ(form->placement().anchor, Anchor::BottomRight);
}

TEST_F(MainWindowFit, TheFittedSignatureIsRememberedAndAnUnreadableCheckIsOff)
{
    ui().actionFitSignature->trigger();
    placeBottomRight();
    open(picture(400, 600, QStringLiteral("portrait.jpg")));
    const Placement before = form->placement();
    form->close();

    // Next session: the check is on and the signature keeps its look on the
    // start-up picture.
    form.reset();
    makeShown();
    EXPECT_TRUE(form->fitSignature());
    EXPECT_TRUE(ui().actionFitSignature->isChecked());
    const Placement after = form->placement();
    EXPECT_EQ(after.anchor, before.anchor);
    EXPECT_NEAR(after.offsetX, before.offsetX, 0.5);
    EXPECT_NEAR(after.heightPct, before.heightPct, 0.5);

    form.reset();
    store->setValue(QStringLiteral("firma/adatta"), QStringLiteral("forse"));
    store->setValue(QStringLiteral("firma/ancora"), QStringLiteral("zz"));
    makeShown();
    EXPECT_FALSE(form->fitSignature());
    form.reset();
    store->setValue(QStringLiteral("firma/adatta"), true);
    EXPECT_EQ(SignatureStore::loadPlacement(*store)->anchor, Placement{}.anchor);
}
