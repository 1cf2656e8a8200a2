/*
 * Builds the signature's extra controls into the main window's own UI in code: an automatic-ink
 * check box, logo, pattern and outline items in the Edit menu, and a "Firme" menu of kept presets.
 * Each control writes straight into the window's m_settings and then calls changed(), which first
 * brings every control back in line with those settings and then renders again. prepare() is the
 * window's step before each render: it loads the logo and fills the text's fields on a copy.
 * Preset actions go through PresetStore on the window's QSettings, which is synced after every
 * write.
 */
#include "windows/SignatureDesignControls.h"

#include "windows/MainWindow.h"
#include "windows/PresetsDialog.h"

#include "platform/Dialogs.h"
#include "render/Placement.h"
#include "signing/SignatureLogo.h"
#include "signing/SignatureText.h"
#include "texts/ProblemText.h"
#include "ui_MainWindow.h"

#include <QActionGroup>
#include <QBoxLayout>
#include <QCheckBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QMenu>
#include <QMenuBar>
#include <QSettings>

namespace {

// The outline's widths the menu offers, in pixels.
constexpr int OutlineWidths[] = {0, 2, 4, 8};
// The logo's heights the menu offers, in percent of the short side.
constexpr int LogoSizes[] = {5, 10, 15, 20, 30};

} // namespace

SignatureDesignControls::SignatureDesignControls(MainWindow *window)
    : QObject(window), m_window(window)
{
    // The auto-ink box must exist before the Edit menu, whose "Colore automatico" action is wired
    // both ways to m_autoInk.
    buildAutoInkBox();
    buildEditMenu();
    buildPresetsMenu();
    connect(m_window->m_ui->signatureLineEdit, &QLineEdit::textChanged, this,
            &SignatureDesignControls::checkFields);
}

void SignatureDesignControls::buildAutoInkBox()
{
    QPushButton *colour = m_window->m_ui->textColorButton;
    QWidget *panel = colour->parentWidget();
    m_autoInk = new QCheckBox(tr("A&utomatico"), panel);
    m_autoInk->setObjectName(QStringLiteral("autoInkCheckBox"));
    m_autoInk->setAccessibleName(tr("Colore automatico"));
    m_autoInk->setToolTip(tr("Testo chiaro o scuro secondo la foto sotto la firma"));
    // Beside the colour button, in its layout when it has one.
    if (auto *box = qobject_cast<QBoxLayout *>(panel->layout())) {
        box->insertWidget(box->indexOf(colour) + 1, m_autoInk);
    } else if (auto *grid = qobject_cast<QGridLayout *>(panel->layout())) {
        int row, column, rows, columns;
        // row + rows is the first row under the button's span, so the box goes directly below it
        // in the same column.
        grid->getItemPosition(grid->indexOf(colour), &row, &column, &rows, &columns);
        grid->addWidget(m_autoInk, row + rows, column);
    } else {
        // Under the button, within the panel and clear of its corner.
        const QRect at = colour->geometry();
        m_autoInk->setGeometry(at.left(), at.bottom() + 1,
                               qMin(m_autoInk->sizeHint().width(), panel->width() - at.left() - 14),
                               qMin(m_autoInk->sizeHint().height(), panel->height() - at.bottom() - 2));
    }
    m_autoInk->show();
    // The setting is written before changed(), so the render and syncControls() that follow both
    // see the new value; the fixed colour button is off while the ink is automatic.
    connect(m_autoInk, &QCheckBox::toggled, this, [this](bool on) {
        m_window->m_settings.autoInk = on;
        m_window->m_ui->textColorButton->setEnabled(!on);
        changed();
    });
}

