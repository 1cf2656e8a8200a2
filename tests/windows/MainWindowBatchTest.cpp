/*
 * Runs folder signing from the main window on a temporary folder of generated JPEG files, with the
 * fixture's dialogs answering in advance. Each test queues the folder choice and a No to the size
 * question, triggers actionSignFolder, then waits for the final message box or for the window to
 * hide. It then checks the sign subfolder, the progress bar's values read through KovalinHost
 * dispatch ids, the window's enabled state and the picture left open. SetUp makes the window and
 * requires the progress bar, so every test stops early if the bar could not be created.
 */
#include "MainWindowFixture.h"
#include "platform/KovalinHost.h"
#include "photo/PictureLoader.h"

#include <QAction>
#include <QSignalSpy>

// Folder signing from the main window: the bar, the disabled window, the
// picture left behind and the final word.

class MainWindowBatch : public MainWindowFixture
{
protected:
    // makeShown builds and shows the window. A missing bar stops the test with the error the form
    // recorded.
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        makeShown();
        ASSERT_NE(form->progressBar(), nullptr) << form->progressBarError().toStdString();
    }

    // Saves a solid w by h JPEG whose red depends on w, e.g. 300 px gives 40 and 260 px gives 100.
    void picture(int w, int h, const QString &name)
    {
        QImage image(w, h, QImage::Format_RGB32);
        image.fill(QColor(40 + w % 100, 90, 160));
        ASSERT_TRUE(image.save(folder.filePath(name), "JPEG"));
    }

    // Starts the command from the menu (F4's item) and waits until the bar
    // is hidden again, recording what the bar showed on the way.
    void signFolder()
    {
        // The folder dialog returns the temporary folder.
        dialogs.folderAnswers.enqueue(folder.path());
        // These pictures are not the size of the one open: the signature stays put.
        dialogs.threeWayAnswers.enqueue(Dialogs::Answer::No);
        ui().actionSignFolder->trigger();
        // Both are read as soon as the trigger returns, before any further event pass, so they
        // show the state the batch sets at its start.
        disabledRightAfterStart = !form->isEnabled();
        barShownRightAfterStart = ui().progressStrip->isVisible();
        // The batch has ended once its final message box is recorded, and the wait allows up to 20
        // seconds.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !dialogs.messages.isEmpty(); }, 20000));
    }

    QTemporaryDir folder;
    bool disabledRightAfterStart = false;
    bool barShownRightAfterStart = false;
};

TEST_F(MainWindowBatch, SignsTheFolderAndKeepsTheLastPictureSigned)
{
    picture(300, 200, QStringLiteral("a.jpg"));
    // Both wide enough for the whole initial signature at (20, 30).
    picture(260, 240, QStringLiteral("b.jpg"));
    const QImage last = PictureLoader::load(folder.filePath(QStringLiteral("b.jpg"))).image;
    // The signature sits at (20, 30) before signing.
    ui().positionXScrollBar->setValue(20);
    ui().positionYScrollBar->setValue(30);

    signFolder();
    EXPECT_TRUE(disabledRightAfterStart);
    EXPECT_TRUE(barShownRightAfterStart);
    EXPECT_EQ(sounds.played.value(0), QStringLiteral("beep.wav"));
    EXPECT_EQ(dialogs.folderTitles,
              QStringList{QStringLiteral(
                  "Seleziona la cartella in cui vuoi che le immagini siano firmate")});

    EXPECT_TRUE(form->isEnabled());
    EXPECT_FALSE(ui().progressStrip->isVisible());
    // The bar is left with maximum and value both at 1 after these two files.
    EXPECT_EQ(form->progressBar()->get(KovalinHost::DispIdMax).toInt(), 1);
    EXPECT_EQ(form->progressBar()->get(KovalinHost::DispIdValue).toInt(), 1);
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_EQ(dialogs.messages[0].icon, Dialogs::Icon::Information);
    EXPECT_TRUE(dialogs.messages[0].text.startsWith(
        QStringLiteral("Le immagini sono state copiate nella sotto-cartella chiamata "
                       "'Sign'")))
        << dialogs.messages[0].text.toStdString();

    // The last file is now the current picture, signed with the same settings.
    EXPECT_EQ(form->cleanPicture(), last);
    // The position bars take the last picture's size, 260 by 240, while posX keeps its 20.
    EXPECT_EQ(ui().positionXScrollBar->maximum(), 260);
    EXPECT_EQ(ui().positionYScrollBar->maximum(), 240);
    EXPECT_EQ(form->signature().posX, 20);
    EXPECT_EQ(QImage(folder.filePath(QStringLiteral("sign/b.jpg"))).size(), QSize(260, 240));
    // The picture in the window carries the signature, unlike the file as loaded.
    EXPECT_NE(form->signedPicture(), last);
}

