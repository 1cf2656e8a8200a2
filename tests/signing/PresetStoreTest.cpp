/*
 * Checks that signature presets survive storage in QSettings under any name, and a round trip
 * through a JSON file. studio builds a preset with many settings changed and a placement set. The
 * first test saves, lists, loads, renames and removes presets. The second writes and reads a file
 * and rejects malformed ones. Throughout, a returned Problem that tests false means success.
 */
#include "signing/PresetStore.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

PresetStore::Preset studio()
{
    PresetStore::Preset p;
    p.settings.text = QStringLiteral("© {year} Studio");
    p.settings.faceName = QStringLiteral("DejaVu Serif");
    p.settings.glyphHeight = 48;
    p.settings.pointSize = 48;
    p.settings.textColor = QColor(10, 20, 30);
    p.settings.rotation = 45;
    p.settings.opacity = 200;
    p.settings.logoPath = QStringLiteral("/srv/loghi/studio.svg");
    p.settings.logoPct = 12.5;
    p.settings.logoPlace = LogoPlace::Above;
    p.settings.tile = true;
    p.settings.tileGapPct = 20;
    p.settings.outlineWidth = 3;
    p.settings.outlineColor = QColor(200, 0, 0);
    p.settings.autoInk = true;
    // The only preset here with a placement set.
    p.placement = anchoredPlacement(Anchor::Top, 4, 6);
    return p;
}

} // namespace

TEST(PresetStore, KeptByAnyNameRenamedAndRemoved)
{
    QTemporaryDir dir;
    QSettings store(dir.filePath(QStringLiteral("s.ini")), QSettings::IniFormat);
    // A name with a slash, an ampersand and a percent sign must come back unchanged.
    const QString odd = QStringLiteral("Cliente/Rossi & figli 100%");
    PresetStore::Preset plain;
    plain.settings.text = QStringLiteral("Concorso");
    PresetStore::save(store, odd, studio());
    PresetStore::save(store, QStringLiteral("concorso"), plain);
    // Names come back in the order they were saved.
    EXPECT_EQ(PresetStore::names(store), (QStringList{odd, QStringLiteral("concorso")}));

    PresetStore::Preset back;
    // load returns a Problem, which tests false on success.
    ASSERT_FALSE(PresetStore::load(store, odd, &back));
    EXPECT_EQ(back, studio());
    ASSERT_FALSE(PresetStore::load(store, QStringLiteral("concorso"), &back));
    // back still holds the studio placement from the previous load, so this checks that loading
    // clears it.
    EXPECT_EQ(back, plain) << "a placement not kept must not come back";

    // Renaming onto a name already in use is refused; a free name works, and the preset keeps its
    // content.
    EXPECT_FALSE(PresetStore::rename(store, odd, QStringLiteral("concorso")));
    EXPECT_TRUE(PresetStore::rename(store, odd, QStringLiteral("Studio")));
    ASSERT_FALSE(PresetStore::load(store, QStringLiteral("Studio"), &back));
    EXPECT_EQ(back, studio());
    // Removing one name leaves the others, and a later load of it reports PresetMissing.
    PresetStore::remove(store, QStringLiteral("concorso"));
    EXPECT_EQ(PresetStore::names(store), QStringList{QStringLiteral("Studio")});
    EXPECT_EQ(PresetStore::load(store, QStringLiteral("concorso"), &back).code,
              Problem::Code::PresetMissing);
}

TEST(PresetStore, JsonFileCarriesTheSignatureAndNoMetadataChoice)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("studio.json"));
    // writeFile stores the preset together with its name and returns a Problem that tests false on
    // success.
    ASSERT_FALSE(PresetStore::writeFile(file, QStringLiteral("Studio"), studio()));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray json = f.readAll();
    // The JSON carries a "testo" key and nothing mentioning "metadati".
    EXPECT_TRUE(json.contains("\"testo\"")) << json.constData();
    EXPECT_FALSE(json.contains("metadati")) << json.constData();

    PresetStore::Preset back;
    QString name;
    ASSERT_FALSE(PresetStore::readFile(file, &back, &name));
    EXPECT_EQ(name, QStringLiteral("Studio"));
    EXPECT_EQ(back, studio());

    // Four inputs, all refused as PresetUnreadable: text that is not JSON, a "firma" key holding a
    // number, a "testo" key alone, and an empty file.
    for (const QByteArray &bad : {QByteArray("not json"), QByteArray("{\"firma\": 3}"),
                                  QByteArray("{\"testo\": \"x\"}"), QByteArray()}) {
        const QString other = dir.filePath(QStringLiteral("bad.json"));
        QFile b(other);
        // Truncate makes each case replace the previous case's bytes.
        ASSERT_TRUE(b.open(QIODevice::WriteOnly | QIODevice::Truncate));
        b.write(bad);
        b.close();
        EXPECT_EQ(PresetStore::readFile(other, &back, &name).code,
                  Problem::Code::PresetUnreadable)
            << bad.constData();
    }
}
