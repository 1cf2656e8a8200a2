#include "windows/ResizeBox.h"

#include <QLineEdit>

namespace {

const char *const Examples[] = {"2048", "1920", "1600", "1080x1080", "1920x1080", "50%", "25%"};

} // namespace

ResizeBox::ResizeBox(QWidget *parent) : QComboBox(parent)
{
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    addItem(tr("Originale"));
    for (const char *e : Examples)
        addItem(QString::fromLatin1(e));
    setToolTip(tr("Lato lungo (2048), riquadro (1080x1080) o percentuale (50%)"));
    setAccessibleName(tr("Ridimensiona"));
    lineEdit()->setAccessibleName(tr("Ridimensiona"));
    connect(this, &QComboBox::currentTextChanged, this, &ResizeBox::textEdited);
}

std::optional<ResizeSpec> ResizeBox::spec() const
{
    const QString text = currentText().trimmed();
    if (text.isEmpty() || text == itemText(0))
        return ResizeSpec();
    return ResizeSpec::parse(text);
}

void ResizeBox::setSpec(const ResizeSpec &spec)
{
    if (spec.isNone())
        setCurrentIndex(0);
    else
        setCurrentText(spec.text());
}

void ResizeBox::textEdited(const QString &)
{
    const std::optional<ResizeSpec> s = spec();
    // A size being typed is not an error yet; it shows red until it reads.
    lineEdit()->setStyleSheet(s ? QString() : QStringLiteral("color: rgb(192, 0, 0);"));
    if (s)
        emit specChanged(*s);
}
