#pragma once

#include "render/ResizeRule.h"

#include <QDialog>
#include <QStringList>

class Dialogs;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QSettings;
class QSpinBox;
class ResizeBox;

// What the user chooses before a folder is signed from the window; kept
// between sessions next to the signature.
struct FolderChoices
{
    enum class Existing
    {
        Ask,
        Skip,
        Replace
    };

    // A name is a sub-folder of the signed folder; a full path stands as given.
    QString outputFolder = QStringLiteral("sign");
    int quality = 90;
    Existing existing = Existing::Ask;
    ResizeRule resize;
    // Lower case, no dot; never empty.
    QStringList formats{QStringLiteral("jpg")};

    // The extensions offered, in the order shown.
    static const QStringList Formats;

    static FolderChoices load(QSettings &settings);
    void store(QSettings &settings) const;
    // The output folder's full path for folder; "" for the usual "sign".
    QString outputPath(const QString &folder) const;

    bool operator==(const FolderChoices &) const = default;
};

// The choices, asked in a small dialog of their own.
class FolderSigningChoices : public QDialog
{
    Q_OBJECT
public:
    FolderSigningChoices(Dialogs &dialogs, const FolderChoices &choices, QWidget *parent = nullptr);

    // What the controls say now.
    FolderChoices choices() const;

    QLineEdit *outputEdit() const { return m_output; }
    QSpinBox *qualityBox() const { return m_quality; }
    QComboBox *existingBox() const { return m_existing; }
    ResizeBox *resizeBox() const { return m_resize; }
    QCheckBox *formatBox(const QString &format) const;
    QPushButton *startButton() const { return m_start; }

private:
    void browse();
    void check();

    Dialogs &m_dialogs;
    QLineEdit *m_output;
    QSpinBox *m_quality;
    QComboBox *m_existing;
    ResizeBox *m_resize;
    QList<QCheckBox *> m_formats;
    QPushButton *m_start;
};
