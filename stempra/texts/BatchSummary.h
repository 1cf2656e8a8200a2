#pragma once

#include "signing/BatchSigner.h"

#include <QCoreApplication>

// What a batch tells its user, for the window and the command line alike.
class BatchSummary
{
    Q_DECLARE_TR_FUNCTIONS(BatchSummary)

public:
    // Why a listed file failed, was not written whole, or lost metadata.
    static QString reason(const BatchSigner::Failure &failure);
    // As reason(), for file index of the batch.
    static QString reason(const BatchSigner &signer, int index);
    // The message for the end of the batch: the success text when every
    // picture was written with its whole signature, otherwise what failed.
    static QString finalMessage(const BatchSigner &signer);
    // How many pictures were signed, skipped and failed, and where the copies
    // are: the window's last lines.
    static QString counts(const BatchSigner &signer);
    // Why pictures were written the normal way when faithful copies were
    // asked for, one line each, in file order.
    static QStringList notes(const BatchSigner &signer);
};
