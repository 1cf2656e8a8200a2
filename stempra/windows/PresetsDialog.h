#pragma once

#include <QDialog>

class QLineEdit;
class QListWidget;
class QPushButton;
class SignatureDesignControls;

// "Firme": the signatures kept by name. Save the one on show, choose,
// rename, delete, export one to a file and import one from a file.
class PresetsDialog : public QDialog
{
    Q_OBJECT
public:
    explicit PresetsDialog(SignatureDesignControls *design, QWidget *parent = nullptr);

    QListWidget *list() const { return m_list; }
    QLineEdit *nameEdit() const { return m_name; }
    // Lists the kept names again, keeping the selection when it still exists.
    void refresh();

private:
    QString selected() const;

    SignatureDesignControls *m_design;
    QListWidget *m_list;
    QLineEdit *m_name;
    QPushButton *m_save;
    QPushButton *m_choose;
    QPushButton *m_rename;
    QPushButton *m_remove;
    QPushButton *m_export;
    QPushButton *m_import;
};
