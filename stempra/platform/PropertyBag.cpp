/*
 * Stores each property under its lower-cased key, so reads, writes and lookups ignore case.
 */
#include "platform/PropertyBag.h"

PropertyBag::PropertyBag(std::initializer_list<std::pair<QString, QVariant>> values)
{
    // Keys that differ only in case collapse to one entry, and the later value wins.
    for (const auto &[key, value] : values)
        m_values.insert(key.toLower(), value);
}

QVariant PropertyBag::read(const QString &key, const QVariant &defaultValue) const
{
    return m_values.value(key.toLower(), defaultValue);
}

void PropertyBag::write(const QString &key, const QVariant &value, const QVariant &defaultValue)
{
    if (value == defaultValue)
        m_values.remove(key.toLower());
    else
        m_values.insert(key.toLower(), value);
}

bool PropertyBag::contains(const QString &key) const
{
    return m_values.contains(key.toLower());
}
