/*
 * Runs the folder command in stages: ask for the folder and the choices, list the pictures to
 * settle the mixed-size and existing-copy questions, then start BatchSigner and disable the
 * window. BatchSigner's signals are relayed. fileDone becomes progressMoved, previewReady loses
 * its index, and finished leads to batchFinished, which re-enables the window, hands over the last
 * picture and reports. Two pieces of state carry from one stage to the next: run sets
 * m_defaultOutput for the final message, and stop() sets m_stopped to suppress that message.
 */
#include "windows/FolderSigning.h"

#include "photo/PictureHeader.h"
#include "platform/Dialogs.h"
#include "platform/DocumentOpener.h"
#include "platform/SoundPlayer.h"
#include "texts/BatchSummary.h"
#include "texts/ProblemText.h"
#include "windows/FolderSigningChoices.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QWidget>

// The window is the QObject parent, so this object dies with it; m_window is a QPointer, so each
// use checks it first.
FolderSigning::FolderSigning(Dialogs &dialogs, SoundPlayer &sounds, QWidget *window)
    : QObject(window), m_dialogs(dialogs), m_sounds(sounds), m_window(window)
{
    connect(&m_signer, &BatchSigner::fileDone, this, &FolderSigning::progressMoved);
    connect(&m_signer, &BatchSigner::previewReady, this,
            [this](int, const QImage &preview) { emit previewReady(preview); });
    connect(&m_signer, &BatchSigner::finished, this, &FolderSigning::batchFinished);
}

void FolderSigning::run(const SignatureSettings &settings, const QSize &previewSize,
                        const QString &unavailable, const QString &chosenFolder)
{
    // A second run while a batch is going is ignored, because the disabled window cannot block a
    // folder dropped on it.
    if (m_signer.isRunning())
        return;
    // The beep plays even when an unavailable message follows.
    m_sounds.play(QStringLiteral("beep.wav"));
    if (!unavailable.isEmpty()) {
        m_dialogs.message(m_window, Dialogs::Icon::Error, unavailable);
        return;
    }
    const QString folder =
        chosenFolder.isEmpty() ? m_dialogs.chooseFolder(m_window, tr(Title)) : chosenFolder;
    if (folder.isEmpty())
        return;

    // Starts from the stored choices, or the defaults when there is no store; runDialog returning
    // false means the user cancelled.
    FolderSigningChoices asked(m_dialogs, m_store ? FolderChoices::load(*m_store) : FolderChoices(),
                               m_window);
    if (!m_dialogs.runDialog(&asked))
        return;
    const FolderChoices choices = asked.choices();
    // Choices are remembered as soon as they are accepted, even if the listing or the start fails
    // afterwards.
    if (m_store)
        choices.store(*m_store);

    BatchSigner::Options options;
    options.settings = settings;
    options.quality = choices.quality;
    options.placement = m_placement;
    options.previewSize = previewSize;
    // Required so that takeLastPicture in batchFinished has a picture to hand over.
    options.keepLastPicture = true;
    options.metadata = m_metadata;
    options.faithful = m_faithful;
    options.resize = choices.resize;
    options.outputFolder = choices.outputPath(folder);
    options.choice.formats = choices.formats;
    options.choice.jpeg = choices.formats.contains(QStringLiteral("jpeg"));
    // True when outputPath gave an empty path, meaning the batch's own "sign" sub-folder;
    // batchFinished picks its message from this.
    m_defaultOutput = options.outputFolder.isEmpty();

    // The questions need the pictures; the batch lists them again as it starts.
    QList<PictureListing::Item> items;
    Problem listError;
    // With the default output, the listing is given the "sign" sub-folder explicitly, so
    // item.output and the existing-copies question name real paths.
    const QString output = m_defaultOutput ? PictureListing::joined(folder, QStringLiteral("sign"))
                                           : options.outputFolder;
    if (!PictureListing::listFolder(folder, output, options.choice, &items, &listError)) {
        m_dialogs.message(m_window, Dialogs::Icon::Error, ProblemText::sentence(listError));
        return;
    }
    // Asked only when no placement is set, a fitted one is known and some picture differs in size.
    // Yes adopts the fitted placement, No keeps the signature at the opened picture's pixels, and
    // Cancel drops the run.
    if (!options.placement && m_fitted && mixedSizes(items)) {
        switch (m_dialogs.askOrCancel(
            m_window,
            tr("La cartella contiene immagini di dimensioni diverse da quella aperta.\n"
               "Adattare la firma a ogni immagine?\n\n"
               "Sì: stessa posizione e grandezza in proporzione su ogni immagine, come con "
               "\"Adatta la firma a ogni immagine\".\n"
               "No: la firma resta agli stessi pixel dell'immagine aperta."))) {
        case Dialogs::Answer::Yes:
            options.placement = m_fitted;
            break;
        case Dialogs::Answer::No:
            break;
        case Dialogs::Answer::Cancel:
            return;
        }
    }
    if (choices.existing == FolderChoices::Existing::Ask) {
        // Counts only items without a problem whose copy is already on disk; 3 such items give "3
        // copie" through the %n plural.
        int existing = 0;
        for (const PictureListing::Item &item : items)
            existing += !item.problem && QFileInfo::exists(item.output) ? 1 : 0;
        if (existing > 0) {
            switch (m_dialogs.askOrCancel(
                m_window, tr("%n copie esistono già in %1.\nSostituirle? (No: saltarle)", nullptr,
                             existing)
                              .arg(QDir::toNativeSeparators(output)))) {
            case Dialogs::Answer::Yes:
                break;
            case Dialogs::Answer::No:
                options.skipExisting = true;
                break;
            case Dialogs::Answer::Cancel:
                return;
            }
        }
    } else {
        // Any other stored choice is decided here without asking: Skip sets skipExisting and
        // Replace clears it.
        options.skipExisting = choices.existing == FolderChoices::Existing::Skip;
    }

    // start returns a Problem that tests true when the batch could not begin.
    if (const Problem error = m_signer.start(folder, options)) {
        m_dialogs.message(m_window, Dialogs::Icon::Error, ProblemText::sentence(error));
        return;
    }
    // progressMoved reports indexes from 0, so the maximum is one less than the count; for
    // example, 10 files give a maximum of 9.
    emit progressStarted(m_signer.fileCount() - 1);
    // The workers leave the event loop free, so the window repaints; the user
    // just cannot start anything else meanwhile.
    if (m_window)
        m_window->setEnabled(false);
}

