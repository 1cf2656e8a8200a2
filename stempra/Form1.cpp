#include "Form1.h"

Form1::Form1(QWidget *parent) : QMainWindow(parent)
{
    setWindowTitle(QStringLiteral("Stempra"));
    resize(1016, 563);
}
