#pragma once

#include <QPointer>
#include <QWidget>

namespace Ui {
class info;
}

// The about box with what is new in this version. While it is open it
// stands in for the main window, which it hides; closing it brings the
// main window back, visible and enabled.
class info : public QWidget
{
    Q_OBJECT
public:
    explicit info(QWidget *mainWindow);
    ~info() override;

    Ui::info *controls() const { return m_ui; }

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    Ui::info *m_ui;
    QPointer<QWidget> m_mainWindow;
};
