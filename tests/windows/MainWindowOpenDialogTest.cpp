#include "platform/QtDialogs.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

// The open dialog the main window asks through: "*.jpg" must also show
// ".JPG" files on a case-sensitive file system, and the type chosen last
// is offered first the next time.
TEST(MainWindowOpenDialog, PicturesFilterMatchesAnyCaseAndRemembersTheType)
{
    QTemporaryDir dir;
    for (const char *name : {"mare.jpg", "MONTI.JPG", "Lago.Jpg", "note.txt"}) {
        QFile f(dir.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    const QStringList filters{QStringLiteral("Immagini (*.jpg)"),
                              QStringLiteral("Tutti i files (*.*)")};
    QStringList shown;
    QString offeredFilter;
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        offeredFilter = dialog->selectedNameFilter();
        auto *model = dialog->findChild<QFileSystemModel *>();
        const QModelIndex root = model->index(dir.path());
        EXPECT_TRUE(QTest::qWaitFor([&] { return model->rowCount(root) >= 3; }, 5000));
        QTest::qWait(200); // let the rest of the listing arrive
        for (int i = 0; i < model->rowCount(root); ++i) {
            const QModelIndex index = model->index(i, 0, root);
            // Files the filter refuses are hidden, or greyed out on some styles.
            if (model->flags(index) & Qt::ItemIsEnabled)
                shown << model->fileName(index);
        }
        dialog->reject();
    });
    QtDialogs dialogs;
    QString selected = filters.first();
    EXPECT_EQ(dialogs.openFile(nullptr, QStringLiteral("Carica un'immagine"), dir.path(), filters,
                               &selected),
              QString());
    shown.sort();
    EXPECT_EQ(shown, (QStringList{QStringLiteral("Lago.Jpg"), QStringLiteral("MONTI.JPG"),
                                  QStringLiteral("mare.jpg")}));
    EXPECT_EQ(offeredFilter, filters.first());

    // The type chosen last comes first the next time.
    selected = filters.last();
    QTimer::singleShot(0, [&] {
        if (auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget())) {
            offeredFilter = dialog->selectedNameFilter();
            dialog->reject();
        }
    });
    dialogs.openFile(nullptr, QStringLiteral("Carica un'immagine"), dir.path(), filters, &selected);
    EXPECT_EQ(offeredFilter, filters.last());
}