void SignatureDesignControls::buildEditMenu()
{
    QMenu *edit = m_window->m_ui->menuEdit;
    edit->addSeparator();
    m_logoAction = edit->addAction(tr("&Logo..."));
    m_logoAction->setObjectName(QStringLiteral("actionLogo"));
    connect(m_logoAction, &QAction::triggered, this, [this] {
        QString filter = tr("Loghi (*.png *.svg)");
        const QString path = m_window->m_dialogs->openFile(
            m_window, tr("Scegli il logo"), QString(),
            {filter, tr("Tutti i files (*.*)")}, &filter);
        // An empty path means the dialog was cancelled; setLogo() tells the user about a file it
        // cannot use.
        if (!path.isEmpty())
            setLogo(path);
    });
    m_noLogoAction = edit->addAction(tr("&Togli il logo"));
    m_noLogoAction->setObjectName(QStringLiteral("actionNoLogo"));
    connect(m_noLogoAction, &QAction::triggered, this, [this] {
        // Both are cleared: with the path kept and only the image dropped, prepare() would load
        // the logo again at the next render.
        m_window->m_settings.logoPath.clear();
        m_window->m_settings.logo.reset();
        changed();
    });

    QMenu *place = edit->addMenu(tr("&Posto del logo"));
    m_logoPlaces = new QActionGroup(this);
    const std::pair<const char *, LogoPlace> places[] = {
        {QT_TR_NOOP("A &sinistra del testo"), LogoPlace::Left},
        {QT_TR_NOOP("S&opra il testo"), LogoPlace::Above},
        {QT_TR_NOOP("Logo &da solo"), LogoPlace::Alone}};
    for (const auto &[text, value] : places) {
        QAction *a = place->addAction(tr(text));
        a->setCheckable(true);
        // The enum is kept as an int so that syncControls() can tick the item matching the
        // settings.
        a->setData(int(value));
        m_logoPlaces->addAction(a);
        connect(a, &QAction::triggered, this, [this, value] {
            m_window->m_settings.logoPlace = value;
            changed();
        });
    }
    QMenu *size = edit->addMenu(tr("&Altezza del logo"));
    m_logoSizes = new QActionGroup(this);
    for (int pct : LogoSizes) {
        QAction *a = size->addAction(tr("&%1% del lato corto").arg(pct));
        a->setCheckable(true);
        a->setData(pct);
        m_logoSizes->addAction(a);
        // syncControls() compares with qRound(logoPct), so a height outside this list, such as
        // 12.5 (rounded to 13), leaves no item ticked.
        connect(a, &QAction::triggered, this, [this, pct] {
            m_window->m_settings.logoPct = pct;
            changed();
        });
    }

    m_tileAction = edit->addAction(tr("&Ripeti su tutta l'immagine"));
    m_tileAction->setObjectName(QStringLiteral("actionTile"));
    m_tileAction->setCheckable(true);
    // toggled, unlike triggered, also fires on a programmatic setChecked(); that is why
    // syncControls() blocks this action's signals.
    connect(m_tileAction, &QAction::toggled, this, [this](bool on) {
        m_window->m_settings.tile = on;
        changed();
    });

    QMenu *outline = edit->addMenu(tr("Co&ntorno delle lettere"));
    m_outlines = new QActionGroup(this);
    for (int width : OutlineWidths) {
        QAction *a = outline->addAction(width == 0 ? tr("&Nessuno")
                                                   : tr("&%1 pixel").arg(width));
        a->setCheckable(true);
        a->setData(width);
        m_outlines->addAction(a);
        connect(a, &QAction::triggered, this, [this, width] {
            m_window->m_settings.outlineWidth = width;
            changed();
        });
    }
    outline->addSeparator();
    QAction *outlineColour = outline->addAction(tr("&Colore del contorno..."));
    connect(outlineColour, &QAction::triggered, this, [this] {
        const QColor c = m_window->showColorDialog();
        // An invalid colour means the colour dialog was cancelled, and the outline keeps its
        // colour.
        if (!c.isValid())
            return;
        m_window->m_settings.outlineColor = c;
        changed();
    });

    m_autoInkAction = edit->addAction(tr("Colore a&utomatico"));
    m_autoInkAction->setCheckable(true);
    // Action and box mirror each other; setChecked() emits nothing when the state is already the
    // same, so the pair settles after one round.
    connect(m_autoInkAction, &QAction::toggled, m_autoInk, &QCheckBox::setChecked);
    connect(m_autoInk, &QCheckBox::toggled, m_autoInkAction, &QAction::setChecked);
}

