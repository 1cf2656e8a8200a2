#pragma once

#include <QColor>
#include <QString>
#include <QStringList>

class QDialog;
class QWidget;

// The modal questions the program asks the user. Windows reach them only
// through this interface so that a test can answer them from a script.
class Dialogs
{
public:
    enum class Icon
    {
        Information,
        Error
    };

    virtual ~Dialogs() = default;

    // Returns the chosen file, or "" on cancel. selectedFilter carries the
    // type chosen last into the next call and back out again.
    virtual QString openFile(QWidget *owner, const QString &title, const QString &startDir,
                             const QStringList &filters, QString *selectedFilter) = 0;
    // Returns the chosen path for saving, or "" on cancel. A name typed
    // without an extension gets ".jpg".
    virtual QString saveFile(QWidget *owner, const QString &title) = 0;
    // Returns the chosen folder, or "" on cancel.
    virtual QString chooseFolder(QWidget *owner, const QString &title) = 0;
    // customColors holds the 16 custom colours; it is updated only when the
    // user confirms. Returns an invalid QColor on cancel.
    virtual QColor chooseColor(QWidget *owner, QColor customColors[16]) = 0;
    // A message box titled "Stempra" with an OK button.
    virtual void message(QWidget *owner, Icon icon, const QString &text) = 0;
    // A question titled "Stempra" with "Sì" and "No"; true for "Sì". Closing
    // the box answers "No".
    virtual bool ask(QWidget *owner, const QString &question) = 0;

    enum class Answer
    {
        Yes,
        No,
        Cancel
    };
    // A question titled "Stempra" with "Sì", "No" and "Annulla". Closing the
    // box answers "Annulla".
    virtual Answer askOrCancel(QWidget *owner, const QString &question) = 0;
    // As message(), with a second button named action beside OK; true when
    // the user pressed it.
    virtual bool messageWithAction(QWidget *owner, Icon icon, const QString &text,
                                   const QString &action) = 0;
    // Runs one of the program's own dialogs modally; true when the user
    // accepts it.
    virtual bool runDialog(QDialog *dialog) = 0;
    // The file the next save dialog proposes; its folder serves only until
    // the save dialog has a folder of its own.
    void setSaveSuggestion(const QString &path) { m_saveSuggestion = path; }
    QString saveSuggestion() const { return m_saveSuggestion; }

protected:
    QString m_saveSuggestion;
};
