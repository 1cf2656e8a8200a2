#include "windows/AboutBox.h"

#include "ui_AboutBox.h"

#include <QCloseEvent>
#include <QShortcut>

AboutBox::AboutBox(QWidget *mainWindow)
    // A window of its own rather than the main window's child: the zoom
    // viewer that may open with it at start-up disables the main window, and
    // would disable the box with it.
    : QWidget(nullptr, Qt::Window | Qt::WindowStaysOnTopHint | Qt::MSWindowsFixedSizeDialogHint),
      m_ui(std::make_unique<Ui::AboutBox>()), m_mainWindow(mainWindow)
{
    m_ui->setupUi(this);
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(size());
    // Escape closes the box as its close box does, also from the texts,
    // which take the keys they are given.
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this,
            &QWidget::close);
    if (m_mainWindow) {
        m_mainWindow->hide();
        connect(m_mainWindow, &QObject::destroyed, this, [this] { delete this; });
    }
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

