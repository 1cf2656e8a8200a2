/*
 * Checks that, once installTranslations has switched to Italian, the open dialog shows its Cancel
 * button as "Annulla" and its "*.*" filter lists files with no dot in the name. A zero-delay timer
 * inspects the modal dialog after openFile's own event loop has started. It waits for the file
 * system model to fill, switches the file type with a key press, records both listings and the
 * chosen filter, and then rejects the dialog, so openFile returns an empty string.
 */
#include "platform/QtDialogs.h"
#include "platform/QtTranslation.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// The names the open dialog lists in folder right now.
QStringList listed(QFileDialog *dialog, const QString &folder)
{
    QStringList names;
    // Rows come from the dialog's own model under the folder's index, so they are the names the
    // current filter lets through; sorting makes the result independent of the order in which they
    // load.
    auto *model = dialog->findChild<QFileSystemModel *>();
    const QModelIndex parent = model->index(folder);
    for (int row = 0; row < model->rowCount(parent); ++row)
        names << model->index(row, 0, parent).data().toString();
    names.sort();
    return names;
}

} // namespace

TEST(QtDialogs, OpenDialogSpeaksItalianAndItsAllFilesFilterShowsNamesWithoutADot)
{
    ASSERT_TRUE(installTranslations(ProgramLanguage::Italian));
    QTemporaryDir dir;
    for (const char *name : {"foto.jpg", "LEGGIMI"}) {
        QFile f(dir.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    const QStringList filters{QStringLiteral("Immagini (*.jpg)"),
                              QStringLiteral("Tutti i files (*.*)")};
    QString selected = filters.first();
    QStringList cancelTexts, withImages, withAll;
    QString chosenFilter;
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        cancelTexts
            << dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Cancel)->text();
        (void)QTest::qWaitFor([&] { return listed(dialog, dir.path()).size() == 1; }, 3000);
        withImages = listed(dialog, dir.path());
        // The user picks the second type from the list with the keyboard.
        QTest::keyClick(dialog->findChild<QComboBox *>(QStringLiteral("fileTypeCombo")),
                        Qt::Key_Down);
        (void)QTest::qWaitFor([&] { return listed(dialog, dir.path()).size() == 2; }, 3000);
        withAll = listed(dialog, dir.path());
        // Read after the key press, so it is the filter the dialog ended on; the test expects it
        // to be the caption exactly as passed in filters.
        chosenFilter = dialog->selectedNameFilter();
        // Rejecting ends the modal loop, which is why openFile must return an empty string.
        dialog->reject();
    });
    QtDialogs dialogs;
    EXPECT_EQ(dialogs.openFile(nullptr, QStringLiteral("Carica"), dir.path(), filters, &selected),
              QString());
    EXPECT_EQ(cancelTexts, QStringList{QStringLiteral("Annulla")});
    EXPECT_EQ(withImages, QStringList{QStringLiteral("foto.jpg")});
    // LEGGIMI has no dot yet is listed under "*.*"; sorted order puts the capital letters first.
    EXPECT_EQ(withAll, (QStringList{QStringLiteral("LEGGIMI"), QStringLiteral("foto.jpg")}));
    EXPECT_EQ(chosenFilter, filters.last()); // the caption stays as the user knows it
}
