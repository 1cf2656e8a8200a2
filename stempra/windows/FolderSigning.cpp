#include "windows/FolderSigning.h"

#include "platform/Dialogs.h"
#include "platform/SoundPlayer.h"
#include "texts/BatchSummary.h"
#include "texts/ProblemText.h"

#include <QWidget>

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
    if (m_signer.isRunning())
        return;
    m_sounds.play(QStringLiteral("beep.wav"));
    if (!unavailable.isEmpty()) {
        m_dialogs.message(m_window, Dialogs::Icon::Error, unavailable);
        return;
    }
    const QString folder =
        chosenFolder.isEmpty() ? m_dialogs.chooseFolder(m_window, tr(Title)) : chosenFolder;
    if (folder.isEmpty())
        return;

    BatchSigner::Options options;
    options.settings = settings;
    options.placement = m_placement;
    options.previewSize = previewSize;
    options.keepLastPicture = true;
    options.metadata = m_metadata;
    options.faithful = m_faithful;
    if (const Problem error = m_signer.start(folder, options)) {
        m_dialogs.message(m_window, Dialogs::Icon::Error, ProblemText::sentence(error));
        return;
    }
    emit progressStarted(m_signer.fileCount() - 1);
    // The workers leave the event loop free, so the window repaints; the user
    // just cannot start anything else meanwhile.
    if (m_window)
        m_window->setEnabled(false);
}

void FolderSigning::stop()
{
    m_stopped = true;
    m_signer.requestStop();
}

void FolderSigning::batchFinished()
{
    if (m_window)
        m_window->setEnabled(true);
    const QImage last = m_signer.takeLastPicture();
    if (!last.isNull())
        emit pictureReady(last);
    emit progressFinished();
    if (std::exchange(m_stopped, false))
        return;
    QString text = BatchSummary::finalMessage(m_signer);
    if (const qsizetype damaged = m_signer.warnings().size(); damaged > 0)
        text += QStringLiteral("\n\n") +
                tr("Metadati danneggiati in %n foto: le copie tengono solo quelli leggibili.",
                   nullptr, int(damaged));
    m_dialogs.message(
        m_window, m_signer.succeeded() ? Dialogs::Icon::Information : Dialogs::Icon::Error, text);
}
