/*
 * Tests SignatureStore's store and load through an INI file. It covers a round trip of every
 * field, and clamping or falling back to the initial value when stored text is out of range or
 * unreadable. Through the main-window fixture, it checks that a first start keeps the initial
 * signature, that stored values reach the controls, and that closing the window writes the current
 * signature back.
 */
#include "signing/SignatureStore.h"
#include "MainWindowFixture.h"

#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Shared by the round-trip and restore tests, so both compare against the same field values.
SignatureSettings custom()
{
    SignatureSettings s;
    s.text = QStringLiteral("© Anna Rossi");
    s.faceName = QStringLiteral("Liberation Serif");
    s.pointSize = 40;
    s.glyphHeight = 40;
    s.textColor = QColor(200, 10, 30);
    s.italic = true;
    s.underline = true;
    s.shadow = false;
    s.rotation = 30;
    s.opacity = 100;
    s.posX = 120;
    s.posY = 80;
    s.frameWidth = 7;
    s.frameColor = QColor(0, 0, 255);
    return s;
}

} // namespace

TEST(SignatureStore, RoundTripsEveryRememberedField)
{
    QTemporaryDir dir;
    QSettings file(dir.filePath(QStringLiteral("s.ini")), QSettings::IniFormat);
    SignatureStore::store(file, custom());
    // The values are flushed to disk so that a second QSettings on the same path reads them from
    // the file.
    file.sync();
    QSettings again(dir.filePath(QStringLiteral("s.ini")), QSettings::IniFormat);
    EXPECT_EQ(SignatureStore::load(again), custom());
}

TEST(SignatureStore, ClampsOutOfRangeAndFallsBackOnDamagedValues)
{
    QTemporaryDir dir;
    QSettings file(dir.filePath(QStringLiteral("s.ini")), QSettings::IniFormat);
    const SignatureSettings initial;
    struct Case
    {
        const char *key;
        const char *stored;
    };
    // Out-of-range numbers are clamped, with 999 becoming 200 and -5, 0 and -3 becoming 0, 1 and
    // 0. Values that cannot be parsed, such as "rosso?", "forse", "nan" and a blank face, keep the
    // initial value.
    for (const Case &c : {Case{"altezza", "999"}, Case{"rotazione", "-5"}, Case{"opacita", "1e9"},
                          Case{"cornice_larghezza", "0"}, Case{"x", "-3"}, Case{"colore", "rosso?"},
                          Case{"corsivo", "forse"}, Case{"punti", "nan"}, Case{"carattere", " "}})
        file.setValue(SignatureStore::Group + QLatin1Char('/') + QLatin1String(c.key),
                      QString::fromLatin1(c.stored));
    // A 100-character text is stored so that the load can be checked to cut it to 36 characters.
    file.setValue(QStringLiteral("firma/testo"), QString(100, QLatin1Char('x')));

    const SignatureSettings s = SignatureStore::load(file, initial);
    EXPECT_EQ(s.glyphHeight, 200);
    EXPECT_EQ(s.rotation, 0);
    EXPECT_EQ(s.opacity, initial.opacity); // not a whole number
    EXPECT_EQ(s.frameWidth, 1);
    EXPECT_EQ(s.posX, 0);
    EXPECT_EQ(s.textColor, initial.textColor);
    EXPECT_EQ(s.italic, initial.italic);
    EXPECT_EQ(s.pointSize, initial.pointSize);
    EXPECT_EQ(s.faceName, initial.faceName);
    EXPECT_EQ(s.text.size(), 36);
}

using SignatureRemembered = MainWindowFixture;

TEST_F(SignatureRemembered, FirstStartKeepsTheInitialSignature)
{
    make();
    EXPECT_EQ(form->signature().text, SignatureSettings().text);
    // On a first start the initial signature is fully opaque, and the size bar starts at 24.
    EXPECT_EQ(form->signature().opacity, 255);
    EXPECT_EQ(ui().sizeScrollBar->value(), 24);
}

TEST_F(SignatureRemembered, ExitStoresAndTheNextStartRestoresIntoTheControls)
{
    SignatureSettings wanted = custom();
    wanted.posX = 99999; // beyond the start picture: the bar clamps it
    SignatureStore::store(*store, wanted);
    make();
    Ui::MainWindow &c = ui();
    EXPECT_EQ(c.signatureLineEdit->text(), wanted.text);
    EXPECT_EQ(c.sizeScrollBar->value(), 40);
    // The opacity bar is inverted, so an opacity of 100 shows as 255 - 100 = 155.
    EXPECT_EQ(c.opacityScrollBar->value(), 255 - 100);
    EXPECT_EQ(c.rotationLabel->text(), QStringLiteral("Rotazione 30°"));
    EXPECT_TRUE(c.italicButton->isChecked());
    EXPECT_FALSE(c.actionShadow->isChecked());
    EXPECT_EQ(c.frameWidthScrollBar->value(), 7);
    // A stored X beyond the picture ends up equal to the bar's maximum.
    EXPECT_EQ(form->signature().posX, c.positionXScrollBar->maximum());
    EXPECT_EQ(form->signature().textColor, wanted.textColor);
    // The shown picture must be recomposed from the clean picture with the restored settings, not
    // left over from before.
    EXPECT_EQ(form->signedPicture(), composeSignature(form->cleanPicture(), form->signature()));

    c.signatureLineEdit->setText(QStringLiteral("Nuova firma"));
    // Closing writes the edited text, and the frame colour that was never touched is kept.
    form->close();
    EXPECT_EQ(SignatureStore::load(*store).text, QStringLiteral("Nuova firma"));
    EXPECT_EQ(SignatureStore::load(*store).frameColor, wanted.frameColor);
}
