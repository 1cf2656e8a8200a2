/*
 * Loads the progress-bar plugin, creates its control widget and reaches the control's properties
 * by dispatch id. findLibrary picks the library from the plugin folder by its metadata. create
 * then loads it, asks its factory for a control, checks the control's class and builds a map from
 * dispatch ids to property indexes out of class info. put and get go only through that map, and
 * save hands the control's state to a bag. Docking keeps the control sized to its parent through
 * an event filter, and the destructor deletes the control before unloading, because unloadLibrary
 * refuses while a control is held.
 */
#include "platform/KovalinHost.h"

#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QJsonObject>
#include <QLibrary>
#include <QMetaClassInfo>
#include <QMetaProperty>
#include <QWidget>

// The host's ids and error codes must equal the library's own, so values passed through put and
// errorText mean the same on both sides; any mismatch stops the build.
static_assert(KovalinHost::DispIdMax == KovalinLib::DispIdMax);
static_assert(KovalinHost::DispIdMin == KovalinLib::DispIdMin);
static_assert(KovalinHost::DispIdValue == KovalinLib::DispIdValue);
static_assert(KovalinHost::DispIdShowPercentage == KovalinLib::DispIdShowPercentage);
static_assert(int(KovalinHost::Overflow) == int(KovalinLib::Overflow));
static_assert(int(KovalinHost::DivisionByZero) == int(KovalinLib::DivisionByZero));

namespace {

const QString LibraryBaseName = QStringLiteral("kovalin");

// Both checks must hold: the IID must equal the factory interface exactly, while the ClassId
// inside MetaData is compared ignoring case.
bool registersKovalin(const QJsonObject &metaData)
{
    return metaData.value(QStringLiteral("IID")).toString() == QLatin1String(KovalinFactory_iid) &&
           metaData.value(QStringLiteral("MetaData"))
                   .toObject()
                   .value(QStringLiteral("ClassId"))
                   .toString()
                   .compare(QLatin1String(KovalinLib::ClassId), Qt::CaseInsensitive) == 0;
}

QString missingMessage(const QString &pluginDir)
{
    return KovalinHost::tr("Impossibile avviare Stempra: manca la libreria della barra di "
                           "avanzamento \"%1\" (%2).\n\nCercata nella cartella:\n%3\n\n"
                           "Reinstallare il programma.")
        .arg(LibraryBaseName, QLatin1String(KovalinLib::ProgId),
             QDir::toNativeSeparators(pluginDir));
}

QString wrongClassMessage(const QString &path)
{
    return KovalinHost::tr("Impossibile avviare Stempra: il file\n%1\nnon è la libreria della "
                           "barra di avanzamento attesa (%2).\n\nReinstallare il programma.")
        .arg(QDir::toNativeSeparators(path), QLatin1String(KovalinLib::ProgId));
}

QString loadFailedMessage(const QString &path, const QString &reason)
{
    return KovalinHost::tr("Impossibile avviare Stempra: la libreria della barra di avanzamento\n"
                           "%1\nnon si può caricare (%2).\n\nReinstallare il programma.")
        .arg(QDir::toNativeSeparators(path), reason);
}

// Installing the library in the folder registers it: the one whose metadata
// carries our class identifier is ours, whatever its file name.
QString findLibrary(const QString &pluginDir, QString *path)
{
    const QDir dir(pluginDir);
    QString ownName;
    // Files come sorted by name, so when two libraries register the class, the first in name order
    // is used.
    for (const QFileInfo &file : dir.entryInfoList(QDir::Files | QDir::Readable, QDir::Name)) {
        if (!QLibrary::isLibrary(file.fileName()))
            continue;
        // The last file named kovalin with any extension is remembered, only to choose the message
        // when none registers.
        if (file.completeBaseName() == LibraryBaseName)
            ownName = file.absoluteFilePath();
        // Only the embedded metadata is read here; the library is not loaded for the probe.
        QPluginLoader probe(file.absoluteFilePath());
        if (registersKovalin(probe.metaData())) {
            *path = file.absoluteFilePath();
            return {};
        }
    }
    // A file by our name that does not register the class is worth naming.
    return ownName.isEmpty() ? missingMessage(pluginDir) : wrongClassMessage(ownName);
}

} // namespace

