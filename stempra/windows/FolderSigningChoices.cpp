/*
 * FolderChoices is the value remembered in QSettings under the keys below, and
 * FolderSigningChoices is the dialog that edits one. load starts from a default-built
 * FolderChoices and replaces a field only when its stored text is recognised; store writes all
 * five fields back. The dialog fills its controls from a FolderChoices, and choices() reads them
 * into a fresh one. The checkboxes follow Formats' order, so m_formats[i] stands for Formats[i].
 * check() enables Avvia only with at least one format, a non-blank output folder and a resize rule
 * that parses.
 */
#include "windows/FolderSigningChoices.h"

#include "platform/Dialogs.h"
#include "signing/PictureListing.h"
#include "signing/SignatureStore.h"
#include "windows/ResizeBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>

namespace {

// The stored key names; changing one loses what users already saved under it.
const QString OutputKey = QStringLiteral("cartella_uscita");
const QString QualityKey = QStringLiteral("cartella_qualita");
const QString ExistingKey = QStringLiteral("cartella_esistenti");
const QString ResizeKey = QStringLiteral("cartella_ridimensiona");
const QString FormatsKey = QStringLiteral("cartella_formati");

// The stored names of FolderChoices::Existing, in its order.
const char *const ExistingNames[] = {"chiedi", "salta", "sostituisci"};

} // namespace

// This order is shared by the checkbox labels, their object names and m_formats.
const QStringList FolderChoices::Formats = {QStringLiteral("jpg"), QStringLiteral("jpeg"),
                                            QStringLiteral("heic"), QStringLiteral("png"),
                                            QStringLiteral("tif")};

FolderChoices FolderChoices::load(QSettings &settings)
{
    FolderChoices c;
    c.outputFolder = SignatureStore::readText(settings, OutputKey, 4096, c.outputFolder).trimmed();
    // A stored folder that is only blanks falls back to the default one instead of an empty path.
    if (c.outputFolder.isEmpty())
        c.outputFolder = FolderChoices().outputFolder;
    // Stored quality is read between 0 and 100, the same range as the dialog's spin box.
    c.quality = SignatureStore::readInt(settings, QualityKey, 0, 100, c.quality);
    const QString existing = SignatureStore::readText(settings, ExistingKey, 32, QString());
    // An unknown or missing name leaves the default value of existing.
    for (int i = 0; i < 3; ++i)
        if (existing == QLatin1String(ExistingNames[i]))
            c.existing = Existing(i);
    // A resize text that does not parse gives the default ResizeRule.
    c.resize = ResizeRule::parse(SignatureStore::readText(settings, ResizeKey, 32, QString()))
                   .value_or(ResizeRule());
    // Unknown names and repeats are dropped; for example, "png,bmp,png" reads as just "png". If
    // nothing survives, the default formats stay, so an empty stored list never leaves the batch
    // with no formats.
    QStringList formats;
    for (const QString &f :
         SignatureStore::readText(settings, FormatsKey, 64, QString()).split(QLatin1Char(',')))
        if (Formats.contains(f) && !formats.contains(f))
            formats << f;
    if (!formats.isEmpty())
        c.formats = formats;
    return c;
}

void FolderChoices::store(QSettings &settings) const
{
    SignatureStore::write(settings, OutputKey, outputFolder);
    SignatureStore::write(settings, QualityKey, quality);
    SignatureStore::write(settings, ExistingKey, QLatin1String(ExistingNames[int(existing)]));
    SignatureStore::write(settings, ResizeKey, resize.text());
    SignatureStore::write(settings, FormatsKey, formats.join(QLatin1Char(',')));
}

QString FolderChoices::outputPath(const QString &folder) const
{
    // cleanPath also turns "./sign" into "sign", which is then treated as the default too.
    const QString name = QDir::cleanPath(outputFolder.trimmed());
    // The usual sub-folder keeps the batch's own handling of it.
    if (name.isEmpty() || name == QLatin1String("sign"))
        return QString();
    // An absolute path is used as it stands; any other name becomes a sub-folder of the signed
    // folder, joined and cleaned, so "../copie" lands beside it.
    if (QDir::isAbsolutePath(name))
        return name;
    return QDir::cleanPath(PictureListing::joined(folder, name));
}

