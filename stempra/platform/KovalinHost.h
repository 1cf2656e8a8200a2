#pragma once

#include "platform/DataPaths.h"
#include "platform/PropertyBag.h"

#include "../../kovalin/KovalinInterfaces.h"

#include <QHash>
#include <QObject>
#include <QPluginLoader>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QWidget>

#include <memory>

class KovalinFactory;

// The container side of the progress-bar control: finds the kovalin library
// in the plugin folder by the class identifier it registers, creates the
// control on a window and talks to it only through Qt's meta-object system,
// by dispatch identifier. The program never links the library.
//
// Typical use on a window, with a placeholder widget that the window keeps
// docked and shows or hides:
//     if (QString error = m_progressHost.create(placeholder, &storedBag); !error.isEmpty())
//         ... tell the user and stop ...
//     m_progressHost.fillParent();
//     m_progressHost.setVisible(true);
//     m_progressHost.put(KovalinHost::DispIdMax, count - 1);
class KovalinHost : public QObject
{
    Q_OBJECT

public:
    // Dispatch identifiers of the control's properties.
    static constexpr int DispIdMax = KovalinLib::DispIdMax;
    static constexpr int DispIdMin = KovalinLib::DispIdMin;
    static constexpr int DispIdValue = KovalinLib::DispIdValue;
    static constexpr int DispIdShowPercentage = KovalinLib::DispIdShowPercentage;

    // Error numbers of put(), as a Basic caller knows them.
    enum Error : int
    {
        NoError = KovalinLib::NoError,
        Overflow = KovalinLib::Overflow,
        DivisionByZero = KovalinLib::DivisionByZero,
        TypeMismatch = 13,
        ObjectNotSet = 91,
        NoSuchProperty = 438,
    };

    explicit KovalinHost(QObject *parent = nullptr);
    // Deletes the control it created: the control must not outlive its site.
    ~KovalinHost() override;

    // The one call for start-up: "" when pluginDir holds the library of the
    // progress-bar class, otherwise a message naming what is
    // missing and where it was looked for.
    static QString checkLibrary(const QString &pluginDir = DataPaths::pluginDir());

    // Creates the control on parent, hidden, at its design size. A null bag
    // places a new instance; otherwise its properties are read from bag.
    // Returns "" or the message of checkLibrary().
    QString create(QWidget *parent, const PropertyBag *bag = nullptr,
                   const QString &pluginDir = DataPaths::pluginDir());

    QWidget *control() const { return m_control; }
    QString libraryPath() const { return m_loader.fileName(); }

    // The ambient UserMode the control sees: false while a designer edits.
    void setUserMode(bool runMode) { m_userMode = runMode; }
    bool userMode() const { return m_userMode; }

    // Late-bound property access. put() returns an Error; a failed drawing
    // leaves the control as it was before the put, except for the stored
    // value. get() returns an invalid QVariant for an unknown id.
    int put(int dispId, const QVariant &value);
    QVariant get(int dispId) const;
    // The text of an Error, in the user's language.
    static QString errorText(int error);

    void save(PropertyBag &bag) const;

    // Keeps the control along the bottom edge of its parent, over the full
    // width, whatever the parent's size.
    void dockBottom(int height);
    // Keeps the control over the whole of its parent.
    void fillParent();
    void setVisible(bool visible);

    // The library may be unloaded only when no control of it lives.
    bool canUnloadNow() const;
    // Lets go of the library; false, keeping it, while a control lives.
    bool unloadLibrary();

signals:
    // The control changed a persisted property ("Min", "Max", "Value").
    void propertyChanged(const QString &name);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    class Site;
    enum class Dock
    {
        None,
        Bottom,
        Fill
    };
    void startDocking(Dock dock);
    void applyDock();

    QPluginLoader m_loader;
    KovalinFactory *m_factory = nullptr;
    std::unique_ptr<Site> m_site;
    QPointer<QWidget> m_control;
    QHash<int, int> m_propertyOfDispId;
    bool m_userMode = true;
    Dock m_dock = Dock::None;
    int m_dockHeight = 0;
};