void FolderSigning::stop()
{
    // Set before the request, so the finished signal that follows finds it and skips the final
    // message.
    m_stopped = true;
    m_signer.requestStop();
}

// Steps run in the order the header promises: window enabled, pictureReady, progressFinished, then
// the message.
void FolderSigning::batchFinished()
{
    if (m_window)
        m_window->setEnabled(true);
    const QImage last = m_signer.takeLastPicture();
    if (!last.isNull())
        emit pictureReady(last);
    emit progressFinished();
    // exchange also clears the flag, so the next run reports normally.
    if (std::exchange(m_stopped, false))
        return;
    // The usual message names the sub-folder "Sign"; another folder is named
    // in the counts below.
    QString text = m_signer.succeeded() && !m_defaultOutput
                       ? tr("Le immagini sono state copiate.")
                       : BatchSummary::finalMessage(m_signer);
    // %n picks the singular or the plural; for example, 1 damaged file gives "1 foto".
    if (const qsizetype damaged = m_signer.warnings().size(); damaged > 0)
        text += QStringLiteral("\n\n") +
                tr("Metadati danneggiati in %n foto: le copie tengono solo quelli leggibili.",
                   nullptr, int(damaged));
    text += QStringLiteral("\n\n") + BatchSummary::counts(m_signer);
    const Dialogs::Icon icon =
        m_signer.succeeded() ? Dialogs::Icon::Information : Dialogs::Icon::Error;
    // Without an opener, the message has no "Apri cartella" button.
    if (!m_opener) {
        m_dialogs.message(m_window, icon, text);
        return;
    }
    // messageWithAction is true when the user chose the button; the folder is opened by its
    // absolute path, and a failure to open it gets its own error.
    if (m_dialogs.messageWithAction(m_window, icon, text, tr("Apri &cartella")) &&
        !m_opener->open(QFileInfo(m_signer.outputFolder()).absoluteFilePath()))
        m_dialogs.message(m_window, Dialogs::Icon::Error,
                          tr("Impossibile aprire la cartella %1.")
                              .arg(QDir::toNativeSeparators(m_signer.outputFolder())));
}

QSize FolderSigning::uprightSize(const QString &path)
{
    return PictureHeader::uprightSize(path);
}

bool FolderSigning::mixedSizes(const QList<PictureListing::Item> &items) const
{
    // With no opened picture known, nothing is compared and no question is asked.
    if (!m_openedSize.isValid())
        return false;
    // One picture of another size is enough; a size that cannot be read
    // cheaply (another format) counts as another.
    for (const PictureListing::Item &item : items)
        if (!item.problem && uprightSize(item.source) != m_openedSize)
            return true;
    return false;
}
