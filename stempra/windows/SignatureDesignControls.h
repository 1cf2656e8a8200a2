#pragma once

#include "photo/PhotoFields.h"
#include "render/SignatureSettings.h"
#include "signing/PresetStore.h"

#include <QObject>
#include <QPointer>
#include <QString>

class MainWindow;
class PresetsDialog;
class QAction;
class QActionGroup;
class QCheckBox;
class QMenu;

// The signature's design beyond the text: the logo, the repeated pattern,
// the outline, the automatic ink and the presets ("Firme"). Built in code
// beside the main window's own controls; the window calls prepare() before
// every render and syncControls() after its settings change wholesale.
class SignatureDesignControls : public QObject
{
    Q_OBJECT
public:
    explicit SignatureDesignControls(MainWindow *window);

    // The settings as they are drawn on the picture shown: the logo loaded
    // (once per file chosen) and the text's fields filled with the picture's
    // own values. settings keep the loaded logo.
    SignatureSettings prepare(SignatureSettings &settings);
    // Every control of ours shows what the window's settings say.
    void syncControls();

    // The signature on show as a preset, and a preset put in its place.
    PresetStore::Preset currentPreset() const;
    void applyPreset(const PresetStore::Preset &preset);

    // The preset names kept, and saving, choosing, renaming and removing
    // them by name (the "Firme" menu and its dialog use the same).
    QStringList presetNames() const;
    void savePreset(const QString &name);
    bool choosePreset(const QString &name);
    bool renamePreset(const QString &from, const QString &to);
    void removePreset(const QString &name);
    // "Esporta..." and "Importa...": through the window's dialogs.
    void exportPreset(const QString &name);
    void importPreset();

    // Our controls, for tests.
    QCheckBox *autoInkBox() const { return m_autoInk; }
    QMenu *presetsMenu() const { return m_presetsMenu; }
    QAction *logoAction() const { return m_logoAction; }
    QAction *tileAction() const { return m_tileAction; }
    PresetsDialog *presetsDialog() const;
    void openPresetsDialog();

    // Loads the logo file into the window's signature; false, with the reason
    // told to the user, when it cannot be used.
    bool setLogo(const QString &path);

private:
    void buildEditMenu();
    void buildPresetsMenu();
    void buildAutoInkBox();
    void fillPresetsMenu();
    void changed();
    void checkFields(const QString &text);

    MainWindow *m_window;
    QCheckBox *m_autoInk = nullptr;
    QAction *m_logoAction = nullptr;
    QAction *m_noLogoAction = nullptr;
    QActionGroup *m_logoPlaces = nullptr;
    QActionGroup *m_logoSizes = nullptr;
    QAction *m_tileAction = nullptr;
    QActionGroup *m_outlines = nullptr;
    QAction *m_autoInkAction = nullptr;
    QMenu *m_presetsMenu = nullptr;
    QPointer<PresetsDialog> m_dialog;
    // The fields of the picture on show, read once per picture.
    QString m_fieldsOf;
    bool m_fieldsRead = false;
    PhotoFields m_fields;
    // A logo file that could not be loaded is not tried again at every step.
    QString m_failedLogo;
};
