/*
 * Shows the about box in place of the main window. The constructor hides the main window, closing
 * shows and enables it again, and the destructor enables it once more.
 */
#include "info.h"

#include "ui_info.h"

#include <QCloseEvent>

info::info(QWidget *mainWindow)
    : QWidget(mainWindow, Qt::Window | Qt::WindowStaysOnTopHint | Qt::MSWindowsFixedSizeDialogHint),
      m_ui(new Ui::info), m_mainWindow(mainWindow)
{
    m_ui->setupUi(this);
    setAttribute(Qt::WA_DeleteOnClose);
    // Pins the size the form gave the box, so it cannot be resized.
    setFixedSize(size());
    if (m_mainWindow)
        m_mainWindow->hide();
}

info::~info()
{
    // However the box goes, it must not leave the main window unusable.
    if (m_mainWindow)
        m_mainWindow->setEnabled(true);
    delete m_ui;
}

void info::closeEvent(QCloseEvent *event)
{
    if (m_mainWindow) {
        m_mainWindow->show();
        m_mainWindow->setEnabled(true);
    }
    event->accept();
}
