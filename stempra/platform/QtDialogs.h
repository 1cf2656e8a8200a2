#pragma once

#include "platform/Dialogs.h"

#include <QCoreApplication>

class QSettings;

// The desktop's own dialogs. With a settings store, the open, save and
// folder dialogs each start in the folder they were last left in.
class QtDialogs : public Dialogs
{
    Q_DECLARE_TR_FUNCTIONS(QtDialogs)

public:
    explicit QtDialogs(QSettings *memory = nullptr) : m_memory(memory) {}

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

    // Where the dialog of that key (open, save, folder) was last left; "" if never.
    QString lastFolder(const QString &key) const;

private:
    void rememberFolder(const QString &key, const QString &folder);
    QSettings *m_memory;
};