// Forwards the control's callbacks to the host: user mode comes from m_userMode, and property
// changes are re-emitted as the host's signal.
class KovalinHost::Site : public KovalinSite
{
public:
    explicit Site(KovalinHost *host) : m_host(host) {}
    bool ambientUserMode() const override { return m_host->m_userMode; }
    void propertyChanged(const QString &name) override { emit m_host->propertyChanged(name); }

private:
    KovalinHost *m_host;
};

namespace {

class BagAdapter : public KovalinPropertyBag
{
public:
    explicit BagAdapter(PropertyBag *bag) : m_bag(bag) {}
    // The const bag is cast to non-const so create can pass it to load through the same adapter.
    explicit BagAdapter(const PropertyBag *bag) : m_bag(const_cast<PropertyBag *>(bag)) {}
    QVariant readProperty(const QString &key, const QVariant &defaultValue) const override
    {
        return m_bag->read(key, defaultValue);
    }
    void writeProperty(const QString &key, const QVariant &value,
                       const QVariant &defaultValue) override
    {
        m_bag->write(key, value, defaultValue);
    }

private:
    PropertyBag *m_bag;
};

} // namespace

// The site is owned by the host, so the pointer given to the control stays valid for as long as
// the host lives.
KovalinHost::KovalinHost(QObject *parent) : QObject(parent), m_site(std::make_unique<Site>(this)) {}

KovalinHost::~KovalinHost()
{
    delete m_control.data();
    // Gives back our hold on the library; it goes only when no other host
    // holds it and no control of it lives.
    unloadLibrary();
}

// Runs the same search as create, without creating anything; empty when a library is found,
// otherwise the message.
QString KovalinHost::checkLibrary(const QString &pluginDir)
{
    QString path;
    return findLibrary(pluginDir, &path);
}

QString KovalinHost::create(QWidget *parent, const PropertyBag *bag, const QString &pluginDir)
{
    // A second call while a control exists reports success and keeps the first control.
    if (m_control)
        return {};
    QString path;
    if (const QString message = findLibrary(pluginDir, &path); !message.isEmpty())
        return message;

    m_loader.setFileName(path);
    QObject *root = m_loader.instance();
    if (!root)
        return loadFailedMessage(path, m_loader.errorString());
    auto *factory = qobject_cast<KovalinFactory *>(root);
    if (!factory)
        return wrongClassMessage(path);
    // m_factory is kept even when later checks fail, so unloadLibrary can still ask it about live
    // instances.
    m_factory = factory;

    QWidget *control = factory->createControl(parent, m_site.get());
    auto *persist = qobject_cast<KovalinPersist *>(control);
    const QMetaObject *meta = control ? control->metaObject() : nullptr;
    // meta is null only when control is null, and then persist is null too, so meta is never
    // dereferenced null.
    if (!persist || qstrcmp(meta->className(), KovalinLib::ClassName) != 0) {
        delete control;
        return wrongClassMessage(path);
    }

    // Dispatch ids come from the control's own class info, as a type
    // library would give them.
    const QString prefix = QStringLiteral("DispId:");
    QHash<int, int> properties;
    // Starting at classInfoOffset reads only class info declared by the control's own class. For
    // example, "DispId:Value" = "0x11" is parsed with base 0, giving 17, and is mapped to the
    // index of property Value.
    for (int i = meta->classInfoOffset(); i < meta->classInfoCount(); ++i) {
        const QString name = QString::fromLatin1(meta->classInfo(i).name());
        if (!name.startsWith(prefix))
            continue;
        bool ok = false;
        const int dispId = QString::fromLatin1(meta->classInfo(i).value()).toInt(&ok, 0);
        const int index = meta->indexOfProperty(name.mid(prefix.size()).toLatin1().constData());
        if (ok && index >= 0)
            properties.insert(dispId, index);
    }
    // Missing any of the four ids rejects the control as the wrong class.
    for (int dispId : {DispIdMax, DispIdMin, DispIdValue, DispIdShowPercentage}) {
        if (!properties.contains(dispId)) {
            delete control;
            return wrongClassMessage(path);
        }
    }

    m_propertyOfDispId = properties;
    control->hide();
    // m_control is set only after every check, so a failed create leaves no control behind.
    m_control = control;
    if (bag) {
        // A failed first drawing still leaves the properties read; the next
        // resize draws again, so the control is usable.
        persist->load(BagAdapter(bag));
    } else {
        persist->initNew();
    }
    return {};
}

