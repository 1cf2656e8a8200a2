#pragma once

#include "platform/Dialogs.h"

#include <QCoreApplication>

// The desktop's own dialogs.
class QtDialogs : public Dialogs
{
    Q_DECLARE_TR_FUNCTIONS(QtDialogs)

public:
    QString openFile(QWidget *owner, const QString &title, const QString &startDir,
                     const QStringList &filters, QString *selectedFilter) override;
    QString saveFile(QWidget *owner, const QString &title) override;
    QString chooseFolder(QWidget *owner, const QString &title) override;
    QColor chooseColor(QWidget *owner, QColor customColors[16]) override;
    void message(QWidget *owner, Icon icon, const QString &text) override;
    bool ask(QWidget *owner, const QString &question) override;
    Answer askOrCancel(QWidget *owner, const QString &question) override;
    bool messageWithAction(QWidget *owner, Icon icon, const QString &text,
                           const QString &action) override;
    bool runDialog(QDialog *dialog) override;
};