TEST_F(MainWindowBatch, WithTheFrameOnEachCopyAndTheLastPictureAreFramed)
{
    picture(300, 200, QStringLiteral("a.jpg"));
    picture(120, 90, QStringLiteral("b.jpg"));
    // Each framed copy grows by 20 px on each axis: 300 by 200 becomes 320 by 220, and 120 by 90
    // becomes 140 by 110.
    ui().applyFrameButton->setChecked(true); // frame width 20 by default
    ASSERT_TRUE(form->signature().frameOn);

    signFolder();
    EXPECT_EQ(QImage(folder.filePath(QStringLiteral("sign/a.jpg"))).size(), QSize(320, 220));
    EXPECT_EQ(QImage(folder.filePath(QStringLiteral("sign/b.jpg"))).size(), QSize(140, 110));
    EXPECT_EQ(form->cleanPicture().size(), QSize(140, 110));
    EXPECT_EQ(form->unframedPicture().size(), QSize(120, 90));
    // The bars follow the unframed size, as after opening a picture.
    EXPECT_EQ(ui().positionXScrollBar->maximum(), 120);
}

TEST_F(MainWindowBatch, AFailedFileGivesAnErrorBoxAndTheWindowComesBack)
{
    picture(100, 80, QStringLiteral("a.jpg"));
    // b.jpg holds plain text, so loading it fails.
    QFile bad(folder.filePath(QStringLiteral("b.jpg")));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("not a picture");
    bad.close();

    signFolder();
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_EQ(dialogs.messages[0].icon, Dialogs::Icon::Error);
    EXPECT_TRUE(dialogs.messages[0].text.contains(QStringLiteral("b.jpg")));
    EXPECT_TRUE(form->isEnabled());
    EXPECT_FALSE(ui().progressStrip->isVisible());
    // cleanPicture has a.jpg's size, 100 by 80.
    EXPECT_EQ(form->cleanPicture().size(), QSize(100, 80));
}

TEST_F(MainWindowBatch, ClosingDuringTheBatchAsksAndYesStopsAfterTheFilesInFlight)
{
    // Twenty-four large pictures, p00 to p23, keep the batch running while close is asked for.
    for (int i = 0; i < 24; ++i)
        picture(1600, 1200, QStringLiteral("p%1.jpg").arg(i, 2, 10, QLatin1Char('0')));
    dialogs.folderAnswers.enqueue(folder.path());
    dialogs.threeWayAnswers.enqueue(Dialogs::Answer::No);
    ui().actionSignFolder->trigger();
    const QString question = QStringLiteral("Interrompere la firma della cartella?");

    // The first answer is No, so the window stays up and stays disabled.
    dialogs.askAnswers.enqueue(false);
    form->close();
    EXPECT_EQ(dialogs.questions, QStringList{question});
    EXPECT_TRUE(form->isVisible());
    EXPECT_FALSE(form->isEnabled()) << "the batch goes on";

    // Yes stops the batch, and the window closes with no final message box.
    dialogs.askAnswers.enqueue(true);
    form->close();
    ASSERT_EQ(dialogs.questions.size(), 2);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !form->isVisible(); }, 20000));
    EXPECT_TRUE(dialogs.messages.isEmpty());

    // What was written is whole; nothing else is left in "sign".
    const QDir sign(folder.filePath(QStringLiteral("sign")));
    const QStringList left = sign.entryList(QDir::Files | QDir::Hidden);
    // Fewer than 24 copies show the batch stopped early.
    EXPECT_LT(left.size(), 24) << "stopped before the end";
    for (const QString &name : left) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_TRUE(name.endsWith(QLatin1String(".jpg")));
        // Every copy that remains loads at the full 1600 by 1200.
        EXPECT_EQ(PictureLoader::load(sign.filePath(name)).image.size(), QSize(1600, 1200));
    }
}
