#include "platform/QtDialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

// The save dialog proposes the suggested name, adds ".jpg" to a bare name,
// and starts where it was last left.

namespace {

// Answers the next save dialog by typing name; records where it started and
// the name it proposed.
void typeInSaveDialog(const QString &name, QString *startedIn, QString *proposed)
{
    QTimer::singleShot(0, [=] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        *startedIn = dialog->directory().absolutePath();
        auto *edit = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        *proposed = edit ? edit->text() : QString();
        if (edit)
            edit->setText(name);
        static_cast<QDialog *>(dialog)->accept();
    });
}

} // namespace

TEST(QtDialogsMemory, SaveAddsJpgAndStartsWhereItWasLastLeft)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("foto")));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("copie")));
    QSettings memory(dir.filePath(QStringLiteral("memory.ini")), QSettings::IniFormat);
    QtDialogs dialogs(&memory);
    dialogs.setSaveSuggestion(dir.filePath(QStringLiteral("foto/mare-firmata.jpg")));

    QString startedIn, proposed;
    typeInSaveDialog(dir.filePath(QStringLiteral("copie/mare")), &startedIn, &proposed);
    EXPECT_EQ(dialogs.saveFile(nullptr, QStringLiteral("Salva")),
              dir.filePath(QStringLiteral("copie/mare.jpg")));
    EXPECT_EQ(startedIn, dir.filePath(QStringLiteral("foto")));
    EXPECT_EQ(proposed, QStringLiteral("mare-firmata.jpg"));

    // A name with its own extension is left as typed; the dialog now starts
    // in the folder chosen last, not beside the picture.
    typeInSaveDialog(QStringLiteral("onda.jpeg"), &startedIn, &proposed);
    EXPECT_EQ(dialogs.saveFile(nullptr, QStringLiteral("Salva")),
              dir.filePath(QStringLiteral("copie/onda.jpeg")));
    EXPECT_EQ(startedIn, dir.filePath(QStringLiteral("copie")));
    EXPECT_EQ(dialogs.lastFolder(QStringLiteral("open")), QString());
}
