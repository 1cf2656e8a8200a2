#pragma once

#include "KovalinInterfaces.h"

#include <QObject>

// The library's class object: the host finds it by the identity in
// kovalin.json and asks it for controls.
class KovalinPlugin : public QObject, public KovalinFactory
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID KovalinFactory_iid FILE "kovalin.json")
    Q_INTERFACES(KovalinFactory)

public:
    QWidget *createControl(QWidget *parent, KovalinSite *site) override;
    int liveInstances() const override;
};
