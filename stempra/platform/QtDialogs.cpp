/*
 * Implements the program's dialogs with Qt's widget dialogs. The open, save and folder dialogs
 * start in a folder remembered in the optional QSettings under "cartelle/" plus their key, falling
 * back otherwise to a given, suggested or home folder. Each stores the chosen folder when the user
 * confirms. Message boxes carry the program's name as title and translated button texts. The
 * colour dialog swaps the caller's custom colours into Qt's shared table around its run.
 */
#include "platform/QtDialogs.h"

#include <QColorDialog>
#include <QDialog>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>

namespace {

// Each key is appended to "cartelle/" to name the setting that holds that dialog's last folder.
const QString OpenKey = QStringLiteral("open");
const QString SaveKey = QStringLiteral("save");
const QString FolderKey = QStringLiteral("folder");

} // namespace

QString QtDialogs::lastFolder(const QString &key) const
{
    // Without a settings store nothing is remembered, and every dialog starts in its fallback
    // folder.
    if (!m_memory)
        return QString();
    const QString folder = m_memory->value(QStringLiteral("cartelle/") + key).toString();
    // A folder since removed is no place to start.
    return QFileInfo(folder).isDir() ? folder : QString();
}

void QtDialogs::rememberFolder(const QString &key, const QString &folder)
{
    // An empty folder is never stored, so the last good folder stays remembered.
    if (m_memory && !folder.isEmpty())
        m_memory->setValue(QStringLiteral("cartelle/") + key, folder);
}

QString QtDialogs::openFile(QWidget *owner, const QString &title, const QString &startDir,
                            const QStringList &filters, QString *selectedFilter)
{
    const QString remembered = lastFolder(OpenKey);
    // A remembered folder takes precedence over startDir.
    QFileDialog dialog(owner, title, remembered.isEmpty() ? startDir : remembered);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters(filters);
    // Qt's own dialog matches "*.jpg" without regard to case, so ".JPG"
    // shows too, as on the file systems the program was first written for.
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setFilter(dialog.filter() & ~QDir::CaseSensitive);
    // "(*.*)" names every file, as on the system these filters come from;
    // Qt would match only names with a dot.
    auto *model = dialog.findChild<QFileSystemModel *>();
    const auto widen = [model](const QString &filter) {
        if (model && filter.endsWith(QLatin1String("(*.*)")))
            model->setNameFilters({QStringLiteral("*")});
    };
    // Runs each time the user picks another filter from the list.
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, widen);
    if (selectedFilter && !selectedFilter->isEmpty())
        dialog.selectNameFilter(*selectedFilter);
    // Applies the same widening to the filter in place when the dialog opens.
    widen(dialog.selectedNameFilter());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    if (selectedFilter)
        *selectedFilter = dialog.selectedNameFilter();
    // Surrounding whitespace is trimmed from the returned path, and its folder is what gets
    // remembered.
    const QString chosen = dialog.selectedFiles().constFirst().trimmed();
    rememberFolder(OpenKey, QFileInfo(chosen).path());
    return chosen;
}

QString QtDialogs::saveFile(QWidget *owner, const QString &title)
{
    const QFileInfo suggested(m_saveSuggestion);
    QString folder = lastFolder(SaveKey);
    // Without a remembered folder, the suggestion's folder is used, or home when there is no
    // suggestion. A suggestion of "/tmp/a.jpg" opens in "/tmp" with "a.jpg" already filled in.
    if (folder.isEmpty())
        folder = m_saveSuggestion.isEmpty() ? QDir::homePath() : suggested.path();
    QFileDialog dialog(owner, title, folder);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    // Added before the dialog checks for a file to replace, so the question
    // is asked about the name that will really be written.
    dialog.setDefaultSuffix(QStringLiteral("jpg"));
    if (!m_saveSuggestion.isEmpty())
        dialog.selectFile(suggested.fileName());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    QString chosen = dialog.selectedFiles().constFirst();
    // If the returned name still has no suffix, ".jpg" is added here: "ritratto" becomes
    // "ritratto.jpg".
    if (QFileInfo(chosen).suffix().isEmpty())
        chosen += QStringLiteral(".jpg");
    rememberFolder(SaveKey, QFileInfo(chosen).path());
    return chosen;
}

