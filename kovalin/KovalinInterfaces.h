#pragma once

// The contract between the progress-bar library and the window that hosts
// it. Both sides include this file and nothing else of each other: the
// program never links the library nor sees the control's class.

#include <QString>
#include <QVariant>
#include <QtPlugin>

class QWidget;

namespace KovalinLib {
inline constexpr char ClassId[] = "{0959B639-6F2F-4BAA-B011-2A5B19436795}";
inline constexpr char ProgId[] = "KovalinLib.Kovalin";
inline constexpr char ClassName[] = "Kovalin";

// Dispatch identifiers of the properties of _Kovalin.
inline constexpr int DispIdMax = 0x68030000;
inline constexpr int DispIdMin = 0x68030001;
inline constexpr int DispIdValue = 0x68030002;
inline constexpr int DispIdShowPercentage = 0x68030003;

// Error numbers a put reports, the ones a Basic caller knows from Err.
enum Error : int
{
    NoError = 0,
    Overflow = 6,
    DivisionByZero = 11,
};
} // namespace KovalinLib

// Services the container gives each control it hosts.
class KovalinSite
{
public:
    virtual ~KovalinSite() = default;
    // True at run time, false while a designer edits the window.
    virtual bool ambientUserMode() const = 0;
    // A persisted property changed, so the container's copy is stale.
    virtual void propertyChanged(const QString &name) = 0;
};

// Where a control keeps its persisted properties. Keys are compared without
// regard to case.
class KovalinPropertyBag
{
public:
    virtual ~KovalinPropertyBag() = default;
    virtual QVariant readProperty(const QString &key, const QVariant &defaultValue) const = 0;
    // A value equal to defaultValue leaves no entry.
    virtual void writeProperty(const QString &key, const QVariant &value,
                               const QVariant &defaultValue) = 0;
};

// Implemented by the control; the container reaches it with qobject_cast.
class KovalinPersist
{
public:
    virtual ~KovalinPersist() = default;
    // First placement on a container.
    virtual void initNew() = 0;
    // Returns a KovalinLib::Error; the properties are read even when the
    // first drawing fails.
    virtual int load(const KovalinPropertyBag &bag) = 0;
    virtual void save(KovalinPropertyBag &bag) const = 0;
};

// The plugin's root object: the class object of the library.
class KovalinFactory
{
public:
    virtual ~KovalinFactory() = default;
    // A new control as a child of parent, talking to site; the site must
    // outlive the control.
    virtual QWidget *createControl(QWidget *parent, KovalinSite *site) = 0;
    // Controls alive right now; the library may be unloaded only at zero.
    virtual int liveInstances() const = 0;
};

#define KovalinPersist_iid "KovalinLib.KovalinPersist/1.0"
#define KovalinFactory_iid "KovalinLib.KovalinFactory/1.0"
Q_DECLARE_INTERFACE(KovalinPersist, KovalinPersist_iid)
Q_DECLARE_INTERFACE(KovalinFactory, KovalinFactory_iid)
