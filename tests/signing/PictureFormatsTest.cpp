/*
 * Checks which names a folder listing yields for a given choice of extensions and the jpeg flag.
 * The files are empty, so only their names decide.
 */
#include "signing/PictureListing.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// The extensions chosen pick a folder's pictures, in any case, by name only.
TEST(PictureFormats, ChoiceOfExtensionsPicksTheFolderPictures)
{
    QTemporaryDir dir;
    for (const char *name : {"a.jpg", "b.JPEG", "c.heic", "d.HEIF", "e.png", "f.tif", "g.tiff",
                             "h.txt", "heic", "i.jpg.bak"}) {
        QFile file(dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // Empty formats mean jpg alone, while any formats replace it, and jpeg adds the .jpeg
    // spelling. Entries match regardless of case, spaces, or a leading "*." or ".". A duplicate
    // entry lists the file once, and the bare "heic" and i.jpg.bak never match.
    const struct
    {
        QStringList formats;
        bool jpeg;
        QStringList listed;
    } cases[] = {
        {{}, false, {"a.jpg"}},
        {{}, true, {"a.jpg", "b.JPEG"}},
        {{"heic", "heif"}, false, {"c.heic", "d.HEIF"}},
        {{"heic"}, true, {"b.JPEG", "c.heic"}},
        {{"*.PNG", ".tif", " tiff "}, false, {"e.png", "f.tif", "g.tiff"}},
        {{"jpg", "jpg"}, false, {"a.jpg"}},
    };
    for (const auto &c : cases) {
        PictureListing::Choice choice;
        choice.formats = c.formats;
        choice.jpeg = c.jpeg;
        QList<PictureListing::Item> items;
        Problem error;
        ASSERT_TRUE(
            PictureListing::listFolder(dir.path(), dir.filePath("sign"), choice, &items, &error));
        QStringList listed;
        for (const PictureListing::Item &item : items)
            listed << item.name;
        EXPECT_EQ(listed, c.listed) << c.formats.join(',').toStdString() << " jpeg " << c.jpeg;
    }
}