QString QtDialogs::chooseFolder(QWidget *owner, const QString &title)
{
    const QString remembered = lastFolder(FolderKey);
    const QString chosen = QFileDialog::getExistingDirectory(
        owner, title, remembered.isEmpty() ? QDir::homePath() : remembered);
    // Cancelling returns "" and keeps the folder remembered before.
    if (!chosen.isEmpty())
        rememberFolder(FolderKey, chosen);
    return chosen;
}

QColor QtDialogs::chooseColor(QWidget *owner, QColor customColors[16])
{
    // QColorDialog keeps one process-wide table: load ours before opening
    // and copy it back only when the user confirms.
    QColor saved[16];
    // The process-wide table is saved before the caller's colours are loaded, so it can be put
    // back afterwards.
    for (int i = 0; i < 16; ++i) {
        saved[i] = QColorDialog::customColor(i);
        QColorDialog::setCustomColor(i, customColors[i]);
    }
    QColorDialog dialog(owner);
    const bool ok = dialog.exec() == QDialog::Accepted;
    for (int i = 0; i < 16; ++i) {
        // The caller's array takes the edited colours only on OK; the saved table is restored on
        // either outcome.
        if (ok)
            customColors[i] = QColorDialog::customColor(i);
        QColorDialog::setCustomColor(i, saved[i]);
    }
    // An invalid QColor tells the caller the dialog was cancelled.
    return ok ? dialog.selectedColor() : QColor();
}

void QtDialogs::message(QWidget *owner, Icon icon, const QString &text)
{
    QMessageBox box(icon == Icon::Error ? QMessageBox::Critical : QMessageBox::Information,
                    QStringLiteral("Stempra"), text, QMessageBox::Ok, owner);
    box.exec();
}

bool QtDialogs::ask(QWidget *owner, const QString &question)
{
    QMessageBox box(QMessageBox::Question, QStringLiteral("Stempra"), question,
                    QMessageBox::Yes | QMessageBox::No, owner);
    // Yes and No are given translated texts; Enter and Escape both answer No.
    box.button(QMessageBox::Yes)->setText(tr("Sì"));
    box.button(QMessageBox::No)->setText(tr("No"));
    box.setDefaultButton(QMessageBox::No);
    box.setEscapeButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

Dialogs::Answer QtDialogs::askOrCancel(QWidget *owner, const QString &question)
{
    QMessageBox box(QMessageBox::Question, QStringLiteral("Stempra"), question,
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, owner);
    // The ampersands make Alt+S, Alt+N and Alt+A shortcuts. Enter answers Yes and Escape cancels.
    box.button(QMessageBox::Yes)->setText(tr("&Sì"));
    box.button(QMessageBox::No)->setText(tr("&No"));
    box.button(QMessageBox::Cancel)->setText(tr("&Annulla"));
    box.setDefaultButton(QMessageBox::Yes);
    box.setEscapeButton(QMessageBox::Cancel);
    switch (box.exec()) {
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    // Any other result, such as closing the box, counts as Cancel.
    default:
        return Answer::Cancel;
    }
}

bool QtDialogs::messageWithAction(QWidget *owner, Icon icon, const QString &text,
                                  const QString &action)
{
    QMessageBox box(icon == Icon::Error ? QMessageBox::Critical : QMessageBox::Information,
                    QStringLiteral("Stempra"), text, QMessageBox::Ok, owner);
    // True only when the extra button was clicked; OK, Enter or Escape give false.
    QPushButton *extra = box.addButton(action, QMessageBox::ActionRole);
    box.setDefaultButton(QMessageBox::Ok);
    box.setEscapeButton(QMessageBox::Ok);
    box.exec();
    return box.clickedButton() == extra;
}

bool QtDialogs::runDialog(QDialog *dialog)
{
    return dialog->exec() == QDialog::Accepted;
}