void SignatureDesignControls::buildPresetsMenu()
{
    // The window gives it an access key with its other menus.
    m_presetsMenu = new QMenu(tr("Firme"), m_window);
    m_presetsMenu->setObjectName(QStringLiteral("menuPresets"));
    QMenuBar *bar = m_window->m_ui->menuBar;
    // After "Modifica", where the signature's other choices are.
    const QList<QAction *> menus = bar->actions();
    // indexOf gives -1 when Edit is not in the bar. Inserting before the action after Edit puts
    // "Firme" right after it; when Edit is last or missing, the menu goes at the end.
    const qsizetype edit = menus.indexOf(m_window->m_ui->menuEdit->menuAction());
    if (edit >= 0 && edit + 1 < menus.size())
        bar->insertMenu(menus.at(edit + 1), m_presetsMenu);
    else
        bar->addMenu(m_presetsMenu);
    // Refilled each time it opens, so names saved, renamed or removed elsewhere show up; the first
    // fill gives it entries before it is ever shown.
    connect(m_presetsMenu, &QMenu::aboutToShow, this, &SignatureDesignControls::fillPresetsMenu);
    fillPresetsMenu();
}

void SignatureDesignControls::fillPresetsMenu()
{
    m_presetsMenu->clear();
    QAction *manage = m_presetsMenu->addAction(tr("&Gestisci le firme..."));
    connect(manage, &QAction::triggered, this, &SignatureDesignControls::openPresetsDialog);
    QAction *import = m_presetsMenu->addAction(tr("&Importa..."));
    connect(import, &QAction::triggered, this, &SignatureDesignControls::importPreset);
    const QStringList names = presetNames();
    if (!names.isEmpty())
        m_presetsMenu->addSeparator();
    // One click switches: the kept signatures are the menu's own entries.
    for (const QString &name : names) {
        // A '&' is doubled so the name is shown as written rather than marking an access key
        // ("R&B" becomes "R&&B"); the data and the lambda keep the plain name.
        QAction *a = m_presetsMenu->addAction(QString(name).replace(QLatin1Char('&'),
                                                                    QStringLiteral("&&")));
        a->setData(name);
        connect(a, &QAction::triggered, this, [this, name] { choosePreset(name); });
    }
}

void SignatureDesignControls::openPresetsDialog()
{
    // The dialog deletes itself on close and the QPointer then reads null, so the next opening
    // builds a new one.
    if (!m_dialog) {
        m_dialog = new PresetsDialog(this, m_window);
        m_dialog->setAttribute(Qt::WA_DeleteOnClose);
    }
    m_dialog->refresh();
    m_dialog->show();
    m_dialog->raise();
    m_dialog->activateWindow();
}

bool SignatureDesignControls::setLogo(const QString &path)
{
    std::shared_ptr<const QImage> logo;
    if (const Problem problem = SignatureLogo::load(path, &logo)) {
        m_window->m_dialogs->message(m_window, Dialogs::Icon::Error,
                                     ProblemText::sentence(problem));
        return false;
    }
    m_window->m_settings.logoPath = path;
    m_window->m_settings.logo = std::move(logo);
    // A path that failed before may be tried again once it has loaded here.
    m_failedLogo.clear();
    changed();
    return true;
}

