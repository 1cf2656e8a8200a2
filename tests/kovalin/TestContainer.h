#pragma once

#include "../../kovalin/KovalinInterfaces.h"

#include <QLabel>
#include <QMap>
#include <QPluginLoader>
#include <QStringList>
#include <QWidget>

#include <ostream>

// Readable test failures.
inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

// A bare container for the tests: loads the library from the build's plugin
// folder without linking it and records what the control tells it.
class TestContainer : public KovalinSite, public KovalinPropertyBag
{
public:
    bool userMode = true;
    QStringList changes;
    QMap<QString, QVariant> bag;

    bool ambientUserMode() const override { return userMode; }
    void propertyChanged(const QString &name) override { changes << name; }
    QVariant readProperty(const QString &key, const QVariant &defaultValue) const override
    {
        return bag.value(key.toLower(), defaultValue);
    }
    void writeProperty(const QString &key, const QVariant &value,
                       const QVariant &defaultValue) override
    {
        if (value != defaultValue)
            bag.insert(key.toLower(), value);
    }

    static QString libraryPath() { return QStringLiteral(STEMPRA_PLUGIN_DIR "/kovalin.so"); }

    static KovalinFactory *factory()
    {
        static QPluginLoader loader(libraryPath());
        return qobject_cast<KovalinFactory *>(loader.instance());
    }

    QWidget *create(QWidget *parent)
    {
        KovalinFactory *f = factory();
        return f ? f->createControl(parent, this) : nullptr;
    }

    static KovalinPersist *persist(QWidget *control)
    {
        return qobject_cast<KovalinPersist *>(control);
    }
};

// Late-bound put by name: the property write, then the error of that put.
inline int put(QObject *control, const char *name, const QVariant &value)
{
    control->setProperty(name, value);
    int error = -1;
    QMetaObject::invokeMethod(control, "lastError", Qt::DirectConnection, Q_RETURN_ARG(int, error));
    return error;
}