// Returns ObjectNotSet or NoSuchProperty before touching anything. The value is converted to the
// property's type, and a failed conversion or write reports TypeMismatch. After a write, the
// control's lastError is returned, so the setter's own errors come back; if that call fails, error
// stays NoError.
int KovalinHost::put(int dispId, const QVariant &value)
{
    if (!m_control)
        return ObjectNotSet;
    const auto it = m_propertyOfDispId.constFind(dispId);
    if (it == m_propertyOfDispId.constEnd())
        return NoSuchProperty;
    const QMetaProperty property = m_control->metaObject()->property(*it);
    QVariant converted = value;
    if (!converted.convert(property.metaType()))
        return TypeMismatch;
    if (!property.write(m_control, converted))
        return TypeMismatch;
    int error = NoError;
    QMetaObject::invokeMethod(m_control, "lastError", Qt::DirectConnection,
                              Q_RETURN_ARG(int, error));
    return error;
}

// An invalid QVariant is returned both when there is no control and for an unknown id.
QVariant KovalinHost::get(int dispId) const
{
    if (!m_control)
        return {};
    const auto it = m_propertyOfDispId.constFind(dispId);
    if (it == m_propertyOfDispId.constEnd())
        return {};
    return m_control->metaObject()->property(*it).read(m_control);
}

QString KovalinHost::errorText(int error)
{
    switch (error) {
    case NoError:
        return {};
    case Overflow:
        return tr("Overflow");
    case DivisionByZero:
        return tr("Divisione per zero");
    case TypeMismatch:
        return tr("Tipo non corrispondente");
    case ObjectNotSet:
        return tr("Variabile oggetto non impostata");
    case NoSuchProperty:
        return tr("Proprietà o metodo non supportati dall'oggetto");
    }
    // Codes not listed come back as their number, e.g. 42 gives "Errore 42".
    return tr("Errore %1").arg(error);
}

void KovalinHost::save(PropertyBag &bag) const
{
    if (auto *persist = qobject_cast<KovalinPersist *>(m_control.data())) {
        BagAdapter adapter(&bag);
        persist->save(adapter);
    }
}

void KovalinHost::dockBottom(int height)
{
    m_dockHeight = height;
    startDocking(Dock::Bottom);
}

void KovalinHost::fillParent()
{
    startDocking(Dock::Fill);
}

// Needs a control with a parent. The filter is installed only on leaving Dock::None, so switching
// from Bottom to Fill never installs it twice. The layout is applied at once and again on each
// parent resize.
void KovalinHost::startDocking(Dock dock)
{
    if (!m_control || !m_control->parentWidget())
        return;
    if (m_dock == Dock::None)
        m_control->parentWidget()->installEventFilter(this);
    m_dock = dock;
    applyDock();
}

void KovalinHost::applyDock()
{
    const QWidget *parent = m_control->parentWidget();
    if (m_dock == Dock::Fill)
        m_control->setGeometry(parent->rect());
    else if (m_dock == Dock::Bottom)
        m_control->setGeometry(0, parent->height() - m_dockHeight, parent->width(), m_dockHeight);
}

bool KovalinHost::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Resize && m_control && watched == m_control->parentWidget())
        applyDock();
    return QObject::eventFilter(watched, event);
}

void KovalinHost::setVisible(bool visible)
{
    if (m_control)
        m_control->setVisible(visible);
}

bool KovalinHost::canUnloadNow() const
{
    if (m_control)
        return false;
    // The control may be gone while others made by the same factory live on, and then unloading is
    // still refused.
    return !m_factory || m_factory->liveInstances() == 0;
}

bool KovalinHost::unloadLibrary()
{
    // Nothing loaded counts as unloaded. The map and the factory pointer are cleared before the
    // unload because both come from the library.
    if (!m_factory)
        return true;
    if (!canUnloadNow())
        return false;
    m_propertyOfDispId.clear();
    m_factory = nullptr;
    // The library itself goes once every host has let go of it.
    m_loader.unload();
    return true;
}
