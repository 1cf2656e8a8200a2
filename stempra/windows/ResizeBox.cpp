/*
 * Fills an editable combo box with a first entry that keeps the picture's size, followed by sample
 * sizes. It reads the typed or picked text as a ResizeRule. Each change of text recolours the
 * field, and specChanged is emitted only while the text reads as a size.
 */
#include "windows/ResizeBox.h"

#include <QLineEdit>

namespace {

const char *const Examples[] = {"2048", "1920", "1600", "1080x1080", "1920x1080", "50%", "25%"};

} // namespace

ResizeBox::ResizeBox(QWidget *parent) : QComboBox(parent)
{
    setEditable(true);
    // With NoInsert, a size typed and confirmed with Enter is used but never added to the entries.
    setInsertPolicy(QComboBox::NoInsert);
    addItem(tr("Originale"));
    for (const char *e : Examples)
        addItem(QString::fromLatin1(e));
    setToolTip(tr("Lato lungo (2048), riquadro (1080x1080) o percentuale (50%)"));
    setAccessibleName(tr("Ridimensiona"));
    lineEdit()->setAccessibleName(tr("Ridimensiona"));
    // currentTextChanged fires both for a picked entry and for every keystroke, so partial input
    // goes through textEdited too.
    connect(this, &QComboBox::currentTextChanged, this, &ResizeBox::textEdited);
}

// Blank text, or the first entry's text, gives an empty ResizeRule; any other text gives whatever
// ResizeRule::parse returns, which is nothing when the text is not a size.
std::optional<ResizeRule> ResizeBox::rule() const
{
    const QString text = currentText().trimmed();
    if (text.isEmpty() || text == itemText(0))
        return ResizeRule();
    return ResizeRule::parse(text);
}

void ResizeBox::setSpec(const ResizeRule &rule)
{
    if (rule.isNone())
        setCurrentIndex(0);
    else
        setCurrentText(rule.text());
}

void ResizeBox::textEdited(const QString &)
{
    const std::optional<ResizeRule> s = rule();
    // A size being typed is not an error yet; it shows red until it reads.
    lineEdit()->setStyleSheet(s ? QString() : QStringLiteral("color: rgb(192, 0, 0);"));
    if (s)
        emit specChanged(*s);
}
