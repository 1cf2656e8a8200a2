#pragma once

#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <initializer_list>
#include <utility>

// The stored properties of one hosted control. Keys are kept in lower case
// and compared without regard to case, as the window's stored layout does.
class PropertyBag
{
public:
    PropertyBag() = default;
    PropertyBag(std::initializer_list<std::pair<QString, QVariant>> values);

    QVariant read(const QString &key, const QVariant &defaultValue) const;
    // A value equal to defaultValue is not stored, and drops an older entry
    // so that reading gives the default back.
    void write(const QString &key, const QVariant &value, const QVariant &defaultValue);

    bool contains(const QString &key) const;
    // The stored keys, in lower case.
    QStringList keys() const { return m_values.keys(); }

private:
    QMap<QString, QVariant> m_values;
};