SignatureSettings SignatureDesignControls::prepare(SignatureSettings &settings)
{
    // The logo is loaded only when a path is set, no image is held yet, and the path is not the
    // last one that failed. A failure records the path so that later renders neither retry it nor
    // show the hint again. attach() works on the caller's settings, so the loaded image stays in
    // the window's settings.
    if (!settings.logoPath.isEmpty() && !settings.logo && settings.logoPath != m_failedLogo) {
        if (const Problem problem = SignatureLogo::attach(settings)) {
            m_failedLogo = settings.logoPath;
            m_window->setHint(ProblemText::sentence(problem));
        }
    }
    if (!SignatureText::hasFields(settings.text))
        return settings;
    // The fields are cached per source path and read again only when the picture's path changes.
    if (!m_fieldsRead || m_fieldsOf != m_window->m_sourcePath) {
        m_fields = m_window->m_sourceMetadata.fields();
        m_fieldsOf = m_window->m_sourcePath;
        m_fieldsRead = true;
    }
    // Only the copy gets the filled text; the window's settings keep the text with its field
    // names, ready for the next picture.
    SignatureSettings shown = settings;
    shown.text = SignatureText::fill(settings.text, m_fields, m_window->m_sourcePath).text;
    return shown;
}

void SignatureDesignControls::checkFields(const QString &text)
{
    const QStringList unknown = SignatureText::unknownFields(text);
    if (!unknown.isEmpty())
        m_window->setHint(
            ProblemText::sentence(Problem(Problem::Code::FieldUnknown, QString(), unknown)));
    else if (m_window->m_ui->hintLabel->text().startsWith(
                 ProblemText::sentence(Problem(Problem::Code::FieldUnknown)).left(20)))
        m_window->setHint(QString());
}

void SignatureDesignControls::syncControls()
{
    const SignatureSettings &s = m_window->m_settings;
    // Without these blockers the setChecked() calls would fire toggled and call changed() again
    // from inside changed(). The grouped items react only to triggered, which programmatic ticking
    // does not emit.
    const QSignalBlocker a(m_autoInk), b(m_tileAction), c(m_autoInkAction);
    m_autoInk->setChecked(s.autoInk);
    m_autoInkAction->setChecked(s.autoInk);
    m_window->m_ui->textColorButton->setEnabled(!s.autoInk);
    m_tileAction->setChecked(s.tile);
    for (QAction *act : m_logoPlaces->actions())
        act->setChecked(act->data().toInt() == int(s.logoPlace));
    for (QAction *act : m_logoSizes->actions())
        act->setChecked(act->data().toInt() == qRound(s.logoPct));
    for (QAction *act : m_outlines->actions())
        act->setChecked(act->data().toInt() == s.outlineWidth);
    m_noLogoAction->setEnabled(!s.logoPath.isEmpty());
}

void SignatureDesignControls::changed()
{
    syncControls();
    m_window->renderSignature();
}

PresetStore::Preset SignatureDesignControls::currentPreset() const
{
    PresetStore::Preset p;
    p.settings = m_window->m_settings;
    // Presets never carry the frame; applyPreset() keeps the frame of the picture on show.
    p.settings.frameOn = false;
    // A placement is stored only while the signature is set to fit the picture, and applyPreset()
    // turns fitting on or off from its presence.
    if (m_window->fitSignature())
        p.placement = m_window->placement();
    return p;
}

void SignatureDesignControls::applyPreset(const PresetStore::Preset &preset)
{
    // The frame stays as it is on the picture shown.
    const bool frameOn = m_window->m_settings.frameOn;
    // restoreSignature() replaces the whole settings, so the frame state is saved first and put
    // back after it.
    m_window->restoreSignature(preset.settings);
    m_window->m_settings.frameOn = frameOn;
    m_failedLogo.clear();
    m_window->setFitSignature(preset.placement.has_value());
    if (preset.placement) {
        // The stored placement is turned into settings for the size of the clean picture on show.
        m_window->m_settings = placeSignature(*preset.placement, m_window->m_settings,
                                              m_window->m_compositor.clean().size());
        m_window->followNewPicture();
    }
    changed();
}

