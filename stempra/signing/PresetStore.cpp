/*
 * Keeps named signature presets in the program's QSettings and carries one preset in and out of a
 * JSON file. Each preset is a group named "firme/" plus its percent-encoded name, and
 * SignatureStore writes and reads its keys inside that group, so names, save, load, rename and
 * remove only manage groups. Files go through a custom QSettings format. Writing nests
 * SignatureStore's keys in one JSON object beside the mark and the name, and reading flattens
 * nested objects back into slash-separated keys.
 */
#include "signing/PresetStore.h"

#include "signing/SignatureStore.h"

#include <QCollator>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSettings>
#include <QUrl>

#include <algorithm>

namespace PresetStore {

namespace {

// Marks a file as ours, and says which layout it has.
const QString Mark = QStringLiteral("stempra_firma");
const QString NameKey = QStringLiteral("nome");

// A name may hold any character; the settings' keys may not.
QString keyOf(const QString &name)
{
    // Percent-encoding turns every slash, space or non-ASCII character into %HH, so "Mia firma"
    // becomes "firme/Mia%20firma" and a slash in a name never opens a subgroup.
    return Group + QLatin1Char('/') + QString::fromLatin1(QUrl::toPercentEncoding(name));
}

// Rebuilds the flat keys QSettings expects from nested JSON objects: {"a":{"b":1}} gives the key
// "a/b" with value 1.
void flatten(const QJsonObject &object, const QString &prefix, QSettings::SettingsMap &map)
{
    for (auto it = object.begin(); it != object.end(); ++it) {
        const QString key = prefix + it.key();
        if (it->isObject())
            flatten(it->toObject(), key + QLatin1Char('/'), map);
        else
            map.insert(key, it->toVariant());
    }
}

bool readJson(QIODevice &device, QSettings::SettingsMap &map)
{
    const QByteArray bytes = device.readAll();
    if (bytes.trimmed().isEmpty()) // a file about to be written
        return true;
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
    // A document that is not an object, or lacks the mark or the signature group, is refused;
    // returning false makes QSettings report a format error, which readFile turns into
    // PresetUnreadable.
    if (error.error != QJsonParseError::NoError || !doc.isObject() ||
        !doc.object().contains(Mark) || !doc.object().value(SignatureStore::Group).isObject())
        return false;
    flatten(doc.object(), QString(), map);
    return true;
}

bool writeJson(QIODevice &device, const QSettings::SettingsMap &map)
{
    QJsonObject top;
    QJsonObject signature;
    const QString prefix = SignatureStore::Group + QLatin1Char('/');
    // Only keys under SignatureStore's group are nested, with the group prefix cut off; the mark,
    // the name and any other key stay at the top level.
    for (auto it = map.begin(); it != map.end(); ++it) {
        if (it.key().startsWith(prefix))
            signature.insert(it.key().mid(prefix.size()), QJsonValue::fromVariant(it.value()));
        else
            top.insert(it.key(), QJsonValue::fromVariant(it.value()));
    }
    top.insert(SignatureStore::Group, signature);
    return device.write(QJsonDocument(top).toJson(QJsonDocument::Indented)) >= 0;
}

QSettings::Format jsonFormat()
{
    // The function-local static registers the format only on the first call; later calls return
    // the same handle.
    static const QSettings::Format format =
        QSettings::registerFormat(QStringLiteral("json"), readJson, writeJson);
    return format;
}

void storeInto(QSettings &settings, const Preset &preset)
{
    SignatureStore::store(settings, preset.settings);
    SignatureStore::storePlacement(settings, preset.placement);
}

Preset loadFrom(QSettings &settings, const SignatureSettings &fallback)
{
    return {SignatureStore::load(settings, fallback), SignatureStore::loadPlacement(settings)};
}

} // namespace

QStringList names(QSettings &settings)
{
    settings.beginGroup(Group);
    QStringList list;
    for (const QString &key : settings.childGroups())
        list << QUrl::fromPercentEncoding(key.toLatin1());
    settings.endGroup();
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::sort(list.begin(), list.end(), collator);
    return list;
}

void save(QSettings &settings, const QString &name, const Preset &preset)
{
    // Removing the group first drops keys that an earlier preset of this name wrote and this one
    // does not, such as placement keys left after the placement is turned off.
    settings.remove(keyOf(name));
    settings.beginGroup(keyOf(name));
    storeInto(settings, preset);
    settings.endGroup();
}

Problem load(QSettings &settings, const QString &name, Preset *preset,
             const SignatureSettings &fallback)
{
    if (name.isEmpty() || !names(settings).contains(name))
        return Problem(Problem::Code::PresetMissing, QString(), {name});
    settings.beginGroup(keyOf(name));
    *preset = loadFrom(settings, fallback);
    settings.endGroup();
    return {};
}

bool rename(QSettings &settings, const QString &from, const QString &to)
{
    const QStringList kept = names(settings);
    if (!kept.contains(from) || to.isEmpty() || kept.contains(to))
        return false;
    Preset preset;
    // Saving under the new name before removing the old keeps the preset stored throughout; the
    // load cannot fail because from was checked above.
    load(settings, from, &preset);
    save(settings, to, preset);
    remove(settings, from);
    return true;
}

void remove(QSettings &settings, const QString &name)
{
    settings.remove(keyOf(name));
}

Problem writeFile(const QString &file, const QString &name, const Preset &preset)
{
    if (file.isEmpty())
        return Problem(Problem::Code::SaveNoName);
    if (QFileInfo(file).isDir())
        return Problem(Problem::Code::SaveIsFolder, file);
    {
        QSettings json(file, jsonFormat());
        // clear() drops whatever the file held, and the mark written next is what readFile and
        // readJson require when the file is read back.
        json.clear();
        json.setValue(Mark, 1);
        json.setValue(NameKey, name);
        storeInto(json, preset);
        json.sync();
        if (json.status() != QSettings::NoError)
            return Problem(Problem::Code::SaveWriteError, file);
    }
    return {};
}

Problem readFile(const QString &file, Preset *preset, QString *name,
                 const SignatureSettings &fallback)
{
    const QFileInfo info(file);
    if (!info.isFile() || !info.isReadable())
        return Problem(Problem::Code::PresetUnreadable, file);
    QSettings json(file, jsonFormat());
    if (json.status() != QSettings::NoError || !json.contains(Mark))
        return Problem(Problem::Code::PresetUnreadable, file);
    *preset = loadFrom(json, fallback);
    if (name)
        *name = json.value(NameKey).toString();
    return {};
}

} // namespace PresetStore
