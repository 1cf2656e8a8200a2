/*
 * Composes the end-of-batch texts from a BatchSigner's counts and lists, and leaves the wording of
 * each reason to ProblemText. said chooses between a bare reason and a whole sentence by problem
 * code. Both reason overloads go through it, so a failure reads the same whether it comes from a
 * list or from an index.
 */
#include "texts/BatchSummary.h"

#include "texts/ProblemText.h"

#include <QDir>

namespace {

QString said(const Problem &problem)
{
    // These follow the file's name in a list, so they do not name it again.
    if (problem.code == Problem::Code::Clipped || problem.code == Problem::Code::CopyExists)
        return ProblemText::reason(problem);
    return ProblemText::sentence(problem);
}

} // namespace

QString BatchSummary::reason(const BatchSigner::Failure &failure)
{
    return said(failure.problem);
}

QString BatchSummary::reason(const BatchSigner &signer, int index)
{
    return said(signer.problem(index));
}

QString BatchSummary::finalMessage(const BatchSigner &signer)
{
    // Fewer files done while the signer is no longer running means the batch was stopped early. In
    // that case only the count of written pictures is reported, and neither list is shown.
    if (signer.doneCount() < signer.fileCount() && !signer.isRunning()) {
        return tr("Firma della cartella interrotta: %1 immagini su %2 firmate.")
            .arg(signer.writtenCount())
            .arg(signer.fileCount());
    }
    const QList<BatchSigner::Failure> failed = signer.failures();
    const QList<BatchSigner::Failure> cut = signer.clipped();
    if (failed.isEmpty() && cut.isEmpty())
        return tr("Le immagini sono state copiate nella sotto-cartella chiamata 'Sign'");
    QString text;
    // Lists at most ListedFailures names, then counts the rest. With two more files than that
    // limit, the last line reads "... e altre 2.".
    auto list = [&text](const QList<BatchSigner::Failure> &files, bool withReason) {
        for (int i = 0; i < files.size() && i < BatchSigner::ListedFailures; ++i) {
            text += QStringLiteral("\n- ") + files.at(i).fileName;
            if (withReason)
                text += QStringLiteral(": ") + reason(files.at(i));
        }
        if (files.size() > BatchSigner::ListedFailures)
            text += tr("\n... e altre %1.").arg(files.size() - BatchSigner::ListedFailures);
    };
    if (!failed.isEmpty()) {
        if (signer.outputProblem())
            text += ProblemText::sentence(signer.outputProblem()) + QStringLiteral("\n\n");
        // The singular text has only %2, which the single arg fills. The plural fills %1 with the
        // count first, so 3 failures out of 10 read "firmare 3 immagini su 10:".
        text += (failed.size() == 1
                     ? tr("Non è stato possibile firmare 1 immagine su %2:")
                     : tr("Non è stato possibile firmare %1 immagini su %2:").arg(failed.size()))
                    .arg(signer.fileCount());
        list(failed, false);
        // Failed names are listed without reasons; only the first failure's reason follows the
        // list.
        text += QStringLiteral("\n\n") + reason(failed.first());
    }
    if (!cut.isEmpty()) {
        if (!text.isEmpty())
            text += QStringLiteral("\n\n");
        text += (cut.size() == 1
                     ? tr("In 1 copia su %2 la firma non si vede per intero:")
                     : tr("In %1 copie su %2 la firma non si vede per intero:").arg(cut.size()))
                    .arg(signer.fileCount());
        list(cut, true);
    }
    return text;
}

QString BatchSummary::counts(const BatchSigner &signer)
{
    using Status = BatchSigner::Status;
    return tr("Firmate: %1, saltate: %2, non riuscite: %3.\nCartella: %4")
        .arg(signer.writtenCount())
        .arg(signer.count(Status::Skipped))
        .arg(signer.count(Status::Failed))
        .arg(QDir::toNativeSeparators(signer.outputFolder()));
}

QStringList BatchSummary::notes(const BatchSigner &signer)
{
    QStringList lines;
    for (const Problem &note : signer.notes())
        lines << ProblemText::fallback(note);
    return lines;
}
