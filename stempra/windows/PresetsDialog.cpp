/*
 * Lists the signatures that SignatureDesignControls keeps by name and runs each button's action
 * there, after which refresh() reads the names back from it. Picking a row copies its name into
 * the name field, so the field holds the name that save and rename use. Choose, rename and delete
 * stay disabled while no row is current. After a save or a successful rename, the row with the new
 * name is made current.
 */
#include "windows/PresetsDialog.h"

#include "windows/SignatureDesignControls.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

// The list and the name field are children of the dialog, so Qt deletes them with it; every button
// below is parented the same way.
PresetsDialog::PresetsDialog(SignatureDesignControls *design, QWidget *parent)
    : QDialog(parent), m_design(design), m_list(new QListWidget(this)),
      m_name(new QLineEdit(this))
{
    setWindowTitle(tr("Firme"));
    setObjectName(QStringLiteral("presetsDialog"));
    m_list->setObjectName(QStringLiteral("presetList"));
    m_list->setAccessibleName(tr("Firme salvate"));
    m_name->setObjectName(QStringLiteral("presetName"));
    m_name->setAccessibleName(tr("Nome della firma"));
    auto *listLabel = new QLabel(tr("&Firme salvate:"), this);
    listLabel->setBuddy(m_list);
    auto *nameLabel = new QLabel(tr("&Nome:"), this);
    nameLabel->setBuddy(m_name);

    // With auto-default off, Enter typed in the name field does not press whichever button last
    // had focus.
    auto button = [this](const QString &text, const QString &name, const QString &accessible) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(name);
        b->setAccessibleName(accessible);
        b->setAutoDefault(false);
        return b;
    };
    m_save = button(tr("Salva la firma &attuale"), QStringLiteral("savePresetButton"),
                    tr("Salva la firma attuale"));
    m_choose = button(tr("&Scegli"), QStringLiteral("choosePresetButton"), tr("Scegli"));
    m_rename = button(tr("&Rinomina"), QStringLiteral("renamePresetButton"), tr("Rinomina"));
    m_remove = button(tr("&Elimina"), QStringLiteral("removePresetButton"), tr("Elimina"));
    m_export = button(tr("Es&porta..."), QStringLiteral("exportPresetButton"), tr("Esporta"));
    m_import = button(tr("&Importa..."), QStringLiteral("importPresetButton"), tr("Importa"));
    auto *close = button(tr("&Chiudi"), QStringLiteral("closePresetsButton"), tr("Chiudi"));

    auto *buttons = new QVBoxLayout;
    // Save is left out of this column because it sits beside the name field in the row below.
    for (QPushButton *b : {m_choose, m_rename, m_remove, m_export, m_import})
        buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(close);
    auto *nameRow = new QHBoxLayout;
    nameRow->addWidget(nameLabel);
    nameRow->addWidget(m_name, 1);
    nameRow->addWidget(m_save);
    auto *left = new QVBoxLayout;
    left->addWidget(listLabel);
    left->addWidget(m_list, 1);
    left->addLayout(nameRow);
    auto *layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addLayout(buttons);

    // A blank or all-space name does nothing. After saving, the saved name is looked up and made
    // current, so it is highlighted even when refresh() kept a different row.
    connect(m_save, &QPushButton::clicked, this, [this] {
        const QString name = m_name->text().trimmed();
        if (name.isEmpty())
            return;
        m_design->savePreset(name);
        refresh();
        const QList<QListWidgetItem *> found = m_list->findItems(name, Qt::MatchExactly);
        if (!found.isEmpty())
            m_list->setCurrentItem(found.first());
    });
    // A double click on a row does the same as Scegli with that row's name.
    connect(m_choose, &QPushButton::clicked, this, [this] {
        if (!selected().isEmpty())
            m_design->choosePreset(selected());
    });
    connect(m_list, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem *item) { m_design->choosePreset(item->text()); });
    // The list is re-read only when renamePreset reports success; after that the new name is made
    // current, because the old one is gone.
    connect(m_rename, &QPushButton::clicked, this, [this] {
        const QString to = m_name->text().trimmed();
        if (!selected().isEmpty() && m_design->renamePreset(selected(), to)) {
            refresh();
            const QList<QListWidgetItem *> found = m_list->findItems(to, Qt::MatchExactly);
            if (!found.isEmpty())
                m_list->setCurrentItem(found.first());
        }
    });
    connect(m_remove, &QPushButton::clicked, this, [this] {
        if (selected().isEmpty())
            return;
        m_design->removePreset(selected());
        refresh();
    });
    connect(m_export, &QPushButton::clicked, this,
            [this] { m_design->exportPreset(selected()); });
    // An import may add a name, so the list is read again whatever the outcome.
    connect(m_import, &QPushButton::clicked, this, [this] {
        m_design->importPreset();
        refresh();
    });
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    // The list emits an empty text when it is cleared or has no current row: the field then keeps
    // whatever was typed, and only the row buttons are disabled.
    connect(m_list, &QListWidget::currentTextChanged, this, [this](const QString &text) {
        if (!text.isEmpty())
            m_name->setText(text);
        for (QPushButton *b : {m_choose, m_rename, m_remove})
            b->setEnabled(!text.isEmpty());
    });
    // The first refresh() fills the list and sets the enabled state of the row buttons before the
    // dialog is shown.
    resize(460, 300);
    refresh();
}

// Gives an empty string when no row is current, which every handler above treats as "nothing
// selected".
QString PresetsDialog::selected() const
{
    const QListWidgetItem *item = m_list->currentItem();
    return item ? item->text() : QString();
}

void PresetsDialog::refresh()
{
    // The name is read before clear(), because clearing drops the current row.
    const QString keep = selected();
    m_list->clear();
    m_list->addItems(m_design->presetNames());
    const QList<QListWidgetItem *> found = m_list->findItems(keep, Qt::MatchExactly);
    if (!found.isEmpty())
        m_list->setCurrentItem(found.first());
    // Enabled state is set here as well, because when the kept name is gone no current row may be
    // set and so no change of text may arrive.
    for (QPushButton *b : {m_choose, m_rename, m_remove})
        b->setEnabled(m_list->currentItem() != nullptr);
}
