#pragma once

#include "platform/Dialogs.h"
#include "platform/DocumentOpener.h"
#include "platform/SoundPlayer.h"

#include <QColor>
#include <QDialog>
#include <QQueue>

#include <functional>
#include <QStringList>

// Records every cue instead of playing it.
class RecordingSoundPlayer : public SoundPlayer
{
public:
    void play(const QString &name) override { played << name; }
    QStringList played;
};

// Opens nothing; records what it was asked to open and answers as told.
class RecordingOpener : public DocumentOpener
{
public:
    bool open(const QString &path) override
    {
        opened << path;
        return succeed;
    }
    QStringList opened;
    bool succeed = true;
};

// Answers the program's questions from queues filled by the test, and
// records what was asked. An empty queue answers like a cancel.
class ScriptedDialogs : public Dialogs
{
public:
    struct Message
    {
        Icon icon;
        QString text;
    };

    QString openFile(QWidget *, const QString &title, const QString &startDir,
                     const QStringList &filters, QString *selectedFilter) override
    {
        openTitles << title;
        openStartDirs << startDir;
        openFilters << filters;
        openSelectedFilterIn << (selectedFilter ? *selectedFilter : QString());
        if (selectedFilter && !nextSelectedFilter.isEmpty())
            *selectedFilter = nextSelectedFilter;
        return openAnswers.isEmpty() ? QString() : openAnswers.dequeue();
    }
    QString saveFile(QWidget *, const QString &title) override
    {
        saveTitles << title;
        return saveAnswers.isEmpty() ? QString() : saveAnswers.dequeue();
    }
    QString chooseFolder(QWidget *, const QString &title) override
    {
        folderTitles << title;
        return folderAnswers.isEmpty() ? QString() : folderAnswers.dequeue();
    }
    QColor chooseColor(QWidget *, QColor customColors[16]) override
    {
        ++colorDialogs;
        for (int i = 0; i < 16; ++i)
            customColorsSeen << customColors[i];
        if (colorAnswers.isEmpty())
            return QColor();
        const QColor answer = colorAnswers.dequeue();
        if (answer.isValid())
            for (int i = 0; i < 16; ++i)
                if (customColorsOnOk[i].isValid())
                    customColors[i] = customColorsOnOk[i];
        return answer;
    }
    void message(QWidget *, Icon icon, const QString &text) override
    {
        messages << Message{icon, text};
    }
    bool ask(QWidget *, const QString &question) override
    {
        questions << question;
        return !askAnswers.isEmpty() && askAnswers.dequeue();
    }

    Answer askOrCancel(QWidget *, const QString &question) override
    {
        threeWayQuestions << question;
        return threeWayAnswers.isEmpty() ? Answer::Cancel : threeWayAnswers.dequeue();
    }
    // Recorded in messages too; actionTexts holds the extra button's name.
    bool messageWithAction(QWidget *owner, Icon icon, const QString &text,
                           const QString &action) override
    {
        message(owner, icon, text);
        actionTexts << action;
        return !actionAnswers.isEmpty() && actionAnswers.dequeue();
    }
    // The dialog is filled in by onDialog, if set, and accepted unless
    // dialogAnswers says otherwise.
    bool runDialog(QDialog *dialog) override
    {
        dialogNames << dialog->objectName();
        if (onDialog)
            onDialog(dialog);
        return dialogAnswers.isEmpty() || dialogAnswers.dequeue();
    }

    QQueue<QString> openAnswers;
    QString nextSelectedFilter;
    QQueue<QString> saveAnswers;
    QQueue<QString> folderAnswers;
    // An invalid colour in the queue answers like a cancel.
    QQueue<QColor> colorAnswers;
    // What the user "defines" as custom colours; applied only on OK.
    QColor customColorsOnOk[16];

    QStringList openTitles, openStartDirs, openSelectedFilterIn, saveTitles, folderTitles;
    QList<QStringList> openFilters;
    QList<QColor> customColorsSeen;
    int colorDialogs = 0;
    QList<Message> messages;
    QStringList questions;
    // Empty: answers "No".
    QQueue<bool> askAnswers;
    // Empty: answers "Annulla".
    QQueue<Answer> threeWayAnswers;
    QQueue<bool> actionAnswers, dialogAnswers;
    QStringList threeWayQuestions, actionTexts, dialogNames;
    std::function<void(QDialog *)> onDialog;
};
