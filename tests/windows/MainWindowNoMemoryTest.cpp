#include "MainWindowFixture.h"

#include "windows/SavePreviewDialog.h"
#include "render/ImageAllocation.h"

#include <QAction>
#include <QPushButton>
#include <QScrollBar>

// The window when a picture it needs cannot be allocated: it says so and
// never passes a clean picture off as signed or framed.

namespace {

class MainWindowNoMemory : public MainWindowFixture
{
protected:
    void TearDown() override
    {
        setImageAllocationLimit(-1);
        MainWindowFixture::TearDown();
    }

    int count(const QString &text) const
    {
        int n = 0;
        for (const auto &m : dialogs.messages)
            n += m.text == text && m.icon == Dialogs::Icon::Error;
        return n;
    }

    const QString NoMemoryForSignature =
        QStringLiteral("Memoria insufficiente per disegnare la firma.");
    const QString NoMemoryForFrame =
        QStringLiteral("Memoria insufficiente per applicare la cornice.");

    bool savePreviewShown() const
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (qobject_cast<SavePreviewDialog *>(w) && w->isVisible())
                return true;
        return false;
    }
};

} // namespace

TEST_F(MainWindowNoMemory, UndrawnSignatureIsToldOnceAndCannotBeSaved)
{
    make();
    const QImage clean = form->cleanPicture();
    ASSERT_NE(form->signedPicture(), clean);

    // A larger signature needs a larger scratch area, which cannot be had.
    setImageAllocationLimit(0);
    for (int size : {80, 100, 120})
        ui().sizeScrollBar->setValue(size);
    EXPECT_EQ(count(NoMemoryForSignature), 1);
    EXPECT_EQ(form->signedPicture(), clean);

    ui().saveButton->click();
    EXPECT_FALSE(savePreviewShown());
    EXPECT_EQ(count(NoMemoryForSignature), 2);

    // With memory back the save draws the signature and goes ahead.
    setImageAllocationLimit(-1);
    ui().saveButton->click();
    EXPECT_TRUE(savePreviewShown());
    EXPECT_NE(form->signedPicture(), clean);
    EXPECT_EQ(count(NoMemoryForSignature), 2);
}

TEST_F(MainWindowNoMemory, PictureOpenedWhenTheFrameCannotBeMadeTurnsTheFrameOff)
{
    make();
    ui().applyFrameButton->click();
    ASSERT_TRUE(form->frameApplied());
    ASSERT_TRUE(ui().actionFrame->isChecked());

    QImage image(300, 200, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    const QString path = dir.filePath(QStringLiteral("open.png"));
    ASSERT_TRUE(image.save(path, "PNG"));
    // Room for the signature, none for the larger framed picture.
    setImageAllocationLimit(qint64(image.sizeInBytes()));
    dialogs.openAnswers.enqueue(path);
    ui().openButton->click();

    EXPECT_EQ(count(NoMemoryForFrame), 1);
    EXPECT_EQ(count(NoMemoryForSignature), 0);
    EXPECT_FALSE(form->frameApplied());
    EXPECT_FALSE(ui().applyFrameButton->isChecked());
    EXPECT_FALSE(ui().actionFrame->isChecked());
    EXPECT_EQ(form->cleanPicture().size(), QSize(300, 200));
}
