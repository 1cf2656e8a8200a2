#pragma once

#include <QPointer>
#include <QWidget>

#include <memory>

namespace Ui {
class AboutBox;
}

// The about box with what is new in this version. While it is open it
// stands in for the main window, which it hides; closing it brings the
// main window back, visible and enabled.
class AboutBox : public QWidget
{
    Q_OBJECT
public:
    explicit AboutBox(QWidget *mainWindow);
    ~AboutBox() override;

    Ui::AboutBox *controls() const { return m_ui.get(); }

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    std::unique_ptr<Ui::AboutBox> m_ui;
    QPointer<QWidget> m_mainWindow;
};