QStringList SignatureDesignControls::presetNames() const
{
    return m_window->m_store ? PresetStore::names(*m_window->m_store) : QStringList();
}

void SignatureDesignControls::savePreset(const QString &name)
{
    if (!m_window->m_store || name.trimmed().isEmpty())
        return;
    PresetStore::save(*m_window->m_store, name.trimmed(), currentPreset());
    m_window->m_store->sync();
}

bool SignatureDesignControls::choosePreset(const QString &name)
{
    if (!m_window->m_store)
        return false;
    PresetStore::Preset preset;
    if (const Problem problem = PresetStore::load(*m_window->m_store, name, &preset)) {
        m_window->m_dialogs->message(m_window, Dialogs::Icon::Error,
                                     ProblemText::sentence(problem));
        return false;
    }
    applyPreset(preset);
    return true;
}

bool SignatureDesignControls::renamePreset(const QString &from, const QString &to)
{
    if (!m_window->m_store)
        return false;
    // rename() is given the trimmed name, but the message quotes the name exactly as typed.
    if (!PresetStore::rename(*m_window->m_store, from, to.trimmed())) {
        m_window->m_dialogs->message(
            m_window, Dialogs::Icon::Error,
            tr("Impossibile rinominare la firma: il nome \"%1\" è vuoto o già usato.").arg(to));
        return false;
    }
    m_window->m_store->sync();
    return true;
}

void SignatureDesignControls::removePreset(const QString &name)
{
    if (!m_window->m_store)
        return;
    PresetStore::remove(*m_window->m_store, name);
    m_window->m_store->sync();
}

void SignatureDesignControls::exportPreset(const QString &name)
{
    PresetStore::Preset preset;
    // A non-empty Problem counts as true, so an empty name, a missing store or a failed load all
    // export the signature on show instead.
    if (name.isEmpty() || !m_window->m_store ||
        PresetStore::load(*m_window->m_store, name, &preset))
        preset = currentPreset();
    QString path = m_window->m_dialogs->saveFile(m_window, tr("Esporta la firma"));
    if (path.isEmpty())
        return;
    // A name typed without a suffix gets ".json" ("mia" becomes "mia.json"); "mia.firma" is kept
    // as it is.
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".json");
    if (const Problem problem = PresetStore::writeFile(path, name, preset))
        m_window->m_dialogs->message(m_window, Dialogs::Icon::Error,
                                     ProblemText::sentence(problem));
}

void SignatureDesignControls::importPreset()
{
    QString filter = tr("Firme (*.json)");
    const QString path = m_window->m_dialogs->openFile(
        m_window, tr("Importa una firma"), QString(), {filter, tr("Tutti i files (*.*)")},
        &filter);
    if (path.isEmpty())
        return;
    PresetStore::Preset preset;
    QString name;
    if (const Problem problem = PresetStore::readFile(path, &preset, &name)) {
        m_window->m_dialogs->message(m_window, Dialogs::Icon::Error,
                                     ProblemText::sentence(problem));
        return;
    }
    if (name.trimmed().isEmpty())
        name = QFileInfo(path).completeBaseName();
    // An imported signature never replaces one kept under the same name.
    const QStringList names = presetNames();
    QString free = name;
    // Each candidate is built from the original name: with "Blu" and "Blu (2)" already kept, the
    // import is saved as "Blu (3)".
    for (int n = 2; names.contains(free); ++n)
        free = QStringLiteral("%1 (%2)").arg(name).arg(n);
    // Without a store the preset is still applied, just not kept.
    if (m_window->m_store) {
        PresetStore::save(*m_window->m_store, free, preset);
        m_window->m_store->sync();
    }
    applyPreset(preset);
    if (m_dialog)
        m_dialog->refresh();
}

PresetsDialog *SignatureDesignControls::presetsDialog() const
{
    // Null once the dialog has closed, since it deletes itself on close.
    return m_dialog.data();
}