FolderSigningChoices::FolderSigningChoices(Dialogs &dialogs, const FolderChoices &choices,
                                           QWidget *parent)
    : QDialog(parent), m_dialogs(dialogs)
{
    setObjectName(QStringLiteral("FolderSigningChoices"));
    setWindowTitle(tr("Firma della cartella"));
    auto *form = new QFormLayout;

    m_output = new QLineEdit(choices.outputFolder);
    m_output->setObjectName(QStringLiteral("outputEdit"));
    m_output->setAccessibleName(tr("Cartella delle copie"));
    m_output->setToolTip(tr("Un nome è una sotto-cartella della cartella firmata"));
    auto *browseButton = new QPushButton(tr("&Sfoglia..."));
    browseButton->setObjectName(QStringLiteral("browseButton"));
    browseButton->setAccessibleName(tr("Sfoglia"));
    // Enter anywhere starts the run; the browser opens only when asked.
    browseButton->setAutoDefault(false);
    connect(browseButton, &QPushButton::clicked, this, &FolderSigningChoices::browse);
    auto *outputRow = new QHBoxLayout;
    outputRow->addWidget(m_output, 1);
    outputRow->addWidget(browseButton);
    auto *outputLabel = new QLabel(tr("Cartella delle &copie:"));
    outputLabel->setBuddy(m_output);
    form->addRow(outputLabel, outputRow);

    m_quality = new QSpinBox;
    m_quality->setObjectName(QStringLiteral("qualityBox"));
    m_quality->setRange(0, 100);
    m_quality->setValue(choices.quality);
    m_quality->setAccessibleName(tr("Qualità"));
    auto *qualityLabel = new QLabel(tr("&Qualità:"));
    qualityLabel->setBuddy(m_quality);
    form->addRow(qualityLabel, m_quality);

    m_existing = new QComboBox;
    m_existing->setObjectName(QStringLiteral("existingBox"));
    m_existing->addItems({tr("Chiedi"), tr("Salta"), tr("Sostituisci")});
    // The combo index is the Existing value, in ExistingNames' order.
    m_existing->setCurrentIndex(int(choices.existing));
    m_existing->setAccessibleName(tr("Copie già presenti"));
    auto *existingLabel = new QLabel(tr("Copie già &presenti:"));
    existingLabel->setBuddy(m_existing);
    form->addRow(existingLabel, m_existing);

    m_resize = new ResizeBox;
    m_resize->setObjectName(QStringLiteral("resizeBox"));
    m_resize->setSpec(choices.resize);
    auto *resizeLabel = new QLabel(tr("&Ridimensiona:"));
    resizeLabel->setBuddy(m_resize);
    form->addRow(resizeLabel, m_resize);

    // Each format's access key is a letter no other control here uses.
    const QStringList shown = {tr("&jpg"), tr("jp&eg"), tr("&heic"), tr("p&ng"), tr("&tif")};
    auto *formatRow = new QHBoxLayout;
    for (int i = 0; i < FolderChoices::Formats.size(); ++i) {
        auto *box = new QCheckBox(shown.at(i));
        // Object names such as "jpgBox" are what formatBox callers and tests look for.
        box->setObjectName(FolderChoices::Formats.at(i) + QStringLiteral("Box"));
        box->setChecked(choices.formats.contains(FolderChoices::Formats.at(i)));
        // Each toggle re-checks whether Avvia may be pressed.
        connect(box, &QCheckBox::toggled, this, &FolderSigningChoices::check);
        formatRow->addWidget(box);
        m_formats << box;
    }
    form->addRow(new QLabel(tr("Formati:")), formatRow);

    auto *buttons = new QDialogButtonBox;
    m_start = buttons->addButton(tr("&Avvia"), QDialogButtonBox::AcceptRole);
    m_start->setObjectName(QStringLiteral("startButton"));
    m_start->setDefault(true);
    QPushButton *cancel = buttons->addButton(tr("Ann&ulla"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    cancel->setAutoDefault(false);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_output, &QLineEdit::textChanged, this, &FolderSigningChoices::check);
    // The connection compiles with QComboBox's signal because ResizeBox derives from it; each edit
    // to the rule re-runs check().
    connect(m_resize, &QComboBox::currentTextChanged, this, &FolderSigningChoices::check);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    // Runs once so the button's state matches the loaded choices before any edit.
    check();
}

QCheckBox *FolderSigningChoices::formatBox(const QString &format) const
{
    const qsizetype i = FolderChoices::Formats.indexOf(format);
    // Returns nullptr for a name not in Formats.
    return i < 0 ? nullptr : m_formats.at(i);
}

FolderChoices FolderSigningChoices::choices() const
{
    FolderChoices c;
    c.outputFolder = m_output->text().trimmed();
    c.quality = m_quality->value();
    c.existing = FolderChoices::Existing(m_existing->currentIndex());
    c.resize = m_resize->rule().value_or(ResizeRule());
    // Cleared first so that only the checked boxes count, not the default formats.
    c.formats.clear();
    for (int i = 0; i < m_formats.size(); ++i)
        if (m_formats.at(i)->isChecked())
            c.formats << FolderChoices::Formats.at(i);
    return c;
}

void FolderSigningChoices::browse()
{
    const QString folder = m_dialogs.chooseFolder(this, tr("Cartella delle copie"));
    // A cancelled browse returns an empty folder and leaves the typed text alone.
    if (!folder.isEmpty())
        m_output->setText(QDir::toNativeSeparators(folder));
}

void FolderSigningChoices::check()
{
    bool anyFormat = false;
    for (const QCheckBox *box : m_formats)
        anyFormat = anyFormat || box->isChecked();
    // The same three conditions that make choices() usable: no format, a blank folder or an
    // unparsable rule each keep Start disabled.
    m_start->setEnabled(anyFormat && !m_output->text().trimmed().isEmpty() &&
                        m_resize->rule().has_value());
}
