#include "windows/AboutBox.h"

#include "ui_AboutBox.h"

#include <QCloseEvent>
#include <QKeyEvent>

AboutBox::AboutBox(QWidget *mainWindow)
    : QWidget(mainWindow, Qt::Window | Qt::WindowStaysOnTopHint | Qt::MSWindowsFixedSizeDialogHint),
      m_ui(std::make_unique<Ui::AboutBox>()), m_mainWindow(mainWindow)
{
    m_ui->setupUi(this);
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(size());
    if (m_mainWindow)
        m_mainWindow->hide();
}

AboutBox::~AboutBox()
{
    // However the box goes, it must not leave the main window unusable.
    if (m_mainWindow)
        m_mainWindow->setEnabled(true);
}

void AboutBox::closeEvent(QCloseEvent *event)
{
    if (m_mainWindow) {
        m_mainWindow->show();
        m_mainWindow->setEnabled(true);
    }
    event->accept();
}

void AboutBox::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}
